#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QString>

// Readers for the Windows bitmap containers our icons, pointer and title picture come in (BMP,
// ICO, CUR), so that start-up needs none of Qt's image plugins: finding a plugin means scanning
// the plugin folder and loading every library in it that might read the data.
namespace pictures {

// A BMP file with 24 or 32 bits per pixel (BI_RGB, or BI_BITFIELDS with byte-aligned masks; an
// alpha mask gives a straight alpha channel). Gives Format_ARGB32 when the file has alpha,
// Format_RGB32 otherwise; a null image for anything else or for damaged data, with the reason in
// `why` when it is given.
QImage decodeBmp(const QByteArray& data, QString* why = nullptr);

// The first image of an ICO or CUR file: 8 bits over a palette, 24 bits, or 32 bits
// (whose alpha counts when any pixel has some), each with its 1-bit AND mask making pixels
// transparent. Gives Format_ARGB32; a null image for anything else (PNG images included) or for
// damaged data, with the reason in `why` when it is given. `hotSpot`, when given, receives a
// cursor's hot spot (0, 0 for an icon).
QImage decodeIcon(const QByteArray& data, QPoint* hotSpot = nullptr, QString* why = nullptr);

} // namespace pictures
