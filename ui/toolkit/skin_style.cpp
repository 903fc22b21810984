/*
 * Draws the program's controls with a skin, as a proxy over the desktop's style. The constructor
 * copies the skin's sections into the style once and derives the menu colours, so the skin is not
 * read again afterwards. polish sets palettes and attaches a HoverFade to each skinned button;
 * that object stores the fade level in a widget property, which drawPushButton and drawToolButton
 * read on each paint. Gauges and hints are always painted here (hints in a stored look when the
 * skin has no "HINT" section). Buttons, edit fields and menus are changed only when their section
 * exists, and everything else goes to the base style.
 */
#include "ui/toolkit/skin_style.h"

#include "ui/toolkit/fade.h"
#include "ui/toolkit/platform.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <QToolButton>

#include <algorithm>

namespace toolkit {

namespace {

// HoverFade writes this property and the painting code reads it; a widget without it reads as
// level 0, the face at rest.
const char* const kFadeLevelProperty = "skinFadeLevel";

// The hints' stored look, used when the skin offers none.
const QColor kOwnHintGround(250, 252, 182);
const QColor kOwnHintBevelLight(255, 255, 255);
const QColor kOwnHintBevelDark(128, 128, 0);
const QColor kOwnHintText(0, 0, 0);
// Without a "HINT" section a hint gets 6 pixels of margin left and right, 3 above and below, and
// 90% opacity where the platform allows it.
constexpr int kOwnHintMarginX = 6;
constexpr int kOwnHintMarginY = 3;
constexpr int kOwnHintGradientPercent = 45;
constexpr double kOwnHintOpacity = 0.9;
// Five semicolon-separated fields per step, read by parseGradient: a start colour, an end colour,
// a share of the gradient's height in percent, a direction, and a fifth field that is not read.
const char* const kOwnHintGradient = "167827;6865090;24;0;0;6865090;6865090;24;0;0;6865090;15400959;24;0;0;"
                                     "15400959;6865090;25;0;0;6865090;6865090;0;0;0";
// A skinned hint's margins are its border plus this.
constexpr int kSkinHintMarginExtra = 4;

// Red is the low byte, then green, then blue; the top byte is ignored. For example 0x00FF0000
// gives blue 255 with red and green 0.
QColor windowsColour(uint value) {
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// Sets each role to its colour in every colour group; a role whose colour is not valid (one the
// section leaves out) keeps the palette's.
void recolour(QWidget* widget, std::initializer_list<std::pair<QPalette::ColorRole, QColor>> colours) {
    // Every colour group gets the same colour, so an inactive or disabled widget keeps the skin's
    // colours.
    QPalette palette = widget->palette();
    for (const auto& [role, colour] : colours) {
        if (!colour.isValid())
            continue;
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            palette.setColor(group, role, colour);
    }
    widget->setPalette(palette);
}

// Only a tool-tip window that is also a QLabel counts as a hint, and the hint painting in
// drawPrimitive uses the same test.
bool isHint(const QWidget* widget) {
    return widget->windowType() == Qt::ToolTip && qobject_cast<const QLabel*>(widget) != nullptr;
}

// Without steps or without a valid target the colour jumps at once: any step above 0 gives `to`.
// Otherwise each channel moves linearly with integer division. From 200, 237, 255 to 255, 255, 255
// at step 5 of 20: red 200 + 55·5/20 = 213, green 237 + 18·5/20 = 241, blue stays 255.
QColor blend(const QColor& from, const QColor& to, int step, int steps) {
    if (steps <= 0 || !to.isValid())
        return step > 0 && to.isValid() ? to : from;
    auto mix = [&](int a, int b) { return a + (b - a) * step / steps; };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()));
}

// Drives a button's fade from the pointer's comings and goings. Qt's styles animate hover
// with their own private classes; this one keeps the level where the style and the tests can read
// it.
class HoverFade : public QObject {
    Q_OBJECT
public:
    // Parented to the button, so the fade is deleted with it; polish checks for this child so that
    // a button gets at most one.
    HoverFade(QWidget* button, int steps) : QObject(button), button_(button) {
        setObjectName(QStringLiteral("skinHoverFade"));
        fade_.setSteps(steps);
        // Each level change is copied into the property and the button is repainted, because the
        // painting code reads only the property.
        connect(&fade_, &Fade::levelChanged, this, [this] {
            publish();
            button_->update();
        });
        button->installEventFilter(this);
        // Publishing at once makes the property exist, at the fade's starting level, before the
        // first paint.
        publish();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Enter)
            fade_.fadeIn();
        else if (event->type() == QEvent::Leave)
            fade_.fadeOut();
        // Returns false so the button still receives Enter and Leave itself.
        return false;
    }

private:
    void publish() { button_->setProperty(kFadeLevelProperty, fade_.level()); }

