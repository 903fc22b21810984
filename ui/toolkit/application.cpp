#include "ui/toolkit/application.h"

#include "ui/toolkit/message_box.h"
#include "ui/toolkit/platform.h"

#include <QDialog>
#include <QLibraryInfo>
#include <QTranslator>

#include <exception>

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

void closeBoxes() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QDialog*>(widget); box && box->isVisible())
            box->reject();
    }
}

} // namespace

void endRunFromOutside() {
    terminate();
    // Before the event loop runs, quit() is dropped and would not close a box of the start-up
    // either: the box is closed here, and runEventLoop() finds the request.
    if (!inEventLoop)
        closeBoxes();
}

} // namespace toolkit
