// What ends a run on Windows from outside: the end of the session (WM_ENDSESSION) and the
// console's events (Ctrl+C, Ctrl+Break, its window closed, the user logging off, the system
// shutting down), each through the same exit sequence as the program's own exit command.
#include "ui/toolkit/application.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>

#include <cstdlib>
#include <windows.h>

namespace toolkit {

namespace {

// Set once main() has returned and the handlers of exit() run: the exit sequence is over.
HANDLE exitDone = nullptr;

void markExitDone() {
    SetEvent(exitDone);
}

// Runs on a thread of its own, which the system made for the event.
BOOL WINAPI onConsoleEvent(DWORD type) {
    QMetaObject::invokeMethod(
        qApp, [] { endRunFromOutside(); }, Qt::QueuedConnection);
    if (type == CTRL_CLOSE_EVENT || type == CTRL_LOGOFF_EVENT || type == CTRL_SHUTDOWN_EVENT) {
        // The system ends the process as soon as this returns, and at the latest 5 seconds after
        // the event: the main thread gets that long to run the exit sequence.
        WaitForSingleObject(exitDone, 4500);
    }
    return TRUE;
}

class SessionEndFilter : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray&, void* message, qintptr*) override {
        const auto* msg = static_cast<const MSG*>(message);
        if (msg->message != WM_ENDSESSION || msg->wParam == FALSE)
            return false;
        // The session ends once this message is answered, and the process with it: the event
        // loop cannot be left in time. exit() runs the handlers the program registered for such
        // an end, the working file's removal among them.
        endRunFromOutside();
        std::exit(0);
    }
};

} // namespace

void installTerminationSignals() {
    if (exitDone != nullptr)
        return;
    exitDone = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::atexit(markExitDone);
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
    static SessionEndFilter filter;
    qApp->installNativeEventFilter(&filter);
}

} // namespace toolkit
