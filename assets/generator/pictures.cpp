#include "pictures.h"

#include "generated/version.h"
#include "lettering.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <stdexcept>
#include <vector>

namespace assetgen {
namespace {

constexpr double pi = std::numbers::pi;

// ---------------------------------------------------------------------------------------------
// Banknote

// The note's inks, from paper to the darkest print.
const QColor paper(236, 243, 238);
const QColor tintGreen(170, 208, 190);
const QColor lineInk(58, 128, 134);
const QColor darkInk(22, 76, 88);

// Where the main window puts its own things over the picture, in picture coordinates (the picture
// stands one row above the window, so a window row r is picture row r + 1).
const QRectF titleZone(8, 10, 394, 65);
const QRectF entryZone(2, 66, 138, 158);     // label, fields, buttons and gauge, the watermark below them
const QRectF buttonZone(403, 33, 98.5, 147); // the five side buttons

QColor withAlpha(QColor colour, int alpha) {
    colour.setAlpha(alpha);
    return colour;
}

// Parallel sine waves filling `area`: the fine background print of a note.
void waveField(QPainter& p, const QRectF& area, qreal spacing, qreal amplitude, qreal period, qreal phaseStep,
               const QPen& pen) {
    p.save();
    p.setClipRect(area);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    int index = 0;
    for (qreal y = area.top() - amplitude; y <= area.bottom() + amplitude; y += spacing, ++index) {
        QPainterPath wave;
        const qreal phase = index * phaseStep;
        for (qreal x = area.left() - 2; x <= area.right() + 2; x += 1.5) {
            const QPointF point(x, y + amplitude * std::sin(2 * pi * x / period + phase));
            if (x == area.left() - 2) {
                wave.moveTo(point);
            } else {
                wave.lineTo(point);
            }
        }
        p.drawPath(wave);
    }
    p.restore();
}

// A closed guilloche curve: a hypotrochoid whose rolling circle makes `lobes` loops around `centre`.
QPainterPath rosette(QPointF centre, qreal outer, qreal inner, int lobes, qreal turn) {
    QPainterPath path;
    const int steps = 720;
    for (int i = 0; i <= steps; ++i) {
        const qreal t = 2 * pi * i / steps;
        const qreal r = inner + (outer - inner) * (0.5 + 0.5 * std::cos(lobes * t));
        const QPointF point(centre.x() + r * std::cos(t + turn), centre.y() + r * std::sin(t + turn));
        if (i == 0) {
            path.moveTo(point);
        } else {
            path.lineTo(point);
        }
    }
    path.closeSubpath();
    return path;
}

// A rope border: two waves in opposite phase between two rules, along a rectangle.
void ropeBorder(QPainter& p, const QRectF& outer, qreal width) {
    const QRectF inner = outer.adjusted(width, width, -width, -width);
    p.setBrush(Qt::NoBrush);
    QPainterPath band;
    band.addRect(outer);
    band.addRect(inner);
    p.fillPath(band, tintGreen);
    p.save();
    p.setClipPath(band);
    for (int k = 0; k < 2; ++k) {
        p.setPen(QPen(withAlpha(darkInk, 150), 0.7));
        const qreal phase = k * pi;
        const qreal mid = width / 2;
        const qreal amplitude = width / 2 - 0.8;
        // top and bottom edges
        for (const qreal y : {outer.top() + mid, outer.bottom() - mid}) {
            QPainterPath wave;
            for (qreal x = outer.left(); x <= outer.right(); x += 0.75) {
                const QPointF point(x, y + amplitude * std::sin(x / 2.2 + phase));
                x == outer.left() ? wave.moveTo(point) : wave.lineTo(point);
            }
            p.drawPath(wave);
        }
        for (const qreal x : {outer.left() + mid, outer.right() - mid}) {
            QPainterPath wave;
            for (qreal y = outer.top(); y <= outer.bottom(); y += 0.75) {
                const QPointF point(x + amplitude * std::sin(y / 2.2 + phase), y);
                y == outer.top() ? wave.moveTo(point) : wave.lineTo(point);
            }
            p.drawPath(wave);
        }
    }
    p.restore();
    p.setPen(QPen(darkInk, 1.0));
    p.drawRect(outer);
    p.setPen(QPen(darkInk, 0.8));
    p.drawRect(inner);
}

// A stylised monument: a cloaked figure holding up a small domed church, on a stepped pedestal.
QPainterPath monument(QPointF base, qreal height) {
    const qreal s = height / 100.0; // the design is drawn on a 100-unit-high grid
    auto at = [&](qreal x, qreal y) { return QPointF(base.x() + x * s, base.y() - y * s); };
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    // pedestal: three steps and a die
    path.addRect(QRectF(at(-30, 6), at(30, 0)));
    path.addRect(QRectF(at(-25, 11), at(25, 6)));
    path.addRect(QRectF(at(-18, 38), at(18, 11)));
    path.addRect(QRectF(at(-21, 42), at(21, 38)));
    // the cloak, widening to the ground
    QPainterPath cloak;
    cloak.moveTo(at(-14, 42));
    cloak.cubicTo(at(-12, 58), at(-9, 70), at(-7, 78));
    cloak.lineTo(at(7, 78));
    cloak.cubicTo(at(9, 70), at(12, 58), at(15, 42));
    cloak.closeSubpath();
    path.addPath(cloak);
    // shoulders and head
    path.addEllipse(QRectF(at(-9, 82), at(9, 74)));
    path.addEllipse(QRectF(at(-4.5, 92), at(4.5, 81)));
    // left arm raised, carrying the church
    QPainterPath arm;
    arm.moveTo(at(-8, 79));
    arm.lineTo(at(-19, 80));
    arm.lineTo(at(-21, 84));
    arm.lineTo(at(-17, 85));
    arm.lineTo(at(-8, 75));
    arm.closeSubpath();
    path.addPath(arm);
    path.addRect(QRectF(at(-26, 94), at(-14, 84)));
    QPainterPath dome;
    dome.moveTo(at(-25, 94));
    dome.cubicTo(at(-26, 99), at(-20, 100), at(-20, 104));
    dome.cubicTo(at(-20, 100), at(-14, 99), at(-15, 94));
    dome.closeSubpath();
    path.addPath(dome);
    path.addRect(QRectF(at(-20.6, 109), at(-19.4, 103)));
    path.addRect(QRectF(at(-22.5, 107.2), at(-17.5, 106)));
    // right hand on a staff with a cross
    path.addRect(QRectF(at(11, 96), at(13, 42)));
    path.addRect(QRectF(at(8, 92), at(16, 90)));
    QPainterPath forearm;
    forearm.moveTo(at(7, 78));
    forearm.lineTo(at(13, 70));
    forearm.lineTo(at(13, 66));
    forearm.lineTo(at(6, 72));
    forearm.closeSubpath();
    path.addPath(forearm);
    return path;
}

// A town on the horizon: houses, a bell tower and churches with onion domes, standing on the
// bottom edge of `area`.
QPainterPath skyline(const QRectF& area) {
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    const qreal ground = area.bottom();
    const qreal h = area.height();
    auto block = [&](qreal x, qreal width, qreal height) {
        path.addRect(QRectF(x, ground - height, width, height));
    };
    auto onion = [&](qreal cx, qreal baseY, qreal width) {
        QPainterPath dome;
        dome.moveTo(cx - width / 2, baseY);
        dome.cubicTo(QPointF(cx - width * 0.75, baseY - width * 0.6),
                     QPointF(cx - width * 0.1, baseY - width * 0.8), QPointF(cx, baseY - width * 1.35));
        dome.cubicTo(QPointF(cx + width * 0.1, baseY - width * 0.8),
                     QPointF(cx + width * 0.75, baseY - width * 0.6), QPointF(cx + width / 2, baseY));
        dome.closeSubpath();
        path.addPath(dome);
        path.addRect(QRectF(cx - 0.4, baseY - width * 1.35 - 3.5, 0.8, 3.5));
        path.addRect(QRectF(cx - 1.6, baseY - width * 1.35 - 2.6, 3.2, 0.7));
    };
    // left: houses and a church with five domes
    block(area.left(), 14, h * 0.30);
    block(area.left() + 13, 10, h * 0.42);
    block(area.left() + 24, 22, h * 0.45);
    path.addRect(QRectF(area.left() + 29, ground - h * 0.62, 12, h * 0.2));
    onion(area.left() + 35, ground - h * 0.62, 9);
    onion(area.left() + 26.5, ground - h * 0.45, 5);
    onion(area.left() + 43.5, ground - h * 0.45, 5);
    block(area.left() + 47, 18, h * 0.26);
    block(area.left() + 64, 12, h * 0.36);
    // right: a bell tower with a spire and a small church
    block(area.right() - 70, 16, h * 0.30);
    block(area.right() - 55, 12, h * 0.72);
    block(area.right() - 53, 8, h * 0.86);
    QPainterPath spire;
    spire.moveTo(area.right() - 53, ground - h * 0.86);
    spire.lineTo(area.right() - 49, ground - h * 1.15);
    spire.lineTo(area.right() - 45, ground - h * 0.86);
    spire.closeSubpath();
    path.addPath(spire);
    block(area.right() - 43, 22, h * 0.40);
    onion(area.right() - 32, ground - h * 0.40, 8);
    block(area.right() - 21, 21, h * 0.28);
    return path;
}

// Blurs the alpha of a premultiplied white-on-transparent picture: three box passes each way,
// close to a Gaussian of that radius.
void blurAlpha(QImage& image, int radius) {
    const int w = image.width();
    const int h = image.height();
    std::vector<int> alpha(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            alpha[static_cast<size_t>(y) * w + x] = qAlpha(image.pixel(x, y));
        }
    }
    std::vector<int> line;
    auto pass = [&](int count, int stride, int start) {
        line.assign(static_cast<size_t>(count), 0);
        for (int i = 0; i < count; ++i) {
            int sum = 0;
            for (int k = -radius; k <= radius; ++k) {
                const int j = std::clamp(i + k, 0, count - 1);
                sum += alpha[static_cast<size_t>(start + j * stride)];
            }
            line[static_cast<size_t>(i)] = sum;
        }
        for (int i = 0; i < count; ++i) {
            alpha[static_cast<size_t>(start + i * stride)] =
                (line[static_cast<size_t>(i)] + radius) / (2 * radius + 1);
        }
    };
    for (int round = 0; round < 3; ++round) {
        for (int y = 0; y < h; ++y) {
            pass(w, 1, y * w);
        }
        for (int x = 0; x < w; ++x) {
            pass(h, w, x);
        }
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int a = alpha[static_cast<size_t>(y) * w + x];
            image.setPixel(x, y, qRgba(a, a, a, a));
        }
    }
}

