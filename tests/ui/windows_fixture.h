#pragma once

// Shared pieces for the widget tests: a fresh pair of windows in a scratch current directory,
// real key input, and an answerer for the modal boxes a check shows.

#include "ui/about/about_window.h"
#include "ui/main/main_window.h"
#include "ui/main/texts.h"
#include "ui/toolkit/application.h"
#include "ui/toolkit/controls.h"
#include "ui/toolkit/desktop.h"
#include "ui/toolkit/filtered_line_edit.h"
#include "ui/toolkit/hint_manager.h"
#include "ui/toolkit/message_box.h"
#include "ui/toolkit/skin_manager.h"
#include "ui/toolkit/tray_icon.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

// The main window's controls and helpers, found as a test of the finished window finds them: by
// their object names. A control that is missing or of another class stops the test run.
template <typename T> T* namedChild(const QObject* window, const char* name) {
    T* found = window->findChild<T*>(QString::fromLatin1(name));
    if (found == nullptr)
        qFatal("the window has no %s of the expected class", name);
    return found;
}

struct MainControls {
    explicit MainControls(const MainWindow* window)
        : backgroundPicture(namedChild<toolkit::ClickableLabel>(window, "backgroundPicture")),
          titlePicture(namedChild<QLabel>(window, "titlePicture")),
          promptLabel(namedChild<QLabel>(window, "promptLabel")),
          seriesEdit(namedChild<toolkit::FilteredLineEdit>(window, "seriesEdit")),
          digitsEdit(namedChild<toolkit::FilteredLineEdit>(window, "digitsEdit")),
          resultEdit(namedChild<toolkit::FilteredLineEdit>(window, "resultEdit")),
          okButton(namedChild<toolkit::ClickThroughButton>(window, "okButton")),
          clearButton(namedChild<toolkit::ClickThroughButton>(window, "clearButton")),
          progressGauge(namedChild<toolkit::ThrottledProgressBar>(window, "progressGauge")),
          aboutButton(namedChild<QToolButton>(window, "aboutButton")),
          webSiteButton(namedChild<QToolButton>(window, "webSiteButton")),
          helpButton(namedChild<QToolButton>(window, "helpButton")),
          minimizeButton(namedChild<QToolButton>(window, "minimizeButton")),
          exitButton(namedChild<QToolButton>(window, "exitButton")),
          aboutItem(namedChild<QAction>(window, "aboutItem")),
          helpItem(namedChild<QAction>(window, "helpItem")),
          webSiteItem(namedChild<QAction>(window, "webSiteItem")),
          minimizeItem(namedChild<QAction>(window, "minimizeItem")),
          menuSeparator(namedChild<QAction>(window, "menuSeparator")),
          exitItem(namedChild<QAction>(window, "exitItem")),
          skinManager(namedChild<toolkit::SkinManager>(window, "skinManager")),
          skinProvider(namedChild<toolkit::SkinProvider>(window, "skinProvider")),
          hintManager(namedChild<toolkit::HintManager>(window, "hintManager")),
          trayIcon(namedChild<toolkit::TrayIcon>(window, "trayIcon")) {}

    toolkit::ClickableLabel* backgroundPicture;
    QLabel* titlePicture;
    QLabel* promptLabel;
    toolkit::FilteredLineEdit* seriesEdit;
    toolkit::FilteredLineEdit* digitsEdit;
    toolkit::FilteredLineEdit* resultEdit;
    toolkit::ClickThroughButton* okButton;
    toolkit::ClickThroughButton* clearButton;
    toolkit::ThrottledProgressBar* progressGauge;
    QToolButton* aboutButton;
    QToolButton* webSiteButton;
    QToolButton* helpButton;
    QToolButton* minimizeButton;
    QToolButton* exitButton;
    QAction* aboutItem;
    QAction* helpItem;
    QAction* webSiteItem;
    QAction* minimizeItem;
    QAction* menuSeparator;
    QAction* exitItem;
    toolkit::SkinManager* skinManager;
    toolkit::SkinProvider* skinProvider;
    toolkit::HintManager* hintManager;
    toolkit::TrayIcon* trayIcon;
};

inline MainControls ui(const MainWindow* window) {
    return MainControls(window);
}

