// Start-up and shut-down: the working file's life with the main window, the error box for a file
// that may not be replaced, errors escaping a handler, and every way out of the real program.

#include "check/number_list.h"
#include "check/working_file.h"
#include "windows_fixture.h"

#include <QFile>
#include <QProcess>

#include <csignal>
#include <sys/stat.h>

namespace {

QByteArray listBytes() {
    const std::string_view list = bankolt::numberList();
    return QByteArray(list.data(), qsizetype(list.size()));
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Runs the enclosing test with `dir` as the current directory.
class CurrentDirectory {
public:
    explicit CurrentDirectory(const QString& dir) : previous_(QDir::currentPath()) { QDir::setCurrent(dir); }
    ~CurrentDirectory() { QDir::setCurrent(previous_); }
    CurrentDirectory(const CurrentDirectory&) = delete;
    CurrentDirectory& operator=(const CurrentDirectory&) = delete;

private:
    QString previous_;
};

QString binary() {
    return qEnvironmentVariable("BANKOLT_BUILD_DIR") + QStringLiteral("/bankolt");
}

// Starts the real program on the offscreen platform in `dir` and waits for its working file.
bool startProgram(QProcess& process, const QString& dir) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(dir);
    process.start(binary(), {});
    if (!process.waitForStarted())
        return false;
    const QString file = dir + QStringLiteral("/1000.bas");
    for (int i = 0; i < 1000 && !QFile::exists(file); ++i)
        QTest::qWait(10);
    // The file is there; give the program a moment to reach its event loop.
    QTest::qWait(300);
    return QFile::exists(file);
}

} // namespace

// An event handler that fails, as a handler of ours would with an unforeseen error.
class Thrower : public QObject {
    Q_OBJECT
protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User)
            throw std::runtime_error("Something broke");
        return QObject::event(e);
    }
};

class LifecycleTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { toolkit::setTitle(QString::fromUtf16(bankolt::texts::kApplicationTitle)); }
    void init() { toolkit::clearTerminateRequest(); }

    void workingFileLivesAsLongAsTheMainWindow() {
        QString file;
        {
            Windows w;
            file = w.workingFile();
            QCOMPARE(readAll(file), listBytes());
            struct stat st {};
            QCOMPARE(::stat(QFile::encodeName(file).constData(), &st), 0);
            QCOMPARE(st.st_mode & 07777, 0444u);
            QCOMPARE(bankolt::dosAttributes(file.toStdString()), 0x7);
            QVERIFY(w.about()->isHidden());
            QVERIFY(w.main()->isVisible());
            QCOMPARE(QApplication::focusWidget(), ui(w.main()).seriesEdit);
        }
        QVERIFY(!QFile::exists(file));
    }

    void unmarkedFileIsReplacedSilently() {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("1000.bas"));
        writeAll(file, "stale");
        CurrentDirectory here(dir.path());
        MainWindow form;
        form.createWorkingFile();
        QCOMPARE(readAll(file), listBytes());
    }

    // A read-only file of the user's own under the name is no working file: it is reported,
    // kept as it is, and not deleted at the end either.
    void usersReadOnlyFileIsKeptAndReported() {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("1000.bas"));
        writeAll(file, "notes of the user's own");
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        CurrentDirectory here(dir.path());
        {
            MainWindow form;
            QString message;
            try {
                form.createWorkingFile();
            } catch (const std::exception& e) {
                message = QString::fromUtf8(e.what());
            }
            QCOMPARE(message, QStringLiteral("Cannot create file \"%1\". Permission denied").arg(file));
            BoxAnswerer boxes({QStringLiteral("OK")});
            toolkit::showErrorBox(message);
            QCOMPARE(boxes.seen().size(), 1);
            QCOMPARE(boxes.seen()[0].title, QStringLiteral("Bankolt v2.0.0"));
            QCOMPARE(boxes.seen()[0].text, message + u'.');
            QCOMPARE(boxes.seen()[0].icon, QMessageBox::Critical);
            QCOMPARE(boxes.seen()[0].buttons, QStringList{QStringLiteral("OK")});
            QCOMPARE(readAll(file), QByteArray("notes of the user's own"));
        }
        QCOMPARE(readAll(file), QByteArray("notes of the user's own"));
    }

    void errorBoxAddsAPeriodOnlyWhereNeeded_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << "Stream write error"
                                << "Stream write error.";
        QTest::newRow("period") << "Done."
                                << "Done.";
        QTest::newRow("dash") << "Failed -"
                              << "Failed -";
        QTest::newRow("digit") << "Code 5"
                               << "Code 5.";
    }
    void errorBoxAddsAPeriodOnlyWhereNeeded() {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        BoxAnswerer boxes({QStringLiteral("OK")});
        toolkit::showErrorBox(message);
        QCOMPARE(boxes.seen().size(), 1);
        QCOMPARE(boxes.seen()[0].text, shown);
    }

    void errorEscapingAHandlerIsShownAndTheProgramGoesOn() {
        Thrower thrower;
        BoxAnswerer boxes({QStringLiteral("OK")});
        QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
        QTRY_COMPARE(boxes.seen().size(), 1);
        QCOMPARE(boxes.seen()[0].title, QStringLiteral("Bankolt v2.0.0"));
        QCOMPARE(boxes.seen()[0].text, QStringLiteral("Something broke."));
        QCOMPARE(boxes.seen()[0].icon, QMessageBox::Critical);
        // The loop went on: the next event is handled as usual.
        QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
        QTRY_COMPARE(boxes.seen().size(), 2);
    }

    void everyWayOutOfTheProgramDeletesTheWorkingFile_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGHUP") << SIGHUP;
        QTest::newRow("SIGINT") << SIGINT;
    }
    void everyWayOutOfTheProgramDeletesTheWorkingFile() {
        QFETCH(int, signal);
        QTemporaryDir dir;
        QProcess process;
        QVERIFY(startProgram(process, dir.path()));
        QCOMPARE(::kill(pid_t(process.processId()), signal), 0);
        QVERIFY(process.waitForFinished(10000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("1000.bas"))));
    }
};

int main(int argc, char** argv) {
    // The program's own application object, so that errors escaping a handler meet its handling.
    toolkit::Application app(argc, argv);
    LifecycleTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_lifecycle.moc"
