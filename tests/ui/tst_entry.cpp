// Number entry driven with real key and mouse events: the key filters, the moves between the
// fields, and the states from Initial to Cleared.

#include "ui/toolkit/accessibility.h"
#include "ui/toolkit/controls.h"
#include "ui/toolkit/hint_manager.h"
#include "windows_fixture.h"

#include <QAccessible>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>

// Each test builds its own Windows fixture and drives the main window's series field, digits
// field, OK, Clear and result field with key, mouse, paste and drop events. It then checks the
// fields' text, what is enabled or visible, the prompt caption and which control holds the focus.
class EntryTest : public QObject {
    Q_OBJECT

    // A drag of plain text that enters the field and is let go over it.
    static void dropText(QWidget* target, const QString& text) {
        // The MIME data lives on the stack and outlives all three events, because sendEvent
        // delivers each one before it returns. The events come in the order of a real drag (enter,
        // move, drop) at the point (2, 2) inside the field, so a field that reacts to the enter or
        // move events sees the same sequence a user's drag would give.
        QMimeData data;
        data.setText(text);
        const QPoint at(2, 2);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
    }

    // One expected picture of the main window. The two QStringView members only ever hold u""
    // literals, which live for the whole program. The caption is a QString because its expected
    // value is built at run time. The focus member is the control that should end up with the
    // keyboard.
    struct State {
        QStringView series;
        bool digitsEnabled;
        QStringView digits;
        bool okEnabled;
        bool resultShown;
        QString caption;
        QWidget* focus;
    };

    // The series field is enabled in every state, so it is asserted outright and not stored in
    // State. The focus is compared last, with a retry loop that processes events, because a move
    // of the focus can arrive through the event queue after the triggering key.
    static void verifyState(MainWindow* f, const State& s) {
        QCOMPARE(ui(f).seriesEdit->text(), s.series.toString());
        QVERIFY(ui(f).seriesEdit->isEnabled());
        QCOMPARE(ui(f).digitsEdit->isEnabled(), s.digitsEnabled);
        QCOMPARE(ui(f).digitsEdit->text(), s.digits.toString());
        QCOMPARE(ui(f).okButton->isEnabled(), s.okEnabled);
        QCOMPARE(ui(f).resultEdit->isVisible(), s.resultShown);
        QCOMPARE(ui(f).promptLabel->text(), s.caption);
        QTRY_COMPARE(QApplication::focusWidget(), s.focus);
    }

private Q_SLOTS:
    // Our controls' accessible sides, as the program installs them.
    void initTestCase() { toolkit::installAccessibility(); }
    // A terminate request from an earlier test would otherwise still be pending when this one
    // starts.
    void init() { toolkit::clearTerminateRequest(); }

