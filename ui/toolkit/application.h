#pragma once

#include <QApplication>
#include <QString>

namespace toolkit {

// The application object: catches errors that escape an event handler and shows them in the
// standard error box, so the program never dies of one. What Qt itself shows is in Russian,
// as every other word of the program is (see loadQtTranslation).
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Installs Qt's own Russian translation, found where Qt keeps its translations; false when it
// is not installed.
bool loadQtTranslation(QCoreApplication* application);

// The application title, shown by the task list and used as the error box caption.
QString title();
void setTitle(const QString& title);

// Asks the event loop to end once the current handler has finished. Returns at once.
void terminate();
bool terminateRequested();
// Forgets an earlier request; for tests that run several windows in one process.
void clearTerminateRequest();

// Runs the event loop until terminate(); returns at once when termination was asked for before.
int runEventLoop();

// Ends the run as terminate() does, from outside any window's handler (a signal, the end of the
// session): also closes a box of the start-up, before the event loop runs.
void endRunFromOutside();

// SIGTERM, SIGHUP, SIGINT and SIGQUIT end the run through terminate(), so the exit sequence
// still runs; this works from the moment of the call, boxes of the start-up included. The
// handler itself only writes to a pipe; the event loop does the rest. SIGXFSZ is ignored.
// On Windows the end of the session and the console's close events do the same.
void installTerminationSignals();

} // namespace toolkit
