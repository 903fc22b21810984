/*
 * Builds and runs the borderless main window. The constructor sets the fixed size, the white
 * background, the font, the icon, the drag cursor and the translucency, then calls createControls,
 * createMenu, createLook and connectHandlers in that order, because connectHandlers wires up the
 * pointers the earlier steps fill. The working-file path is fixed at the end of the constructor.
 * FormCreate writes the number list to that file, and FormDestroy, which the destructor calls,
 * removes it. A press on the background hands the window to the window manager to move, a context
 * request opens the pop-up menu, and closing the window ends the run.
 */
#include "ui/main/form1.h"

#include "check/number_list.h"
#include "check/working_file.h"
#include "ui/about/form2.h"
#include "ui/main/pictures.h"
#include "ui/main/texts.h"
#include "ui/toolkit/application.h"
#include "ui/toolkit/controls.h"
#include "ui/toolkit/edit.h"
#include "ui/toolkit/hint_manager.h"
#include "ui/toolkit/skin.h"
#include "ui/toolkit/speed_button.h"
#include "ui/toolkit/tray_icon.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDir>
#include <QMenu>
#include <QWindow>

using namespace bankolt;

// Set by the constructor and cleared by the destructor only while it still points at the window
// being destroyed, so destroying a second window cannot clear the live one.
TForm1* Form1 = nullptr;

namespace {

// The window never resizes, so every control below is placed by fixed pixel coordinates inside
// this 509 by 228 area.
constexpr QSize kFormSize{509, 228};
// The look of "MS Sans Serif" 8 pt: 11-pixel characters in a 13-pixel cell.
constexpr int kFontPixels = 11;

// The size is set in pixels rather than points, so the text keeps the same size on any screen and
// fits the fixed pixel boxes of the labels and fields.
QFont windowFont(bool bold = false) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(kFontPixels);
    font.setBold(bold);
    return font;
}

} // namespace

TForm1::TForm1(QWidget* parent) : toolkit::Form(parent) {
    // Assigned first, so the global already names this window while the controls and handlers are
    // being built.
    Form1 = this;
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromUtf16(texts::kMainCaption));
    // No title bar shows the caption; the task list shows the application's title instead.
    setTaskListTitle(toolkit::title());
    setFixedSize(kFormSize);
    setAutoFillBackground(true);
    QPalette ground = palette();
    ground.setColor(QPalette::Window, Qt::white);
    setPalette(ground);
    setFont(windowFont());
    setWindowIcon(pictures::windowIcon());
    setCursor(pictures::dragCursor());
    setTranslucencyValue(230);
    createControls();
    createMenu();
    createLook();
    connectHandlers();
    // Captured once: the program never changes its current directory, and every later use
    // must name the same file even if something else does.
    workingFile_ = QDir::current().absoluteFilePath(QString::fromLatin1(kWorkingFileName));
}

