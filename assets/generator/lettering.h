#pragma once

#include <QPainterPath>
#include <QRawFont>
#include <QString>

namespace assetgen {

// A font taken from one exact file rather than picked by family name, so that the pictures do not
// change with whatever else the machine has installed. Throws std::runtime_error when the file is
// missing or unreadable.
QRawFont fontFromFile(const QString& path, qreal pixelSize);

// The outline of `text` set on one line with its left end of the baseline at the origin.
// `tracking` adds that many pixels after every character. The glyphs are placed by their kerned
// advances without further shaping, which all our texts (plain words, no ligatures needed) allow.
// Fill with the winding rule: letters of script faces overlap their neighbours.
QPainterPath textOutline(const QRawFont& font, const QString& text, qreal tracking = 0);

// The same, horizontally centred on x = 0.
QPainterPath centredTextOutline(const QRawFont& font, const QString& text, qreal tracking = 0);

// The width the text advances by (not its ink extent).
qreal advanceWidth(const QRawFont& font, const QString& text, qreal tracking = 0);

} // namespace assetgen
