// What the toolkit tells assistive technology: an edit field's text in one piece, a label and the
// field it names, a number spelled out, a window's controls without its pictures, and an open
// pop-up menu in the tree.

#include "ui/toolkit/accessibility.h"
#include "ui/toolkit/controls.h"
#include "ui/toolkit/filtered_line_edit.h"
#include "ui/toolkit/frameless_window.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

// Qt Test runs each private slot below as one test, and initTestCase runs once before all of them,
// so every query goes through the toolkit's accessibility from the first test on. Each test builds
// its widgets on the stack, takes their interfaces from QAccessible::queryAccessibleInterface and
// compares the answers with the widget's state. Most then change that state (text, buddy,
// read-only, spelled-out, minimised, menu shown or hidden) and check that the same interface
// follows. Widgets made with new and a parent are deleted with that parent when the test returns.
// The window tests show and wait for the form before asking for children or pointing.
class AccessibilityTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The later tests assume the toolkit's interfaces are in place, so this installation must come
    // before the first query.
    void initTestCase() { toolkit::installAccessibility(); }

    // Each row here is fed to the test of the same name, which reads it back with QFETCH.
    void editTextIsOneRunOverTheWholeText_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("number") << QStringLiteral("АБ5329119");
        QTest::newRow("short number") << QStringLiteral("АВ476");
        QTest::newRow("one letter") << QStringLiteral("А");
        // The empty row has a count of 0, so the loop below runs once, at offset 0, and expects a
        // run from 0 to 0.
        QTest::newRow("empty") << QString();
    }
    void editTextIsOneRunOverTheWholeText() {
        QFETCH(QString, text);
        toolkit::FilteredLineEdit edit;
        edit.setText(text);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&edit);
        QVERIFY(accessible);
        QAccessibleTextInterface* textInterface = accessible->textInterface();
        QVERIFY(textInterface);
        // The accessibility API takes int offsets while QString::size() is a qsizetype, hence the
        // cast.
        const int count = int(text.size());
        QCOMPARE(textInterface->characterCount(), count);
        QCOMPARE(textInterface->text(0, count), text);
        // A reader that builds the line from attribute runs must get every character, the last
        // one included, from whichever offset it starts.
        for (int offset = 0; offset <= count; ++offset) {
            // Starting from -2, which is neither 0 nor any count, makes the comparison fail if
            // attributes() leaves the bounds unset.
            int start = -2;
            int end = -2;
            textInterface->attributes(offset, &start, &end);
            QCOMPARE(start, 0);
            QCOMPARE(end, count);
        }
        QCOMPARE(accessible->role(), QAccessible::EditableText);
        QCOMPARE(accessible->text(QAccessible::Value), text);
    }

    void labelNamesItsBuddy() {
        QWidget window;
        auto* label = new QLabel(&window);
        auto* first = new toolkit::FilteredLineEdit(&window);
        auto* second = new toolkit::FilteredLineEdit(&window);
        label->setText(QStringLiteral("Введите номер:  "));
        // Only the first field gets the label as buddy, so the second serves as the control case
        // with no relation at all.
        label->setBuddy(first);
        QAccessibleInterface* labelSide = QAccessible::queryAccessibleInterface(label);
        QAccessibleInterface* firstSide = QAccessible::queryAccessibleInterface(first);
        QAccessibleInterface* secondSide = QAccessible::queryAccessibleInterface(second);
        QCOMPARE(labelSide->role(), QAccessible::StaticText);
        QCOMPARE(labelSide->text(QAccessible::Name), QStringLiteral("Введите номер:  "));
        using Relations = QList<QPair<QAccessibleInterface*, QAccessible::Relation>>;
        // Each side must report exactly one pair, pointing at the other side with the matching
        // relation kind.
        QCOMPARE(firstSide->relations(QAccessible::Label), Relations({{labelSide, QAccessible::Label}}));
        QCOMPARE(labelSide->relations(QAccessible::Labelled),
                 Relations({{firstSide, QAccessible::Labelled}}));
        QVERIFY(secondSide->relations(QAccessible::Label).isEmpty());
        // The label moves on to name another field, and says so under its new caption.
        label->setText(QStringLiteral("Введенный номерок:"));
        // Moving the buddy must take the relation from the first field as well as give it to the
        // second, which the checks below make sure of.
        label->setBuddy(second);
        QCOMPARE(labelSide->text(QAccessible::Name), QStringLiteral("Введенный номерок:"));
        QVERIFY(firstSide->relations(QAccessible::Label).isEmpty());
        QCOMPARE(secondSide->relations(QAccessible::Label), Relations({{labelSide, QAccessible::Label}}));
        QCOMPARE(labelSide->relations(QAccessible::Labelled),
                 Relations({{secondSide, QAccessible::Labelled}}));
    }

    void editStatesFollowReadOnly() {
        toolkit::FilteredLineEdit edit;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&edit);
        // A fresh field starts editable and not read-only.
        QVERIFY(accessible->state().editable);
        QVERIFY(!accessible->state().readOnly);
        edit.setReadOnly(true);
        QVERIFY(!accessible->state().editable);
        QVERIFY(accessible->state().readOnly);
        // Nothing changes a read-only field through the accessibility interface either.
        edit.setText(QStringLiteral("АБ"));
        accessible->editableTextInterface()->replaceText(0, 2, QStringLiteral("ЯЯ"));
        QCOMPARE(edit.text(), QStringLiteral("АБ"));
        edit.setReadOnly(false);
        // The range is start and end, so replacing 1 to 2, the "Б", with "В" turns "АБ" into "АВ".
        accessible->editableTextInterface()->replaceText(1, 2, QStringLiteral("В"));
        QCOMPARE(edit.text(), QStringLiteral("АВ"));
    }

    void spelledOutFieldDescribesItsTextCharacterByCharacter() {
        toolkit::FilteredLineEdit edit;
        edit.setToolTip(QStringLiteral("Последний введенный номерок"));
        // The description is copied from the tooltip. Spelled-out mode adds ": " and each
        // character separated by a blank, and drops that suffix again once the text is empty.
        edit.setAccessibleDescription(edit.toolTip());
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&edit);
        edit.setText(QStringLiteral("АБ12"));
        QCOMPARE(accessible->text(QAccessible::Description), QStringLiteral("Последний введенный номерок"));
        edit.setSpelledOut(true);
        QCOMPARE(accessible->text(QAccessible::Description),
                 QStringLiteral("Последний введенный номерок: А Б 1 2"));
        edit.setText(QString());
        QCOMPARE(accessible->text(QAccessible::Description), QStringLiteral("Последний введенный номерок"));
    }

    void windowListsItsControlsButNotItsPictures() {
        toolkit::FramelessWindow form;
        // The form is 200 by 100. The background covers all of it and the title its top-left 110
        // by 40; both are unnamed pictures. Only the button and the gauge are expected as
        // children, in the order they were made.
        form.setFixedSize(200, 100);
        auto* background = new toolkit::ClickableLabel(&form);
        background->setGeometry(0, 0, 200, 100);
        auto* button = new QPushButton(QStringLiteral("Выход"), &form);
        button->setGeometry(120, 10, 60, 20);
        auto* gauge = new toolkit::ThrottledProgressBar(&form);
        gauge->setGeometry(10, 60, 100, 10);
        auto* title = new toolkit::ClickableLabel(&form);
        title->setGeometry(0, 0, 110, 40);
        form.move(0, 0);
        form.show();
        // childAt takes global screen coordinates, so the form is shown at a known place and
        // points are converted with mapToGlobal.
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&form);
        QCOMPARE(window->childCount(), 2);
        QCOMPARE(window->child(0)->object(), button);
        QCOMPARE(window->child(1)->object(), gauge);
        QCOMPARE(window->indexOfChild(window->child(1)), 1);
        // A picture is not in the tree, so asking for its index gives -1.
        QCOMPARE(window->indexOfChild(QAccessible::queryAccessibleInterface(background)), -1);

        // Pointing finds the control under the point, and nothing on a bare picture.
        const QPoint origin = form.mapToGlobal(QPoint(0, 0));
        // The point (130, 15) lies inside the button's rectangle, 120 to 180 across and 10 to 30
        // down.
        QAccessibleInterface* atButton = window->childAt(origin.x() + 130, origin.y() + 15);
        QVERIFY(atButton);
        QCOMPARE(atButton->object(), button);
        // The point (20, 65) lies inside the gauge's rectangle, 10 to 110 across and 60 to 70
        // down.
        QAccessibleInterface* atGauge = window->childAt(origin.x() + 20, origin.y() + 65);
        QVERIFY(atGauge);
        QCOMPARE(atGauge->object(), gauge);
        // The point (20, 20) is covered only by the title and the background, and (180, 90) only
        // by the background, so both points find nothing.
        QCOMPARE(window->childAt(origin.x() + 20, origin.y() + 20), nullptr);
        QCOMPARE(window->childAt(origin.x() + 180, origin.y() + 90), nullptr);
    }

    // The platform names a window's activation and its loss (a minimise among them) as the
    // window is named then: a window is named by its title whether minimised or not. A control
    // hidden on it is not among its children.
    void aFormIsNamedByItsTitleAndListsItsShownControlsOnly() {
        toolkit::FramelessWindow form;
        form.setWindowTitle(QStringLiteral("Bankolt"));
        form.setFixedSize(200, 100);
        auto* shown = new QPushButton(QStringLiteral("Очистить"), &form);
        auto* hidden = new QPushButton(QStringLiteral("OK"), &form);
        // The button is hidden before the form is shown, so it never appears on screen at all.
        hidden->hide();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&form);
        QCOMPARE(window->childCount(), 1);
        QCOMPARE(window->child(0)->object(), shown);
        QCOMPARE(window->indexOfChild(QAccessible::queryAccessibleInterface(hidden)), -1);
        // Minimising may complete only later, so QTRY_VERIFY polls until it has happened before
        // the name is read.
        form.showMinimized();
        QTRY_VERIFY(form.isMinimized());
        QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Bankolt"));
    }

    // A picture with a name says something (About's words); one without is decoration, which
    // neither the tree nor the pointer finds.
    void aNamedPictureIsReadAnUnnamedOneIsNot() {
        toolkit::FramelessWindow form;
        form.setFixedSize(200, 100);
        auto* decoration = new toolkit::ClickableLabel(&form);
        // The unnamed picture fills the left half of the form and the named one the right half, so
        // a point at x 150 hits the named one and x 50 only decoration.
        decoration->setGeometry(0, 0, 100, 100);
        auto* telling = new toolkit::ClickableLabel(&form);
        telling->setGeometry(100, 0, 100, 100);
        telling->setAccessibleName(QStringLiteral("Программа способная определить подлинность купюры"));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&form);
        QCOMPARE(window->childCount(), 1);
        QCOMPARE(window->child(0)->object(), telling);
        const QPoint origin = form.mapToGlobal(QPoint(0, 0));
        QAccessibleInterface* atTelling = window->childAt(origin.x() + 150, origin.y() + 50);
        QVERIFY(atTelling != nullptr);
        QCOMPARE(atTelling->text(QAccessible::Name), telling->accessibleName());
        QCOMPARE(window->childAt(origin.x() + 50, origin.y() + 50), nullptr);
    }

    void openPopUpMenuHasItsPlaceAmongTheApplicationsChildren() {
        toolkit::FramelessWindow form;
        form.setFixedSize(200, 100);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto* menu = new QMenu(&form);
        menu->addAction(QStringLiteral("О программе"));
        menu->addAction(QStringLiteral("Выход"));
        QAccessibleInterface* application = QAccessible::queryAccessibleInterface(qApp);
        QCOMPARE(application->role(), QAccessible::Application);
        // The count is taken before the popup, so the shown form and any other top-levels are
        // already in it.
        const int before = application->childCount();

        menu->popup(form.mapToGlobal(QPoint(10, 10)));
        // The popup appears asynchronously, so the test waits for it before asking the tree.
        QTRY_VERIFY(menu->isVisible());
        QAccessibleInterface* accessibleMenu = QAccessible::queryAccessibleInterface(menu);
        QCOMPARE(application->childCount(), before + 1);
        const int index = application->indexOfChild(accessibleMenu);
        QVERIFY(index >= 0);
        QCOMPARE(application->child(index)->object(), menu);
        // The menu's accessible parent must be the application itself, at the same index the
        // application reports.
        QCOMPARE(accessibleMenu->parent()->indexOfChild(accessibleMenu), index);

        menu->hide();
        // The tree may drop the menu only after the hide is processed, hence the polling
        // comparison.
        QTRY_COMPARE(application->childCount(), before);
    }
};

// QTEST_MAIN builds the QApplication that the widgets and qApp need, then runs the slots in order.
QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
