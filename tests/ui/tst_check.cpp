// The check as the window runs it: typed numbers, the three outcomes with their boxes, the
// gauge, the clipboard and the failure path's two answers.

#include "check/cp1251.h"
#include "ui/toolkit/controls.h"
#include "windows_fixture.h"

#include <QClipboard>
#include <QFile>

using namespace bankolt;

namespace {

QString text(const char16_t* t) {
    return QString::fromUtf16(t);
}

// Types a number key by key as a person does and presses Enter in the digits field.
void checkTyped(MainWindow* f, const QString& number) {
    typeText(f->seriesEdit, number.left(2));
    typeText(f->digitsEdit, number.mid(2));
    pressKey(f->digitsEdit, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
}

void removeWorkingFile(const Windows& w) {
    QFile::setPermissions(w.workingFile(), QFile::ReadOwner | QFile::WriteOwner);
    QVERIFY(QFile::remove(w.workingFile()));
}

} // namespace

class CheckTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { toolkit::clearTerminateRequest(); }

    void messageTextsHaveTheirExactLengths() {
        // Windows-1251 byte counts, one byte per line break.
        QCOMPARE(utf8ToCp1251(text(texts::kResultCaption).toStdString()).size(), 13u);
        QCOMPARE(utf8ToCp1251(text(texts::kCounterfeit).toStdString()).size(), 82u);
        QCOMPARE(utf8ToCp1251(text(texts::kNotFound).toStdString()).size(), 88u);
        QCOMPARE(utf8ToCp1251(text(texts::kFailure).toStdString()).size(), 167u);
    }

