#pragma once

#include "ui/toolkit/skin_file.h"

#include <QProxyStyle>

namespace toolkit {

// The pop-up menu in the skin: the window section's ground and text, the icon strip down the
// left edge, the push-button face behind the item under the pointer.
// `strip` and `button` may be null; the window section's colours stand in for them.
class MenuStyle : public QProxyStyle {
    Q_OBJECT
public:
    static constexpr int kStripWidth = 22;

    MenuStyle(const SkinSection& form, const SkinSection* strip, const SkinSection* button);

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;

private:
    void paintGround(QPainter* painter, const QRect& box) const;
    void paintFrame(QPainter* painter, const QRect& box) const;

    SkinSection form_;
    QColor strip_;
    QColor highlight_;
    QColor border_;
    QColor gray_;
};

} // namespace toolkit
