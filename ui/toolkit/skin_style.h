#pragma once

#include "ui/toolkit/skin_file.h"

#include <QProxyStyle>

#include <optional>

namespace toolkit {

// One step of a gradient description: a band of `share` per cent of the gradient's extent,
// running from `from` to `to` (direction 0 top to bottom, 1 left to right).
struct GradientStep {
    QColor from;
    QColor to;
    int share = 0;
    int direction = 0;
};

// Reads a gradient description: steps of five values separated by ";", each a start colour, an
// end colour (both as Windows colour numbers, 0x00BBGGRR), a share in per cent, a direction code
// and a value we do not use. A malformed description gives no steps.
QList<GradientStep> parseGradient(const QString& description);

// The skin as a Qt style over the desktop's own, set on every control of the windows the skin
// covers. It draws:
// - push buttons in the "BUTTON" section's colours, fading between the face at rest and the
//   face under the pointer;
// - tool buttons (the side buttons) in the "SPEEDBUTTON" section's, as a caption alone at rest
//   whose face fades in under the pointer;
// - pop-up menus in the "FORM" section's ground and text, with the "ICOLINE" strip down the left
//   edge and the push-button face behind the item under the pointer;
// - progress bars in the "GAUGE" section's ground, bar and text; without a skin, or a skin
//   without that section, in their stored look, black on white;
// - hint windows (labels with the tool-tip window type) in the "HINT" section's ground, border
//   and text, in the desktop's tool-tip font; without that section, in their stored look: a
//   yellow ground under a gradient band, a raised bevel, small black text, slightly translucent.
// When it polishes a widget it gives windows, labels and edit fields the skin's colours (the
// "FORM" and "EDIT" sections). What the skin does not cover, the desktop's style draws.
//
// A button's fade level is kept in its "skinFadeLevel" property (0 at rest .. the section's fade
// steps under the pointer), so that the state can be read from outside.
class SkinStyle : public QProxyStyle {
    Q_OBJECT
public:
    static constexpr int kStripWidth = 22;

    // `skin` may be null: the style then draws progress bars and hints alone, in their stored
    // looks.
    explicit SkinStyle(const Skin* skin);

    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override;

private:
    void drawPushButton(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
    void drawProgressBar(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
    void drawToolButton(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
    void drawMenuItem(const QStyleOption* option, QPainter* painter) const;
    void drawHintPanel(const QRect& area, QPainter* painter) const;
    void polishHint(QWidget* hint) const;
    void polishColours(QWidget* widget) const;
    void paintMenuGround(QPainter* painter, const QRect& box) const;
    void paintMenuFrame(QPainter* painter, const QRect& box) const;

    std::optional<SkinSection> form_;
    std::optional<SkinSection> button_;
    std::optional<SkinSection> sideButton_;
    std::optional<SkinSection> hint_;
    std::optional<SkinSection> edit_;
    QColor gaugeGround_ = Qt::white;
    QColor gaugeBar_ = Qt::black;
    QColor gaugeText_ = Qt::black;
    QColor strip_;
    QColor highlight_;
    QColor border_;
    QColor gray_;
};

} // namespace toolkit
