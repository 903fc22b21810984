// The About window over the dimmed main window, and the five commands from the side buttons and
// the pop-up menu.

#include "ui/toolkit/controls.h"
#include "ui/toolkit/speed_button.h"
#include "windows_fixture.h"

#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QFile>
#include <QMenu>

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

        QTest::mouseClick(f->aboutButton, Qt::LeftButton);
        QVERIFY(w.about()->isVisible());
        QVERIFY(f->translucencyEnabled());
        QCOMPARE(f->translucencyValue(), 160);
        QVERIFY(dimmed(f));
        QCOMPARE(w.about()->size(), QSize(349, 198));

        // Again: the same window, nothing else changes.
        const QPoint place = w.about()->pos();
        f->aboutItem->trigger();
        QVERIFY(w.about()->isVisible());
        QCOMPARE(visibleAboutWindows(), 1);
        QVERIFY(dimmed(f));

        QTest::mouseClick(w.about()->picture, Qt::LeftButton, {}, QPoint(100, 100));
        QVERIFY(w.about()->isHidden());
        QCOMPARE(f->windowOpacity(), 1.0);
        QCOMPARE(f->translucencyValue(), 160);

        QTest::mouseClick(f->aboutButton, Qt::LeftButton);
        QVERIFY(w.about()->isVisible());
        QCOMPARE(w.about()->pos(), place);
    }

    void aboutIgnoresOtherPressesAndKeys() {
        Windows w;
        MainWindow* f = w.main();
        f->aboutButton->click();
        AboutWindow* about = w.about();
        QTest::mouseClick(about->picture, Qt::RightButton, {}, QPoint(50, 50));
        QTest::mouseClick(about->picture, Qt::MiddleButton, {}, QPoint(50, 50));
        QTest::mousePress(about->picture, Qt::LeftButton, {}, QPoint(50, 50));
        QTest::mouseRelease(about->picture, Qt::LeftButton, {}, QPoint(400, 250));
        pressKey(about, Qt::Key_Escape);
        pressKey(about, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QVERIFY(about->isVisible());
        QVERIFY(dimmed(f));
    }

    void desktopCloseRequestHidesAboutAndLeavesTheMainWindowDimmed() {
        Windows w;
        w.main()->aboutButton->click();
        QVERIFY(w.about()->close());
        QVERIFY(w.about()->isHidden());
        QVERIFY(dimmed(w.main()));
    }

    void menuHoldsItsItemsInOrder() {
        Windows w;
        QStringList captions;
        const auto actions = w.main()->popupMenu->actions();
        for (const QAction* a : actions)
            captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(captions, (QStringList{QStringLiteral("О программе"), QStringLiteral("Справка"),
                                        QStringLiteral("На сайт"), QStringLiteral("Свернуть "),
                                        QStringLiteral("-"), QStringLiteral("Выход")}));
        QVERIFY(w.main()->menuSeparator->isSeparator());
        QCOMPARE(actions.at(4), w.main()->menuSeparator);
    }

    void menuOpensCentredOverTheWindowButNotOverTheFields() {
        Windows w;
        MainWindow* f = w.main();
        const QPoint at = f->mapToGlobal(QPoint(250, 180));
        QContextMenuEvent overPicture(QContextMenuEvent::Mouse, QPoint(250, 180), at);
        QApplication::sendEvent(f, &overPicture);
        QTRY_VERIFY(f->popupMenu->isVisible());
        const QRect menu = f->popupMenu->geometry();
        QVERIFY(qAbs(menu.center().x() - at.x()) <= 1);
        f->popupMenu->hide();

        QContextMenuEvent overField(QContextMenuEvent::Mouse, QPoint(5, 5),
                                    f->seriesEdit->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(f->seriesEdit, &overField);
        QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
        QVERIFY(QApplication::activePopupWidget() != f->popupMenu);
        QApplication::activePopupWidget()->close();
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
        const QList<toolkit::SpeedButton*> buttons{f->aboutButton, f->webSiteButton, f->helpButton,
                                                   f->minimizeButton, f->exitButton};
        const QList<QAction*> items{f->aboutItem, f->webSiteItem, f->helpItem, f->minimizeItem, f->exitItem};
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
        QTest::mouseClick(w.main()->helpButton, Qt::LeftButton);
        w.main()->helpItem->trigger();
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
        w.main()->webSiteButton->click();
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QCOMPARE(sink.urls, QList<QUrl>{QUrl(QString::fromLatin1(bankolt::texts::kWebSite))});
    }

    void minimiseTakesBothWindowsAndRestoreBringsThemBack() {
        for (bool fromMenu : {false, true}) {
            Windows w;
            MainWindow* f = w.main();
            typeFocused(QStringLiteral("аб12"));
            f->aboutButton->click();
            if (fromMenu)
                f->minimizeItem->trigger();
            else
                QTest::mouseClick(f->minimizeButton, Qt::LeftButton);
            QVERIFY(f->isMinimized());
            QVERIFY(w.about()->isHidden());
            f->showNormal();
            QTRY_VERIFY(w.about()->isVisible());
            QVERIFY(dimmed(f));
            QCOMPARE(f->seriesEdit->text(), QStringLiteral("АБ"));
            QCOMPARE(f->digitsEdit->text(), QStringLiteral("12"));
            QVERIFY(f->okButton->isEnabled());
        }
    }

    void closingTheMainWindowRequestsTheEnd() {
        Windows w;
        w.main()->close();
        QVERIFY(toolkit::terminateRequested());
    }
};

QTEST_MAIN(CommandsTest)
#include "tst_commands.moc"
