// Qt's own words on a Russian desktop: the application object loads Qt's translation, so the
// entry fields' edit menu reads in Russian like the rest of the program, and the field's paste,
// which finds its menu item by Qt's own word, still filters what it pastes.

#include "ui/main/main_window.h"
#include "ui/toolkit/application.h"
#include "ui/toolkit/filtered_line_edit.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>

class TranslationTest : public QObject {
    Q_OBJECT

    // The field's edit menu, opened from the keyboard as a user opens it.
    static QMenu* openEditMenu(QWidget* field) {
        QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(2, 2),
                                  field->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(field, &request);
        QMenu* menu = nullptr;
        if (!QTest::qWaitFor(
                [&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }))
            return nullptr;
        return menu;
    }

    static toolkit::FilteredLineEdit* seriesEdit(const MainWindow& window) {
        return window.findChild<toolkit::FilteredLineEdit*>(QStringLiteral("seriesEdit"));
    }

private Q_SLOTS:
    void theFieldsEditMenuIsRussian() {
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QMenu* menu = openEditMenu(seriesEdit(window));
        QVERIFY(menu != nullptr);
        QStringList items;
        const auto actions = menu->actions();
        for (const QAction* action : actions) {
            if (!action->isSeparator())
                items << action->text().section(u'\t', 0, 0).remove(u'&');
        }
        menu->close();
        // Undo, Redo, Cut, Copy, Paste, Delete, Select All: seven items, not one of them in Latin
        // letters.
        QCOMPARE(items.size(), 7);
        static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
        for (const QString& item : std::as_const(items))
            QVERIFY2(!item.contains(latin), qPrintable(items.join(u'|')));
        QVERIFY2(items.contains(QStringLiteral("Вставить")), qPrintable(items.join(u'|')));
    }

    void pasteFromTheRussianMenuKeepsOnlyWhatTheFieldTakes() {
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QGuiApplication::clipboard()->setText(QStringLiteral("аб 12"));
        QMenu* menu = openEditMenu(seriesEdit(window));
        QVERIFY(menu != nullptr);
        QAction* paste = toolkit::FilteredLineEdit::pasteAction(menu);
        QVERIFY(paste != nullptr);
        paste->trigger();
        menu->close();
        QCOMPARE(seriesEdit(window)->text(), QStringLiteral("АБ"));
    }
};

int main(int argc, char** argv) {
    // A Russian desktop, whatever the machine's own locale.
    qputenv("LC_ALL", "ru_RU.UTF-8");
    qputenv("LANG", "ru_RU.UTF-8");
    qputenv("LANGUAGE", "ru");
    toolkit::Application app(argc, argv);
    TranslationTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_translation.moc"
