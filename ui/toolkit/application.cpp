#include "ui/toolkit/application.h"

#include "ui/toolkit/message_box.h"
#include "ui/toolkit/platform.h"

#include <QDialog>
#include <QLibraryInfo>
#include <QSocketNotifier>
#include <QTranslator>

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
bool inEventLoop = false;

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
    loadQtTranslation(this);
}

bool loadQtTranslation(QCoreApplication* application) {
    // Qt's own words (the fields' edit menu, the command line's usage) in Russian, whatever the
    // desktop's language: the program's own words are Russian on every desktop, and a menu half
    // in another language helps no one. Without Qt's translations installed, Qt's English stays.
    auto* translator = new QTranslator(application);
    if (!translator->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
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

void terminate() {
    terminating = true;
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

int runEventLoop() {
    if (terminating)
        return 0;
    inEventLoop = true;
    const int code = QApplication::exec();
    inEventLoop = false;
    return code;
}

bool terminateRequested() {
    return terminating;
}

void clearTerminateRequest() {
    terminating = false;
}

namespace {

int signalPipe[2] = {-1, -1};

void closeBoxes() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QDialog*>(widget); box && box->isVisible())
            box->reject();
    }
}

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
        // Before the event loop runs, quit() is dropped and would not close a box of the
        // start-up either: the box is closed here, and runEventLoop() finds the request.
        if (!inEventLoop)
            closeBoxes();
    });
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT})
        ::sigaction(signal, &action, nullptr);
    // A file size limit makes a write short, as a full disk does, instead of killing the
    // program with the working file half written.
    ::signal(SIGXFSZ, SIG_IGN);
}

} // namespace toolkit
