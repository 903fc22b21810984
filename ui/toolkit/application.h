#pragma once

#include <QApplication>
#include <QString>

class QWidget;

namespace toolkit {

// Message-box flags and answers keep the numeric Windows values, so callers state a box
// exactly as the Windows code it replaces would.
enum MessageBoxFlag : unsigned {
    MbOk = 0x00,
    MbYesNo = 0x04,
    MbIconStop = 0x10,
    MbIconExclamation = 0x30,
};
enum MessageBoxAnswer : int { IdOk = 1, IdYes = 6, IdNo = 7 };

// The application object: catches errors that escape an event handler and shows them in the
// standard error box, so the program never dies of one.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// The application title, shown by the task list and used as the error box caption.
QString title();
void setTitle(const QString& title);

// A modal box for the whole program, returning IdOk, IdYes or IdNo.
// `owner` null means the box belongs to the application as a whole.
int messageBox(QWidget* owner, const QString& text, const QString& caption, unsigned flags);

// The application's message box: owned by the active window (or the application when none is).
int applicationMessageBox(const QString& text, const QString& caption, unsigned flags);

// Shows an error that nothing handled: its message, a period appended when the message does not
// already end in punctuation, under the application title, with the stop icon and OK.
void showErrorBox(const QString& message);

// Asks the event loop to end once the current handler has finished. Returns at once.
void terminate();
bool terminateRequested();
// Forgets an earlier request; for tests that run several windows in one process.
void clearTerminateRequest();

// Takes every visible window of the program off the screen together; restoring the main window
// from the task list brings the others back as they were.
void minimize(QWidget* mainWindow);

// SIGTERM, SIGHUP and SIGINT end the run through terminate(), so the exit sequence still runs.
// The handler itself only writes to a pipe; the event loop does the rest.
void installTerminationSignals();

} // namespace toolkit