    QWidget* button_;
    Fade fade_{this};
};

// The number of steps a section's fade takes; a side button fades over one step at least.
int fadeSteps(const SkinSection& section, bool atLeastOne) {
    // drawToolButton divides by this number, so a side button needs at least 1; a push button may
    // use 0, which blend turns into an immediate switch.
    return atLeastOne ? std::max(1, section.fadeSteps) : section.fadeSteps;
}

} // namespace

// A string whose field count is not a multiple of five, or any step with a non-number or a share
// outside 0..100, gives an empty list, so one bad step drops them all. An empty string splits into
// one field and also gives an empty list.
QList<GradientStep> parseGradient(const QString& description) {
    const QStringList values = description.split(u';');
    if (values.size() % 5 != 0)
        return {};
    QList<GradientStep> steps;
    for (qsizetype i = 0; i < values.size(); i += 5) {
        bool ok[4] = {};
        const uint from = values[i].toUInt(&ok[0]);
        const uint to = values[i + 1].toUInt(&ok[1]);
        const int share = values[i + 2].toInt(&ok[2]);
        const int direction = values[i + 3].toInt(&ok[3]);
        if (!(ok[0] && ok[1] && ok[2] && ok[3]) || share < 0 || share > 100)
            return {};
        steps.append({windowsColour(from), windowsColour(to), share, direction});
    }
    return steps;
}

// Over the desktop's own style, so that what the skin does not cover looks as in any other
// program there.
SkinStyle::SkinStyle(const Skin* skin) {
    // Without a skin every section stays empty, so buttons, edit fields and menus take the base
    // style, while hints and gauges are still drawn here.
    if (skin == nullptr)
        return;
    if (const SkinSection* hint = skin->section(QStringLiteral("HINT")))
        hint_ = *hint;
    if (const SkinSection* gauge = skin->section(QStringLiteral("GAUGE"))) {
        gaugeGround_ = gauge->ground;
        // A gauge section without a "bar" colour fills its bar with the text colour.
        gaugeBar_ = gauge->bar.isValid() ? gauge->bar : gauge->text;
        gaugeText_ = gauge->text;
    }
    const SkinSection* form = skin->section(QStringLiteral("FORM"));
    const SkinSection* strip = skin->section(QStringLiteral("ICOLINE"));
    const SkinSection* button = skin->section(QStringLiteral("BUTTON"));
    if (button != nullptr)
        button_ = *button;
    if (const SkinSection* side = skin->section(QStringLiteral("SPEEDBUTTON")))
        sideButton_ = *side;
    if (const SkinSection* edit = skin->section(QStringLiteral("EDIT")))
        edit_ = *edit;
    // The menu colours below need "FORM", and every menu override checks form_, so without it they
    // stay unset and unused.
    if (form == nullptr)
        return;
    form_ = *form;
    strip_ = strip != nullptr ? strip->ground : form->ground;
    // Without "BUTTON" the selected menu item takes the form's ground made darker (factor 110).
    highlight_ = button != nullptr ? button->ground : form->ground.darker(110);
    border_ = button != nullptr && button->border.isValid() ? button->border : form->text;
    // Without a grey in "BUTTON", disabled menu text is the form's text made lighter (factor 200).
    gray_ = button != nullptr && button->grayText.isValid() ? button->grayText : form->text.lighter(200);
}