    // Walks the whole cycle: empty, one letter, two letters (the focus jumps to the digits field),
    // digits entered (OK enabled), Enter runs the check, and Clear starts over.
    void statesFromInitialToCleared() {
        Windows w;
        MainWindow* f = w.main();
        const QString initial = QString::fromUtf16(bankolt::texts::kPromptInitial);
        verifyState(f, {u"", false, u"", false, false, initial, ui(f).seriesEdit});
        // The initial caption ends in two spaces. After Clear it ends in one, which is the only
        // visible difference between the Initial and Cleared states.
        QCOMPARE(initial, QStringLiteral("Введите номер:  "));

        typeFocused(QStringLiteral("а"));
        verifyState(f, {u"А", false, u"", false, false, initial, ui(f).seriesEdit});

        typeFocused(QStringLiteral("б"));
        verifyState(f, {u"АБ", true, u"", false, false, initial, ui(f).digitsEdit});
        // The capitals must be Cyrillic А (0x410) and Б (0x411), not Latin letters that look the
        // same.
        QCOMPARE(ui(f).seriesEdit->text().toUcs4(), (QList<uint>{0x410, 0x411}));

        typeFocused(QStringLiteral("4766"));
        verifyState(f, {u"АБ", true, u"4766", true, false, initial, ui(f).digitsEdit});

        // The check run by Enter opens exactly one box, and boxes.seen() counts it.
        BoxAnswerer boxes({QStringLiteral("OK")});
        pressKey(QApplication::focusWidget(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCOMPARE(boxes.seen().size(), 1);
        QCOMPARE(ui(f).resultEdit->text(), QStringLiteral("АБ4766"));
        QCOMPARE(ui(f).promptLabel->text(), QStringLiteral("Введенный номерок:"));
        QVERIFY(ui(f).resultEdit->isVisible());
        QVERIFY(!ui(f).okButton->isEnabled());
        QTRY_COMPARE(QApplication::focusWidget(), ui(f).clearButton);
        // The digits field stays enabled after the check, even though the result field now covers
        // it.
        QVERIFY(ui(f).digitsEdit->isEnabled());

        QTest::mouseClick(ui(f).clearButton, Qt::LeftButton);
        verifyState(f, {u"", false, u"", false, false, QStringLiteral("Введите номер: "), ui(f).seriesEdit});
        // The result field is checked after Clear: it is hidden, yet it still holds the number
        // from the last check.
        QCOMPARE(ui(f).progressGauge->value(), 0);
        // Hidden, not emptied: the next check replaces it.
        QCOMPARE(ui(f).resultEdit->text(), QStringLiteral("АБ4766"));
    }

    // Only lower-case Cyrillic а to я is accepted, and it is stored as a capital. Capitals, ё/Ё,
    // Latin letters, digits, blanks and letters outside that range are refused. At most two
    // letters fit. A refused key does not stop a later accepted one: "Qв" gives "В".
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
    // The letters are typed straight into the series field, so the digits field plays no part.
    void seriesKeys() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        Windows w;
        typeText(ui(w.main()).seriesEdit, typed);
        QCOMPARE(ui(w.main()).seriesEdit->text(), shown);
    }

    // Only ASCII digits pass, a leading zero is kept, and the ninth digit is dropped. Example:
    // "123456789" gives "12345678".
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
    // Typing "аб" first fills the series and enables the digits field. Every row leaves at least
    // one digit, so OK is expected to be enabled in all of them.
    void digitKeys() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        Windows w;
        typeFocused(QStringLiteral("аб"));
        typeText(ui(w.main()).digitsEdit, typed);
        QCOMPARE(ui(w.main()).digitsEdit->text(), shown);
        QVERIFY(ui(w.main()).okButton->isEnabled());
    }

