/*
 * Paints a button from a SkinSection in place of its own drawing. The event filter consumes the
 * button's paint events, and Enter and Leave start a Fade in or out. Each fade level change is
 * stored on the button as the "skinFadeLevel" property and repaints it. The face is a QObject
 * child of the button.
 */
#include "ui/toolkit/button_face.h"

#include <QAbstractButton>
#include <QEvent>
#include <QPainter>

namespace toolkit {

namespace {

// Linear blend: step 2 of 4 from red 0 towards 200 gives 100. With no steps or an invalid target,
// any positive step jumps straight to the target. Alpha is dropped.
QColor blend(const QColor& from, const QColor& to, int step, int steps) {
    if (steps <= 0 || !to.isValid())
        return step > 0 && to.isValid() ? to : from;
    auto mix = [&](int a, int b) { return a + (b - a) * step / steps; };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()));
}

} // namespace

ButtonFace::ButtonFace(QAbstractButton* button, const SkinSection& section)
    : QObject(button), button_(button) {
    setObjectName(QStringLiteral("skinButtonFace"));
    setSection(section);
    // Without WA_Hover the button gets no Enter or Leave, and the fade never starts.
    button->setAttribute(Qt::WA_Hover);
    button->installEventFilter(this);
    connect(&fade_, &Fade::levelChanged, this, [this] {
        publish();
        button_->update();
    });
    publish();
}

void ButtonFace::setSection(const SkinSection& section) {
    section_ = section;
    fade_.setSteps(section_.fadeSteps);
    button_->update();
}

bool ButtonFace::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
    case QEvent::Enter:
        fade_.fadeIn();
        break;
    case QEvent::Leave:
        fade_.fadeOut();
        break;
    case QEvent::Paint:
        paint();
        // Returning true stops the button's own painting from drawing over this face.
        return true;
    default:
        break;
    }
    return false;
}

void ButtonFace::publish() {
    button_->setProperty("skinFadeLevel", fade_.level());
}

void ButtonFace::paint() {
    QPainter painter(button_);
    const bool enabled = button_->isEnabled();
    // A disabled button never shows the hover fade, and a pressed button's downGround overrides
    // the faded colour.
    QColor face = enabled ? blend(section_.ground, section_.hotGround, fade_.level(), section_.fadeSteps)
                          : section_.ground;
    if (enabled && button_->isDown() && section_.downGround.isValid())
        face = section_.downGround;
    const QRect box = button_->rect();
    painter.fillRect(box, face);
    if (section_.border.isValid()) {
        painter.setPen(section_.border);
        // Shrunk by one pixel so the one-pixel outline stays inside the button's rectangle.
        painter.drawRect(box.adjusted(0, 0, -1, -1));
    }
    if (button_->hasFocus()) {
        QPen dots(section_.text, 1, Qt::DotLine);
        painter.setPen(dots);
        // Focus is a dotted frame inset two pixels, drawn in the text colour.
        painter.drawRect(box.adjusted(2, 2, -3, -3));
    }
    const QColor text = enabled || !section_.grayText.isValid() ? section_.text : section_.grayText;
    painter.setPen(text);
    painter.setFont(button_->font());
    // A pressed button shifts its caption one pixel right and down.
    const QPoint shift = button_->isDown() ? QPoint(1, 1) : QPoint();
    painter.drawText(box.translated(shift), Qt::AlignCenter | Qt::TextShowMnemonic, button_->text());
}

} // namespace toolkit
