// Number entry driven with real key and mouse events: the key filters, the moves between the
// fields, and the states from Initial to Cleared.

#include "ui/toolkit/controls.h"
#include "windows_fixture.h"

#include <QClipboard>
#include <QLabel>
#include <QSignalSpy>

class EntryTest : public QObject {
    Q_OBJECT

    struct State {
        QString series;
        bool digitsEnabled;
        QString digits;
        bool okEnabled;
        bool resultShown;
        QString caption;
        QWidget* focus;
    };

    static void verifyState(TForm1* f, const State& s) {
        QCOMPARE(f->sEdit1->text(), s.series);
        QVERIFY(f->sEdit1->isEnabled());
        QCOMPARE(f->sEdit2->isEnabled(), s.digitsEnabled);
        QCOMPARE(f->sEdit2->text(), s.digits);
        QCOMPARE(f->sBitBtn1->isEnabled(), s.okEnabled);
        QCOMPARE(f->sEdit3->isVisible(), s.resultShown);
        QCOMPARE(f->sLabel1->text(), s.caption);
        QTRY_COMPARE(QApplication::focusWidget(), s.focus);
    }

private Q_SLOTS:
    void init() { toolkit::clearTerminateRequest(); }

    void statesFromInitialToCleared() {
        Windows w;
        TForm1* f = w.main();
        const QString initial = QString::fromUtf16(bankolt::texts::kPromptInitial);
        verifyState(f, {"", false, "", false, false, initial, f->sEdit1});
        QCOMPARE(initial, QStringLiteral("Введите номер:  "));

        typeFocused(QStringLiteral("а"));
        verifyState(f, {"А", false, "", false, false, initial, f->sEdit1});

        typeFocused(QStringLiteral("б"));
        verifyState(f, {"АБ", true, "", false, false, initial, f->sEdit2});
        QCOMPARE(f->sEdit1->text().toUcs4(), (QList<uint>{0x410, 0x411}));

        typeFocused(QStringLiteral("4766"));
        verifyState(f, {"АБ", true, "4766", true, false, initial, f->sEdit2});

        BoxAnswerer boxes({QStringLiteral("OK")});
        pressKey(QApplication::focusWidget(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCOMPARE(boxes.seen().size(), 1);
        qWarning() << "DBG active" << QApplication::activeWindow() << f->focusWidget()
                   << QApplication::activeModalWidget() << QApplication::topLevelWidgets();
        QCOMPARE(f->sEdit3->text(), QStringLiteral("АБ4766"));
        QCOMPARE(f->sLabel1->text(), QStringLiteral("Введенный номерок:"));
        QVERIFY(f->sEdit3->isVisible());
        QVERIFY(!f->sBitBtn1->isEnabled());
        QTRY_COMPARE(QApplication::focusWidget(), f->sBitBtn2);
        QVERIFY(f->sEdit2->isEnabled());

        QTest::mouseClick(f->sBitBtn2, Qt::LeftButton);
        verifyState(f, {"", false, "", false, false, QStringLiteral("Введите номер: "), f->sEdit1});
        QCOMPARE(f->sGauge1->progress(), 0);
        // Hidden, not emptied: the next check replaces it.
        QCOMPARE(f->sEdit3->text(), QStringLiteral("АБ4766"));
    }

    void seriesKeys_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("lowercase Cyrillic enters as capitals") << "аю"
                                                               << "АЮ";
        QTest::newRow("last letter я") << "я"
                                       << "Я";
        QTest::newRow("capitals refused") << "АБ"
                                          << "";
        QTest::newRow("Latin refused") << "ab"
                                       << "";
        QTest::newRow("digits refused") << "12"
                                        << "";
        QTest::newRow("ё and Ё refused") << "ёЁ"
                                         << "";
        QTest::newRow("blank and punctuation refused") << " ,."
                                                       << "";
        QTest::newRow("no Windows-1251 code refused") << "中ї"
                                                      << "";
        QTest::newRow("refused then accepted") << "Qв"
                                               << "В";
        QTest::newRow("third letter refused") << "абв"
                                              << "АБ";
    }
    void seriesKeys() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        Windows w;
        typeText(w.main()->sEdit1, typed);
        QCOMPARE(w.main()->sEdit1->text(), shown);
    }