// A soft-edged mask: the shapes `draw` fills, with their edges feathered.
template <typename Draw> QImage softMask(QSize size, Draw draw) {
    QImage mask(size, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    QPainter m(&mask);
    m.setRenderHint(QPainter::Antialiasing);
    m.setPen(Qt::NoPen);
    m.setBrush(Qt::white);
    draw(m);
    m.end();
    blurAlpha(mask, 2);
    return mask;
}

// `colour` laid through a mask, at most `strength` of 255 opaque.
QImage tinted(const QImage& mask, const QColor& colour, int strength) {
    QImage out(mask.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < mask.height(); ++y) {
        for (int x = 0; x < mask.width(); ++x) {
            const int a = qAlpha(mask.pixel(x, y)) * strength / 255;
            out.setPixel(x, y, qPremultiply(qRgba(colour.red(), colour.green(), colour.blue(), a)));
        }
    }
    return out;
}

void drawNumeral(QPainter& p, const QRawFont& font, const QString& text, QPointF baselineCentre,
                 qreal tracking, qreal squeeze) {
    QPainterPath outline = centredTextOutline(font, text, tracking);
    QTransform narrow;
    narrow.translate(baselineCentre.x(), baselineCentre.y());
    narrow.scale(squeeze, 1.0);
    outline = narrow.map(outline);
    p.setPen(QPen(paper, 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(outline);
    QLinearGradient ink(outline.boundingRect().topLeft(), outline.boundingRect().bottomLeft());
    ink.setColorAt(0, darkInk);
    ink.setColorAt(1, lineInk);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPath(outline);
}

void drawCaption(QPainter& p, const QRawFont& font, const QString& text, QPointF baselineCentre,
                 qreal tracking, const QColor& colour) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(centredTextOutline(font, text, tracking).translated(baselineCentre));
}

// ---------------------------------------------------------------------------------------------
// Title

// Rounds to the nearest multiple of 16; the top step, 256, becomes 255 so that the solid inside of a
// stroke stays fully opaque.
int quantiseAlpha(int alpha) {
    return std::min(255, (alpha + 8) / 16 * 16);
}

// ---------------------------------------------------------------------------------------------
// Pointer

// The arrow's outline in pixel units; the tip is at the top-left corner of pixel (0, 0).
QPainterPath arrowOutline() {
    QPainterPath path;
    path.moveTo(0, 0);
    path.lineTo(0, 22);
    path.lineTo(5, 17);
    path.lineTo(9.5, 26.5);
    path.lineTo(13, 25);
    path.lineTo(8.7, 16);
    path.lineTo(16, 16);
    path.closeSubpath();
    // Moved so that the left edge runs half a pixel outside column 0 and the slanted edge leaves
    // exactly pixels 0 to y of row y (at the top): the tip is pixel (0, 0) alone in the top row.
    return path.translated(-0.5, -1);
}

} // namespace

QImage banknote(const FontFiles& fonts) {
    QImage image(508, 229, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF note(0, 0, 508, 229);

    // Ground: a green-to-blue tint under two crossing fields of fine waves.
    QLinearGradient wash(note.topLeft(), note.bottomRight());
    wash.setColorAt(0, QColor(184, 218, 196));
    wash.setColorAt(0.55, QColor(172, 210, 206));
    wash.setColorAt(1, QColor(160, 198, 220));
    p.fillRect(note, wash);
    waveField(p, note, 2.6, 1.8, 34, 0.32, QPen(withAlpha(lineInk, 95), 0.55));
    p.save();
    p.translate(254, 114);
    p.rotate(90);
    waveField(p, QRectF(-130, -270, 260, 540), 3.2, 2.4, 46, 0.5, QPen(withAlpha(darkInk, 55), 0.5));
    p.restore();

    // Central field: the rosette behind the monument and a town on the horizon.
    const QRectF centre(146, 80, 252, 142);
    const QPointF hub(272, 139);
    p.save();
    QPainterPath centrePanel;
    centrePanel.addRoundedRect(centre, 12, 12);
    p.setClipPath(centrePanel);
    QRadialGradient glow(hub, 150);
    glow.setColorAt(0, QColor(150, 200, 190));
    glow.setColorAt(1, QColor(120, 170, 190));
    p.fillRect(centre, glow);
    waveField(p, centre, 2.2, 2.6, 22, 0.55, QPen(withAlpha(darkInk, 60), 0.55));
    for (int k = 0; k < 16; ++k) {
        p.setPen(QPen(withAlpha(k % 2 ? darkInk : QColor(245, 250, 246), k % 2 ? 110 : 150), 0.6));
        p.drawPath(rosette(hub, 70 - k * 0.8, 42 - k * 1.3, 20, k * pi / 160));
    }
    for (int k = 0; k < 10; ++k) {
        p.setPen(QPen(withAlpha(QColor(245, 250, 246), 170), 0.55));
        p.drawPath(rosette(hub, 38 - k * 0.7, 24 - k * 1.2, 14, k * pi / 70));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(darkInk, 120));
    p.drawPath(skyline(QRectF(centre.left(), 168, centre.width(), 34)));
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(darkInk, 1.2));
    p.drawPath(centrePanel);
    p.setPen(QPen(withAlpha(darkInk, 120), 0.6));
    p.drawRoundedRect(centre.adjusted(3, 3, -3, -3), 9, 9);

    const QPainterPath statue = monument(QPointF(272, 203), 106);
    p.setPen(QPen(QColor(236, 244, 240), 2.2));
    p.drawPath(statue);
    QLinearGradient bronze(QPointF(250, 96), QPointF(292, 203));
    bronze.setColorAt(0, QColor(34, 98, 110));
    bronze.setColorAt(1, QColor(14, 54, 64));
    p.setPen(Qt::NoPen);
    p.setBrush(bronze);
    p.drawPath(statue);
    p.save();
    p.setClipPath(statue);
    p.setPen(QPen(QColor(220, 238, 232, 70), 0.6));
    for (qreal x = 200; x < 330; x += 2.0) {
        p.drawLine(QPointF(x, 90), QPointF(x + 40, 210));
    }
    p.restore();

    // Quiet ground where the window's own things lie: the title, the entry controls on the
    // watermark field, the side buttons. Soft-edged, with a trace of the pattern left in it.
    // The title is large and black: a lighter veil is enough there.
    const QImage veil = softMask(
        image.size(), [&](QPainter& m) { m.drawRoundedRect(titleZone.adjusted(14, 2, -12, -4), 24, 24); });
    p.drawImage(0, 0, tinted(veil, QColor(240, 247, 242), 150));
    const QImage quiet = softMask(image.size(), [&](QPainter& m) {
        m.drawRoundedRect(entryZone, 26, 36);
        m.drawRoundedRect(buttonZone, 10, 10);
    });
    p.drawImage(0, 0, tinted(quiet, QColor(240, 246, 241), 226));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(withAlpha(lineInk, 150), 0.8, Qt::DotLine));
    p.drawRoundedRect(entryZone.adjusted(-1.5, -1.5, 1.5, 1.5), 27, 37);
    p.setPen(QPen(withAlpha(lineInk, 150), 0.8));
    p.drawRoundedRect(buttonZone.adjusted(-1.5, -1.5, 1.5, 1.5), 11, 11);

    // The watermark: a ghost of the numeral low in the oval.
    const QRawFont ghostFont = fontFromFile(fonts.serifBold, 30);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(222, 234, 228));
    p.drawPath(
        centredTextOutline(ghostFont, QStringLiteral("1000"), 1).translated(entryZone.center().x(), 206));

    // Texts and numerals.
    const QRawFont captionFont = fontFromFile(fonts.serifBold, 11);
    QTransform squeeze;
    squeeze.translate(454, 26);
    squeeze.scale(0.8, 1.0);
    p.setPen(Qt::NoPen);
    p.setBrush(darkInk);
    p.drawPath(squeeze.map(centredTextOutline(captionFont, QStringLiteral("БАНК РОССИИ"), 0.6)));
    const QRawFont valueFont = fontFromFile(fonts.serifBold, 12);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(236, 244, 240, 215));
    p.drawRoundedRect(QRectF(196, 205, 152, 15), 7.5, 7.5);
    drawCaption(p, valueFont, QStringLiteral("ТЫСЯЧА РУБЛЕЙ"), QPointF(272, 217), 1.2, darkInk);
    const QRawFont numeralFont = fontFromFile(fonts.serifBold, 37);
    drawNumeral(p, numeralFont, QStringLiteral("1000"), QPointF(453, 216), -0.5, 0.8);
    const QRawFont smallNumeralFont = fontFromFile(fonts.serifBold, 17);
    drawNumeral(p, smallNumeralFont, QStringLiteral("1000"), QPointF(181, 101), 0, 0.9);
    drawNumeral(p, smallNumeralFont, QStringLiteral("1000"), QPointF(363, 101), 0, 0.9);

    // The border stays outside the side buttons, whose last column is 500.
    ropeBorder(p, QRectF(1.5, 1.5, 505, 226), 4);
    for (const QPointF& corner : {QPointF(7, 7), QPointF(501, 7), QPointF(7, 222), QPointF(501, 222)}) {
        p.setPen(Qt::NoPen);
        p.setBrush(tintGreen);
        p.drawEllipse(corner, 7, 7);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(darkInk, 0.7));
        p.drawPath(rosette(corner, 6.5, 2.5, 8, 0));
        p.drawEllipse(corner, 7, 7);
    }
    p.end();
    return image;
}

