// The About window over the dimmed main window, and the five commands from the side buttons and
// the pop-up menu.

#include "assets/pictures.h"
#include "ui/toolkit/controls.h"
#include "ui/toolkit/platform.h"
#include "windows_fixture.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QSignalSpy>

namespace {

// Where the program looks for its help page: beside the running executable.
QString helpPath() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/help.htm");
}

// Opening the About window again shows the one window there is, not a second one.
int visibleAboutWindows() {
    int count = 0;
    const auto windows = QApplication::topLevelWidgets();
    for (const QWidget* window : windows)
        count += qobject_cast<const AboutWindow*>(window) != nullptr && window->isVisible() ? 1 : 0;
    return count;
}

} // namespace

// Receives what QDesktopServices hands to a registered scheme handler.
class UrlSink : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public Q_SLOTS:
    void open(const QUrl& url) { urls << url; }
};

class CommandsTest : public QObject {
    Q_OBJECT

    static bool dimmed(MainWindow* f) { return qFuzzyCompare(f->windowOpacity(), 160.0 / 255.0); }

private Q_SLOTS:
    void init() {
        toolkit::emulatePlatform(QString());
        toolkit::clearTerminateRequest();
        QFile::remove(helpPath());
        QDir().rmdir(helpPath());
    }
    void cleanup() { init(); }

    void aboutDimsTheMainWindowAndAClickRestoresIt() {
        Windows w;
        MainWindow* f = w.main();
        QVERIFY(!f->translucencyEnabled());
        QCOMPARE(f->translucencyValue(), 230);
        QCOMPARE(f->windowOpacity(), 1.0);

        QTest::mouseClick(ui(f).aboutButton, Qt::LeftButton);
        QVERIFY(w.about()->isVisible());
        QVERIFY(f->translucencyEnabled());
        QCOMPARE(f->translucencyValue(), 160);
        QVERIFY(dimmed(f));
        QCOMPARE(w.about()->size(), QSize(349, 198));

        // Again: the same window, nothing else changes.
        const QPoint place = w.about()->pos();
        ui(f).aboutItem->trigger();
        QVERIFY(w.about()->isVisible());
        QCOMPARE(visibleAboutWindows(), 1);
        QVERIFY(dimmed(f));

        QTest::mouseClick(w.about()->picture, Qt::LeftButton, {}, QPoint(100, 100));
        QVERIFY(w.about()->isHidden());
        QCOMPARE(f->windowOpacity(), 1.0);
        QCOMPARE(f->translucencyValue(), 160);

        QTest::mouseClick(ui(f).aboutButton, Qt::LeftButton);
        QVERIFY(w.about()->isVisible());
        QCOMPARE(w.about()->pos(), place);
    }

    void aboutPictureIsReadAtTheFirstShowAndShownFromItsCorner() {
        Windows w;
        // Built hidden at start-up, with nothing decoded for a window that may never show.
        QVERIFY(w.about()->isHidden());
        QVERIFY(w.about()->picture->pixmap().isNull());

        QTest::mouseClick(ui(w.main()).aboutButton, Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowExposed(w.about()));
        // The first paint shows the whole picture from the top-left corner, its right-most
        // column and two bottom rows cut off.
        const QImage shown = w.about()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage picture = pictures::about();
        QCOMPARE(picture.size(), QSize(350, 200));
        QCOMPARE(shown, picture.copy(0, 0, 349, 198).convertToFormat(QImage::Format_RGB32));
    }

