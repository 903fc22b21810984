/*
 * Paints the button's caption each time, and its face and border only while the face's opacity is
 * above zero. That opacity comes from the fade level: entering starts a fade in, leaving a fade
 * out, and each level change repaints.
 */
#include "ui/toolkit/speed_button.h"

#include <QPainter>

#include <algorithm>

namespace toolkit {

SpeedButton::SpeedButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    fade_.setSteps(kFadeSteps);
    // Each fade step changes only the level, so this repaint is what makes the face visibly fade.
    connect(&fade_, &Fade::levelChanged, this, [this] { update(); });
}

void SpeedButton::setFaceColors(QColor face, QColor text, QColor border) {
    face_ = face;
    text_ = text;
    border_ = border;
    update();
}

void SpeedButton::setFade(int steps, int restAlpha, int hotAlpha) {
    // At least one step, so faceAlpha never divides by zero.
    fade_.setSteps(std::max(1, steps));
    restAlpha_ = std::clamp(restAlpha, 0, 255);
    hotAlpha_ = std::clamp(hotAlpha, 0, 255);
    update();
}

int SpeedButton::faceAlpha() const {
    // Integer interpolation: rest 0, hot 255, 20 steps, level 10 gives 255*10/20 = 127.
    return restAlpha_ + (hotAlpha_ - restAlpha_) * fade_.level() / fade_.steps();
}

QSize SpeedButton::sizeHint() const {
    return {93, 22};
}

void SpeedButton::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    fade_.fadeIn();
}

void SpeedButton::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    fade_.fadeOut();
}

void SpeedButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (const int alpha = faceAlpha(); alpha > 0) {
        painter.setOpacity(alpha / 255.0);
        // Shrunk by one pixel so drawRect's border stays inside the widget.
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