    void digitKeys_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("digits") << "0123456"
                                << "0123456";
        QTest::newRow("ninth digit refused") << "123456789"
                                             << "12345678";
        QTest::newRow("letters refused") << "1а2bЯ3"
                                         << "123";
        QTest::newRow("signs refused") << "-1+2 3"
                                       << "123";
    }
    void digitKeys() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        Windows w;
        typeFocused(QStringLiteral("аб"));
        typeText(w.main()->sEdit2, typed);
        QCOMPARE(w.main()->sEdit2->text(), shown);
        QVERIFY(w.main()->sBitBtn1->isEnabled());
    }

    void editingKeysAreRefused_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("mods");
        QTest::addColumn<QString>("text");
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << int(Qt::NoModifier) << "\b";
        QTest::newRow("Ctrl+V") << int(Qt::Key_V) << int(Qt::ControlModifier) << "\x16";
        QTest::newRow("Ctrl+X") << int(Qt::Key_X) << int(Qt::ControlModifier) << "\x18";
        QTest::newRow("Ctrl+Z") << int(Qt::Key_Z) << int(Qt::ControlModifier) << "\x1a";
    }
    void editingKeysAreRefused() {
        QFETCH(int, key);
        QFETCH(int, mods);
        QFETCH(QString, text);
        for (bool digitsField : {false, true}) {
            Windows w;
            TForm1* f = w.main();
            QGuiApplication::clipboard()->setText(QStringLiteral("77"));
            toolkit::Edit* edit = f->sEdit1;
            if (digitsField) {
                typeFocused(QStringLiteral("аб"));
                edit = f->sEdit2;
                typeText(edit, QStringLiteral("123"));
            } else {
                typeText(edit, QStringLiteral("а"));
            }
            const QString before = edit->text();
            edit->end(false);
            pressKey(edit, Qt::Key(key), Qt::KeyboardModifiers(mods), text);
            QCOMPARE(edit->text(), before);
            QVERIFY(edit->isReadOnly());
            // The Delete key, not a character key, is refused too while read-only.
            edit->home(false);
            pressKey(edit, Qt::Key_Delete);
            QCOMPARE(edit->text(), before);
        }
    }

    void copyWorksWhileRefusing() {
        Windows w;
        TForm1* f = w.main();
        typeFocused(QStringLiteral("аб"));
        typeText(f->sEdit2, QStringLiteral("4321"));
        f->sEdit2->selectAll();
        QGuiApplication::clipboard()->clear();
        pressKey(f->sEdit2, Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("4321"));
        QCOMPARE(f->sEdit2->text(), QStringLiteral("4321"));
        QVERIFY(f->sEdit2->isReadOnly());
    }

    void pasteFollowsTheLastCharacterKey() {
        Windows w;
        TForm1* f = w.main();
        typeFocused(QStringLiteral("аб"));
        QGuiApplication::clipboard()->setText(QStringLiteral("123456789"));

        // After an accepted key, Shift+Insert pastes unfiltered, cut to the limit.
        typeText(f->sEdit2, QStringLiteral("5"));
        f->sEdit2->selectAll();
        QSignalSpy changes(f->sEdit2, &toolkit::Edit::changed);
        pressKey(f->sEdit2, Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(f->sEdit2->text(), QStringLiteral("12345678"));
        QVERIFY(changes.count() >= 1);

        // After a refused key, no way of pasting gets through.
        typeText(f->sEdit2, QStringLiteral("x"));
        f->sEdit2->selectAll();
        QGuiApplication::clipboard()->setText(QStringLiteral("55"));
        pressKey(f->sEdit2, Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(f->sEdit2->text(), QStringLiteral("12345678"));

        // In the series field pasted letters become capitals, cut to two.
        QGuiApplication::clipboard()->setText(QStringLiteral("вгд"));
        typeText(f->sEdit1, QStringLiteral("е"));
        f->sEdit1->selectAll();
        pressKey(f->sEdit1, Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(f->sEdit1->text(), QStringLiteral("ВГ"));
    }

    void enterInTheSeriesFieldOnlyLocksIt() {
        Windows w;
        TForm1* f = w.main();
        typeFocused(QStringLiteral("а"));
        pressKey(f->sEdit1, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QVERIFY(f->sEdit1->isReadOnly());
        QCOMPARE(f->sEdit1->text(), QStringLiteral("А"));
        QVERIFY(!f->sEdit3->isVisible());
        QVERIFY(!f->sEdit2->isEnabled());
    }

    void enterWithoutDigitsChecksTheSeriesAlone() {
        Windows w;
        TForm1* f = w.main();
        typeFocused(QStringLiteral("бз"));
        BoxAnswerer boxes({QStringLiteral("OK")});
        pressKey(f->sEdit2, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCOMPARE(boxes.seen().size(), 1);
        QCOMPARE(boxes.seen()[0].text, QString::fromUtf16(bankolt::texts::kNotFound));
        QCOMPARE(f->sEdit3->text(), QStringLiteral("БЗ"));
        QVERIFY(!f->sBitBtn1->isEnabled());
    }

    void losingASeriesLetterReturnsToTheSeries() {
        Windows w;
        TForm1* f = w.main();
        typeFocused(QStringLiteral("аб12"));
        f->sEdit1->setFocus(Qt::MouseFocusReason);
        typeText(f->sEdit1, QStringLiteral("в")); // writable again
        f->sEdit1->end(false);
        f->sEdit1->cursorBackward(false, 1);
        pressKey(f->sEdit1, Qt::Key_Delete);
        QCOMPARE(f->sEdit1->text(), QStringLiteral("А"));
        QCOMPARE(QApplication::focusWidget(), f->sEdit1);
        QVERIFY(f->sEdit2->isEnabled());
        QCOMPARE(f->sEdit2->text(), QStringLiteral("12"));
        typeText(f->sEdit1, QStringLiteral("г"));
        QCOMPARE(QApplication::focusWidget(), f->sEdit2);
        QCOMPARE(f->sEdit2->selectedText(), QStringLiteral("12"));
    }

    void checkAgainFromTheCoveredFields() {
        Windows w;
        TForm1* f = w.main();
        typeFocused(QStringLiteral("ав476"));
        {
            BoxAnswerer boxes({QStringLiteral("OK")});
            pressKey(f->sEdit2, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        }
        QTRY_COMPARE(QApplication::focusWidget(), f->sBitBtn2);
        pressKey(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), f->sEdit1);
        pressKey(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), f->sEdit2);
        typeFocused(QStringLiteral("6"));
        QCOMPARE(f->sEdit2->text(), QStringLiteral("6"));
        BoxAnswerer boxes({QStringLiteral("OK")});
        pressKey(f->sEdit2, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCOMPARE(boxes.seen().size(), 1);
        QCOMPARE(boxes.seen()[0].text, QString::fromUtf16(bankolt::texts::kNotFound));
        QCOMPARE(f->sEdit3->text(), QStringLiteral("АВ6"));
    }

    void tabOrderSkipsDisabledAndHidden() {
        Windows w;
        TForm1* f = w.main();
        QList<QWidget*> order;
        for (int i = 0; i < 3; ++i) {
            pressKey(QApplication::focusWidget(), Qt::Key_Tab);
            order << QApplication::focusWidget();
        }
        // From the series field: OK and the digits field are disabled, the result hidden.
        QCOMPARE(order, (QList<QWidget*>{f->sBitBtn2, f->sEdit1, f->sBitBtn2}));
    }

    void clearKeepsReadOnlyUntilAnAcceptedKey() {
        Windows w;
        TForm1* f = w.main();
        typeText(f->sEdit1, QStringLiteral("1"));
        QVERIFY(f->sEdit1->isReadOnly());
        QTest::mouseClick(f->sBitBtn2, Qt::LeftButton);
        QVERIFY(f->sEdit1->isReadOnly());
        typeFocused(QStringLiteral("д"));
        QCOMPARE(f->sEdit1->text(), QStringLiteral("Д"));
    }

    void clearInTheInitialStateChangesOnlyTheCaption() {
        Windows w;
        TForm1* f = w.main();
        QTest::mouseClick(f->sBitBtn2, Qt::LeftButton);
        QCOMPARE(f->sLabel1->text(), QStringLiteral("Введите номер: "));
        QCOMPARE(QApplication::focusWidget(), f->sEdit1);
        QVERIFY(!f->sBitBtn1->isEnabled());
        QVERIFY(!f->sEdit2->isEnabled());
    }

    void changeRunsOnEveryReplacementOfTheText() {
        Windows w;
        TForm1* f = w.main();
        QSignalSpy changes(f->sEdit2, &toolkit::Edit::changed);
        f->sEdit2->setText(QString()); // already empty
        QCOMPARE(changes.count(), 1);
        QVERIFY(f->sBitBtn1->isEnabled()); // its change handler ran
        f->sEdit2->setText(QStringLiteral("12"));
        QCOMPARE(changes.count(), 2);
    }

    void programFocusSelectsAllButAClickDoesNot() {
        Windows w;
        TForm1* f = w.main();
        typeFocused(QStringLiteral("аб123"));
        f->sEdit1->setFocus(Qt::OtherFocusReason);
        QCOMPARE(f->sEdit1->selectedText(), QStringLiteral("АБ"));
        QTest::mouseClick(f->sEdit2, Qt::LeftButton, {}, QPoint(5, 10));
        QCOMPARE(QApplication::focusWidget(), f->sEdit2);
        QVERIFY(f->sEdit2->selectedText().isEmpty());
    }
};

QTEST_MAIN(EntryTest)
#include "tst_entry.moc"
