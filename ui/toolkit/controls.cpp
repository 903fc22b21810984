#include "ui/toolkit/controls.h"

#include "ui/toolkit/accessibility.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace toolkit {

ClickableWidget::ClickableWidget(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void ClickableWidget::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton)
        leftPressed_ = true;
    Q_EMIT pressed(event->button(), event->position().toPoint());
}

void ClickableWidget::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    const bool wasPressed = std::exchange(leftPressed_, false);
    if (wasPressed && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

void ClickableWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click is a press like any other.
    mousePressEvent(event);
}

PictureWidget::PictureWidget(QWidget* parent) : ClickableWidget(parent) {}

void PictureWidget::setPicture(const QImage& picture) {
    // Converted here, once, to what the screen's surface holds, rather than on every paint.
    picture_ = QPixmap::fromImage(picture);
    if (autoSize_)
        resize(picture_.size());
    update();
}

void PictureWidget::setCentered(bool on) {
    centered_ = on;
    update();
}

void PictureWidget::setAutoSize(bool on) {
    autoSize_ = on;
    if (on && !picture_.isNull())
        resize(picture_.size());
}

void PictureWidget::paintEvent(QPaintEvent*) {
    if (picture_.isNull())
        return;
    QPainter painter(this);
    QPoint at(0, 0);
    if (centered_)
        at = QPoint((width() - picture_.width()) / 2, (height() - picture_.height()) / 2);
    painter.drawPixmap(at, picture_);
}

Gauge::Gauge(QWidget* parent) : ClickableWidget(parent) {}

void Gauge::setProgress(int value) {
    value = std::clamp(value, minimum(), maximum());
    if (value == progress_)
        return;
    progress_ = value;
    update();
    reportValueChange(this);
}

void Gauge::addProgress(int step) {
    setProgress(progress_ + step);
    if (progress_ == paintedProgress_)
        return;
    if (!sinceLastPaint_.isValid() ||
        std::chrono::nanoseconds(sinceLastPaint_.nsecsElapsed()) >= frameInterval())
        repaint();
}

void Gauge::paintPending() {
    if (progress_ != paintedProgress_)
        repaint();
}

std::chrono::nanoseconds Gauge::frameInterval() const {
    if (frameInterval_)
        return *frameInterval_;
    const QScreen* display = screen();
    const qreal hertz = display != nullptr && display->refreshRate() > 0 ? display->refreshRate() : 60.0;
    return std::chrono::nanoseconds(static_cast<std::int64_t>(1e9 / hertz));
}

void Gauge::setColors(QColor bar, QColor ground, QColor text) {
    bar_ = bar;
    ground_ = ground;
    text_ = text;
    update();
}

void Gauge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = rect();
    painter.fillRect(area, ground_);
    const int filled = area.width() * (progress_ - minimum()) / (maximum() - minimum());
    const QRect bar(area.left(), area.top(), filled, area.height());
    painter.fillRect(bar, bar_);
    // The percentage reads in the text colour over the ground and inverted over the bar.
    const QString label = QString::number(progress_) + u'%';
    painter.setFont(font());
    painter.setClipRect(area);
    painter.setPen(text_);
    painter.drawText(area, Qt::AlignCenter, label);
    painter.setClipRect(bar);
    painter.setPen(ground_);
    painter.drawText(area, Qt::AlignCenter, label);
    paintedProgress_ = progress_;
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
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
        animateClick();
        return;
    }
    QPushButton::keyPressEvent(event);
}

} // namespace toolkit
