#include "ui/toolkit/application.h"

#include "ui/toolkit/platform.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSocketNotifier>

#include <csignal>
#include <exception>
#include <fcntl.h>
#include <unistd.h>

namespace toolkit {

namespace {

QString& storedTitle() {
    static QString value;
    return value;
}

bool terminating = false;

QString describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

} // namespace

namespace {

bool platformChosenHere = false;

// Runs before QApplication's constructor, which reads the platform choice.
int& choosePlatform(int& argc) {
    platformChosenHere = preferX11();
    return argc;
}

} // namespace

Application::Application(int& argc, char** argv) : QApplication(choosePlatform(argc), argv) {
    if (platformChosenHere)
        forgetPreferredPlatform();
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        showErrorBox(describe(std::current_exception()));
        return false;
    }
}

QString title() {
    return storedTitle();
}

void setTitle(const QString& value) {
    storedTitle() = value;
}

int messageBox(QWidget* owner, const QString& text, const QString& caption, unsigned flags) {
    QMessageBox box(owner);
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowTitle(caption);
    box.setText(text);
    box.setTextFormat(Qt::PlainText);
    switch (flags & 0xF0) {
    case MbIconStop:
        box.setIcon(QMessageBox::Critical);
        break;
    case MbIconExclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    default:
        break;
    }
    // Own buttons rather than standard ones: their texts must be exactly these, with no
    // accelerator marks and no dependence on an installed translation.
    QPushButton* yes = nullptr;
    QPushButton* ok = nullptr;
    if ((flags & 0x0F) == MbYesNo) {
        yes = box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
        box.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
        box.setDefaultButton(yes);
    } else {
        ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.setDefaultButton(ok);
    }
    // The window that was active gets the activation and its focus back when the box closes.
    const QPointer<QWidget> previous = QApplication::activeWindow();
    box.exec();
    if (previous && previous->isVisible())
        previous->activateWindow();
    const QAbstractButton* clicked = box.clickedButton();
    if (yes != nullptr)
        return clicked == yes ? IdYes : IdNo;
    return IdOk;
}

int applicationMessageBox(const QString& text, const QString& caption, unsigned flags) {
    return messageBox(QApplication::activeWindow(), text, caption, flags);
}

void showErrorBox(const QString& message) {
    QString text = message;
    if (!text.isEmpty() && text.back().unicode() > u'.')
        text += u'.';
    applicationMessageBox(text, title(), MbOk | MbIconStop);
}

void terminate() {
    terminating = true;
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

bool terminateRequested() {
    return terminating;
}

void clearTerminateRequest() {
    terminating = false;
}

namespace {

// Watches the main window: when the task list brings it back from the minimised state, the
// windows that were hidden with it come back too.
class MinimizeWatcher : public QObject {
public:
    static constexpr const char* kName = "toolkit-minimize-watcher";

    explicit MinimizeWatcher(QWidget* mainWindow) : QObject(mainWindow), main_(mainWindow) {
        setObjectName(QString::fromLatin1(kName));
        mainWindow->installEventFilter(this);
    }

    void minimize() {
        hidden_.clear();
        const auto windows = QApplication::topLevelWidgets();
        for (QWidget* w : windows) {
            if (w != main_ && w->isVisible() && !w->inherits("QMenu")) {
                hidden_.append(w);
                w->hide();
            }
        }
        main_->showMinimized();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == main_ && event->type() == QEvent::WindowStateChange && !main_->isMinimized() &&
            !hidden_.isEmpty()) {
            const auto windows = std::exchange(hidden_, {});
            for (const QPointer<QWidget>& w : windows) {
                if (w)
                    w->show();
            }
            main_->raise();
        }
        return false;
    }

private:
    QWidget* main_;
    QList<QPointer<QWidget>> hidden_;
};

} // namespace

void minimize(QWidget* mainWindow) {
    // Found by name: the watcher has no meta-object of its own to be found by type.
    auto* watcher = static_cast<MinimizeWatcher*>(mainWindow->findChild<QObject*>(
        QString::fromLatin1(MinimizeWatcher::kName), Qt::FindDirectChildrenOnly));
    if (watcher == nullptr)
        watcher = new MinimizeWatcher(mainWindow);
    watcher->minimize();
}

namespace {

int signalPipe[2] = {-1, -1};

extern "C" void onTerminationSignal(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}

} // namespace

void installTerminationSignals() {
    if (signalPipe[0] >= 0)
        return;
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] {
        char buffer[16];
        while (::read(signalPipe[0], buffer, sizeof buffer) > 0) {
        }
        terminate();
    });
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGHUP, SIGINT})
        ::sigaction(signal, &action, nullptr);
}

} // namespace toolkit
