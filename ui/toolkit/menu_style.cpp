/*
 * Paints Qt menus in a skin's colours on top of the Fusion style: a ground with a coloured strip
 * down the left edge, a one-pixel frame, and each item as flat text with a bordered highlight on
 * the selected one. The constructor works out the strip, highlight, border and grey-text colours
 * once. Where a section is null or a colour is invalid, it falls back to the form section.
 * paintGround and paintFrame are shared by the panel, the empty area and every item, so their
 * edges line up. Every other metric, size and element goes to Fusion unchanged.
 */
#include "ui/toolkit/menu_style.h"

#include <QPainter>
#include <QStyleOption>

#include <algorithm>

namespace toolkit {

MenuStyle::MenuStyle(const SkinSection& form, const SkinSection* strip, const SkinSection* button)
    : QProxyStyle(QStringLiteral("Fusion")), form_(form) {
    strip_ = strip != nullptr ? strip->ground : form.ground;
    // darker(110) divides the form ground's value by 1.1, and lighter(200) below doubles the
    // text's value up to its maximum.
    highlight_ = button != nullptr ? button->ground : form.ground.darker(110);
    border_ = button != nullptr && button->border.isValid() ? button->border : form.text;
    gray_ = button != nullptr && button->grayText.isValid() ? button->grayText : form.text.lighter(200);
}

int MenuStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    switch (metric) {
    case PM_MenuPanelWidth:
        return 1;
    case PM_MenuHMargin:
    case PM_MenuVMargin:
        return 1;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

QSize MenuStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                  const QWidget* widget) const {
    if (type != CT_MenuItem)
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (item == nullptr)
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    // A separator is a fixed 7 pixels high and 16 pixels wider than the strip.
    if (item->menuItemType == QStyleOptionMenuItem::Separator)
        return {kStripWidth + 16, 7};
    const QFontMetrics metrics(item->font);
    // Only the text before the first tab is measured, and only it is drawn: for "Open\tCtrl+O" the
    // width is that of "Open".
    const int textWidth = metrics.horizontalAdvance(item->text.section(u'\t', 0, 0));
    // Width is the strip, an 8-pixel gap, the text and 24 pixels of room. Height is the font
    // height plus 8, never under 20: a 15-pixel font gives 23, a 10-pixel one gives 20.
    return {kStripWidth + 8 + textWidth + 24, std::max(metrics.height() + 8, 20)};
}

void MenuStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const {
    switch (element) {
    case PE_PanelMenu:
        paintGround(painter, option->rect);
        return;
    case PE_FrameMenu:
        paintFrame(painter, option->rect);
        return;
    default:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

void MenuStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const {
    if (element == CE_MenuEmptyArea) {
        paintGround(painter, option->rect);
        // The frame is drawn around the whole widget after the ground, so it lies on top of it.
        if (widget != nullptr)
            paintFrame(painter, widget->rect());
        return;
    }
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element != CE_MenuItem || item == nullptr) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    const QRect box = option->rect;
    paintGround(painter, box);
    const int textLeft = box.left() + kStripWidth + 8;
    if (item->menuItemType == QStyleOptionMenuItem::Separator) {
        painter->setPen(border_);
        const int y = box.center().y();
        painter->drawLine(textLeft - 4, y, box.right() - 4, y);
        return;
    }
    const bool enabled = option->state & State_Enabled;
    // A selected but disabled item gets no highlight, and its text is drawn grey.
    if (enabled && (option->state & State_Selected)) {
        // The face starts one pixel right of the strip and is inset one pixel at the top and
        // bottom and two at the right.
        const QRect face(box.left() + kStripWidth + 1, box.top() + 1, box.width() - kStripWidth - 3,
                         box.height() - 2);
        painter->fillRect(face, highlight_);
        painter->setPen(border_);
        painter->drawRect(face.adjusted(0, 0, -1, -1));
    }
    painter->setPen(enabled ? form_.text : gray_);
    painter->setFont(item->font);
    const QRect textBox(textLeft, box.top(), box.right() - textLeft, box.height());
    painter->drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
                      item->text.section(u'\t', 0, 0));
}

// The strip's colour runs from the menu's left edge whatever the rectangle painted, so items
// and the empty area line up.
void MenuStyle::paintGround(QPainter* painter, const QRect& box) const {
    painter->fillRect(box, form_.ground);
    // The strip ends at kStripWidth in absolute coordinates. A box lying wholly right of it gets
    // ground only, and one crossing it gets the strip up to that column.
    const int stripRight = std::min(box.right(), kStripWidth);
    if (box.left() <= stripRight)
        painter->fillRect(QRect(QPoint(box.left(), box.top()), QPoint(stripRight, box.bottom())), strip_);
}

void MenuStyle::paintFrame(QPainter* painter, const QRect& box) const {
    painter->setPen(border_);
    // Shrunk by one pixel because a one-pixel pen draws one pixel past a rectangle's right and
    // bottom edges; this keeps the outline inside the box.
    painter->drawRect(box.adjusted(0, 0, -1, -1));
}

} // namespace toolkit