    void aboutIgnoresOtherPressesAndKeys() {
        Windows w;
        MainWindow* f = w.main();
        ui(f).aboutButton->click();
        AboutWindow* about = w.about();
        QTest::mouseClick(about->picture, Qt::RightButton, {}, QPoint(50, 50));
        QTest::mouseClick(about->picture, Qt::MiddleButton, {}, QPoint(50, 50));
        QTest::mousePress(about->picture, Qt::LeftButton, {}, QPoint(50, 50));
        QTest::mouseRelease(about->picture, Qt::LeftButton, {}, QPoint(400, 250));
        pressKey(about, Qt::Key_Tab);
        pressKey(about, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        pressKey(about, Qt::Key_Escape, Qt::ShiftModifier);
        QVERIFY(about->isVisible());
        QVERIFY(dimmed(f));
    }

    // The keys that close a box close About as a click on its picture does: hidden, the main
    // window opaque, and the keyboard back on the control it was on.
    void aboutClosesByTheKeysOfABox_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("mods");
        QTest::addColumn<QString>("text");
        QTest::newRow("Escape") << int(Qt::Key_Escape) << 0 << "\x1b";
        QTest::newRow("Enter") << int(Qt::Key_Return) << 0 << "\r";
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "\r";
        QTest::newRow("Space") << int(Qt::Key_Space) << 0 << " ";
    }
    void aboutClosesByTheKeysOfABox() {
        QFETCH(int, key);
        QFETCH(int, mods);
        QFETCH(QString, text);
        Windows w;
        MainWindow* f = w.main();
        ui(f).clearButton->setFocus(Qt::TabFocusReason);
        ui(f).aboutItem->trigger();
        AboutWindow* about = w.about();
        QVERIFY(QTest::qWaitForWindowActive(about));
        // The window itself holds the focus, so its keys reach it and a screen reader is there.
        QCOMPARE(QApplication::focusWidget(), about);
        QSignalSpy dismissed(about, &AboutWindow::dismissed);
        pressKey(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(mods), text);
        QVERIFY(about->isHidden());
        QCOMPARE(dismissed.count(), 1);
        QCOMPARE(f->windowOpacity(), 1.0);
        QTRY_VERIFY(f->isActiveWindow());
        QCOMPARE(QApplication::focusWidget(), ui(f).clearButton);
    }

    // What a screen reader reads when About takes the focus: its name and, as its description,
    // the words its picture shows.
    void aboutTellsAScreenReaderWhatItsPictureSays() {
        Windows w;
        QAccessibleInterface* about = QAccessible::queryAccessibleInterface(w.about());
        QVERIFY(about != nullptr);
        QCOMPARE(about->text(QAccessible::Name), QStringLiteral("О программе"));
        const QString shown =
            QStringLiteral("Программа способная определить подлинность купюры достоинством в 1000 рублей. "
                           "Обладая понятно интуитивным интерфейсом Вы быстро освоите работу в программе!");
        QCOMPARE(about->text(QAccessible::Description), shown);
        // The picture too, for the pointer resting on it.
        QCOMPARE(w.about()->picture->accessibleName(), shown);
    }

    void desktopCloseRequestHidesAboutAndLeavesTheMainWindowDimmed() {
        Windows w;
        ui(w.main()).aboutButton->click();
        QVERIFY(w.about()->close());
        QVERIFY(w.about()->isHidden());
        QVERIFY(dimmed(w.main()));
    }

    void menuHoldsItsItemsInOrder() {
        Windows w;
        QStringList captions;
        const auto actions = w.main()->popupMenu()->actions();
        for (const QAction* a : actions)
            captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(captions, (QStringList{QStringLiteral("О программе"), QStringLiteral("Справка"),
                                        QStringLiteral("На сайт"), QStringLiteral("Свернуть "),
                                        QStringLiteral("-"), QStringLiteral("Выход")}));
        QVERIFY(ui(w.main()).menuSeparator->isSeparator());
        QCOMPARE(actions.at(4), ui(w.main()).menuSeparator);
    }

