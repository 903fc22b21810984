// The look of the windows: the built-in Topaz skin on every control, the side buttons' fade, the
// hints with their timing and both of their looks, the stored look when no skin can be found,
// and the tray icon.

#include "assets/pictures.h"
#include "ui/toolkit/controls.h"
#include "ui/toolkit/fade.h"
#include "ui/toolkit/hint_manager.h"
#include "ui/toolkit/skin_manager.h"
#include "ui/toolkit/skin_style.h"
#include "ui/toolkit/status_notifier_item.h"
#include "ui/toolkit/tray_icon.h"
#include "windows_fixture.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QHelpEvent>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QToolTip>
#include <QWindow>

#include <algorithm>
#include <optional>

using toolkit::HintManager;
using toolkit::Skin;
using toolkit::SkinManager;

namespace {

const QColor kFormGround(221, 236, 248);
const QColor kInk(36, 44, 53);
const QColor kButtonGround(200, 237, 255);
const QColor kGaugeGround(207, 226, 241);
const QColor kHintText(96, 64, 1);
const QColor kStrip(164, 176, 198);

// Moves the pointer through the window system, so enter and leave events follow as they would
// for a real mouse.
void pointTo(QWidget* control, QPoint at) {
    QWidget* window = control->window();
    QWindow* handle = window->windowHandle();
    const QPoint local = control->mapTo(window, at);
    // The offscreen platform never tells a window the pointer came in; without that Qt hands
    // out no enter or leave events to the window's controls.
    static QPointer<QWindow> entered;
    if (entered != handle) {
        QEnterEvent enter(local, local, handle->mapToGlobal(local));
        QCoreApplication::sendEvent(handle, &enter);
        entered = handle;
    }
    QTest::mouseMove(handle, local);
}

void pointTo(QWidget* control) {
    pointTo(control, control->rect().center());
}

// A place on the banknote well away from any control with a hint.
void pointAway(MainWindow* f) {
    pointTo(f, QPoint(300, 200));
}

QColor pixel(QWidget* widget, QPoint at) {
    return widget->grab().toImage().pixelColor(at);
}

// Whether text was drawn in `ink`: some pixel within a few levels of it. Anti-aliased glyphs do
// not always have a pixel of the exact colour, but their cores come this close; the thin strokes
// of a small text come within a wider tolerance.
bool hasInk(const QImage& image, const QColor& ink, int tolerance = 6) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - ink.red()) <= tolerance && qAbs(c.green() - ink.green()) <= tolerance &&
                qAbs(c.blue() - ink.blue()) <= tolerance)
                return true;
        }
    return false;
}

// The window with whatever lies under `control`, `control` itself hidden.
QImage backgroundUnder(QWidget* control) {
    control->hide();
    const QImage under = control->window()->grab(control->geometry()).toImage();
    control->show();
    return under;
}

// Builds the windows with the built-in skin replaced by `skinFile` (empty: none at all).
class BuiltInSkin {
public:
    explicit BuiltInSkin(const QString& skinFile) : saved_(SkinManager::builtInSkinFile()) {
        SkinManager::setBuiltInSkinFile(skinFile);
    }
    ~BuiltInSkin() { SkinManager::setBuiltInSkinFile(saved_); }

private:
    QString saved_;
};

} // namespace

class LookTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // ---- the skin file ---------------------------------------------------------------------

    void malformedSkinsAreRefused_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("line");
        QTest::newRow("no name") << QByteArray("[FORM]\nground = 1, 2, 3\n") << 0;
        QTest::newRow("key before any section") << QByteArray("name = x\nground = 1, 2, 3\n") << 2;
        QTest::newRow("unknown key") << QByteArray("name = x\n[FORM]\ngrund = 1, 2, 3\n") << 3;
        QTest::newRow("colour out of range") << QByteArray("name = x\n[FORM]\nground = 1, 256, 3\n") << 3;
        QTest::newRow("two values") << QByteArray("name = x\n[FORM]\nground = 1, 2\n") << 3;
        QTest::newRow("fade not a number") << QByteArray("name = x\n[BUTTON]\nfade = many\n") << 3;
        QTest::newRow("section twice") << QByteArray("name = x\n[FORM]\n[FORM]\n") << 3;
        QTest::newRow("open header") << QByteArray("name = x\n[FORM\n") << 2;
    }
    void malformedSkinsAreRefused() {
        QFETCH(QByteArray, data);
        QFETCH(int, line);
        QString error;
        QVERIFY(!Skin::parse(data, &error).has_value());
        if (line > 0)
            QVERIFY2(error.startsWith(QStringLiteral("line %1:").arg(line)), qPrintable(error));
        else
            QVERIFY(!error.isEmpty());
    }

    void outsideSkinFolderIsOffByDefaultAndWinsWhenSet() {
        QVERIFY(SkinManager::skinsFolder().isEmpty());
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("Topaz.skin")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("name = Topaz\n[FORM]\nground = 10, 20, 30\ntext = 1, 2, 3\n");
        file.close();
        {
            SkinManager plain;
            QCOMPARE(plain.skinName(), QStringLiteral("Topaz (internal)"));
        }
        SkinManager::setSkinsFolder(folder.path());
        SkinManager outside;
        SkinManager::setSkinsFolder(QString());
        QCOMPARE(outside.skinName(), QStringLiteral("Topaz"));
        QCOMPARE(outside.section(QStringLiteral("FORM"))->ground, QColor(10, 20, 30));
    }

    // ---- the skin on the windows -----------------------------------------------------------

    void backgroundPictureShowsPixelForPixel() {
        Windows w;
        MainWindow* f = w.main();
        // A bare stretch of the banknote below the title and the entry, left of the side
        // buttons. The picture stands one row above the window, so window row y shows its row y + 1.
        const QRect bare(140, 180, 260, 47);
        const QImage shown = f->grab(bare).toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown,
                 pictures::background().copy(bare.translated(0, 1)).convertToFormat(QImage::Format_RGB32));
    }

    void sectionColoursReachEveryControl() {
        Windows w;
        MainWindow* f = w.main();
        QVERIFY(ui(f).skinManager->active());
        QCOMPARE(ui(f).skinManager->skinName(), QStringLiteral("Topaz (internal)"));

        // FORM: the window's own ground shows in the column the picture leaves free.
        QCOMPARE(pixel(f, {508, 100}), kFormGround);
        // BUTTON: the face beside the caption, the OK button disabled and Clear enabled alike.
        for (QWidget* button :
             {static_cast<QWidget*>(ui(f).okButton), static_cast<QWidget*>(ui(f).clearButton)}) {
            QCOMPARE(pixel(button, {3, button->height() / 2}), kButtonGround);
            QVERIFY(hasInk(button->grab().toImage(), button->isEnabled() ? kInk : QColor(128, 140, 152)));
        }
        // EDIT: a white ground behind the text, enabled or not.
        for (QWidget* edit :
             {static_cast<QWidget*>(ui(f).seriesEdit), static_cast<QWidget*>(ui(f).digitsEdit)}) {
            QCOMPARE(edit->palette().color(QPalette::Base), QColor(Qt::white));
            QCOMPARE(pixel(edit, {edit->width() - 5, edit->height() / 2}), QColor(Qt::white));
        }
        // GAUGE: its ground at progress 0, the percentage in the section's ink.
        QCOMPARE(pixel(ui(f).progressGauge, {2, 4}), kGaugeGround);
        QVERIFY(hasInk(ui(f).progressGauge->grab().toImage(), kInk, 40));
        // SPEEDBUTTON: the caption in the section's ink (the face, which shows under the pointer
        // only, is the fade's business).
        for (QToolButton* side : {ui(f).aboutButton, ui(f).webSiteButton, ui(f).helpButton,
                                  ui(f).minimizeButton, ui(f).exitButton})
            QVERIFY2(hasInk(side->grab().toImage(), kInk), qPrintable(side->objectName()));
        // The label's ink is the window's text colour.
        QCOMPARE(ui(f).promptLabel->palette().color(QPalette::WindowText), kInk);
        QVERIFY(hasInk(f->grab(ui(f).promptLabel->geometry()).toImage(), kInk));
    }

    void popupMenuIsSkinnedWithTheIconStrip() {
        Windows w;
        QMenu* menu = w.main()->popupMenu();
        menu->adjustSize();
        const QImage shot = menu->grab().toImage();
        const int middle = shot.height() / 2;
        QCOMPARE(shot.pixelColor(4, middle), kStrip);
        QCOMPARE(shot.pixelColor(shot.width() - 4, middle), kFormGround);
        QVERIFY(hasInk(shot, kInk));
    }

    void windowsWithoutSettingsOfTheirOwnTakeTheSkin() {
        Windows w;
        QVERIFY(w.about()->palette().color(QPalette::Window) != kFormGround);
        w.about()->show();
        QCOMPARE(w.about()->palette().color(QPalette::Window), kFormGround);
        QVERIFY(w.about()->autoFillBackground());
    }

    void messageBoxesTakeTheSkinUnlessTheAboutWindowShows_data() {
        QTest::addColumn<bool>("aboutShown");
        QTest::addColumn<bool>("skinned");
        QTest::newRow("main window alone") << false << true;
        QTest::newRow("About window shown") << true << false;
    }
    void messageBoxesTakeTheSkinUnlessTheAboutWindowShows() {
        QFETCH(bool, aboutShown);
        QFETCH(bool, skinned);
        Windows w;
        if (aboutShown)
            w.about()->show();
        BoxAnswerer answerer({QStringLiteral("OK")});
        QColor ground;
        QColor buttonFace;
        answerer.whileShown = [&] {
            QWidget* box = QApplication::activeModalWidget();
            ground = box->palette().color(QPalette::Window);
            auto* ok = box->findChild<QPushButton*>();
            buttonFace = pixel(ok, {3, ok->height() / 2});
        };
        toolkit::messageBox(w.main(), QStringLiteral("текст"), QStringLiteral("Bankolt"),
                            toolkit::BoxButtons::Ok, toolkit::BoxIcon::None);
        QVERIFY(ground.isValid());
        QCOMPARE(ground == kFormGround, skinned);
        QCOMPARE(buttonFace == kButtonGround, skinned);
    }

    // ---- fades -----------------------------------------------------------------------------

    void sideButtonsFadeInOverTwentySteps() {
        Windows w;
        MainWindow* f = w.main();
        QToolButton* side = ui(f).webSiteButton;
        const QRect place = side->geometry();
        const QPoint corner(2, 2); // inside the face, clear of the caption and the border

        // At rest only the caption shows: the corner is the banknote beneath.
        const auto fadeLevel = [side] { return side->property("skinFadeLevel").toInt(); };
        QCOMPARE(fadeLevel(), 0);
        const QColor beneath = backgroundUnder(side).pixelColor(corner);
        QCOMPARE(f->grab(place).toImage().pixelColor(corner), beneath);

        // Every level on the way, one step at a time, in order.
        auto* fade = side->findChild<toolkit::Fade*>();
        QVERIFY(fade);
        QSignalSpy steps(fade, &toolkit::Fade::levelChanged);
        pointTo(side);
        QTRY_COMPARE_WITH_TIMEOUT(fadeLevel(), 20, 5000);
        QList<int> levels;
        for (const QList<QVariant>& step : steps)
            levels.append(step.at(0).toInt());
        QList<int> expected;
        for (int level = 1; level <= 20; ++level)
            expected.append(level);
        QCOMPARE(levels, expected);
        QVERIFY(!fade->running());
        // Under the pointer the face is opaque.
        QCOMPARE(f->grab(place).toImage().pixelColor(corner), kButtonGround);

        // And it fades out again when the pointer leaves.
        pointAway(f);
        QTRY_COMPARE_WITH_TIMEOUT(fadeLevel(), 0, 5000);
        QCOMPARE(f->grab(place).toImage().pixelColor(corner), beneath);
    }

    void pushButtonsFadeBetweenTwoOpaqueFaces() {
        Windows w;
        MainWindow* f = w.main();
        toolkit::ClickThroughButton* clear = ui(f).clearButton;
        const QPoint side(3, clear->height() / 2);
        QCOMPARE(clear->property("skinFadeLevel").toInt(), 0);
        pointTo(clear);
        QTRY_COMPARE_WITH_TIMEOUT(clear->property("skinFadeLevel").toInt(), 20, 5000);
        const QColor hot = pixel(clear, side);
        QVERIFY(hot != kButtonGround);
        QCOMPARE(hot.alpha(), 255);
        QCOMPARE(hot, ui(f).skinManager->section(QStringLiteral("BUTTON"))->hotGround);
        pointAway(f);
        QTRY_COMPARE_WITH_TIMEOUT(clear->property("skinFadeLevel").toInt(), 0, 5000);
        QCOMPARE(pixel(clear, side), kButtonGround);
    }

    // ---- hints -----------------------------------------------------------------------------

    void hintsShowAfterTheirDelaysAndHide() {
        Windows w;
        MainWindow* f = w.main();
        HintManager* hints = ui(f).hintManager;
        QElapsedTimer clock;
        qint64 shownAt = -1;
        qint64 hiddenAt = -1;
        QWidget* shownFor = nullptr;
        // The window outlives these locals: the connections end with `watch`, declared after them
        // and so gone before them, which clazy cannot see.
        QObject watch;
        connect(hints, &HintManager::hintShowing, &watch, [&](QWidget* control) {
            shownAt = clock.elapsed(); // clazy:exclude=lambda-in-connect
            shownFor = control;        // clazy:exclude=lambda-in-connect
        });
        connect(hints, &HintManager::hintHidden, &watch, [&] {
            hiddenAt = clock.elapsed(); // clazy:exclude=lambda-in-connect
        });

        // First hint: the long pause.
        clock.start();
        pointTo(ui(f).webSiteButton);
        QTRY_VERIFY_WITH_TIMEOUT(shownAt >= 0, 5000);
        QVERIFY2(shownAt >= 495, qPrintable(QString::number(shownAt)));
        QCOMPARE(shownFor, ui(f).webSiteButton);
        QCOMPARE(hints->hintWindow()->text(), QStringLiteral("Перейти на сайт"));
        QVERIFY(hints->hintShown());

        // Straight on to the next button while the hint shows: the short pause.
        shownAt = -1;
        clock.restart();
        pointTo(ui(f).helpButton, {5, 5});
        QVERIFY(!hints->hintShown());
        QTRY_VERIFY_WITH_TIMEOUT(shownAt >= 0, 5000);
        QVERIFY2(shownAt >= 195 && shownAt < 500, qPrintable(QString::number(shownAt)));
        QCOMPARE(shownFor, ui(f).helpButton);
        QCOMPARE(hints->hintWindow()->text(), QStringLiteral("Показать справку"));

        // It hides by itself after its time is up.
        const qint64 shown = shownAt;
        hiddenAt = -1;
        QTRY_VERIFY_WITH_TIMEOUT(hiddenAt >= 0, 10000);
        QVERIFY2(hiddenAt - shown >= 3995, qPrintable(QString::number(hiddenAt - shown)));
        QVERIFY(!hints->hintShown());

        // After a hint has gone, the next control waits the long pause again.
        shownAt = -1;
        clock.restart();
        pointTo(ui(f).minimizeButton);
        QTRY_VERIFY_WITH_TIMEOUT(shownAt >= 0, 5000);
        QVERIFY2(shownAt >= 495, qPrintable(QString::number(shownAt)));
    }

    void hintShowsOverADisabledControl() {
        Windows w;
        MainWindow* f = w.main();
        QVERIFY(!ui(f).okButton->isEnabled());
        pointTo(ui(f).okButton);
        QTRY_VERIFY_WITH_TIMEOUT(ui(f).hintManager->hintShown(), 5000);
        QCOMPARE(ui(f).hintManager->hintControl(), ui(f).okButton);
        QCOMPARE(ui(f).hintManager->hintWindow()->text(), QStringLiteral("Нажми и проверь!"));
    }

    void controlsWithoutHintsShowNone() {
        Windows w;
        MainWindow* f = w.main();
        for (QWidget* bare :
             {static_cast<QWidget*>(ui(f).titlePicture), static_cast<QWidget*>(ui(f).promptLabel)}) {
            const QPoint inWindow = bare->mapTo(f, QPoint(2, 2));
            QCOMPARE(HintManager::controlAt(f, inWindow), nullptr);
        }
        QCOMPARE(HintManager::controlAt(f, {300, 200}), nullptr);
        QCOMPARE(HintManager::controlAt(f, ui(f).progressGauge->geometry().center()), ui(f).progressGauge);
    }

    void hintTextWrapsAtItsWidth() {
        Windows w;
        MainWindow* f = w.main();
        const QString longHint =
            QStringLiteral("Очистка полей ввода, чтобы ввести следующий номерок банкноты "
                           "и проверить его ещё раз по всей базе номеров");
        ui(f).clearButton->setToolTip(longHint);
        pointTo(ui(f).clearButton);
        QTRY_VERIFY_WITH_TIMEOUT(ui(f).hintManager->hintShown(), 5000);
        const toolkit::HintWindow* hint = ui(f).hintManager->hintWindow();
        const QFontMetrics metrics(hint->font());
        QVERIFY(metrics.horizontalAdvance(longHint) > 240);
        QVERIFY(hint->contentsRect().width() <= 240);
        QVERIFY(hint->contentsRect().width() > 180);
        QVERIFY(hint->contentsRect().height() >= 2 * metrics.height());
    }

    void qtsOwnToolTipsNeverShow() {
        Windows w;
        MainWindow* f = w.main();
        QToolTip::hideText();
        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), ui(f).clearButton->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(ui(f).clearButton, &help);
        QTest::qWait(50);
        QVERIFY(!QToolTip::isVisible());
    }

    void hintsTakeTheSkinsLook() {
        Windows w;
        MainWindow* f = w.main();
        pointTo(ui(f).progressGauge);
        QTRY_VERIFY_WITH_TIMEOUT(ui(f).hintManager->hintShown(), 5000);
        toolkit::HintWindow* hint = ui(f).hintManager->hintWindow();
        QCOMPARE(hint->palette().color(QPalette::WindowText), kHintText);
        QCOMPARE(hint->font(), QApplication::font("QTipLabel"));
        QVERIFY(hasInk(hint->grab().toImage(), kHintText));
        // Margins: the skin's one-pixel border plus four.
        QCOMPARE(hint->contentsRect().topLeft(), QPoint(5, 5));
        QCOMPARE(hint->size(), hint->contentsRect().size() + QSize(10, 10));
        // The ground runs from light at the top to darker at the bottom.
        const QImage shot = hint->grab().toImage();
        const int x = 2;
        QVERIFY(shot.pixelColor(x, 2).lightness() > shot.pixelColor(x, shot.height() - 3).lightness());
    }

    // ---- the stored look -------------------------------------------------------------------

    void withoutASkinTheStoredLookApplies_data() {
        QTest::addColumn<QString>("skinFile");
        QTest::newRow("no skin file") << QString();
        QTest::newRow("missing file") << QStringLiteral(":/assets/no-such.skin");
        QTest::newRow("malformed file") << QStringLiteral("malformed");
    }
    void withoutASkinTheStoredLookApplies() {
        QFETCH(QString, skinFile);
        QTemporaryDir scratch;
        if (skinFile == QLatin1String("malformed")) {
            skinFile = scratch.filePath(QStringLiteral("broken.skin"));
            QFile file(skinFile);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("name = Topaz\n[FORM]\nground = white\n");
        }
        BuiltInSkin none(skinFile);
        // Nothing is reported.
        QTest::failOnWarning(
            QRegularExpression(QStringLiteral("skin"), QRegularExpression::CaseInsensitiveOption));
        Windows w;
        MainWindow* f = w.main();
        QVERIFY(!ui(f).skinManager->active());

        QCOMPARE(pixel(f, {508, 100}), QColor(Qt::white));
        // The gauge: black bar on white.
        QCOMPARE(pixel(ui(f).progressGauge, {2, 4}), QColor(Qt::white));
        ui(f).progressGauge->setValue(50);
        QCOMPARE(pixel(ui(f).progressGauge, {2, 4}), QColor(Qt::black));
        // The label keeps the same ink with and without the skin.
        QCOMPARE(ui(f).promptLabel->palette().color(QPalette::WindowText), kInk);
        QVERIFY(hasInk(f->grab(ui(f).promptLabel->geometry()).toImage(), kInk));
        // Push buttons keep the desktop's look: drawn as the application's style draws them; the
        // menu keeps that style.
        const QImage drawn = ui(f).clearButton->grab().toImage();
        ui(f).clearButton->setStyle(QApplication::style());
        QCOMPARE(drawn, ui(f).clearButton->grab().toImage());
        QCOMPARE(f->popupMenu()->style(), QApplication::style());
        w.about()->show();
        QVERIFY(w.about()->palette().color(QPalette::Window) != kFormGround);
    }

    void withoutASkinHintsTakeTheirOwnLook() {
        BuiltInSkin none{QString()};
        Windows w;
        MainWindow* f = w.main();
        pointTo(ui(f).okButton);
        QTRY_VERIFY_WITH_TIMEOUT(ui(f).hintManager->hintShown(), 5000);
        toolkit::HintWindow* hint = ui(f).hintManager->hintWindow();
        QCOMPARE(hint->palette().color(QPalette::WindowText), QColor(Qt::black));
        QCOMPARE(hint->font().pixelSize(), 11);
        QCOMPARE(hint->contentsRect().topLeft(), QPoint(6, 3));
        QCOMPARE(hint->size(), hint->contentsRect().size() + QSize(12, 6));
        QVERIFY(qAbs(hint->windowOpacity() - 0.9) < 0.01);
        const QImage shot = hint->grab().toImage();
        const int h = shot.height();
        // White top edge, olive bottom edge, the plain ground in the lower part beside the text.
        QCOMPARE(shot.pixelColor(3, 0), QColor(Qt::white));
        QCOMPARE(shot.pixelColor(3, h - 1), QColor(128, 128, 0));
        QCOMPARE(shot.pixelColor(3, h - 2), QColor(250, 252, 182));
        // Just below the top edge lies the gradient, a good deal darker than the ground.
        const QColor top = shot.pixelColor(3, 1);
        QVERIFY2(top.lightness() < QColor(250, 252, 182).lightness() - 30, qPrintable(top.name()));
    }

    void ownGradientDescriptionIsRead() {
        const QList<toolkit::GradientStep> steps = toolkit::parseGradient(
            QStringLiteral("167827;6865090;24;0;0;6865090;6865090;24;0;0;6865090;15400959;24;0;0;"
                           "15400959;6865090;25;0;0;6865090;6865090;0;0;0"));
        QCOMPARE(steps.size(), 5);
        QCOMPARE(steps[0].from, QColor(147, 143, 2));
        QCOMPARE(steps[0].to, QColor(194, 192, 104));
        QCOMPARE(steps[2].to, QColor(255, 255, 234));
        QCOMPARE(steps[3].share, 25);
        QCOMPARE(steps[4].share, 0);
        QVERIFY(toolkit::parseGradient(QStringLiteral("1;2;3")).isEmpty());
        QVERIFY(toolkit::parseGradient(QStringLiteral("1;2;x;0;0")).isEmpty());
    }

    // ---- the tray icon ---------------------------------------------------------------------

    void trayIconWaitsForATrayAndGoesWithTheWindow() {
        if (QDBusConnection::sessionBus().isConnected() &&
            QDBusConnection::sessionBus().interface()->isServiceRegistered(
                QStringLiteral("org.kde.StatusNotifierWatcher")))
            QSKIP("a tray host runs on this session bus");
        QPointer<toolkit::TrayIcon> tray;
        {
            Windows w;
            tray = ui(w.main()).trayIcon;
            QVERIFY(tray != nullptr);
            // No tray here: nothing is built until one starts.
            QCOMPARE(tray->host(), toolkit::TrayIcon::Host::None);
            QVERIFY(tray->findChild<QSystemTrayIcon*>() == nullptr);
            QVERIFY(tray->findChild<toolkit::StatusNotifierItem*>() == nullptr);
            QCOMPARE(tray->toolTip(), QStringLiteral("Bankolt v2.0.0"));
            QCOMPARE(tray->icon().pixmap(48).toImage(), pictures::trayIcon().pixmap(48).toImage());
            // The title is taken once, when the window is built.
            toolkit::setTitle(QStringLiteral("другой"));
            QCOMPARE(tray->toolTip(), QStringLiteral("Bankolt v2.0.0"));
            toolkit::setTitle(QString::fromUtf16(bankolt::texts::kApplicationTitle));
        }
        QVERIFY(tray.isNull());
    }

    // What a StatusNotifierItem host reads of the icon.
    void statusItemNamesTheProgramAndCarriesTheIcon() {
        const QIcon icon = pictures::trayIcon();
        toolkit::StatusNotifierItem item(icon, QStringLiteral("Bankolt"), QStringLiteral("Bankolt v2.0.0"));
        auto* adaptor = item.findChild<toolkit::detail::StatusNotifierItemAdaptor*>();
        QVERIFY(adaptor != nullptr);
        QCOMPARE(adaptor->property("Id").toString(), QStringLiteral("Bankolt"));
        QCOMPARE(adaptor->property("Title").toString(), QStringLiteral("Bankolt v2.0.0"));
        QCOMPARE(adaptor->toolTip().title, QStringLiteral("Bankolt v2.0.0"));
        QCOMPARE(adaptor->property("Status").toString(), QStringLiteral("Active"));
        QCOMPARE(adaptor->property("ItemIsMenu").toBool(), false);
        const toolkit::detail::StatusIconPixmaps pixmaps = adaptor->iconPixmap();
        const auto large = std::find_if(pixmaps.begin(), pixmaps.end(),
                                        [](const auto& p) { return p.width == 48 && p.height == 48; });
        QVERIFY(large != pixmaps.end());
        QCOMPARE(large->argb.size(), 48 * 48 * 4);
        // Network byte order: alpha, red, green, blue, pixel after pixel.
        const QImage image = icon.pixmap(48).toImage().convertToFormat(QImage::Format_ARGB32);
        for (const QPoint at : {QPoint(0, 0), QPoint(24, 24), QPoint(47, 47)}) {
            const QRgb expected = image.pixel(at);
            const auto* bytes =
                reinterpret_cast<const uchar*>(large->argb.constData()) + (at.y() * 48 + at.x()) * 4;
            QCOMPARE(int(bytes[0]), qAlpha(expected));
            QCOMPARE(int(bytes[1]), qRed(expected));
            QCOMPARE(int(bytes[2]), qGreen(expected));
            QCOMPARE(int(bytes[3]), qBlue(expected));
        }
    }

    void trayIconClicksDoNothing() {
        Windows w;
        OpenerRecorder opener;
        MainWindow* f = w.main();
        toolkit::StatusNotifierItem item(pictures::trayIcon(), QStringLiteral("Bankolt"),
                                         QStringLiteral("Bankolt v2.0.0"));
        auto* adaptor = item.findChild<toolkit::detail::StatusNotifierItemAdaptor*>();
        QVERIFY(adaptor != nullptr);
        const auto visibleWindows = [] {
            int count = 0;
            for (QWidget* window : QApplication::topLevelWidgets())
                count += window->isVisible() ? 1 : 0;
            return count;
        };
        const int before = visibleWindows();
        // What a host sends for a left, middle and right click and the wheel.
        adaptor->Activate(10, 10);
        adaptor->SecondaryActivate(10, 10);
        adaptor->ContextMenu(10, 10);
        adaptor->Scroll(120, QStringLiteral("vertical"));
        QTest::qWait(50);
        QCOMPARE(visibleWindows(), before);
        QVERIFY(f->isVisible() && !f->isMinimized());
        QVERIFY(!f->translucencyEnabled());
        QVERIFY(opener.opened.isEmpty());
        QVERIFY(!toolkit::terminateRequested());
    }
};

QTEST_MAIN(LookTest)
#include "tst_look.moc"
