#include "ui/main/main_window.h"

#include "assets/pictures.h"
#include "check/number_list.h"
#include "check/working_file.h"
#include "ui/about/about_window.h"
#include "ui/main/layout.h"
#include "ui/main/texts.h"
#include "ui/toolkit/application.h"
#include "ui/toolkit/controls.h"
#include "ui/toolkit/edit.h"
#include "ui/toolkit/hint_manager.h"
#include "ui/toolkit/skin_manager.h"
#include "ui/toolkit/speed_button.h"
#include "ui/toolkit/tray_icon.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QShortcut>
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

MainWindow::MainWindow(QWidget* parent) : toolkit::Form(parent) {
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

    backgroundPicture = new toolkit::Image(this);
    backgroundPicture->setObjectName(QStringLiteral("backgroundPicture"));
    backgroundPicture->setAutoSize(true);
    backgroundPicture->setPicture(pictures::background());
    backgroundPicture->move(layout::kBackground);
    backgroundPicture->setCursor(drag);

    promptLabel = new toolkit::Label(this);
    promptLabel->setObjectName(QStringLiteral("promptLabel"));
    promptLabel->setFont(windowFont(true));
    QPalette labelColours = promptLabel->palette();
    labelColours.setColor(QPalette::WindowText, QColor(36, 44, 53));
    promptLabel->setPalette(labelColours);
    promptLabel->setGeometry(layout::kPrompt);
    promptLabel->setCaption(QString::fromUtf16(texts::kPromptInitial));
    promptLabel->setCursor(drag);

    progressGauge = new toolkit::Gauge(this);
    progressGauge->setObjectName(QStringLiteral("progressGauge"));
    progressGauge->setGeometry(layout::kGauge);
    progressGauge->setToolTip(QStringLiteral("Прогресс сверки с базой номеров"));
    progressGauge->setAccessibleName(QStringLiteral("Прогресс"));
    progressGauge->setAccessibleDescription(progressGauge->toolTip());
    progressGauge->setCursor(drag);

    struct Side {
        toolkit::SpeedButton** button;
        const char* name;
        const char16_t* caption;
        const char16_t* hint;
    };
    const Side sides[] = {
        {&aboutButton, "aboutButton", u"О Программе", u"О Программе"},
        {&webSiteButton, "webSiteButton", u" На Сайт ", u"Перейти на сайт"},
        {&helpButton, "helpButton", u" Справка ", u"Показать справку"},
        {&minimizeButton, "minimizeButton", u" Свернуть ", u"Свернуть приложение"},
        {&exitButton, "exitButton", u" Выход ", u"Выйти из программы"},
    };
    int index = 0;
    for (const Side& side : sides) {
        auto* button = new toolkit::SpeedButton(this);
        button->setObjectName(QString::fromLatin1(side.name));
        button->setText(QString::fromUtf16(side.caption));
        button->setToolTip(QString::fromUtf16(side.hint));
        button->setAccessibleDescription(button->toolTip());
        button->setGeometry(layout::sideButton(index++));
        *side.button = button;
    }

    titlePicture = new toolkit::Image(this);
    titlePicture->setObjectName(QStringLiteral("titlePicture"));
    titlePicture->setGeometry(layout::kTitle);
    titlePicture->setCentered(true);
    titlePicture->setPicture(pictures::title());

    auto makeButton = [&](const char* name, const QString& caption, const QString& hint, QRect place) {
        auto* button = new toolkit::Button(this);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(caption);
        button->setToolTip(hint);
        button->setAccessibleDescription(hint);
        button->setGeometry(place);
        button->setCursor(drag);
        return button;
    };
    okButton = makeButton("okButton", QStringLiteral("OK"), QStringLiteral("Нажми и проверь!"), layout::kOk);
    okButton->setEnabled(false);
    clearButton = makeButton("clearButton", QStringLiteral("Очистить"), QStringLiteral("Очистка полей ввода"),
                             layout::kClear);

    auto makeEdit = [&](const char* name, QRect place, const QString& hint, const QString& accessibleName) {
        auto* edit = new toolkit::Edit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setGeometry(place);
        edit->setFont(windowFont(true));
        edit->setToolTip(hint);
        edit->setAccessibleName(accessibleName);
        edit->setAccessibleDescription(hint);
        edit->setContextMenuPolicy(Qt::DefaultContextMenu);
        edit->setCursor(drag);
        return edit;
    };
    // QLineEdit lays its empty text out in the application's font while it is being built, before
    // it takes on this window's. With the window's font standing in as the application's for that
    // moment, the desktop's font, which nothing on this window shows, is not loaded at start-up
    // at all. QGuiApplication's setter, unlike QApplication's, leaves the per-class fonts of
    // menus and message boxes as the desktop set them.
    const QFont desktopFont = QGuiApplication::font();
    QGuiApplication::setFont(font());
    seriesEdit = makeEdit("seriesEdit", layout::kSeries, QStringLiteral("Вводим две буковки"),
                          QStringLiteral("Серия"));
    seriesEdit->setUpperCase(true);
    seriesEdit->setAccepted(isSeriesLetter);
    seriesEdit->setMaxLength(2);
    seriesEdit->setRefusalNotice(QString::fromUtf16(texts::kSeriesRefused));
    seriesEdit->setShownRefusal(isCapitalLetter, QString::fromUtf16(texts::kCapitalRefused));
    digitsEdit =
        makeEdit("digitsEdit", layout::kDigits, QStringLiteral("Вводим циферки"), QStringLiteral("Цифры"));
    digitsEdit->setAccepted(isDigit);
    digitsEdit->setMaxLength(8);
    digitsEdit->setEnabled(false);
    digitsEdit->setRefusalNotice(QString::fromUtf16(texts::kDigitsRefused));
    digitsEdit->setSpelledOut(true);
    resultEdit = makeEdit("resultEdit", layout::kResult, QStringLiteral("Последний введенный номерок"),
                          QStringLiteral("Введенный номерок"));
    resultEdit->setReadOnly(true);
    resultEdit->setSpelledOut(true);
    resultEdit->hide();
    QGuiApplication::setFont(desktopFont);
    promptLabel->setBuddy(seriesEdit);

    // Tab order: OK, Clear, series, digits, result.
    setTabOrder(okButton, clearButton);
    setTabOrder(clearButton, seriesEdit);
    setTabOrder(seriesEdit, digitsEdit);
    setTabOrder(digitsEdit, resultEdit);
}

