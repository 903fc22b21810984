#include "ui/main/main_window.h"

#include "assets/pictures.h"
#include "check/number_list.h"
#include "check/working_file.h"
#include "ui/about/about_window.h"
#include "ui/main/layout.h"
#include "ui/main/texts.h"
#include "ui/toolkit/application.h"
#include "ui/toolkit/controls.h"
#include "ui/toolkit/filtered_line_edit.h"
#include "ui/toolkit/hint_manager.h"
#include "ui/toolkit/skin_manager.h"
#include "ui/toolkit/tray_icon.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QShortcut>
#include <QToolButton>
#include <QWindow>

#include <filesystem>
#include <system_error>

using namespace bankolt;

namespace {

// The look of "MS Sans Serif" 8 pt: 11-pixel characters in a 13-pixel cell.
constexpr int kFontPixels = 11;

QFont windowFont(bool bold = false) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(kFontPixels);
    font.setBold(bold);
    return font;
}

} // namespace

MainWindow::MainWindow(QWidget* parent) : toolkit::FramelessWindow(parent) {
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QString::fromUtf16(texts::kMainCaption));
    // No title bar shows the caption; the task list shows the application's title instead.
    setTaskListTitle(toolkit::title());
    setFixedSize(layout::kWindow);
    setAutoFillBackground(true);
    QPalette ground = palette();
    ground.setColor(QPalette::Window, Qt::white);
    setPalette(ground);
    setFont(windowFont());
    setWindowIcon(pictures::windowIcon());
    setCursor(pictures::dragCursor());
    setTranslucencyValue(230);
    createControls();
    createMenuItems();
    createLook();
    connectCommands();
    // Captured once: the program never changes its current directory, and every later use
    // must name the same file even if something else does.
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    workingFile_ = error ? std::string(kWorkingFileName) : (folder / kWorkingFileName).string();
}

MainWindow::~MainWindow() {
    removeWorkingFile(workingFile_, writtenFile_);
}