    void menuOpensCentredOverTheWindowButNotOverTheFields() {
        Windows w;
        MainWindow* f = w.main();
        const QPoint at = f->mapToGlobal(QPoint(250, 180));
        QContextMenuEvent overPicture(QContextMenuEvent::Mouse, QPoint(250, 180), at);
        QApplication::sendEvent(f, &overPicture);
        QTRY_VERIFY(f->popupMenu()->isVisible());
        const QRect menu = f->popupMenu()->geometry();
        QVERIFY(qAbs(menu.center().x() - at.x()) <= 1);
        f->popupMenu()->hide();

        QContextMenuEvent overField(QContextMenuEvent::Mouse, QPoint(5, 5),
                                    ui(f).seriesEdit->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(ui(f).seriesEdit, &overField);
        QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
        QVERIFY(QApplication::activePopupWidget() != f->popupMenu());
        QApplication::activePopupWidget()->close();
    }

    // A right click anywhere on the window but in a field opens the commands, also over the
    // controls that have no menu of their own and leave the click to the window.
    void rightClickOpensTheCommandsOverControlsWithoutAMenu_data() {
        QTest::addColumn<QPoint>("at");
        QTest::newRow("banknote") << QPoint(250, 190);
        QTest::newRow("prompt") << QPoint(20, 85);
        QTest::newRow("progress bar") << QPoint(60, 148);
    }
    void rightClickOpensTheCommandsOverControlsWithoutAMenu() {
        QFETCH(QPoint, at);
        Windows w;
        MainWindow* f = w.main();
        // Through the window, so the click goes wherever the platform would deliver it.
        QTest::mouseClick(f->windowHandle(), Qt::RightButton, {}, at);
        QTRY_COMPARE(QApplication::activePopupWidget(), f->popupMenu());
        f->popupMenu()->hide();
    }

    // From the keyboard, wherever the focus is: F10 opens the commands, on their first item;
    // Shift+F10 opens the focused control's own menu, as the menu key does, which in an entry
    // field is its edit menu and elsewhere the commands.
    void keysOpenTheMenusFromEveryControl_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("mods");
        QTest::addColumn<bool>("commands");
        for (const char* focus : {"series", "digits", "result", "clear"}) {
            const bool field = qstrcmp(focus, "clear") != 0;
            QTest::addRow("F10 in %s", focus) << focus << 0 << true;
            QTest::addRow("Shift+F10 in %s", focus) << focus << int(Qt::ShiftModifier) << !field;
        }
    }
    void keysOpenTheMenusFromEveryControl() {
        QFETCH(QString, focus);
        QFETCH(int, mods);
        QFETCH(bool, commands);
        Windows w;
        MainWindow* f = w.main();
        QWidget* target = ui(f).seriesEdit;
        if (focus == u"digits") {
            typeFocused(QStringLiteral("аб"));
            target = ui(f).digitsEdit;
        } else if (focus != u"series") {
            typeFocused(QStringLiteral("аб1"));
            BoxAnswerer boxes({QStringLiteral("OK")});
            pressKey(ui(f).digitsEdit, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            target = focus == u"result" ? static_cast<QWidget*>(ui(f).resultEdit) : ui(f).clearButton;
            target->setFocus(Qt::TabFocusReason);
        }
        QTRY_COMPARE(QApplication::focusWidget(), target);
        pressKey(target, Qt::Key_F10, Qt::KeyboardModifiers(mods));
        QMenu* menu = nullptr;
        QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr);
        QCOMPARE(menu == f->popupMenu(), commands);
        if (commands)
            QCOMPARE(menu->activeAction(), ui(f).aboutItem);
        else
            // The edit menu, which every field has, read-only or not, ends with Select All.
            QVERIFY(menu->actions().constLast()->text().startsWith(QLineEdit::tr("Select All")));
        menu->close();
    }

