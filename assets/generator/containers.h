#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>

// Writers for the three Windows picture containers the program ships: BMP, ICO and CUR.
//
// All three store a device-independent bitmap: rows bottom-up, each row padded to a multiple of four
// bytes, little-endian numbers. An ICO or CUR file is a small directory (ICONDIR, 6 bytes, then one
// 16-byte ICONDIRENTRY per image) followed by the images; each image is a BITMAPINFOHEADER whose
// height counts twice the picture's rows (colour rows, then the rows of the 1-bit AND mask), an
// optional palette, the colour rows and the mask rows. A mask bit of 1 marks a transparent pixel;
// such a pixel's colour must be black so that the AND-then-XOR drawing leaves the ground untouched.
namespace assetgen {

// A 32-bit BMP with a straight (not premultiplied) alpha channel: a BITMAPV5HEADER with
// BI_BITFIELDS and explicit red, green, blue and alpha masks, which is what readers need to take
// the fourth byte as alpha instead of padding.
QByteArray bmpWithAlpha(const QImage& image);

// An ICO with one 32-bit image; colour and alpha come from the picture, the AND mask is all zero.
QByteArray icoArgb32(const QImage& image);

// An ICO with one 24-bit image and a 1-bit AND mask: pixels with alpha below 128 are transparent.
QByteArray icoRgb24Masked(const QImage& image);

// A CUR with one 8-bit image over a 256-entry grey palette (entry i is grey i) and a 1-bit AND
// mask. The picture must be grey (red = green = blue) wherever its alpha is 128 or more; pixels
// below that are transparent. The hot spot is stored in the directory entry.
QByteArray curGrey8(const QImage& image, QPoint hotSpot);

} // namespace assetgen