void SkinStyle::polish(QWidget* widget) {
    // The base style polishes first, so the palette set below is not overwritten by it.
    QProxyStyle::polish(widget);
    if (isHint(widget)) {
        polishHint(widget);
        return;
    }
    polishColours(widget);
    // A widget can be polished again, for example when its style is set anew; this check keeps a
    // second HoverFade off it.
    if (widget->findChild<HoverFade*>(QString(), Qt::FindDirectChildrenOnly) != nullptr)
        return;
    if (button_ && qobject_cast<QPushButton*>(widget) != nullptr) {
        // Hover attributes are turned on so the button gets hover updates; the fade itself is
        // driven by Enter and Leave in HoverFade.
        widget->setAttribute(Qt::WA_Hover);
        new HoverFade(widget, fadeSteps(*button_, false));
    } else if (sideButton_ && qobject_cast<QToolButton*>(widget) != nullptr) {
        widget->setAttribute(Qt::WA_Hover);
        new HoverFade(widget, fadeSteps(*sideButton_, true));
    }
}

void SkinStyle::unpolish(QWidget* widget) {
    // Removing the fade and clearing the property lets a later paint read level 0 and makes the
    // next polish attach a fresh fade.
    if (auto* fade = widget->findChild<HoverFade*>(QString(), Qt::FindDirectChildrenOnly)) {
        delete fade;
        widget->setProperty(kFadeLevelProperty, QVariant());
    }
    QProxyStyle::unpolish(widget);
}

// The skin's colours: a window's ground and text, a label's text (labels draw on the window),
// an edit field's ground and, where the section has one, its text colour. Menus are drawn in
// their colours, and what the skin has no section for keeps the desktop's palette.
void SkinStyle::polishColours(QWidget* widget) const {
    // Menus take no palette here because their ground, items and frame are painted by the style
    // itself.
    if (qobject_cast<QMenu*>(widget) != nullptr)
        return;
    if (widget->isWindow() && form_) {
        recolour(widget, {{QPalette::Window, form_->ground},
                          {QPalette::WindowText, form_->text},
                          {QPalette::ButtonText, form_->text}});
        // Without automatic background filling, a window would not show the new Window colour.
        widget->setAutoFillBackground(true);
    } else if (qobject_cast<QLabel*>(widget) != nullptr && form_) {
        recolour(widget, {{QPalette::WindowText, form_->text}});
    } else if (qobject_cast<QLineEdit*>(widget) != nullptr && edit_) {
        recolour(widget, {{QPalette::Base, edit_->ground}, {QPalette::Text, edit_->text}});
    }
}

// What Qt's tool-tip label takes from the desktop's palette and the style's metrics, a hint
// takes from its section (or its stored look), with margins of its own on each axis.
void SkinStyle::polishHint(QWidget* hint) const {
    // Starts from the font the application gives tool-tip labels; only a hint without a skin
    // section switches to a fixed family list at 11 pixels.
    QFont font = QApplication::font("QTipLabel");
    QColor text = kOwnHintText;
    QMargins margins(kOwnHintMarginX, kOwnHintMarginY, kOwnHintMarginX, kOwnHintMarginY);
    double opacity = kOwnHintOpacity;
    if (hint_) {
        text = hint_->text;
        // A skinned hint's margin is its border width plus the extra; for example border width 2
        // gives 6 pixels on each side.
        const int margin = hint_->borderWidth + kSkinHintMarginExtra;
        margins = QMargins(margin, margin, margin, margin);
        opacity = 1.0;
    } else {
        font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")});
        font.setPixelSize(11);
    }
    hint->setFont(font);
    recolour(hint, {{QPalette::WindowText, text}});
    hint->setContentsMargins(margins);
    // Opacity is set only when platformHasWindowOpacity() returns true.
    if (platformHasWindowOpacity())
        hint->setWindowOpacity(opacity);
}

int SkinStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    // With a "FORM" section, menus keep one pixel of panel and margin, which is where
    // paintMenuFrame draws the frame.
    if (form_) {
        switch (metric) {
        case PM_MenuPanelWidth:
        case PM_MenuHMargin:
        case PM_MenuVMargin:
            return 1;
        default:
            break;
        }
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}