void MainWindow::createMenuItems() {
    auto item = [this](const char* name, const QString& caption) {
        auto* action = new QAction(caption, this);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    aboutItem = item("aboutItem", QStringLiteral("О программе"));
    helpItem = item("helpItem", QStringLiteral("Справка"));
    webSiteItem = item("webSiteItem", QStringLiteral("На сайт"));
    minimizeItem = item("minimizeItem", QStringLiteral("Свернуть "));
    menuSeparator = new QAction(this);
    menuSeparator->setSeparator(true);
    menuSeparator->setObjectName(QStringLiteral("menuSeparator"));
    exitItem = item("exitItem", QStringLiteral("Выход"));
}

QMenu* MainWindow::popupMenu() {
    if (popupMenu_ == nullptr) {
        popupMenu_ = new QMenu(this);
        // Nothing shows it; a screen reader names the menu by it when the keyboard enters it.
        popupMenu_->setAccessibleName(QStringLiteral("Команды"));
        popupMenu_->setObjectName(QStringLiteral("popupMenu"));
        popupMenu_->addActions({aboutItem, helpItem, webSiteItem, minimizeItem, menuSeparator, exitItem});
        // Skinned now rather than when shown: the size it opens at depends on the skin.
        if (skinManager->active())
            skinManager->skinMenu(popupMenu_);
    }
    return popupMenu_;
}

void MainWindow::createLook() {
    skinManager = new toolkit::SkinManager(this);
    skinProvider = new toolkit::SkinProvider(this, QStringLiteral("FORM"), skinManager);
    hintManager = new toolkit::HintManager(skinManager, this);
    trayIcon = new toolkit::TrayIcon(pictures::trayIcon(), toolkit::title(), this);
}

void MainWindow::connectCommands() {
    connect(backgroundPicture, &toolkit::Image::mouseDown, this,
            [this](Qt::MouseButton button) { startWindowDrag(button); });
    connect(seriesEdit, &toolkit::Edit::characterKey, this, &MainWindow::filterSeriesKey);
    connect(seriesEdit, &toolkit::Edit::changed, this, &MainWindow::seriesChanged);
    connect(seriesEdit, &toolkit::Edit::refusalShown, this,
            [this](const QString& notice) { hintManager->showNotice(seriesEdit, notice); });
    connect(digitsEdit, &toolkit::Edit::characterKey, this, &MainWindow::filterDigitsKey);
    connect(digitsEdit, &toolkit::Edit::changed, this, &MainWindow::digitsChanged);
    connect(okButton, &toolkit::Button::clicked, this, &MainWindow::checkEnteredNumber);
    connect(clearButton, &toolkit::Button::clicked, this, &MainWindow::clearEntry);
    connect(aboutButton, &QAbstractButton::clicked, this, &MainWindow::showAbout);
    connect(webSiteButton, &QAbstractButton::clicked, this, &MainWindow::openWebSite);
    connect(helpButton, &QAbstractButton::clicked, this, &MainWindow::showHelp);
    connect(minimizeButton, &QAbstractButton::clicked, this, &MainWindow::minimizeWindows);
    connect(exitButton, &QAbstractButton::clicked, this, &MainWindow::exitProgram);
    connect(aboutItem, &QAction::triggered, this, &MainWindow::showAbout);
    connect(helpItem, &QAction::triggered, this, &MainWindow::showHelp);
    connect(webSiteItem, &QAction::triggered, this, &MainWindow::openWebSite);
    connect(minimizeItem, &QAction::triggered, this, &MainWindow::minimizeWindows);
    connect(exitItem, &QAction::triggered, this, &MainWindow::exitProgram);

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
    seriesEdit->setFocus(Qt::OtherFocusReason);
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
        menu->setActiveAction(aboutItem);
    event->accept();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Closing the main window ends the run, the same way as the exit command.
    event->accept();
    toolkit::terminate();
}