    void counterfeits_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("gaugeBefore");
        QTest::addColumn<int>("gaugeAfter");
        QTest::newRow("first line") << "аб5329119" << 0 << 1;
        QTest::newRow("second line") << "ав4766" << 0 << 2;
        QTest::newRow("gauge counts on from where it stood") << "ав4766" << 50 << 52;
        QTest::newRow("number that begins with a listed line") << "ав47661234" << 0 << 2;
        QTest::newRow("first match decides") << "ин70395791" << 0 << 100;
        QTest::newRow("last line, without line end") << "яз86491" << 0 << 100;
        QTest::newRow("listed with a trailing TAB") << "аэ38672" << 0 << 7;
        QTest::newRow("listed with Latin series letters") << "мв4657" << 0 << 100;
    }
    void counterfeits() {
        QFETCH(QString, typed);
        QFETCH(int, gaugeBefore);
        QFETCH(int, gaugeAfter);
        Windows w;
        MainWindow* f = w.main();
        f->progressGauge->setProgress(gaugeBefore);
        QGuiApplication::clipboard()->setText(QStringLiteral("old"));
        BoxAnswerer boxes({QStringLiteral("OK")});
        QString clipboardWhileShown;
        int gaugeWhileShown = -1;
        boxes.whileShown = [&] {
            clipboardWhileShown = QGuiApplication::clipboard()->text();
            gaugeWhileShown = f->progressGauge->progress();
        };
        checkTyped(f, typed);

        QCOMPARE(boxes.seen().size(), 1);
        const SeenBox& box = boxes.seen()[0];
        QCOMPARE(box.title, QStringLiteral("Результат...."));
        QCOMPARE(box.text, text(texts::kCounterfeit));
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.buttons, QStringList{QStringLiteral("OK")});
        QVERIFY(!box.ownedByWindow);
        QVERIFY(box.applicationModal);
        // The clipboard is written only after the box was answered.
        QCOMPARE(clipboardWhileShown, QStringLiteral("old"));
        QCOMPARE(gaugeWhileShown, gaugeAfter);
        const QString number = typed.left(2).toUpper() + typed.mid(2);
        QCOMPARE(QGuiApplication::clipboard()->text(), number);
        QCOMPARE(f->resultEdit->text(), number);
        QVERIFY(!toolkit::terminateRequested());
    }

    void notFound_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("shorter than the listed line") << "ав476";
        QTest::newRow("series letters alone") << "бз";
        QTest::newRow("unlisted") << "жж12345678";
    }
    void notFound() {
        QFETCH(QString, typed);
        Windows w;
        MainWindow* f = w.main();
        QGuiApplication::clipboard()->setText(QStringLiteral("old"));
        BoxAnswerer boxes({QStringLiteral("OK")});
        checkTyped(f, typed);
        QCOMPARE(boxes.seen().size(), 1);
        const SeenBox& box = boxes.seen()[0];
        QCOMPARE(box.title, QStringLiteral("Результат...."));
        QCOMPARE(box.text, text(texts::kNotFound));
        QCOMPARE(box.icon, QMessageBox::Warning);
        QCOMPARE(box.buttons, QStringList{QStringLiteral("OK")});
        QVERIFY(box.ownedByWindow);
        QVERIFY(box.applicationModal);
        QCOMPARE(f->progressGauge->progress(), 100);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("old"));
    }

    void failurePath_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("siteOpened");
        QTest::addColumn<bool>("terminated");
        QTest::newRow("Да opens the site and goes on") << "Да" << true << false;
        QTest::newRow("Нет ends the program") << "Нет" << false << true;
    }
    void failurePath() {
        QFETCH(QString, answer);
        QFETCH(bool, siteOpened);
        QFETCH(bool, terminated);
        Windows w;
        MainWindow* f = w.main();
        removeWorkingFile(w);
        OpenerRecorder opener;
        BoxAnswerer boxes({answer});
        checkTyped(f, QStringLiteral("аб5329119"));

        QCOMPARE(boxes.seen().size(), 1);
        const SeenBox& box = boxes.seen()[0];
        QCOMPARE(box.title, QStringLiteral("Ошибка"));
        QCOMPARE(box.text, text(texts::kFailure));
        QCOMPARE(box.icon, QMessageBox::Warning);
        QCOMPARE(box.buttons, (QStringList{QStringLiteral("Да"), QStringLiteral("Нет")}));
        QCOMPARE(opener.opened.isEmpty(), !siteOpened);
        if (siteOpened)
            QCOMPARE(opener.opened, QList<QUrl>{QUrl(QString::fromLatin1(texts::kWebSite))});
        QCOMPARE(toolkit::terminateRequested(), terminated);
        // The OK operation finishes its steps whatever the outcome.
        QVERIFY(f->resultEdit->isVisible());
        QCOMPARE(f->resultEdit->text(), QStringLiteral("АБ5329119"));
        QCOMPARE(f->progressGauge->progress(), 0);
    }

    void okButtonAndEnterGiveTheSameResult() {
        Windows w;
        MainWindow* f = w.main();
        typeText(f->seriesEdit, QStringLiteral("ав"));
        typeText(f->digitsEdit, QStringLiteral("4766"));
        BoxAnswerer boxes({QStringLiteral("OK")});
        QTest::mouseClick(f->okButton, Qt::LeftButton);
        QCOMPARE(boxes.seen().size(), 1);
        QCOMPARE(boxes.seen()[0].text, text(texts::kCounterfeit));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("АВ4766"));
        QCOMPARE(f->progressGauge->progress(), 2);
        QVERIFY(!f->okButton->isEnabled());
    }

    // A look-alike without a Windows-1251 code never reaches the check: pasting drops it.
    void pastedLetterWithoutWindows1251CodeIsDropped() {
        Windows w;
        MainWindow* f = w.main();
        typeText(f->seriesEdit, QStringLiteral("а"));
        // "Ꭺ" (Cherokee) looks like A but has no Windows-1251 code.
        QGuiApplication::clipboard()->setText(QStringLiteral("Ꭺ"));
        pressKey(f->seriesEdit, Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(f->seriesEdit->text(), QStringLiteral("А"));
        QVERIFY(!f->digitsEdit->isEnabled());
        typeText(f->seriesEdit, QStringLiteral("б"));
        typeText(f->digitsEdit, QStringLiteral("5329119"));
        BoxAnswerer boxes({QStringLiteral("OK")});
        pressKey(f->digitsEdit, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCOMPARE(boxes.seen().size(), 1);
        QCOMPARE(boxes.seen()[0].text, text(texts::kCounterfeit));
    }
};

QTEST_MAIN(CheckTest)
#include "tst_check.moc"