QSize SkinStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                  const QWidget* widget) const {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    // Only menu items of a skinned menu are measured here; everything else is measured by the base
    // style.
    if (type != CT_MenuItem || item == nullptr || !form_)
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    // A separator is kStripWidth + 16 wide and 7 pixels high, enough for the line drawn through
    // its middle.
    if (item->menuItemType == QStyleOptionMenuItem::Separator)
        return {kStripWidth + 16, 7};
    const QFontMetrics metrics(item->font);
    // Only the text before a tab is measured and drawn, so a shortcut after the tab takes no
    // width.
    const int textWidth = metrics.horizontalAdvance(item->text.section(u'\t', 0, 0));
    // The width is the strip, 8 pixels before the text, the text, and 24 after it. The height is
    // the font height plus 8, but at least 20: a 13-pixel font gives 21, a 10-pixel font gives 20.
    return {kStripWidth + 8 + textWidth + 24, std::max(metrics.height() + 8, 20)};
}

void SkinStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const {
    if (form_ && element == PE_PanelMenu) {
        paintMenuGround(painter, option->rect);
        return;
    }
    if (form_ && element == PE_FrameMenu) {
        paintMenuFrame(painter, option->rect);
        return;
    }
    // The hint test needs the widget, so a tip panel painted without one goes to the base style.
    if (element == PE_PanelTipLabel && widget != nullptr && isHint(widget)) {
        drawHintPanel(option->rect, painter);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void SkinStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const {
    switch (element) {
    case CE_ProgressBar:
        // The gauge is drawn here with or without a "GAUGE" section.
        drawProgressBar(option, painter, widget);
        return;
    case CE_PushButton:
        if (button_) {
            drawPushButton(option, painter, widget);
            return;
        }
        break;
    case CE_MenuEmptyArea:
        if (form_) {
            paintMenuGround(painter, option->rect);
            if (widget != nullptr)
                paintMenuFrame(painter, widget->rect());
            return;
        }
        break;
    case CE_MenuItem:
        if (form_ && qstyleoption_cast<const QStyleOptionMenuItem*>(option) != nullptr) {
            drawMenuItem(option, painter);
            return;
        }
        break;
    default:
        break;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void SkinStyle::drawProgressBar(const QStyleOption* option, QPainter* painter, const QWidget* widget) const {
    const auto* bar = qstyleoption_cast<const QStyleOptionProgressBar*>(option);
    if (bar == nullptr)
        return;
    const QRect area = option->rect;
    const int span = bar->maximum - bar->minimum;
    // The progress is clamped into the range first. With width 200, range 0..50 and progress 20,
    // the filled width is 200·20/50 = 80; an empty range (span 0) fills nothing.
    const int value = std::clamp(bar->progress, bar->minimum, bar->maximum);
    const int filled = span > 0 ? area.width() * (value - bar->minimum) / span : 0;
    const QRect done(area.left(), area.top(), filled, area.height());
    painter->save();
    painter->fillRect(area, gaugeGround_);
    painter->fillRect(done, gaugeBar_);
    if (bar->textVisible) {
        // The percentage reads in the text colour over the ground and inverted over the bar.
        if (widget != nullptr)
            painter->setFont(widget->font());
        // Each setClipRect replaces the previous clip: first the text is drawn across the whole
        // area in the text colour, then again, clipped to the filled part, in the ground colour.
        painter->setClipRect(area);
        painter->setPen(gaugeText_);
        painter->drawText(area, Qt::AlignCenter, bar->text);
        painter->setClipRect(done);
        painter->setPen(gaugeGround_);
        painter->drawText(area, Qt::AlignCenter, bar->text);
    }
    // restore() undoes the clip, pen and font set above.
    painter->restore();
}

void SkinStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                   QPainter* painter, const QWidget* widget) const {
    // A tool button is drawn whole here, face and text, only when the skin has a "SPEEDBUTTON"
    // section.
    if (control == CC_ToolButton && sideButton_) {
        drawToolButton(option, painter, widget);
        return;
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

void SkinStyle::drawToolButton(const QStyleOption* option, QPainter* painter, const QWidget* widget) const {
    const SkinSection& s = *sideButton_;
    const auto* toolButton = qstyleoption_cast<const QStyleOptionToolButton*>(option);
    const bool down = option->state & State_Sunken;
    const int steps = fadeSteps(s, true);
    const int level = widget != nullptr ? widget->property(kFadeLevelProperty).toInt() : 0;
    const int restAlpha = std::clamp(s.restAlpha, 0, 255);
    const int hotAlpha = std::clamp(s.hotAlpha, 0, 255);
    // The opacity moves linearly from rest to hot with the fade level. With rest 0, hot 255 and
    // level 10 of 20 steps, alpha is 255·10/20 = 127.
    const int alpha = restAlpha + (hotAlpha - restAlpha) * level / steps;
    // Without a border colour the frame takes the ground colour and blends into the face.
    const QColor border = s.border.isValid() ? s.border : s.ground;
    painter->save();
    // At alpha 0 no face or frame is painted, and only the text shows.
    if (alpha > 0) {
        painter->setOpacity(alpha / 255.0);
        const QRect face = option->rect.adjusted(0, 0, -1, -1);
        painter->fillRect(face, down ? s.ground.darker(110) : s.ground);
        painter->setPen(border);
        painter->drawRect(face);
        // Opacity goes back to full so the caption is never faded.
        painter->setOpacity(1.0);
    }
    painter->setPen(s.text);
    if (widget != nullptr)
        painter->setFont(widget->font());
    // A pressed button moves its text one pixel right and down.
    const QPoint shift = down ? QPoint(1, 1) : QPoint();
    painter->drawText(option->rect.translated(shift), Qt::AlignCenter | Qt::TextShowMnemonic,
                      toolButton != nullptr ? toolButton->text : QString());
    painter->restore();
}

void SkinStyle::drawPushButton(const QStyleOption* option, QPainter* painter, const QWidget* widget) const {
    const SkinSection& s = *button_;
    const auto* pushButton = qstyleoption_cast<const QStyleOptionButton*>(option);
    const bool enabled = option->state & State_Enabled;
    const bool down = option->state & State_Sunken;
    const int level = widget != nullptr ? widget->property(kFadeLevelProperty).toInt() : 0;
    // A disabled button always shows its rest face, whatever its fade level.
    QColor face = enabled ? blend(s.ground, s.hotGround, level, s.fadeSteps) : s.ground;
    // While pressed, the down colour replaces the faded face, but only when the section has one.
    if (enabled && down && s.downGround.isValid())
        face = s.downGround;
    const QRect box = option->rect;
    painter->save();
    painter->fillRect(box, face);
    if (s.border.isValid()) {
        painter->setPen(s.border);
        painter->drawRect(box.adjusted(0, 0, -1, -1));
    }
    // The focus mark is a dotted rectangle two pixels inside the face, drawn in the text colour.
    if (option->state & State_HasFocus) {
        painter->setPen(QPen(s.text, 1, Qt::DotLine));
        painter->drawRect(box.adjusted(2, 2, -3, -3));
    }
    // Disabled text uses grayText only when it is valid; otherwise the normal text colour is used.
    painter->setPen(enabled || !s.grayText.isValid() ? s.text : s.grayText);
    if (widget != nullptr)
        painter->setFont(widget->font());
    const QPoint shift = down ? QPoint(1, 1) : QPoint();
    painter->drawText(box.translated(shift), Qt::AlignCenter | Qt::TextShowMnemonic,
                      pushButton != nullptr ? pushButton->text : QString());
    painter->restore();
}

void SkinStyle::drawMenuItem(const QStyleOption* option, QPainter* painter) const {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    const QRect box = option->rect;
    // Each item paints its own ground and strip first, so the strip stays unbroken from item to
    // item.
    paintMenuGround(painter, box);
    const int textLeft = box.left() + kStripWidth + 8;
    // A separator is a single line in the border colour through the middle of its row, starting
    // just left of where text begins.
    if (item->menuItemType == QStyleOptionMenuItem::Separator) {
        painter->setPen(border_);
        const int y = box.center().y();
        painter->drawLine(textLeft - 4, y, box.right() - 4, y);
        return;
    }
    const bool enabled = option->state & State_Enabled;
    // Only an enabled selected item gets the highlight face, placed right of the strip and one
    // pixel inside the item.
    if (enabled && (option->state & State_Selected)) {
        const QRect face(box.left() + kStripWidth + 1, box.top() + 1, box.width() - kStripWidth - 3,
                         box.height() - 2);
        painter->fillRect(face, highlight_);
        painter->setPen(border_);
        painter->drawRect(face.adjusted(0, 0, -1, -1));
    }
    painter->setPen(enabled ? form_->text : gray_);
    painter->setFont(item->font);
    // Text is left-aligned and vertically centred, starting 8 pixels right of the strip.
    const QRect textBox(textLeft, box.top(), box.right() - textLeft, box.height());
    painter->drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
                      item->text.section(u'\t', 0, 0));
}

void SkinStyle::drawHintPanel(const QRect& area, QPainter* painter) const {
    painter->save();
    if (hint_) {
        // With a valid groundEnd the hint ground runs top to bottom from ground to groundEnd;
        // otherwise it is flat.
        if (hint_->groundEnd.isValid()) {
            QLinearGradient gradient(area.topLeft(), area.bottomLeft());
            gradient.setColorAt(0, hint_->ground);
            gradient.setColorAt(1, hint_->groundEnd);
            painter->fillRect(area, gradient);
        } else {
            painter->fillRect(area, hint_->ground);
        }
        if (hint_->border.isValid() && hint_->borderWidth > 0) {
            QPen pen(hint_->border, hint_->borderWidth);
            pen.setJoinStyle(Qt::MiterJoin);
            painter->setPen(pen);
            // The pen is centred on the rectangle, so it is moved in by half the width to keep the
            // whole frame inside the hint.
            const int half = hint_->borderWidth / 2;
            painter->drawRect(area.adjusted(half, half, -half - 1, -half - 1));
        }
        painter->restore();
        return;
    }
    painter->fillRect(area, kOwnHintGround);
    // The gradient covers the top part of the hint, its steps one after the other.
    const int extent = area.height() * kOwnHintGradientPercent / 100;
    int top = area.top();
    // Parsed once, on the first unskinned hint, and then kept for the program's life.
    static const QList<GradientStep> steps = parseGradient(QString::fromLatin1(kOwnHintGradient));
    for (const GradientStep& step : steps) {
        // A step's band is its share of the extent, rounded down. A step with share 50 over 9
        // pixels gives 4; a band of 0 is skipped without moving `top`.
        const int band = extent * step.share / 100;
        if (band <= 0)
            continue;
        const QRect strip(area.left(), top, area.width(), band);
        // Direction 1 runs left to right; any other value runs top to bottom.
        QLinearGradient gradient = step.direction == 1 ? QLinearGradient(strip.topLeft(), strip.topRight())
                                                       : QLinearGradient(strip.topLeft(), strip.bottomLeft());
        gradient.setColorAt(0, step.from);
        gradient.setColorAt(1, step.to);
        painter->fillRect(strip, gradient);
        top += band;
    }
    // A raised one-pixel bevel.
    painter->setPen(kOwnHintBevelLight);
    // Light on the top and left edges and dark on the bottom and right edges makes the hint look
    // raised.
    painter->drawLine(area.topLeft(), area.topRight());
    painter->drawLine(area.topLeft(), area.bottomLeft());
    painter->setPen(kOwnHintBevelDark);
    painter->drawLine(area.bottomLeft(), area.bottomRight());
    painter->drawLine(area.topRight(), area.bottomRight());
    painter->restore();
}

// The strip's colour runs from the menu's left edge whatever the rectangle painted, so items
// and the empty area line up.
void SkinStyle::paintMenuGround(QPainter* painter, const QRect& box) const {
    // Callers check form_ before calling, because both ground and strip come from the form's
    // colours.
    painter->fillRect(box, form_->ground);
    // The strip covers x from the box's left edge up to kStripWidth, counted from the menu's left
    // edge; a box that starts right of that gets no strip.
    const int stripRight = std::min(box.right(), kStripWidth);
    if (box.left() <= stripRight)
        painter->fillRect(QRect(QPoint(box.left(), box.top()), QPoint(stripRight, box.bottom())), strip_);
}

// The rectangle is shrunk by one pixel at the right and bottom so the one-pixel outline stays
// inside the box.
void SkinStyle::paintMenuFrame(QPainter* painter, const QRect& box) const {
    painter->setPen(border_);
    painter->drawRect(box.adjusted(0, 0, -1, -1));
}

} // namespace toolkit

#include "skin_style.moc"
