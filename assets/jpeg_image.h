#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Our pictures are progressive JPEGs, decoded here with libjpeg rather than through Qt's image
// plugins, so the program does not depend on which plugins a Qt installation ships.
namespace pictures {

// Decodes a baseline or progressive JPEG with one or three components into an RGB32 image.
// Anything libjpeg objects to, warnings included (a truncated file, a corrupt scan), gives a null
// image, and `why`, when given, receives the reason in libjpeg's words or ours; nothing in the
// data can end the process.
QImage decodeJpeg(const QByteArray& data, QString* why = nullptr);

} // namespace pictures
