/*
 * Adds small behaviours to three Qt controls. A label reports its mouse presses, and reports a
 * click for a left press and release that both land on it. A progress bar repaints its value
 * during a loop that handles no events, at most once per frame interval. A push button clicks on a
 * plain Enter key, and while disabled hands its mouse events on to its parent.
 */
#include "ui/toolkit/controls.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>

#include <algorithm>

namespace toolkit {

ClickableLabel::ClickableLabel(QWidget* parent) : QLabel(parent) {}

void ClickableLabel::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton)
        leftPressed_ = true;
    Q_EMIT pressed(event->button(), event->position().toPoint());
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    // Every left release clears the flag, so a release whose press began outside the label emits
    // no click.
    const bool wasPressed = std::exchange(leftPressed_, false);
    if (wasPressed && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

void ClickableLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click is a press like any other.
    mousePressEvent(event);
}

ThrottledProgressBar::ThrottledProgressBar(QWidget* parent) : QProgressBar(parent) {
    setValue(0);
}

void ThrottledProgressBar::addProgress(int step) {
    // For example, a value of 98 plus a step of 5 on a 0..100 range gives 100.
    const int target = std::clamp(value() + step, minimum(), maximum());
    // QProgressBar::setValue repaints at once whenever the percentage it shows changes; here the
    // repaint waits for its frame. Enabling updates again schedules an ordinary one.
    setUpdatesEnabled(false);
    setValue(target);
    setUpdatesEnabled(true);
    // The screen already shows this value, so no repaint is due.
    if (target == paintedValue_)
        return;
    // Before the first paint the timer is invalid, and the value is painted at once.
    if (!sinceLastPaint_.isValid() ||
        std::chrono::nanoseconds(sinceLastPaint_.nsecsElapsed()) >= frameInterval())
        repaint();
}

void ThrottledProgressBar::paintPending() {
    if (value() != paintedValue_)
        repaint();
}

std::chrono::nanoseconds ThrottledProgressBar::frameInterval() const {
    if (frameInterval_)
        return *frameInterval_;
    const QScreen* display = screen();
    // Without a screen or a known refresh rate, 60 Hz is assumed, which gives 1e9 / 60 =
    // 16,666,666 ns.
    const qreal hertz = display != nullptr && display->refreshRate() > 0 ? display->refreshRate() : 60.0;
    return std::chrono::nanoseconds(static_cast<std::int64_t>(1e9 / hertz));
}

void ThrottledProgressBar::paintEvent(QPaintEvent* event) {
    QProgressBar::paintEvent(event);
    // addProgress and paintPending compare against this value, and addProgress measures its
    // interval from this moment.
    paintedValue_ = value();
    sinceLastPaint_.start();
}

ClickThroughButton::ClickThroughButton(QWidget* parent) : QPushButton(parent) {}

bool ClickThroughButton::event(QEvent* event) {
    // QAbstractButton swallows the mouse while disabled; QWidget passes it on to the parent.
    if (!isEnabled()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            return QWidget::event(event);
        default:
            break;
        }
    }
    return QPushButton::event(event);
}

void ClickThroughButton::keyPressEvent(QKeyEvent* event) {
    // Only an unmodified Enter clicks here; Shift+Enter and the other keys go to QPushButton.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
        animateClick();
        return;
    }
    QPushButton::keyPressEvent(event);
}

} // namespace toolkit
