#pragma once

#include <QByteArray>
#include <QImage>

namespace assetgen {

// Encodes the picture as a progressive JPEG (libjpeg's simple progression script) with three 8-bit
// components, no chroma subsampling (the pictures carry small text) and a JFIF header at 96 dpi.
// The output depends only on the pixels and the quality, so a rerun gives the same bytes.
// Throws std::runtime_error if libjpeg reports an error.
QByteArray progressiveJpeg(const QImage& image, int quality);

} // namespace assetgen
