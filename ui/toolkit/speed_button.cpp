#include "ui/toolkit/speed_button.h"

#include <QPainter>

#include <algorithm>

namespace toolkit {

namespace {
// 20 steps over about a third of a second feels like a fade rather than a blink.
constexpr int kStepMs = 15;
} // namespace

SpeedButton::SpeedButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    timer_.setInterval(kStepMs);
    connect(&timer_, &QTimer::timeout, this, &SpeedButton::step);
}

void SpeedButton::setFaceColors(QColor face, QColor text, QColor border) {
    face_ = face;
    text_ = text;
    border_ = border;
    update();
}

void SpeedButton::setFade(int steps, int restAlpha, int hotAlpha) {
    steps_ = std::max(1, steps);
    restAlpha_ = std::clamp(restAlpha, 0, 255);
    hotAlpha_ = std::clamp(hotAlpha, 0, 255);
    level_ = std::min(level_, steps_);
    if (target_ != 0)
        target_ = steps_;
    update();
}

int SpeedButton::faceAlpha() const {
    return restAlpha_ + (hotAlpha_ - restAlpha_) * level_ / steps_;
}

QSize SpeedButton::sizeHint() const {
    return {93, 22};
}

void SpeedButton::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    target_ = steps_;
    timer_.start();
}

void SpeedButton::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    target_ = 0;
    timer_.start();
}

void SpeedButton::step() {
    if (level_ != target_)
        level_ += level_ < target_ ? 1 : -1;
    if (level_ == target_)
        timer_.stop();
    update();
}

void SpeedButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (const int alpha = faceAlpha(); alpha > 0) {
        painter.setOpacity(alpha / 255.0);
        const QRect face = rect().adjusted(0, 0, -1, -1);
        painter.fillRect(face, isDown() ? face_.darker(110) : face_);
        painter.setPen(border_);
        painter.drawRect(face);
        painter.setOpacity(1.0);
    }
    painter.setPen(text_);
    painter.setFont(font());
    const QPoint shift = isDown() ? QPoint(1, 1) : QPoint();
    painter.drawText(rect().translated(shift), Qt::AlignCenter | Qt::TextShowMnemonic, text());
}

} // namespace toolkit
