// The toolkit layer on its own: which keys are character keys and which character, the gauge's
// range and repaints, what counts as a click on a picture, that a label and an unskinned button
// look like Qt's, and under which X11 window managers a window dims itself.

#include "gauge_paints.h"
#include "ui/toolkit/controls.h"
#include "ui/toolkit/filtered_line_edit.h"
#include "ui/toolkit/platform.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

// A window that counts the mouse presses that reach it.
class PressCounter : public QWidget {
    Q_OBJECT
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

class ToolkitTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void characterKeys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("mods");
        QTest::addColumn<QString>("text");
        // The character, or -1 for a key that is not a character key.
        QTest::addColumn<int>("code");
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << 0 << "\b" << 8;
        QTest::newRow("Return") << int(Qt::Key_Return) << 0 << "\r" << 13;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "\r" << 13;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << 0 << "\x1b" << 27;
        QTest::newRow("Ctrl+A") << int(Qt::Key_A) << int(Qt::ControlModifier) << "\x01" << 1;
        QTest::newRow("Ctrl+Z") << int(Qt::Key_Z) << int(Qt::ControlModifier) << "\x1a" << 26;
        // Under a Cyrillic layout the key is the letter М, the control character still Ctrl+V.
        QTest::newRow("Ctrl+V, Cyrillic layout") << 0x41C << int(Qt::ControlModifier) << "\x16" << 22;
        QTest::newRow("а") << 0x410 << 0 << "а" << 0x430;
        QTest::newRow("Я with Shift") << 0x42F << int(Qt::ShiftModifier) << "Я" << 0x42F;
        QTest::newRow("ё") << 0x401 << 0 << "ё" << 0x451;
        QTest::newRow("digit") << int(Qt::Key_7) << 0 << "7" << 55;
        QTest::newRow("no Windows-1251 code") << 0x4E2D << 0 << "中" << 0x4E2D;
        QTest::newRow("Tab") << int(Qt::Key_Tab) << 0 << "\t" << -1;
        QTest::newRow("Delete") << int(Qt::Key_Delete) << 0 << "" << -1;
        QTest::newRow("arrow") << int(Qt::Key_Left) << 0 << "" << -1;
        QTest::newRow("Shift alone") << int(Qt::Key_Shift) << int(Qt::ShiftModifier) << "" << -1;
    }
    void characterKeys() {
        QFETCH(int, key);
        QFETCH(int, mods);
        QFETCH(QString, text);
        QFETCH(int, code);
        const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(mods), text);
        const std::optional<char32_t> character = toolkit::FilteredLineEdit::character(&event);
        QCOMPARE(character ? int(*character) : -1, code);
    }

    void progressBarStepsStayInItsRange() {
        toolkit::ThrottledProgressBar bar;
        QCOMPARE(bar.value(), 0);
        bar.setValue(99);
        bar.addProgress(1);
        bar.addProgress(1);
        QCOMPARE(bar.value(), 100);
        bar.setValue(1);
        bar.addProgress(-5);
        QCOMPARE(bar.value(), 0);
    }

    void gaugeRepaintsAtMostOncePerFrame_data() {
        QTest::addColumn<qint64>("frameNs");
        QTest::addColumn<int>("steps");
        QTest::addColumn<QList<int>>("paintedWhileStepping");
        // Frames that take no time: each step is shown, in order.
        QTest::newRow("every step in its own frame") << qint64(0) << 5 << QList<int>{1, 2, 3, 4, 5};
        // All steps within one long frame, begun by the paint at showing: none is painted there
        // and then, only the last one once asked.
        QTest::newRow("all steps within one frame") << qint64(3600'000'000'000) << 5 << QList<int>{};
        QTest::newRow("a whole scan within one frame") << qint64(3600'000'000'000) << 284 << QList<int>{};
    }
    void gaugeRepaintsAtMostOncePerFrame() {
        QFETCH(qint64, frameNs);
        QFETCH(int, steps);
        QFETCH(QList<int>, paintedWhileStepping);
        QWidget window;
        window.resize(200, 50);
        auto* gauge = new toolkit::ThrottledProgressBar(&window);
        gauge->setGeometry(10, 10, 120, 9);
        gauge->setFrameInterval(std::chrono::nanoseconds(frameNs));
        GaugePaints paints(gauge);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(paints.shown(), 0); // the showing's own paint is over
        paints.clear();

        // No events are processed between the steps, as in a scan.
        for (int i = 0; i < steps; ++i)
            gauge->addProgress(1);
        QCOMPARE(gauge->value(), std::min(steps, 100));
        QCOMPARE(paints.values(), paintedWhileStepping);

        // Asked before a box covers it, the screen catches up with the last value, once.
        gauge->paintPending();
        QCOMPARE(paints.shown(), std::min(steps, 100));
        const auto count = paints.values().size();
        gauge->paintPending();
        QCOMPARE(paints.values().size(), count);
    }

    void pictureClickNeedsPressAndReleaseOverIt() {
        QWidget window;
        window.resize(200, 200);
        auto* picture = new toolkit::ClickableLabel(&window);
        picture->setGeometry(0, 0, 100, 100);
        window.show();
        QSignalSpy clicks(picture, &toolkit::ClickableLabel::clicked);
        QSignalSpy presses(picture, &toolkit::ClickableLabel::pressed);
        QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(50, 50));
        QCOMPARE(clicks.count(), 1);
        QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(50, 50));
        QTest::mouseRelease(picture, Qt::LeftButton, {}, QPoint(150, 150));
        QCOMPARE(clicks.count(), 1);
        QTest::mouseClick(picture, Qt::RightButton, {}, QPoint(50, 50));
        QCOMPARE(clicks.count(), 1);
        // Every press is reported, whatever the button.
        QCOMPARE(presses.count(), 3);
    }

    // What the push button adds to QPushButton: Enter clicks it, and while disabled the mouse
    // goes on to what lies beneath, where an enabled button keeps it.
    void clickThroughButtonTakesEnterAndPassesPressesWhileDisabled_data() {
        QTest::addColumn<bool>("enabled");
        QTest::newRow("enabled") << true;
        QTest::newRow("disabled") << false;
    }
    void clickThroughButtonTakesEnterAndPassesPressesWhileDisabled() {
        QFETCH(bool, enabled);
        PressCounter window;
        window.resize(200, 60);
        auto* button = new toolkit::ClickThroughButton(&window);
        button->setText(QStringLiteral("Очистить"));
        button->setGeometry(100, 10, 59, 17);
        button->setEnabled(enabled);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QSignalSpy clicks(button, &QAbstractButton::clicked);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(window.presses, enabled ? 0 : 1);
        QCOMPARE(clicks.count(), enabled ? 1 : 0);
        if (!enabled)
            return;
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Return);
        QTRY_COMPARE(clicks.count(), 2);
    }

    // The names as the window managers set them on their check windows (_NET_WM_NAME).
    void windowManagersThatDrawOpacity_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("draws");
        QTest::newRow("sway and other wlroots compositors") << "wlroots wm" << false;
        QTest::newRow("weston") << "Weston WM" << false;
        QTest::newRow("openbox") << "Openbox" << true;
        QTest::newRow("xfwm4") << "Xfwm4" << true;
        QTest::newRow("GNOME Shell") << "GNOME Shell" << true;
        QTest::newRow("KWin") << "KWin" << true;
        // Only the exact names: another manager whose name merely contains one draws opacity.
        QTest::newRow("a name that contains one") << "not wlroots wm" << true;
        QTest::newRow("no window manager") << QString() << true;
    }
    void windowManagersThatDrawOpacity() {
        QFETCH(QString, name);
        QFETCH(bool, draws);
        QCOMPARE(toolkit::windowManagerDrawsOpacity(name), draws);
    }
};

QTEST_MAIN(ToolkitTest)
#include "tst_toolkit.moc"
