/*
 * Loads fonts from exact files and turns text into glyph outlines on one baseline. advanceWidth
 * sums the same kerned advances plus tracking that textOutline steps its pen by, so
 * centredTextOutline can shift an outline left by half that width.
 */
#include "lettering.h"

#include <QFile>

#include <stdexcept>

namespace assetgen {

QRawFont fontFromFile(const QString& path, qreal pixelSize) {
    // Checked before loading, so a missing file gets its own message instead of the generic
    // unreadable-font error below.
    if (!QFile::exists(path)) {
        throw std::runtime_error("font file not found: " + path.toStdString() +
                                 " (assets/generator/make-assets.sh installs the fonts)");
    }
    // Unhinted outlines: hinting would tie the shapes to the rasteriser's version and settings.
    QRawFont font(path, pixelSize, QFont::PreferNoHinting);
    if (!font.isValid()) {
        throw std::runtime_error("cannot read font file: " + path.toStdString());
    }
    return font;
}

QPainterPath textOutline(const QRawFont& font, const QString& text, qreal tracking) {
    const QList<quint32> glyphs = font.glyphIndexesForString(text);
    const QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs, QRawFont::KernedAdvances);
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    QPointF pen(0, 0);
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        path.addPath(font.pathForGlyph(glyphs[i]).translated(pen));
        // Each glyph starts where the previous one's kerned advance plus tracking ended.
        pen += advances[i] + QPointF(tracking, 0);
    }
    return path;
}

qreal advanceWidth(const QRawFont& font, const QString& text, qreal tracking) {
    const QList<quint32> glyphs = font.glyphIndexesForString(text);
    const QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs, QRawFont::KernedAdvances);
    qreal width = 0;
    for (const QPointF& advance : advances) {
        width += advance.x() + tracking;
    }
    // Tracking was added after the last glyph too, so it is taken off once: advances 10 and 12
    // with tracking 1 give 24 - 1 = 23. Empty text gives 0.
    return glyphs.isEmpty() ? 0 : width - tracking;
}

QPainterPath centredTextOutline(const QRawFont& font, const QString& text, qreal tracking) {
    return textOutline(font, text, tracking).translated(-advanceWidth(font, text, tracking) / 2, 0);
}

} // namespace assetgen