QImage title(const FontFiles& fonts) {
    QImage coverage(350, 55, QImage::Format_ARGB32_Premultiplied);
    coverage.fill(Qt::transparent);
    const QRawFont font = fontFromFile(fonts.lettering, 44);
    QPainterPath text = textOutline(font, QStringLiteral("Bankolt v" BANKOLT_VERSION), 0.5);
    const QRectF ink = text.boundingRect();
    const QRectF room = QRectF(coverage.rect()).adjusted(3, 3, -3, -3);
    const qreal scale = std::min(room.width() / ink.width(), room.height() / ink.height());
    QTransform fit;
    fit.translate(room.center().x(), room.center().y());
    fit.scale(scale, scale);
    fit.translate(-ink.center().x(), -ink.center().y());
    text = fit.map(text);

    QPainter p(&coverage);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPath(text);
    p.end();

    QImage image(coverage.size(), QImage::Format_ARGB32);
    std::set<int> levels;
    for (int y = 0; y < image.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(coverage.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = quantiseAlpha(qAlpha(in[x]));
            levels.insert(alpha);
            out[x] = qRgba(0, 0, 0, alpha);
        }
    }
    if (levels.size() != 17) {
        throw std::runtime_error("the title's edges do not use every alpha level");
    }
    return image;
}