    // Each side button and its menu item run their own command and no other: the effect of
    // every command is checked on every row, so a button or item wired to the wrong command fails.
    void eachCommandFromItsButtonAndItsItem_data() {
        QTest::addColumn<int>("command"); // the side buttons' order: about, site, help, minimise, exit
        QTest::addColumn<bool>("fromMenu");
        const char* names[] = {"about", "web site", "help", "minimize", "exit"};
        for (int command = 0; command < 5; ++command) {
            QTest::addRow("%s button", names[command]) << command << false;
            QTest::addRow("%s item", names[command]) << command << true;
        }
    }
    void eachCommandFromItsButtonAndItsItem() {
        QFETCH(int, command);
        QFETCH(bool, fromMenu);
        QFile page(helpPath());
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.close();
        Windows w;
        MainWindow* f = w.main();
        OpenerRecorder opener;
        const QList<QToolButton*> buttons{ui(f).aboutButton, ui(f).webSiteButton, ui(f).helpButton,
                                          ui(f).minimizeButton, ui(f).exitButton};
        const QList<QAction*> items{ui(f).aboutItem, ui(f).webSiteItem, ui(f).helpItem, ui(f).minimizeItem,
                                    ui(f).exitItem};
        if (fromMenu)
            items[command]->trigger();
        else
            QTest::mouseClick(buttons[command], Qt::LeftButton);

        QCOMPARE(w.about()->isVisible(), command == 0);
        QCOMPARE(dimmed(f), command == 0);
        QList<QUrl> opened;
        if (command == 1)
            opened << QUrl(QStringLiteral("https://www.example.org/bankolt/"));
        if (command == 2)
            opened << QUrl::fromLocalFile(helpPath());
        QCOMPARE(opener.opened, opened);
        QCOMPARE(f->isMinimized(), command == 3);
        QCOMPARE(toolkit::terminateRequested(), command == 4);
    }