void MainWindow::createControls() {
    const QCursor drag = pictures::dragCursor();

    backgroundPicture_ = new toolkit::ClickableLabel(this);
    backgroundPicture_->setObjectName(QStringLiteral("backgroundPicture"));
    backgroundPicture_->setPixmap(QPixmap::fromImage(pictures::background()));
    backgroundPicture_->resize(backgroundPicture_->pixmap().size());
    backgroundPicture_->move(layout::kBackground);
    backgroundPicture_->setCursor(drag);

    promptLabel_ = new QLabel(this);
    promptLabel_->setObjectName(QStringLiteral("promptLabel"));
    promptLabel_->setTextFormat(Qt::PlainText);
    promptLabel_->setFont(windowFont(true));
    QPalette labelColours = promptLabel_->palette();
    labelColours.setColor(QPalette::WindowText, QColor(36, 44, 53));
    promptLabel_->setPalette(labelColours);
    promptLabel_->setGeometry(layout::kPrompt);
    setPrompt(texts::kPromptInitial);
    promptLabel_->setCursor(drag);

    progressGauge_ = new toolkit::ThrottledProgressBar(this);
    progressGauge_->setObjectName(QStringLiteral("progressGauge"));
    progressGauge_->setGeometry(layout::kGauge);
    progressGauge_->setToolTip(QString::fromUtf16(texts::kProgressHint));
    progressGauge_->setAccessibleName(QString::fromUtf16(texts::kProgressName));
    progressGauge_->setAccessibleDescription(progressGauge_->toolTip());
    progressGauge_->setCursor(drag);

    struct Side {
        QToolButton** button;
        const char* name;
        const char16_t* caption;
        const char16_t* hint;
    };
    const Side sides[] = {
        {&aboutButton_, "aboutButton", texts::kAboutCaption, texts::kAboutHint},
        {&webSiteButton_, "webSiteButton", texts::kWebSiteCaption, texts::kWebSiteHint},
        {&helpButton_, "helpButton", texts::kHelpCaption, texts::kHelpHint},
        {&minimizeButton_, "minimizeButton", texts::kMinimizeCaption, texts::kMinimizeHint},
        {&exitButton_, "exitButton", texts::kExitCaption, texts::kExitHint},
    };
    int index = 0;
    for (const Side& side : sides) {
        auto* button = new QToolButton(this);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // Clicked with the mouse only, like the menu's items that do the same.
        button->setFocusPolicy(Qt::NoFocus);
        button->setObjectName(QString::fromLatin1(side.name));
        button->setText(QString::fromUtf16(side.caption));
        button->setToolTip(QString::fromUtf16(side.hint));
        button->setAccessibleDescription(button->toolTip());
        button->setGeometry(layout::sideButton(index++));
        *side.button = button;
    }

    titlePicture_ = new QLabel(this);
    titlePicture_->setObjectName(QStringLiteral("titlePicture"));
    titlePicture_->setGeometry(layout::kTitle);
    titlePicture_->setAlignment(Qt::AlignCenter);
    titlePicture_->setPixmap(QPixmap::fromImage(pictures::title()));

    auto makeButton = [&](const char* name, const char16_t* caption, const char16_t* hint, QRect place) {
        auto* button = new toolkit::ClickThroughButton(this);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(QString::fromUtf16(caption));
        button->setToolTip(QString::fromUtf16(hint));
        button->setAccessibleDescription(button->toolTip());
        button->setGeometry(place);
        button->setCursor(drag);
        return button;
    };
    okButton_ = makeButton("okButton", texts::kOkCaption, texts::kOkHint, layout::kOk);
    okButton_->setEnabled(false);
    clearButton_ = makeButton("clearButton", texts::kClearCaption, texts::kClearHint, layout::kClear);

    auto makeEdit = [&](const char* name, QRect place, const char16_t* hint, const char16_t* accessibleName) {
        auto* edit = new toolkit::FilteredLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setGeometry(place);
        edit->setFont(windowFont(true));
        edit->setToolTip(QString::fromUtf16(hint));
        edit->setAccessibleName(QString::fromUtf16(accessibleName));
        edit->setAccessibleDescription(edit->toolTip());
        edit->setContextMenuPolicy(Qt::DefaultContextMenu);
        edit->setCursor(drag);
        return edit;
    };
    seriesEdit_ = makeEdit("seriesEdit", layout::kSeries, texts::kSeriesHint, texts::kSeriesName);
    seriesEdit_->setUpperCase(true);
    seriesEdit_->setAccepted(isSeriesLetter);
    seriesEdit_->setMaxLength(2);
    seriesEdit_->setRefusalNotice(QString::fromUtf16(texts::kSeriesRefused));
    seriesEdit_->setShownRefusal(isCapitalLetter, QString::fromUtf16(texts::kCapitalRefused));
    digitsEdit_ = makeEdit("digitsEdit", layout::kDigits, texts::kDigitsHint, texts::kDigitsName);
    digitsEdit_->setAccepted(isDigit);
    digitsEdit_->setMaxLength(8);
    digitsEdit_->setEnabled(false);
    digitsEdit_->setRefusalNotice(QString::fromUtf16(texts::kDigitsRefused));
    digitsEdit_->setSpelledOut(true);
    resultEdit_ = makeEdit("resultEdit", layout::kResult, texts::kResultHint, texts::kResultName);
    resultEdit_->setReadOnly(true);
    resultEdit_->setSpelledOut(true);
    resultEdit_->hide();
    promptLabel_->setBuddy(seriesEdit_);

    // Tab order: OK, Clear, series, digits, result.
    setTabOrder(okButton_, clearButton_);
    setTabOrder(clearButton_, seriesEdit_);
    setTabOrder(seriesEdit_, digitsEdit_);
    setTabOrder(digitsEdit_, resultEdit_);
}