    // Each row carries the character the shortcut produces. Ctrl plus a letter gives that letter's
    // place in the alphabet, so Ctrl+V is 22, which is 0x16.
    void editingKeysAreRefused_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("mods");
        QTest::addColumn<QString>("text");
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << int(Qt::NoModifier) << "\b";
        QTest::newRow("Ctrl+V") << int(Qt::Key_V) << int(Qt::ControlModifier) << "\x16";
        QTest::newRow("Ctrl+X") << int(Qt::Key_X) << int(Qt::ControlModifier) << "\x18";
        QTest::newRow("Ctrl+Z") << int(Qt::Key_Z) << int(Qt::ControlModifier) << "\x1a";
    }
    // Each key is run in both fields, each with a fresh window. The cursor goes to the end so that
    // Backspace would have a character to delete. The key must leave the text as it was and the
    // field read-only.
    void editingKeysAreRefused() {
        QFETCH(int, key);
        QFETCH(int, mods);
        QFETCH(QString, text);
        for (bool digitsField : {false, true}) {
            Windows w;
            MainWindow* f = w.main();
            // The clipboard holds digits, so a paste that got through would visibly change the
            // digits field.
            QGuiApplication::clipboard()->setText(QStringLiteral("77"));
            toolkit::FilteredLineEdit* edit = ui(f).seriesEdit;
            if (digitsField) {
                typeFocused(QStringLiteral("аб"));
                edit = ui(f).digitsEdit;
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
            // The cursor is now at the start, so Delete would have a character to remove if it
            // were not refused.
            pressKey(edit, Qt::Key_Delete);
            QCOMPARE(edit->text(), before);
        }
    }

    // Ctrl+C is refused as a key, since the field is read-only afterwards, yet it still copies the
    // selection.
    void copyWorksWhileRefusing() {
        Windows w;
        MainWindow* f = w.main();
        typeFocused(QStringLiteral("аб"));
        typeText(ui(f).digitsEdit, QStringLiteral("4321"));
        ui(f).digitsEdit->selectAll();
        QGuiApplication::clipboard()->clear();
        pressKey(ui(f).digitsEdit, Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("4321"));
        QCOMPARE(ui(f).digitsEdit->text(), QStringLiteral("4321"));
        QVERIFY(ui(f).digitsEdit->isReadOnly());
    }

    // The clipboard holds nine digits. After the accepted "5" is selected, the paste replaces it
    // and is cut to eight, giving "12345678". The changed signal fires at least once.
    void pasteFollowsTheLastCharacterKey() {
        Windows w;
        MainWindow* f = w.main();
        typeFocused(QStringLiteral("аб"));
        QGuiApplication::clipboard()->setText(QStringLiteral("123456789"));

        // After an accepted key, Shift+Insert pastes, cut to the limit.
        typeText(ui(f).digitsEdit, QStringLiteral("5"));
        ui(f).digitsEdit->selectAll();
        QSignalSpy changes(ui(f).digitsEdit, &toolkit::FilteredLineEdit::changed);
        pressKey(ui(f).digitsEdit, Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(ui(f).digitsEdit->text(), QStringLiteral("12345678"));
        QVERIFY(changes.count() >= 1);

        // After a refused key, no way of pasting gets through.
        typeText(ui(f).digitsEdit, QStringLiteral("x"));
        ui(f).digitsEdit->selectAll();
        QGuiApplication::clipboard()->setText(QStringLiteral("55"));
        pressKey(ui(f).digitsEdit, Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(ui(f).digitsEdit->text(), QStringLiteral("12345678"));

        // In the series field pasted letters become capitals, cut to two.
        QGuiApplication::clipboard()->setText(QStringLiteral("вгд"));
        typeText(ui(f).seriesEdit, QStringLiteral("е"));
        ui(f).seriesEdit->selectAll();
        pressKey(ui(f).seriesEdit, Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(ui(f).seriesEdit->text(), QStringLiteral("ВГ"));
    }

    // Every way text arrives without keys: only what a key could enter is kept, and the length
    // limit counts only that.
    void pastedAndDroppedTextObeysTheEntryRules_data() {
        // Each row names the way the text arrives, the target field, the text itself and the part
        // that should remain.
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("series");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept");
        const struct {
            bool series;
            const char16_t* text;
            const char16_t* kept;
            const char* name;
        } rows[] = {
            {false, u"5x;$(id)", u"5", "digits: shell text"},
            {false, u" АБ 5329119", u"5329119", "digits: blank before a listed number"},
            {false, u"12 34\t56\n789", u"12345678", "digits: cut after filtering"},
            {false, u"١٢٣", u"", "digits: digits of another script"},
            {true, u" аб 5329119", u"АБ", "series: blank and digits"},
            {true, u"ЁaAБв", u"БВ", "series: Ё and Latin letters"},
            {true, u"\U000E0041г\U000E0042д", u"ГД", "series: tag characters"},
        };
        // Three ways times seven rows makes 21 test rows. Example: "12 34\t56\n789" is filtered to
        // "123456789" and then cut to "12345678", which shows that the limit counts only the kept
        // characters.
        for (const char* way : {"Shift+Insert", "context menu", "drop"}) {
            for (const auto& row : rows) {
                QTest::addRow("%s, %s", way, row.name)
                    << QString::fromLatin1(way) << row.series << QString::fromUtf16(row.text)
                    << QString::fromUtf16(row.kept);
            }
        }
    }
    // The field is emptied before the text arrives, so the field's whole text afterwards is
    // exactly what the filter kept.
    void pastedAndDroppedTextObeysTheEntryRules() {
        QFETCH(QString, way);
        QFETCH(bool, series);
        QFETCH(QString, text);
        QFETCH(QString, kept);
        Windows w;
        MainWindow* f = w.main();
        typeFocused(QStringLiteral("аб"));
        toolkit::FilteredLineEdit* edit = series ? ui(f).seriesEdit : ui(f).digitsEdit;
        // An accepted key first, which leaves the field writable, then an empty field.
        typeText(edit, series ? QStringLiteral("в") : QStringLiteral("1"));
        edit->selectAll();
        pressKey(edit, Qt::Key_Delete);
        QCOMPARE(edit->text(), QString());
        QGuiApplication::clipboard()->setText(text);

        if (way == u"Shift+Insert") {
            pressKey(edit, Qt::Key_Insert, Qt::ShiftModifier);
        } else if (way == u"context menu") {
            // A keyboard context-menu event opens the field's own edit menu. pasteAction picks its
            // paste item, and triggering that item pastes from the clipboard.
            QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, QPoint(2, 2),
                                        edit->mapToGlobal(QPoint(2, 2)));
            QApplication::sendEvent(edit, &menuEvent);
            QMenu* menu = nullptr;
            QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr);
            QAction* paste = toolkit::FilteredLineEdit::pasteAction(menu);
            QVERIFY(paste != nullptr);
            paste->trigger();
            menu->close();
        } else {
            // A drop does not use the clipboard. It carries the same text in its own MIME data.
            dropText(edit, text);
        }
        QCOMPARE(edit->text(), kept);
    }

    // A field that its last key left read-only takes nothing by a drop either.
    void readOnlyFieldRefusesADrop() {
        Windows w;
        MainWindow* f = w.main();
        typeFocused(QStringLiteral("аб12"));
        typeText(ui(f).digitsEdit, QStringLiteral("x"));
        QVERIFY(ui(f).digitsEdit->isReadOnly());
        dropText(ui(f).digitsEdit, QStringLiteral("34"));
        QCOMPARE(ui(f).digitsEdit->text(), QStringLiteral("12"));
    }

    // With a single letter, Enter only locks the series field. No check runs, and the digits field
    // stays disabled.
    void enterInTheSeriesFieldOnlyLocksIt() {
        Windows w;
        MainWindow* f = w.main();
        typeFocused(QStringLiteral("а"));
        pressKey(ui(f).seriesEdit, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QVERIFY(ui(f).seriesEdit->isReadOnly());
        QCOMPARE(ui(f).seriesEdit->text(), QStringLiteral("А"));
        QVERIFY(!ui(f).resultEdit->isVisible());
        QVERIFY(!ui(f).digitsEdit->isEnabled());
    }

    // Two letters move the focus to the digits field. Enter with no digits still runs the check:
    // one box with the not-found text, the result showing the series alone ("БЗ"), and OK
    // disabled.
    void enterWithoutDigitsChecksTheSeriesAlone() {
        Windows w;
        MainWindow* f = w.main();
        typeFocused(QStringLiteral("бз"));
        BoxAnswerer boxes({QStringLiteral("OK")});
        pressKey(ui(f).digitsEdit, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCOMPARE(boxes.seen().size(), 1);
        QCOMPARE(boxes.seen()[0].text, QString::fromUtf16(bankolt::texts::kNotFound));
        QCOMPARE(ui(f).resultEdit->text(), QStringLiteral("БЗ"));
        QVERIFY(!ui(f).okButton->isEnabled());
    }

    // The cursor is placed before the second letter, so Delete removes Б and leaves "А". The focus
    // stays in the series field, and the digits field keeps "12". A new second letter moves the
    // focus back to the digits field with its text selected.
    void losingASeriesLetterReturnsToTheSeries() {
        Windows w;
        MainWindow* f = w.main();
        typeFocused(QStringLiteral("аб12"));
        ui(f).seriesEdit->setFocus(Qt::MouseFocusReason);
        typeText(ui(f).seriesEdit, QStringLiteral("в")); // writable again
        ui(f).seriesEdit->end(false);
        ui(f).seriesEdit->cursorBackward(false, 1);
        pressKey(ui(f).seriesEdit, Qt::Key_Delete);
        QCOMPARE(ui(f).seriesEdit->text(), QStringLiteral("А"));
        QCOMPARE(QApplication::focusWidget(), ui(f).seriesEdit);
        QVERIFY(ui(f).digitsEdit->isEnabled());
        QCOMPARE(ui(f).digitsEdit->text(), QStringLiteral("12"));
        typeText(ui(f).seriesEdit, QStringLiteral("г"));
        QCOMPARE(QApplication::focusWidget(), ui(f).digitsEdit);
        QCOMPARE(ui(f).digitsEdit->selectedText(), QStringLiteral("12"));
    }

    // After a check the result field covers the entry fields. Hidden, not just covered, they are
    // neither Tab stops nor in the window's accessible tree, nor what a screen reader finds at
    // the result field's place, until Clear brings them back.
    void coveredFieldsAreOutOfTheWayUntilClear() {
        // "ав476" gives series "АВ" and digits "476". The block ends the box answerer's life as
        // soon as the check is done.
        Windows w;
        MainWindow* f = w.main();
        typeFocused(QStringLiteral("ав476"));
        {
            BoxAnswerer boxes({QStringLiteral("OK")});
            pressKey(ui(f).digitsEdit, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        }
        QTRY_COMPARE(QApplication::focusWidget(), ui(f).clearButton);
        QList<QWidget*> order;
        for (int i = 0; i < 3; ++i) {
            pressKey(QApplication::focusWidget(), Qt::Key_Tab);
            order << QApplication::focusWidget();
        }
        // OK is disabled after a check.
        QCOMPARE(order, (QList<QWidget*>{ui(f).resultEdit, ui(f).clearButton, ui(f).resultEdit}));

        // Looks only at the direct children of the main window's accessible interface.
        auto treeHolds = [f](QWidget* control) {
            QAccessibleInterface* form = QAccessible::queryAccessibleInterface(f);
            for (int i = 0; i < form->childCount(); ++i) {
                if (form->child(i)->object() == control)
                    return true;
            }
            return false;
        };
        QAccessibleInterface* form = QAccessible::queryAccessibleInterface(f);
        for (QWidget* field :
             {static_cast<QWidget*>(ui(f).seriesEdit), static_cast<QWidget*>(ui(f).digitsEdit)}) {
            QVERIFY(!treeHolds(field));
            const QPoint middle = field->mapToGlobal(field->rect().center());
            // childAt takes screen coordinates, which is why the middle of each field is mapped to
            // global coordinates.
            QAccessibleInterface* atPoint = form->childAt(middle.x(), middle.y());
            QVERIFY(atPoint != nullptr);
            QCOMPARE(atPoint->object(), ui(f).resultEdit);
        }
        QVERIFY(treeHolds(ui(f).resultEdit));

        // Clear reverses the swap: the entry fields return to the tree, the result field leaves
        // it, and two letters move the focus on as before.
        QTest::mouseClick(ui(f).clearButton, Qt::LeftButton);
        QVERIFY(treeHolds(ui(f).seriesEdit) && treeHolds(ui(f).digitsEdit));
        QVERIFY(!treeHolds(ui(f).resultEdit));
        QCOMPARE(QApplication::focusWidget(), ui(f).seriesEdit);
        typeFocused(QStringLiteral("аб"));
        QCOMPARE(QApplication::focusWidget(), ui(f).digitsEdit);
    }

    // A capital is a Russian letter typed the wrong way: it stays out, and the notice that says
    // how to type it shows below the field, where a screen reader hears it as a notification.
    // Other refused keys show nothing; their notice is for the screen reader alone.
    void aCapitalLetterShowsHowToTypeIt_data() {
        // A shown value of true means the notice window is expected to be visible after the key.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("mods");
        QTest::addColumn<bool>("shown");
        QTest::newRow("Shift+Ф") << "Ф" << int(Qt::ShiftModifier) << true;
        QTest::newRow("А with Caps Lock") << "А" << 0 << true;
        QTest::newRow("Я") << "Я" << int(Qt::ShiftModifier) << true;
        QTest::newRow("Latin letter") << "f" << 0 << false;
        QTest::newRow("Ё") << "Ё" << int(Qt::ShiftModifier) << false;
        QTest::newRow("digit") << "1" << 0 << false;
    }
    void aCapitalLetterShowsHowToTypeIt() {
        QFETCH(QString, typed);
        QFETCH(int, mods);
        QFETCH(bool, shown);
        Windows w;
        MainWindow* f = w.main();
        // The series field stays empty in every row. The notice window may not exist at all, so
        // null counts as not shown.
        typeChar(ui(f).seriesEdit, typed.at(0), Qt::KeyboardModifiers(mods));
        QCOMPARE(ui(f).seriesEdit->text(), QString());
        toolkit::HintWindow* notice = ui(f).hintManager->noticeWindow();
        QCOMPARE(notice != nullptr && notice->isVisible(), shown);
        if (!shown)
            return;
        QCOMPARE(notice->text(), QString::fromUtf16(bankolt::texts::kCapitalRefused));
        QVERIFY(notice->text().contains(QStringLiteral("строчные")));
        QVERIFY(notice->text().contains(QStringLiteral("Caps Lock")));
        // The notice is a top-level window, so its x and y are screen coordinates. The field's
        // rectangle is therefore built in screen coordinates too: the notice must sit within 10
        // pixels below the field's bottom edge and line up with its left edge.
        const QRect field(ui(f).seriesEdit->mapToGlobal(QPoint(0, 0)), ui(f).seriesEdit->size());
        QVERIFY(notice->y() >= field.bottom());
        QVERIFY(notice->y() - field.bottom() < 10);
        QVERIFY(qAbs(notice->x() - field.left()) < 10);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(notice);
        QCOMPARE(accessible->role(), QAccessible::Notification);
        QCOMPARE(accessible->text(QAccessible::Name), notice->text());
        // The next key takes it away; a lower-case letter then enters.
        typeChar(ui(f).seriesEdit, QChar(u'ф'));
        QVERIFY(!notice->isVisible());
        QCOMPARE(ui(f).seriesEdit->text(), QStringLiteral("Ф"));
    }

    // Tabbing from the series field in the Initial state gives Clear, series, Clear, because the
    // other controls are disabled or hidden.
    void tabOrderSkipsDisabledAndHidden() {
        Windows w;
        MainWindow* f = w.main();
        QList<QWidget*> order;
        for (int i = 0; i < 3; ++i) {
            pressKey(QApplication::focusWidget(), Qt::Key_Tab);
            order << QApplication::focusWidget();
        }
        // From the series field: OK and the digits field are disabled, the result hidden.
        QCOMPARE(order, (QList<QWidget*>{ui(f).clearButton, ui(f).seriesEdit, ui(f).clearButton}));
    }

    // The refused "1" leaves the series field read-only, and Clear does not undo that. The
    // accepted "д" is still entered, as "Д".
    void clearKeepsReadOnlyUntilAnAcceptedKey() {
        Windows w;
        MainWindow* f = w.main();
        typeText(ui(f).seriesEdit, QStringLiteral("1"));
        QVERIFY(ui(f).seriesEdit->isReadOnly());
        QTest::mouseClick(ui(f).clearButton, Qt::LeftButton);
        QVERIFY(ui(f).seriesEdit->isReadOnly());
        typeFocused(QStringLiteral("д"));
        QCOMPARE(ui(f).seriesEdit->text(), QStringLiteral("Д"));
    }

    // Clear in the Initial state changes only the caption, from two trailing spaces to one. The
    // focus and the enabled states stay as they were.
    void clearInTheInitialStateChangesOnlyTheCaption() {
        Windows w;
        MainWindow* f = w.main();
        QTest::mouseClick(ui(f).clearButton, Qt::LeftButton);
        QCOMPARE(ui(f).promptLabel->text(), QStringLiteral("Введите номер: "));
        QCOMPARE(QApplication::focusWidget(), ui(f).seriesEdit);
        QVERIFY(!ui(f).okButton->isEnabled());
        QVERIFY(!ui(f).digitsEdit->isEnabled());
    }

    // Setting the already empty text still emits changed once. The change handler then enables OK
    // here, with the series empty.
    void changeRunsOnEveryReplacementOfTheText() {
        Windows w;
        MainWindow* f = w.main();
        QSignalSpy changes(ui(f).digitsEdit, &toolkit::FilteredLineEdit::changed);
        ui(f).digitsEdit->setText(QString()); // already empty
        QCOMPARE(changes.count(), 1);
        QVERIFY(ui(f).okButton->isEnabled()); // its change handler ran
        ui(f).digitsEdit->setText(QStringLiteral("12"));
        QCOMPARE(changes.count(), 2);
    }

    // Focus given by the program selects the whole series, "АБ". A mouse click at (5, 10) in the
    // digits field moves the focus there with nothing selected.
    void programFocusSelectsAllButAClickDoesNot() {
        Windows w;
        MainWindow* f = w.main();
        typeFocused(QStringLiteral("аб123"));
        ui(f).seriesEdit->setFocus(Qt::OtherFocusReason);
        QCOMPARE(ui(f).seriesEdit->selectedText(), QStringLiteral("АБ"));
        QTest::mouseClick(ui(f).digitsEdit, Qt::LeftButton, {}, QPoint(5, 10));
        QCOMPARE(QApplication::focusWidget(), ui(f).digitsEdit);
        QVERIFY(ui(f).digitsEdit->selectedText().isEmpty());
    }
};

// The test class is declared in this .cpp file, so its moc output is included here.
QTEST_MAIN(EntryTest)
#include "tst_entry.moc"
