// The check as the window runs it: typed numbers, the three outcomes with their boxes, the
// gauge, the clipboard and the failure path's two answers.

#include "check/number_list.h"
#include "gauge_paints.h"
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
    typeText(ui(f).seriesEdit, number.left(2));
    typeText(ui(f).digitsEdit, number.mid(2));
    pressKey(ui(f).digitsEdit, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
}

// Writes `bytes` into the working file, as another program with the user's rights could.
void overwriteList(const Windows& w, const QByteArray& bytes) {
    QFile::setPermissions(w.workingFile(), QFile::ReadOwner | QFile::WriteOwner);
    QFile file(w.workingFile());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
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

    // The three verdicts as the user sees them: each box's caption, text, icon, buttons and
    // owner, and what the clipboard holds afterwards.
    void verdictBoxes_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("listGone");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<bool>("ownedByWindow");
        QTest::addColumn<QString>("clipboard");
        const QStringList ok{QStringLiteral("OK")};
        QTest::newRow("counterfeit") << "ав4766" << false << "OK"
                                     << "Результат...." << text(texts::kCounterfeit)
                                     << int(QMessageBox::Critical) << ok << false << "АВ4766";
        QTest::newRow("not found") << "жж12345678" << false << "OK"
                                   << "Результат...." << text(texts::kNotFound) << int(QMessageBox::Warning)
                                   << ok << true << "old";
        QTest::newRow("failure") << "аб5329119" << true << "Да"
                                 << "Ошибка" << text(texts::kFailure) << int(QMessageBox::Warning)
                                 << QStringList{QStringLiteral("Да"), QStringLiteral("Нет")} << true << "old";
    }
    void verdictBoxes() {
        QFETCH(QString, typed);
        QFETCH(bool, listGone);
        QFETCH(QString, answer);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        QFETCH(int, icon);
        QFETCH(QStringList, buttons);
        QFETCH(bool, ownedByWindow);
        QFETCH(QString, clipboard);
        Windows w;
        if (listGone)
            removeWorkingFile(w);
        OpenerRecorder opener;
        QGuiApplication::clipboard()->setText(QStringLiteral("old"));
        BoxAnswerer boxes({answer});
        checkTyped(w.main(), typed);

        QCOMPARE(boxes.seen().size(), 1);
        const SeenBox& box = boxes.seen()[0];
        QCOMPARE(box.title, caption);
        QCOMPARE(box.text, text);
        QCOMPARE(int(box.icon), icon);
        QCOMPARE(box.buttons, buttons);
        QCOMPARE(box.ownedByWindow, ownedByWindow);
        QVERIFY(box.applicationModal);
        QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    }

    void counterfeits_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("gaugeBefore");
        QTest::addColumn<int>("gaugeAfter");
        QTest::newRow("first line") << "аб5329119" << 0 << 1;
        QTest::newRow("second line") << "ав4766" << 0 << 2;
        QTest::newRow("gauge counts on from where it stood") << "ав4766" << 50 << 52;
        QTest::newRow("number that begins with a listed line") << "ав47661234" << 0 << 2;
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
        ui(f).progressGauge->setValue(gaugeBefore);
        QGuiApplication::clipboard()->setText(QStringLiteral("old"));
        BoxAnswerer boxes({QStringLiteral("OK")});
        QString clipboardWhileShown;
        int gaugeWhileShown = -1;
        GaugePaints paints(ui(f).progressGauge);
        boxes.whileShown = [&] {
            clipboardWhileShown = QGuiApplication::clipboard()->text();
            gaugeWhileShown = ui(f).progressGauge->value();
        };
        checkTyped(f, typed);

        QCOMPARE(boxes.seen().size(), 1);
        QCOMPARE(boxes.seen()[0].text, text(texts::kCounterfeit));
        // The clipboard is written only after the box was answered.
        QCOMPARE(clipboardWhileShown, QStringLiteral("old"));
        QCOMPARE(gaugeWhileShown, gaugeAfter);
        // The gauge skips repaints while it advances, but the box comes over its final value.
        QCOMPARE(paints.shownWhenABoxAppeared(), gaugeAfter);
        const QString number = typed.left(2).toUpper() + typed.mid(2);
        QCOMPARE(QGuiApplication::clipboard()->text(), number);
        QCOMPARE(ui(f).resultEdit->text(), number);
        QVERIFY(!toolkit::terminateRequested());
    }

    // The scan stops at the first line found in the number: "ГС4510" (line 74) decides before
    // "ГС45100170" (line 107), and the gauge shows where.
    void firstMatchingLineDecides() {
        Windows w;
        MainWindow* f = w.main();
        BoxAnswerer boxes({QStringLiteral("OK")});
        checkTyped(f, QStringLiteral("гс45100170"));
        QCOMPARE(boxes.seen().size(), 1);
        QCOMPARE(boxes.seen()[0].text, text(texts::kCounterfeit));
        QCOMPARE(ui(f).progressGauge->value(), 74);
    }

    // The working file changed under the program, here one digit of the first line: the check
    // fails openly instead of answering "possibly genuine" for the listed note.
    void changedListFailsOpenly() {
        Windows w;
        QByteArray changed = QByteArray::fromRawData(numberList().data(), qsizetype(numberList().size()));
        changed[2] = changed[2] == '0' ? '1' : '0';
        overwriteList(w, changed);
        OpenerRecorder opener;
        BoxAnswerer boxes({QStringLiteral("Да")});
        checkTyped(w.main(), QStringLiteral("аб5329119"));
        QCOMPARE(boxes.seen().size(), 1);
        QCOMPARE(boxes.seen()[0].text, text(texts::kFailure));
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
        GaugePaints paints(ui(f).progressGauge);
        checkTyped(f, typed);
        QCOMPARE(boxes.seen().size(), 1);
        // The gauge skips repaints while it advances, but the box comes over its final value.
        QCOMPARE(paints.shownWhenABoxAppeared(), 100);
        QCOMPARE(boxes.seen()[0].text, text(texts::kNotFound));
        QCOMPARE(ui(f).progressGauge->value(), 100);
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
        QCOMPARE(boxes.seen()[0].text, text(texts::kFailure));
        QCOMPARE(opener.opened.isEmpty(), !siteOpened);
        if (siteOpened)
            QCOMPARE(opener.opened, QList<QUrl>{QUrl(QString::fromLatin1(texts::kWebSite))});
        QCOMPARE(toolkit::terminateRequested(), terminated);
        // The OK operation finishes its steps whatever the outcome.
        QVERIFY(ui(f).resultEdit->isVisible());
        QCOMPARE(ui(f).resultEdit->text(), QStringLiteral("АБ5329119"));
        QCOMPARE(ui(f).progressGauge->value(), 0);
    }

    void okButtonAndEnterGiveTheSameResult() {
        Windows w;
        MainWindow* f = w.main();
        typeText(ui(f).seriesEdit, QStringLiteral("ав"));
        typeText(ui(f).digitsEdit, QStringLiteral("4766"));
        BoxAnswerer boxes({QStringLiteral("OK")});
        QTest::mouseClick(ui(f).okButton, Qt::LeftButton);
        QCOMPARE(boxes.seen().size(), 1);
        QCOMPARE(boxes.seen()[0].text, text(texts::kCounterfeit));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("АВ4766"));
        QCOMPARE(ui(f).progressGauge->value(), 2);
        QVERIFY(!ui(f).okButton->isEnabled());
    }

    // A look-alike without a Windows-1251 code never reaches the check: pasting drops it.
    void pastedLetterWithoutWindows1251CodeIsDropped() {
        Windows w;
        MainWindow* f = w.main();
        typeText(ui(f).seriesEdit, QStringLiteral("а"));
        // "Ꭺ" (Cherokee) looks like A but has no Windows-1251 code.
        QGuiApplication::clipboard()->setText(QStringLiteral("Ꭺ"));
        pressKey(ui(f).seriesEdit, Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(ui(f).seriesEdit->text(), QStringLiteral("А"));
        QVERIFY(!ui(f).digitsEdit->isEnabled());
        typeText(ui(f).seriesEdit, QStringLiteral("б"));
        typeText(ui(f).digitsEdit, QStringLiteral("5329119"));
        BoxAnswerer boxes({QStringLiteral("OK")});
        pressKey(ui(f).digitsEdit, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCOMPARE(boxes.seen().size(), 1);
        QCOMPARE(boxes.seen()[0].text, text(texts::kCounterfeit));
    }
};

QTEST_MAIN(CheckTest)
#include "tst_check.moc"
