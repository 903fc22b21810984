// The main window's layout: size, places, captions, stacking, where presses go, the pointer,
// and a look at the rendered window.

#include "ui/toolkit/accessibility.h"
#include "ui/toolkit/controls.h"
#include "windows_fixture.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QWindow>

// Qt Test runs each private slot as one test in declaration order; a slot ending in _data feeds
// rows to the slot of the same name without it, which reads them back with QFETCH.
class LayoutTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before every test, so the accessibility queries in
    // screenReaderSeesNamesRolesAndTheGauge find the toolkit's interfaces in place.
    void initTestCase() { toolkit::installAccessibility(); }

    void windowIsBorderlessAndFixed() {
        Windows w;
        MainWindow* f = w.main();
        QCOMPARE(f->size(), QSize(509, 228));
        // Equal minimum and maximum sizes leave the window no room to be resized.
        QCOMPARE(f->minimumSize(), f->maximumSize());
        QVERIFY(f->windowFlags() & Qt::FramelessWindowHint);
        // The widget's title and the platform window's title are checked apart because they
        // differ: only the latter carries the version.
        QCOMPARE(f->windowTitle(), QStringLiteral("Bankolt"));
        QCOMPARE(f->windowHandle()->title(), QStringLiteral("Bankolt v2.0.0"));
        QCOMPARE(w.about()->size(), QSize(349, 198));
        QVERIFY(w.about()->windowFlags() & Qt::FramelessWindowHint);
    }

    void centring_data() {
        QTest::addColumn<QSize>("desktop");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QPoint>("expected");
        // Each position is half the spare room, with integer division: (1920 - 509) / 2 = 705 and
        // (1080 - 228) / 2 = 426; for the About window, (1920 - 349) / 2 = 785 and (1080 - 198) /
        // 2 = 441.
        QTest::newRow("main on 1920x1080") << QSize(1920, 1080) << QSize(509, 228) << QPoint(705, 426);
        QTest::newRow("about on 1920x1080") << QSize(1920, 1080) << QSize(349, 198) << QPoint(785, 441);
        // (1025 - 509) / 2 = 258 and (769 - 228) / 2 = 270.5, which comes out as 270.
        QTest::newRow("odd room rounds down") << QSize(1025, 769) << QSize(509, 228) << QPoint(258, 270);
        // The spare room is negative here, and the expected position is held at the desktop's
        // corner rather than pushed off it.
        QTest::newRow("desktop smaller than the window")
            << QSize(400, 200) << QSize(509, 228) << QPoint(0, 0);
    }
    void centring() {
        QFETCH(QSize, desktop);
        QFETCH(QSize, window);
        QFETCH(QPoint, expected);
        // centredPosition is static and needs no window, so any desktop size can be tried.
        QCOMPARE(toolkit::FramelessWindow::centredPosition(desktop, window), expected);
    }

    void controlsStandWhereTheyBelong() {
        Windows w;
        MainWindow* f = w.main();
        // The background stands one row above the window, and at 508 wide it leaves column 508 of
        // the 509-wide window bare. The result field spans from x 8 to 128, exactly the series and
        // digits fields together.
        const struct {
            QWidget* control;
            QRect place;
        } table[] = {
            {ui(f).backgroundPicture, {0, -1, 508, 229}}, {ui(f).progressGauge, {8, 144, 120, 9}},
            {ui(f).aboutButton, {408, 39, 93, 22}},       {ui(f).webSiteButton, {408, 67, 93, 22}},
            {ui(f).helpButton, {408, 95, 93, 22}},        {ui(f).minimizeButton, {408, 123, 93, 22}},
            {ui(f).exitButton, {408, 151, 93, 22}},       {ui(f).titlePicture, {8, 9, 394, 65}},
            {ui(f).okButton, {72, 120, 57, 17}},          {ui(f).clearButton, {8, 120, 59, 17}},
            {ui(f).seriesEdit, {8, 96, 25, 21}},          {ui(f).digitsEdit, {40, 96, 89, 21}},
            {ui(f).resultEdit, {8, 96, 121, 21}},
        };
        // QVERIFY2 names the failing control by its object name, since a bare rect comparison
        // would not say which row failed.
        for (const auto& row : table)
            QVERIFY2(row.control->geometry() == row.place, qPrintable(row.control->objectName()));
        QCOMPARE(ui(f).promptLabel->pos(), QPoint(8, 80));
        // The label is as wide as its text and no wider, so a change of caption or font moves its
        // right edge.
        QCOMPARE(ui(f).promptLabel->width(),
                 ui(f).promptLabel->fontMetrics().horizontalAdvance(ui(f).promptLabel->text()));

        // Children stack in creation order: pictures, label, gauge, side buttons, title picture,
        // then the buttons and fields, the result field on top of the two entry fields.
        const QList<QWidget*> expected{ui(f).backgroundPicture, ui(f).promptLabel,   ui(f).progressGauge,
                                       ui(f).aboutButton,       ui(f).webSiteButton, ui(f).helpButton,
                                       ui(f).minimizeButton,    ui(f).exitButton,    ui(f).titlePicture,
                                       ui(f).okButton,          ui(f).clearButton,   ui(f).seriesEdit,
                                       ui(f).digitsEdit,        ui(f).resultEdit};
        QList<QWidget*> order;
        // For widgets, children() follows the stacking order, with later entries drawn on top.
        // Filtering keeps only the controls of interest, so any other children, such as managers,
        // do not disturb the comparison.
        for (QObject* child : f->children())
            if (auto* widget = qobject_cast<QWidget*>(child); widget && expected.contains(widget))
                order << widget;
        QCOMPARE(order, expected);
    }

    void captionsAndHints() {
        Windows w;
        MainWindow* f = w.main();
        const struct {
            QWidget* control;
            // char16_t literals carry the Cyrillic text without relying on the source encoding.
            const char16_t* caption;
            const char16_t* hint;
        } table[] = {
            {ui(f).aboutButton, u"О Программе", u"О Программе"},
            {ui(f).webSiteButton, u" На Сайт ", u"Перейти на сайт"},
            {ui(f).helpButton, u" Справка ", u"Показать справку"},
            {ui(f).minimizeButton, u" Свернуть ", u"Свернуть приложение"},
            {ui(f).exitButton, u" Выход ", u"Выйти из программы"},
            {ui(f).okButton, u"OK", u"Нажми и проверь!"},
            {ui(f).clearButton, u"Очистить", u"Очистка полей ввода"},
            {ui(f).seriesEdit, u"", u"Вводим две буковки"},
            {ui(f).digitsEdit, u"", u"Вводим циферки"},
            {ui(f).resultEdit, u"", u"Последний введенный номерок"},
            {ui(f).progressGauge, u"", u"Прогресс сверки с базой номеров"},
        };
        for (const auto& row : table) {
            const auto* button = qobject_cast<QAbstractButton*>(row.control);
            // Only buttons have captions. Fields and the gauge rows carry an empty caption that is
            // never read, and only their hint is checked.
            if (button != nullptr)
                QCOMPARE(button->text(), QString::fromUtf16(row.caption));
            QCOMPARE(row.control->toolTip(), QString::fromUtf16(row.hint));
        }
        // The two trailing spaces are part of the text, so they count in the label's width checked
        // above.
        QCOMPARE(ui(f).promptLabel->text(), QStringLiteral("Введите номер:  "));
        for (QWidget* none :
             {static_cast<QWidget*>(f), static_cast<QWidget*>(ui(f).backgroundPicture),
              static_cast<QWidget*>(ui(f).titlePicture), static_cast<QWidget*>(ui(f).promptLabel)})
            QVERIFY(none->toolTip().isEmpty());
    }

    void pressesReachTheBackgroundOnlyWhereNothingElseHoldsThem_data() {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<bool>("moves");
        QTest::newRow("open background") << QPoint(250, 190) << true;
        // Disabled controls let the press fall through to the background beneath them.
        QTest::newRow("disabled OK button") << QPoint(100, 128) << true;
        QTest::newRow("disabled digits field") << QPoint(80, 105) << true;
        // A press on the title picture is held by it even where its image is transparent.
        QTest::newRow("transparent corner of the title box") << QPoint(10, 11) << false;
        QTest::newRow("title picture") << QPoint(200, 40) << false;
        QTest::newRow("label") << QPoint(20, 85) << false;
        QTest::newRow("gauge") << QPoint(60, 148) << false;
        QTest::newRow("side button") << QPoint(450, 50) << false;
        // Column 508 lies outside the 508-wide picture, so a press there lands on the window
        // itself and never reaches the picture.
        QTest::newRow("right-most column") << QPoint(508, 100) << false;
    }
    void pressesReachTheBackgroundOnlyWhereNothingElseHoldsThem() {
        QFETCH(QPoint, at);
        QFETCH(bool, moves);
        Windows w;
        // The spy counts every pressed signal of the background picture during this row.
        QSignalSpy spy(ui(w.main()).backgroundPicture, &toolkit::ClickableLabel::pressed);
        // Through the window, so the press goes wherever the platform would deliver it.
        QTest::mousePress(w.main()->windowHandle(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(w.main()->windowHandle(), Qt::LeftButton, {}, at);
        // Any emission at all counts as reaching the background. The exact number of emissions per
        // press is not checked.
        QCOMPARE(spy.count() > 0, moves);
    }

    void dragPointerEverywhere() {
        Windows w;
        MainWindow* f = w.main();
        typeText(ui(f).seriesEdit, QStringLiteral("1")); // a read-only change must keep the pointer
        const QList<QWidget*> controls{f,
                                       ui(f).backgroundPicture,
                                       ui(f).titlePicture,
                                       ui(f).promptLabel,
                                       ui(f).progressGauge,
                                       ui(f).okButton,
                                       ui(f).clearButton,
                                       ui(f).seriesEdit,
                                       ui(f).digitsEdit,
                                       ui(f).resultEdit,
                                       ui(f).aboutButton,
                                       w.about(),
                                       w.about()->picture};
        for (QWidget* c : controls) {
            // Every listed widget, both windows and the About picture included, must carry a
            // bitmap pointer with its hot spot at the top-left pixel.
            QCOMPARE(c->cursor().shape(), Qt::BitmapCursor);
            QCOMPARE(c->cursor().hotSpot(), QPoint(0, 0));
        }
    }

    void screenReaderSeesNamesRolesAndTheGauge() {
        Windows w;
        MainWindow* f = w.main();
        const struct {
            QWidget* control;
            QAccessible::Role role;
            const char16_t* name;
            const char16_t* description;
        } table[] = {
            {ui(f).seriesEdit, QAccessible::EditableText, u"Серия", u"Вводим две буковки"},
            {ui(f).digitsEdit, QAccessible::EditableText, u"Цифры", u"Вводим циферки"},
            {ui(f).resultEdit, QAccessible::EditableText, u"Введенный номерок",
             u"Последний введенный номерок"},
            {ui(f).progressGauge, QAccessible::ProgressBar, u"Прогресс", u"Прогресс сверки с базой номеров"},
            {ui(f).okButton, QAccessible::Button, u"OK", u"Нажми и проверь!"},
            {ui(f).exitButton, QAccessible::Button, u" Выход ", u""},
        };
        for (const auto& row : table) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(row.control);
            // A missing interface stops the row here, before it is dereferenced.
            QVERIFY(a != nullptr);
            QCOMPARE(a->role(), row.role);
            QCOMPARE(a->text(QAccessible::Name), QString::fromUtf16(row.name));
            // An empty description means the row checks only role and name. The Exit button's name
            // is its caption, spaces and all.
            if (*row.description != u'\0')
                QCOMPARE(a->text(QAccessible::Description), QString::fromUtf16(row.description));
        }
        // The prompt is the series field's buddy, so a screen reader ties the label's text to that
        // field.
        QCOMPARE(ui(f).promptLabel->buddy(), ui(f).seriesEdit);

        ui(f).progressGauge->setValue(42);
        QAccessibleValueInterface* value =
            QAccessible::queryAccessibleInterface(ui(f).progressGauge)->valueInterface();
        QVERIFY(value != nullptr);
        QCOMPARE(value->currentValue().toInt(), 42);
        QCOMPARE(value->maximumValue().toInt(), 100);
    }

    void renderedWindow() {
        Windows w;
        MainWindow* f = w.main();
        // grab() renders the window into an image of its own size, with the same coordinates as
        // its children's geometry.
        const QImage shot = f->grab().toImage();
        QCOMPARE(shot.size(), QSize(509, 228));
        // The right-most column is the window's own ground, not the picture.
        const QColor ground = f->palette().color(QPalette::Window);
        // The top, middle and bottom rows of the bare column all show the palette's window colour.
        for (int y : {0, 100, 227})
            QCOMPARE(shot.pixelColor(508, y), ground);
        // The prompt is drawn in its dark blue-grey.
        bool labelInk = false;
        const QRect label = ui(f).promptLabel->geometry();
        // The loops stop at the first pixel of the exact ink. The label's geometry is in window
        // coordinates, so it indexes the shot directly.
        for (int y = label.top(); y <= label.bottom() && !labelInk; ++y)
            for (int x = label.left(); x <= label.right() && !labelInk; ++x)
                labelInk = shot.pixelColor(x, y) == QColor(36, 44, 53);
        QVERIFY(labelInk);
    }
};

// QTEST_MAIN builds the application object and runs every test slot. The moc include follows it
// because Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(LayoutTest)
#include "tst_layout.moc"
