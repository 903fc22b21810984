#pragma once

#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QWidget>

#include <chrono>
#include <optional>

namespace toolkit {

// A picture label that tells of the mouse presses and clicks on it. A plain QLabel lets presses
// through to its window; these pictures are controls (the window's grip, About's "click to
// close"), so they take every press that lands on them.
class ClickableLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickableLabel(QWidget* parent = nullptr);

Q_SIGNALS:
    void pressed(Qt::MouseButton button, QPoint position);
    // A press and a release of the left button, both over the label.
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool leftPressed_ = false;
};

// A progress bar, 0..100 and starting at 0, for a value that advances in a loop that lets no
// events through: there it is repainted at once, but at most once per frame interval. Each
// repaint is a round trip to the display, and a screen shows no more than one value per frame
// anyway. The value of the last step may wait for paintPending().
class ThrottledProgressBar : public QProgressBar {
    Q_OBJECT
public:
    explicit ThrottledProgressBar(QWidget* parent = nullptr);

    // Adds `step`, clamped to the range, and repaints if a frame interval has passed since the
    // last paint.
    void addProgress(int step);
    // Repaints at once if the screen does not show the current value yet: before a modal box
    // covers the end of a run of steps, so that the box never appears over a stale value.
    void paintPending();
    // The least time between two repaints made by addProgress: one frame of the bar's screen
    // unless set.
    void setFrameInterval(std::chrono::nanoseconds interval) { frameInterval_ = interval; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::chrono::nanoseconds frameInterval() const;

    int paintedValue_ = -1; // the value the screen shows; -1 before the first paint
    QElapsedTimer sinceLastPaint_;
    std::optional<std::chrono::nanoseconds> frameInterval_;
};

// A push button that also clicks on Enter while focused, and that while disabled lets mouse
// presses through to what lies beneath, as a disabled child window does on the desktops our
// windows were designed for: QPushButton takes Enter only in a dialog, and a disabled
// QAbstractButton swallows the mouse.
class ClickThroughButton : public QPushButton {
    Q_OBJECT
public:
    explicit ClickThroughButton(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace toolkit