QImage skullIcon() {
    QImage image(48, 48, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor bone(232, 228, 214);
    const QColor boneShade(168, 162, 146);

    // Crossed bones behind the skull.
    for (const auto& [from, to] :
         {std::pair{QPointF(8, 30), QPointF(40, 44)}, std::pair{QPointF(40, 30), QPointF(8, 44)}}) {
        QLinearGradient shade(from, to);
        shade.setColorAt(0, bone);
        shade.setColorAt(1, boneShade);
        p.setPen(QPen(QBrush(shade), 4.2, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(from, to);
        const QPointF along = (to - from) / std::hypot(to.x() - from.x(), to.y() - from.y());
        const QPointF across(-along.y(), along.x());
        p.setPen(Qt::NoPen);
        p.setBrush(shade);
        for (const QPointF& end : {from, to}) {
            p.drawEllipse(end + across * 2.2, 2.6, 2.6);
            p.drawEllipse(end - across * 2.2, 2.6, 2.6);
        }
    }

    // The skull: cranium and jaw as one shape, outlined in black to part it from the bones.
    QPainterPath skull;
    skull.setFillRule(Qt::WindingFill);
    skull.addEllipse(QPointF(24, 19), 14, 14.5);
    skull.addRoundedRect(QRectF(15.5, 24, 17, 15), 4.5, 4.5);
    QRadialGradient light(QPointF(20, 14), 24);
    light.setColorAt(0, QColor(255, 254, 248));
    light.setColorAt(0.6, bone);
    light.setColorAt(1, boneShade);
    p.setPen(QPen(Qt::black, 1.6));
    p.setBrush(light);
    p.drawPath(skull.simplified());

    // Eye sockets, nose and teeth.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    for (const qreal side : {-1.0, 1.0}) {
        p.save();
        p.translate(24 + side * 6, 21.5);
        p.rotate(side * -12);
        p.drawEllipse(QPointF(0, 0), 4.3, 4.9);
        p.restore();
    }
    QPainterPath nose;
    nose.moveTo(24, 25.5);
    nose.lineTo(26.3, 30);
    nose.lineTo(21.7, 30);
    nose.closeSubpath();
    p.drawPath(nose);
    p.setPen(QPen(Qt::black, 1.1));
    p.drawLine(QPointF(18, 33.5), QPointF(30, 33.5));
    for (qreal x = 19.5; x <= 28.6; x += 3) {
        p.drawLine(QPointF(x, 31.5), QPointF(x, 38));
    }
    p.end();
    return image;
}

QImage sphereIcon() {
    QImage tile(48, 48, QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    QPainter p(&tile);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient ground(0, 0, 0, 48);
    ground.setColorAt(0, QColor(176, 176, 176));
    ground.setColorAt(1, QColor(146, 146, 146));
    p.fillRect(QRectF(0, 0, 48, 48), ground);
    p.setPen(QPen(QColor(198, 198, 198), 1));
    p.drawLine(QPointF(0.5, 0.5), QPointF(47.5, 0.5));
    p.drawLine(QPointF(0.5, 0.5), QPointF(0.5, 47.5));
    p.setPen(QPen(QColor(120, 120, 120), 1));
    p.drawLine(QPointF(0.5, 47.5), QPointF(47.5, 47.5));
    p.drawLine(QPointF(47.5, 0.5), QPointF(47.5, 47.5));
    p.setPen(Qt::NoPen);

    // A soft shadow under the ball.
    QRadialGradient shadow(QPointF(25, 42), 17);
    shadow.setColorAt(0, QColor(0, 0, 0, 110));
    shadow.setColorAt(1, QColor(0, 0, 0, 0));
    p.setBrush(shadow);
    p.save();
    p.translate(25, 42);
    p.scale(1.0, 0.3);
    p.drawEllipse(QPointF(0, 0), 17, 17);
    p.restore();

    // The ball: nearly black, a little lighter where the light falls, a rim lit from below.
    const QPointF centre(24, 23);
    const qreal radius = 18;
    QRadialGradient body(centre, radius, QPointF(18, 16));
    body.setColorAt(0, QColor(78, 78, 82));
    body.setColorAt(0.45, QColor(22, 22, 24));
    body.setColorAt(0.9, QColor(4, 4, 5));
    body.setColorAt(1, QColor(30, 30, 32));
    p.setBrush(body);
    p.drawEllipse(centre, radius, radius);

    // Gloss: a bright window reflection at the top left and a faint glow along the lower rim.
    p.save();
    p.translate(18.5, 13);
    p.rotate(-30);
    QLinearGradient gloss(QPointF(0, -4.6), QPointF(0, 4.6));
    gloss.setColorAt(0, QColor(255, 255, 255, 225));
    gloss.setColorAt(1, QColor(255, 255, 255, 10));
    p.setBrush(gloss);
    p.drawEllipse(QPointF(0, 0), 7.2, 4.6);
    p.setBrush(QColor(255, 255, 255, 250));
    p.drawEllipse(QPointF(-1.5, -1.6), 2.2, 1.3);
    p.restore();
    QRadialGradient rim(QPointF(27, 36), 9);
    rim.setColorAt(0, QColor(120, 120, 130, 120));
    rim.setColorAt(1, QColor(120, 120, 130, 0));
    p.setBrush(rim);
    p.save();
    p.setClipPath([&] {
        QPainterPath ball;
        ball.addEllipse(centre, radius - 0.6, radius - 0.6);
        return ball;
    }());
    p.drawEllipse(QPointF(27, 38), 11, 5);
    p.restore();
    p.end();

    return tile.convertToFormat(QImage::Format_RGB32);
}

QImage arrowPointer() {
    // The silhouette: pixels more than half inside the outline.
    QImage coverage(32, 32, QImage::Format_ARGB32_Premultiplied);
    coverage.fill(Qt::transparent);
    QPainter p(&coverage);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(arrowOutline());
    p.end();
    auto inside = [&](int x, int y) {
        return coverage.rect().contains(x, y) && qAlpha(coverage.pixel(x, y)) >= 128;
    };

    // Black edge pixels, then a bevel: light along the upper-left edge, dark along the lower-right,
    // and a grey that darkens from the tip towards the tail in between.
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            if (!inside(x, y)) {
                continue;
            }
            int grey = 0;
            const bool edge =
                !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            if (!edge) {
                if (!inside(x - 2, y) || !inside(x, y - 2) || !inside(x - 1, y - 1)) {
                    grey = 244;
                } else if (!inside(x + 2, y) || !inside(x, y + 2) || !inside(x + 1, y + 1)) {
                    grey = 118;
                } else {
                    grey = 212 - static_cast<int>(std::lround(2.2 * (x + y) / 2.0));
                }
            }
            image.setPixel(x, y, qRgb(grey, grey, grey));
        }
    }
    return image;
}

QImage about(const FontFiles& fonts) {
    QImage image(350, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // The author's mark: a double ring around the interlaced initials.
    const QColor grey(128, 128, 128);
    const QPointF centre(174.5, 29);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(grey, 2.4));
    p.drawEllipse(centre, 23, 23);
    p.setPen(QPen(grey, 0.9));
    p.drawEllipse(centre, 19.2, 19.2);
    const QRawFont markFont = fontFromFile(fonts.script, 23);
    p.setPen(Qt::NoPen);
    p.setBrush(grey);
    p.drawPath(
        centredTextOutline(markFont, QStringLiteral("BK"), -2.5).translated(centre.x() - 1, centre.y() + 8));

    // The About text, centred line by line.
    const QRawFont textFont = fontFromFile(fonts.script, 17.5);
    const QStringList lines = {
        QStringLiteral("Программа способная определить"),
        QStringLiteral("подлинность купюры достоинством в 1000"),
        QStringLiteral("рублей."),
        QStringLiteral("Обладая понятно интуитивным"),
        QStringLiteral("интерфейсом Вы быстро освоите работу в"),
        QStringLiteral("программе!"),
    };
    p.setBrush(Qt::black);
    qreal baseline = 76;
    for (const QString& line : lines) {
        // The window shows 349 columns: centre on the visible part.
        p.drawPath(centredTextOutline(textFont, line).translated(174.5, baseline));
        baseline += 22;
    }
    p.end();
    return image;
}

} // namespace assetgen