// The windows of one run, built as start-up builds them, in a scratch current directory.
class Windows {
public:
    Windows() {
        previous_ = QDir::currentPath();
        QDir::setCurrent(dir_.path());
        toolkit::setTitle(QString::fromUtf16(bankolt::texts::kApplicationTitle));
        main_ = std::make_unique<MainWindow>();
        main_->createWorkingFile();
        main_->show();
        about_ = std::make_unique<AboutWindow>();
        main_->setAboutWindow(about_.get());
        QApplication::setActiveWindow(main_.get());
        (void)QTest::qWaitForWindowActive(main_.get());
    }
    ~Windows() {
        about_.reset();
        main_.reset();
        QDir::setCurrent(previous_);
    }
    Windows(const Windows&) = delete;
    Windows& operator=(const Windows&) = delete;

    MainWindow* main() const { return main_.get(); }
    AboutWindow* about() const { return about_.get(); }
    QString dir() const { return dir_.path(); }
    QString workingFile() const { return dir_.filePath(QStringLiteral("1000.bas")); }

private:
    QTemporaryDir dir_;
    QString previous_;
    std::unique_ptr<MainWindow> main_;
    std::unique_ptr<AboutWindow> about_;
};

// Types one character the way the keyboard delivers it: a key press with its text.
inline void typeChar(QWidget* target, QChar ch, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // Qt names a letter key by its upper-case code point, for Cyrillic as for Latin.
    const int key = ch.toUpper().unicode();
    QTest::sendKeyEvent(QTest::Press, target, Qt::Key(key), QString(ch), mods);
    QTest::sendKeyEvent(QTest::Release, target, Qt::Key(key), QString(ch), mods);
}

inline void typeText(QWidget* target, const QString& text) {
    for (QChar ch : text)
        typeChar(target, ch);
}

// Types into whatever has the focus now, as a person at the keyboard would.
inline void typeFocused(const QString& text) {
    for (QChar ch : text)
        typeChar(QApplication::focusWidget(), ch);
}

inline void pressKey(QWidget* target, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier,
                     const QString& text = QString()) {
    QTest::sendKeyEvent(QTest::Press, target, key, text, mods);
    QTest::sendKeyEvent(QTest::Release, target, key, text, mods);
}

// What a modal box showed, and the button it was answered with.
struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    bool ownedByWindow = false;
    bool applicationModal = false;
};

// Answers each modal box that opens by pressing the button with the next given caption, and
// records what each box showed.
class BoxAnswerer : public QObject {
    Q_OBJECT
public:
    explicit BoxAnswerer(QStringList answers) : answers_(std::move(answers)) {
        connect(&timer_, &QTimer::timeout, this, &BoxAnswerer::poll);
        timer_.start(5);
    }
    const QList<SeenBox>& seen() const { return seen_; }
    // Runs while a box is up, before it is answered.
    std::function<void()> whileShown;

private:
    void poll() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Marked rather than remembered by address: the next box may live at the same address.
        if (box == nullptr || !box->isVisible() || box->property("answered").toBool())
            return;
        box->setProperty("answered", true);
        SeenBox s;
        s.title = box->windowTitle();
        s.text = box->text();
        s.icon = box->icon();
        s.ownedByWindow = box->parentWidget() != nullptr;
        s.applicationModal = box->windowModality() == Qt::ApplicationModal;
        const auto buttons = box->buttons();
        for (QAbstractButton* b : buttons)
            s.buttons << b->text();
        seen_ << s;
        if (whileShown)
            whileShown();
        const QString answer = answers_.isEmpty() ? QStringLiteral("OK") : answers_.takeFirst();
        for (QAbstractButton* b : buttons) {
            if (b->text() == answer) {
                QMetaObject::invokeMethod(b, &QAbstractButton::click, Qt::QueuedConnection);
                return;
            }
        }
        qWarning("no button %s", qPrintable(answer));
        box->done(0);
    }

    QTimer timer_;
    QStringList answers_;
    QList<SeenBox> seen_;
};

// Records what the program asks the desktop to open, instead of starting a browser.
class OpenerRecorder {
public:
    OpenerRecorder() {
        toolkit::setUrlOpener([this](const QUrl& url) { opened << url; });
    }
    ~OpenerRecorder() { toolkit::setUrlOpener({}); }
    QList<QUrl> opened;
};