void MainWindow::createMenuItems() {
    auto item = [this](const char* name, const char16_t* caption) {
        auto* action = new QAction(QString::fromUtf16(caption), this);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    aboutItem_ = item("aboutItem", texts::kAboutItem);
    helpItem_ = item("helpItem", texts::kHelpItem);
    webSiteItem_ = item("webSiteItem", texts::kWebSiteItem);
    minimizeItem_ = item("minimizeItem", texts::kMinimizeItem);
    menuSeparator_ = new QAction(this);
    menuSeparator_->setSeparator(true);
    menuSeparator_->setObjectName(QStringLiteral("menuSeparator"));
    exitItem_ = item("exitItem", texts::kExitItem);
}

QMenu* MainWindow::popupMenu() {
    if (popupMenu_ == nullptr) {
        popupMenu_ = new QMenu(this);
        // Nothing shows it; a screen reader names the menu by it when the keyboard enters it.
        popupMenu_->setAccessibleName(QString::fromUtf16(texts::kMenuName));
        popupMenu_->setObjectName(QStringLiteral("popupMenu"));
        popupMenu_->addActions(
            {aboutItem_, helpItem_, webSiteItem_, minimizeItem_, menuSeparator_, exitItem_});
        // Skinned now rather than when shown: the size it opens at depends on the skin.
        if (skinManager_->active())
            skinManager_->skinControl(popupMenu_);
    }
    return popupMenu_;
}

void MainWindow::createLook() {
    skinManager_ = new toolkit::SkinManager(this);
    skinProvider_ = new toolkit::SkinProvider(this, skinManager_);
    hintManager_ = new toolkit::HintManager(skinManager_, this);
    trayIcon_ = new toolkit::TrayIcon(pictures::trayIcon(), toolkit::title(), this);
}

void MainWindow::connectCommands() {
    connect(backgroundPicture_, &toolkit::ClickableLabel::pressed, this,
            [this](Qt::MouseButton button) { startWindowDrag(button); });
    connect(seriesEdit_, &toolkit::FilteredLineEdit::characterKey, this, &MainWindow::filterSeriesKey);
    connect(seriesEdit_, &toolkit::FilteredLineEdit::changed, this, &MainWindow::seriesChanged);
    connect(seriesEdit_, &toolkit::FilteredLineEdit::refusalShown, this,
            [this](const QString& notice) { hintManager_->showNotice(seriesEdit_, notice); });
    connect(digitsEdit_, &toolkit::FilteredLineEdit::characterKey, this, &MainWindow::filterDigitsKey);
    connect(digitsEdit_, &toolkit::FilteredLineEdit::changed, this, &MainWindow::digitsChanged);
    connect(okButton_, &toolkit::ClickThroughButton::clicked, this, &MainWindow::checkEnteredNumber);
    connect(clearButton_, &toolkit::ClickThroughButton::clicked, this, &MainWindow::clearEntry);
    connect(aboutButton_, &QAbstractButton::clicked, this, &MainWindow::showAbout);
    connect(webSiteButton_, &QAbstractButton::clicked, this, &MainWindow::openWebSite);
    connect(helpButton_, &QAbstractButton::clicked, this, &MainWindow::showHelp);
    connect(minimizeButton_, &QAbstractButton::clicked, this, &MainWindow::minimizeWindows);
    connect(exitButton_, &QAbstractButton::clicked, this, &MainWindow::exitProgram);
    connect(aboutItem_, &QAction::triggered, this, &MainWindow::showAbout);
    connect(helpItem_, &QAction::triggered, this, &MainWindow::showHelp);
    connect(webSiteItem_, &QAction::triggered, this, &MainWindow::openWebSite);
    connect(minimizeItem_, &QAction::triggered, this, &MainWindow::minimizeWindows);
    connect(exitItem_, &QAction::triggered, this, &MainWindow::exitProgram);

    // The keys a Linux desktop gives its menus: F10 opens the commands from wherever the focus
    // is, the entry fields included, whose own menu is for editing; Shift+F10, like the menu key,
    // opens the menu of the focused control.
    auto* commandsKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(commandsKey, &QShortcut::activated, this, [this] { openMenuFromKeyboard(this); });
    auto* contextKey = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), this);
    connect(contextKey, &QShortcut::activated, this, [this] {
        QWidget* focus = focusWidget();
        openMenuFromKeyboard(focus != nullptr ? focus : this);
    });
}

void MainWindow::openMenuFromKeyboard(QWidget* target) {
    // At the focused control, as Qt places a menu opened by the menu key; a control with no menu
    // of its own hands the request on to the window, which opens the commands.
    QWidget* focus = focusWidget() != nullptr ? focusWidget() : this;
    const QPoint at = target->mapFromGlobal(focus->mapToGlobal(focus->rect().center()));
    QContextMenuEvent request(QContextMenuEvent::Keyboard, at, target->mapToGlobal(at));
    QCoreApplication::sendEvent(target, &request);
}

void MainWindow::createWorkingFile() {
    writtenFile_ = writeWorkingFile(workingFile_, numberList());
}

void MainWindow::setAboutWindow(AboutWindow* about) {
    about_ = about;
    connect(about, &AboutWindow::dismissed, this, [this] {
        setTranslucencyEnabled(false);
        // The keyboard goes back where it was before About opened, whether the desktop hands the
        // activation back by itself or not.
        activateWindow();
    });
}

void MainWindow::firstShown() {
    repaint();
    seriesEdit_->setFocus(Qt::OtherFocusReason);
}

void MainWindow::startWindowDrag(Qt::MouseButton button) {
    // The right button belongs to the pop-up menu: a move the window manager started with it
    // would swallow the menu.
    if (button == Qt::RightButton)
        return;
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    if (QWindow* window = windowHandle())
        window->startSystemMove();
}

void MainWindow::contextMenuEvent(QContextMenuEvent* event) {
    // The menu opens centred on the point of the request.
    QMenu* menu = popupMenu();
    const QSize menuSize = menu->sizeHint();
    menu->popup(event->globalPos() - QPoint(menuSize.width() / 2, 0));
    // Opened from the keyboard, the menu starts on its first item, so that the keyboard and a
    // screen reader are inside the menu at once.
    if (event->reason() == QContextMenuEvent::Keyboard)
        menu->setActiveAction(aboutItem_);
    event->accept();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Closing the main window ends the run, the same way as the exit command.
    event->accept();
    toolkit::terminate();
}