TForm1::~TForm1() {
    // Runs before the controls are destroyed and uses the path captured in the constructor, the
    // same path FormCreate wrote to.
    FormDestroy();
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::createControls() {
    const QCursor drag = pictures::dragCursor();

    Image1 = new toolkit::Image(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAutoSize(true);
    Image1->setPicture(pictures::background());
    Image1->move(0, -1);
    Image1->setCursor(drag);

    sLabel1 = new toolkit::Label(this);
    sLabel1->setObjectName(QStringLiteral("sLabel1"));
    sLabel1->setFont(windowFont(true));
    QPalette labelColours = sLabel1->palette();
    labelColours.setColor(QPalette::WindowText, QColor(36, 44, 53));
    sLabel1->setPalette(labelColours);
    sLabel1->setGeometry(8, 80, 103, 13);
    sLabel1->setCaption(QString::fromUtf16(texts::kPromptInitial));
    sLabel1->setCursor(drag);

    sGauge1 = new toolkit::Gauge(this);
    sGauge1->setObjectName(QStringLiteral("sGauge1"));
    sGauge1->setGeometry(8, 144, 120, 9);
    sGauge1->setToolTip(QStringLiteral("Прогресс сверки с базой номеров"));
    sGauge1->setAccessibleName(QStringLiteral("Прогресс"));
    sGauge1->setAccessibleDescription(sGauge1->toolTip());
    sGauge1->setCursor(drag);

    // Each entry pairs the member to fill with the new button's object name, caption and tooltip,
    // so one loop can build all five side buttons.
    struct Side {
        toolkit::SpeedButton** button;
        const char* name;
        const char16_t* caption;
        const char16_t* hint;
    };
    const Side sides[] = {
        {&sSpeedButton1, "sSpeedButton1", u"О Программе", u"О Программе"},
        {&sSpeedButton2, "sSpeedButton2", u" На Сайт ", u"Перейти на сайт"},
        {&sSpeedButton3, "sSpeedButton3", u" Справка ", u"Показать справку"},
        {&sSpeedButton4, "sSpeedButton4", u" Свернуть ", u"Свернуть приложение"},
        {&sSpeedButton5, "sSpeedButton5", u" Выход ", u"Выйти из программы"},
    };
    // Every button is 22 pixels high and sits 28 pixels below the one before, leaving a 6-pixel
    // gap: the tops fall at 39, 67, 95, 123 and 151.
    int top = 39;
    for (const Side& side : sides) {
        auto* button = new toolkit::SpeedButton(this);
        button->setObjectName(QString::fromLatin1(side.name));
        button->setText(QString::fromUtf16(side.caption));
        button->setToolTip(QString::fromUtf16(side.hint));
        button->setGeometry(408, top, 93, 22);
        top += 28;
        *side.button = button;
    }

    Image2 = new toolkit::Image(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(8, 9, 394, 65);
    Image2->setCentered(true);
    Image2->setPicture(pictures::title());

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
    // Sits right of Clear on the same row: Clear covers x 8 to 67 and OK covers 72 to 129, so both
    // end level with the digits field.
    sBitBtn1 =
        makeButton("sBitBtn1", QStringLiteral("OK"), QStringLiteral("Нажми и проверь!"), {72, 120, 57, 17});
    sBitBtn1->setEnabled(false);
    sBitBtn2 = makeButton("sBitBtn2", QStringLiteral("Очистить"), QStringLiteral("Очистка полей ввода"),
                          {8, 120, 59, 17});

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
    sEdit1 =
        makeEdit("sEdit1", {8, 96, 25, 21}, QStringLiteral("Вводим две буковки"), QStringLiteral("Серия"));
    // The series takes at most two letters and shows them in upper case.
    sEdit1->setUpperCase(true);
    sEdit1->setMaxLength(2);
    sEdit1->setRefusalNotice(QStringLiteral("Не принято. Только русские буквы"));
    sEdit2 = makeEdit("sEdit2", {40, 96, 89, 21}, QStringLiteral("Вводим циферки"), QStringLiteral("Цифры"));
    // Eight digits at most. The field starts disabled and only the series field takes input at
    // first.
    sEdit2->setMaxLength(8);
    sEdit2->setEnabled(false);
    sEdit2->setRefusalNotice(QStringLiteral("Не принято. Только цифры"));
    sEdit2->setSpelledOut(true);
    // Spans both entry fields: x 8 to 129 covers the series box (8 to 33) and the digits box (40
    // to 129). It is read-only and starts hidden.
    sEdit3 = makeEdit("sEdit3", {8, 96, 121, 21}, QStringLiteral("Последний введенный номерок"),
                      QStringLiteral("Введенный номерок"));
    sEdit3->setReadOnly(true);
    sEdit3->setSpelledOut(true);
    sEdit3->hide();
    sLabel1->setBuddy(sEdit1);

    // Tab order: OK, Clear, series, digits, result.
    setTabOrder(sBitBtn1, sBitBtn2);
    setTabOrder(sBitBtn2, sEdit1);
    setTabOrder(sEdit1, sEdit2);
    setTabOrder(sEdit2, sEdit3);
}

void TForm1::createMenu() {
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Each item is appended in call order, so the menu lists About, Help, Site and Minimize, then
    // the separator, then Exit.
    auto item = [this](const char* name, const QString& caption) {
        QAction* action = PopupMenu1->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    N11 = item("N11", QStringLiteral("О программе"));
    N9 = item("N9", QStringLiteral("Справка"));
    N3 = item("N3", QStringLiteral("На сайт"));
    N4 = item("N4", QStringLiteral("Свернуть "));
    N1 = PopupMenu1->addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    N2 = item("N2", QStringLiteral("Выход"));
}

void TForm1::createLook() {
    sSkinManager1 = new toolkit::SkinManager(this);
    // Takes the skin manager created on the line before, so the manager must be built first.
    sSkinProvider1 = new toolkit::SkinProvider(this, QStringLiteral("FORM"), sSkinManager1);
    sHintManager1 = new toolkit::HintManager(this);
    TrayIcon1 = new toolkit::TrayIcon(pictures::trayIcon(), toolkit::title(), this);
}

void TForm1::connectHandlers() {
    // The lambda passes only the pressed button on to Image1MouseDown.
    connect(Image1, &toolkit::Image::mouseDown, this,
            [this](Qt::MouseButton button) { Image1MouseDown(button); });
    connect(sEdit1, &toolkit::Edit::keyPress, this, &TForm1::sEdit1KeyPress);
    connect(sEdit1, &toolkit::Edit::changed, this, &TForm1::sEdit1Change);
    connect(sEdit2, &toolkit::Edit::keyPress, this, &TForm1::sEdit2KeyPress);
    connect(sEdit2, &toolkit::Edit::changed, this, &TForm1::sEdit2Change);
    connect(sBitBtn1, &QPushButton::clicked, this, &TForm1::sBitBtn1Click);
    connect(sBitBtn2, &QPushButton::clicked, this, &TForm1::sBitBtn2Click);
    connect(sSpeedButton1, &QAbstractButton::clicked, this, &TForm1::sSpeedButton1Click);
    connect(sSpeedButton2, &QAbstractButton::clicked, this, &TForm1::sSpeedButton2Click);
    connect(sSpeedButton3, &QAbstractButton::clicked, this, &TForm1::sSpeedButton3Click);
    connect(sSpeedButton4, &QAbstractButton::clicked, this, &TForm1::sSpeedButton4Click);
    connect(sSpeedButton5, &QAbstractButton::clicked, this, &TForm1::sSpeedButton5Click);
    connect(N11, &QAction::triggered, this, &TForm1::N11Click);
    connect(N9, &QAction::triggered, this, &TForm1::N9Click);
    connect(N3, &QAction::triggered, this, &TForm1::N3Click);
    connect(N4, &QAction::triggered, this, &TForm1::N4Click);
    connect(N2, &QAction::triggered, this, &TForm1::N2Click);
}

void TForm1::FormCreate() {
    // The QString path is converted to std::string for the writer. Any exception from the write is
    // passed on to the caller.
    writeWorkingFile(workingFile_.toStdString(), numberList());
}

void TForm1::FormDestroy() {
    removeWorkingFile(workingFile_.toStdString());
}

void TForm1::firstShown() {
    // The toolkit hook for the window's first showing, passed straight on to FormShow.
    FormShow();
}

void TForm1::FormShow() {
    repaint();
    // Focus goes to the series field, the first step of entry, so typing can begin without a
    // click.
    sEdit1->setFocus(Qt::OtherFocusReason);
}

void TForm1::Image1MouseDown(Qt::MouseButton button) {
    // The right button belongs to the pop-up menu: a move the window manager started with it
    // would swallow the menu.
    if (button == Qt::RightButton)
        return;
    // A widget still holding the mouse grab would keep the press from the window manager, so the
    // grab is released before the move starts.
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    if (QWindow* window = windowHandle())
        window->startSystemMove();
}

void TForm1::contextMenuEvent(QContextMenuEvent* event) {
    // The menu opens centred on the point of the request.
    const QSize menuSize = PopupMenu1->sizeHint();
    // The menu's top edge sits at the request point, shifted left by half its width. For example,
    // a 120-pixel-wide menu asked for at (500, 300) opens at (440, 300).
    PopupMenu1->popup(event->globalPos() - QPoint(menuSize.width() / 2, 0));
    // Opened from the keyboard, the menu starts on its first item, so that the keyboard and a
    // screen reader are inside the menu at once.
    if (event->reason() == QContextMenuEvent::Keyboard)
        PopupMenu1->setActiveAction(N11);
    // Accepting the event stops it from passing on to the parent widget.
    event->accept();
}

void TForm1::closeEvent(QCloseEvent* event) {
    // Closing the main window ends the run, the same way as the exit command.
    event->accept();
    // The application ends right away, whatever other windows are open.
    toolkit::terminate();
}