    void helpOpensOnlyARegularFileBesideTheProgram_data() {
        QTest::addColumn<QString>("present");
        QTest::newRow("file") << "file";
        QTest::newRow("missing") << "";
        QTest::newRow("folder") << "folder";
    }
    void helpOpensOnlyARegularFileBesideTheProgram() {
        QFETCH(QString, present);
        if (present == QLatin1String("file")) {
            QFile page(helpPath());
            QVERIFY(page.open(QIODevice::WriteOnly));
            page.write("<p>Справка</p>");
        } else if (present == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(helpPath()));
        }
        // The current directory is a scratch folder, never the program's.
        Windows w;
        OpenerRecorder opener;
        QTest::mouseClick(ui(w.main()).helpButton, Qt::LeftButton);
        ui(w.main()).helpItem->trigger();
        if (present == QLatin1String("file")) {
            const QUrl page = QUrl::fromLocalFile(helpPath());
            QCOMPARE(opener.opened, (QList<QUrl>{page, page}));
        } else {
            QVERIFY(opener.opened.isEmpty());
        }
    }

    void theRealOpenerIsTheDesktopServices() {
        Windows w;
        UrlSink sink;
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &sink, "open");
        ui(w.main()).webSiteButton->click();
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QCOMPARE(sink.urls, QList<QUrl>{QUrl(QString::fromLatin1(bankolt::texts::kWebSite))});
    }

    void minimiseTakesBothWindowsAndRestoreBringsThemBack() {
        for (bool fromMenu : {false, true}) {
            Windows w;
            MainWindow* f = w.main();
            typeFocused(QStringLiteral("аб12"));
            ui(f).aboutButton->click();
            if (fromMenu)
                ui(f).minimizeItem->trigger();
            else
                QTest::mouseClick(ui(f).minimizeButton, Qt::LeftButton);
            QVERIFY(f->isMinimized());
            QVERIFY(w.about()->isHidden());
            f->showNormal();
            QTRY_VERIFY(w.about()->isVisible());
            QVERIFY(dimmed(f));
            QCOMPARE(ui(f).seriesEdit->text(), QStringLiteral("АБ"));
            QCOMPARE(ui(f).digitsEdit->text(), QStringLiteral("12"));
            QVERIFY(ui(f).okButton->isEnabled());
        }
    }

    // Where the desktop draws no window translucent (Wayland), the main window draws its own
    // dimming: every pixel, controls included, at 160/255 over a transparent ground, which the
    // compositor blends with what lies behind. The platform is never asked for an opacity it
    // lacks, so nothing is warned about.
    void aboutDimIsDrawnByTheWindowWhereThePlatformHasNoOpacity() {
        const QImage elsewhere = Windows().main()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        toolkit::emulatePlatform(QStringLiteral("wayland"));
        QTest::failOnWarning(QRegularExpression(QStringLiteral("opacity")));
        Windows w;
        MainWindow* f = w.main();
        QVERIFY(f->testAttribute(Qt::WA_TranslucentBackground));
        const QImage opaque = f->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        // Until it dims, it looks exactly as it does where the desktop dims windows.
        QCOMPARE(opaque, elsewhere);

        QTest::mouseClick(ui(f).aboutButton, Qt::LeftButton);
        QVERIFY(w.about()->isVisible());
        QCOMPARE(f->windowOpacity(), 1.0);
        const QImage dimmed = f->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        // Points on the banknote, a side button, an entry field and the prompt's letters.
        const QList<QPoint> points{{20, 200}, {450, 40}, {100, 150}, {60, 108}};
        for (const QPoint at : points) {
            const QColor was = opaque.pixelColor(at);
            const QColor now = dimmed.pixelColor(at);
            QCOMPARE(was.alpha(), 255);
            QVERIFY2(qAbs(now.alpha() - 160) <= 1, qPrintable(QString::number(now.alpha())));
            // Straight colour: the content's own, only less opaque.
            for (auto [a, b] :
                 {std::pair{was.red(), now.red()}, {was.green(), now.green()}, {was.blue(), now.blue()}})
                QVERIFY2(qAbs(a - b) <= 2, qPrintable(QStringLiteral("%1 at %2,%3 drawn as %4")
                                                          .arg(was.name(), QString::number(at.x()),
                                                               QString::number(at.y()), now.name())));
        }

        QTest::mouseClick(w.about()->picture, Qt::LeftButton, {}, QPoint(100, 100));
        QVERIFY(w.about()->isHidden());
        QCOMPARE(f->grab().toImage().convertToFormat(QImage::Format_ARGB32), opaque);
    }

    // On Wayland the platform reports the main window back in its normal state right after the
    // minimise request, whether or not the desktop hid it. Only the window being activated
    // again after losing the activation brings the About window back. Each step is what the
    // platform tells the program: "n" the window's state is normal, "d" the window lost the
    // activation, "a" the window has it again.
    void minimiseWhereThePlatformCannotReportIt_data() {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<bool>("aboutBack");
        QTest::newRow("reported normal at once") << "n" << false;
        QTest::newRow("hidden by the desktop") << "nd" << false;
        QTest::newRow("restored from the task list") << "nda" << true;
        QTest::newRow("activation handed over as About hides") << "an" << false;
        QTest::newRow("handed over, hidden, restored") << "anda" << true;
    }
    void minimiseWhereThePlatformCannotReportIt() {
        QFETCH(QString, steps);
        QFETCH(bool, aboutBack);
        toolkit::emulatePlatform(QStringLiteral("wayland"));
        Windows w;
        MainWindow* f = w.main();
        typeFocused(QStringLiteral("аб12"));
        ui(f).aboutButton->click();
        QVERIFY(w.about()->isVisible());
        // A click on the main window's button activates it first, unless the row starts with
        // the activation coming later.
        QApplication::setActiveWindow(steps.startsWith(u'a') ? static_cast<QWidget*>(w.about()) : f);
        QCOMPARE(f->isActiveWindow(), !steps.startsWith(u'a'));

        QTest::mouseClick(ui(f).minimizeButton, Qt::LeftButton);
        QVERIFY(w.about()->isHidden());
        for (QChar step : steps) {
            if (step == u'n')
                f->setWindowState(f->windowState() & ~Qt::WindowMinimized);
            else
                QApplication::setActiveWindow(step == u'a' ? f : nullptr);
            QCoreApplication::processEvents();
        }
        QCOMPARE(w.about()->isVisible(), aboutBack);
        QVERIFY(f->translucencyEnabled());
        QCOMPARE(ui(f).seriesEdit->text(), QStringLiteral("АБ"));
        QCOMPARE(ui(f).digitsEdit->text(), QStringLiteral("12"));
    }

    void closingTheMainWindowRequestsTheEnd() {
        Windows w;
        w.main()->close();
        QVERIFY(toolkit::terminateRequested());
    }
};

QTEST_MAIN(CommandsTest)
#include "tst_commands.moc"
