#include "containers.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace assetgen {
namespace {

// Appends little-endian numbers, the byte order of every field in these formats.
class LittleEndian {
public:
    explicit LittleEndian(QByteArray& out) : out_(out) {}

    void u8(unsigned value) { out_.append(static_cast<char>(value & 0xFFu)); }
    void u16(unsigned value) {
        u8(value);
        u8(value >> 8);
    }
    void u32(std::uint32_t value) {
        u16(value & 0xFFFFu);
        u16(value >> 16);
    }
    void i32(std::int32_t value) { u32(static_cast<std::uint32_t>(value)); }
    void zeros(int count) { out_.append(count, '\0'); }

private:
    QByteArray& out_;
};

constexpr int bitmapInfoHeaderSize = 40;
constexpr int bitmapV5HeaderSize = 124;
constexpr std::uint32_t biRgb = 0;
constexpr std::uint32_t biBitfields = 3;
constexpr std::int32_t pixelsPerMetre96Dpi = 3780; // 96 / 0.0254, rounded
constexpr std::uint32_t lcsSrgb = 0x73524742;      // 'sRGB'
constexpr std::uint32_t lcsGmImages = 4;

// Bytes in one stored row of `width` pixels at `bits` per pixel, padded to four bytes.
int strideOf(int width, int bits) {
    return ((width * bits + 31) / 32) * 4;
}

bool opaque(QRgb pixel) {
    return qAlpha(pixel) >= 128;
}

void requireIconSize(const QImage& image) {
    // The directory entry stores width and height in one byte each, 0 meaning 256.
    if (image.isNull() || image.width() > 256 || image.height() > 256) {
        throw std::invalid_argument("an icon or cursor image must be 1 to 256 pixels on each side");
    }
}

void writeBitmapInfoHeader(LittleEndian& le, const QImage& image, int bits, int paletteSize,
                           std::uint32_t imageBytes) {
    le.u32(bitmapInfoHeaderSize);
    le.i32(image.width());
    le.i32(image.height() * 2); // colour rows followed by mask rows
    le.u16(1);                  // planes
    le.u16(bits);
    le.u32(biRgb);
    le.u32(imageBytes);
    le.i32(0); // resolution: unused for icons
    le.i32(0);
    le.u32(paletteSize);
    le.u32(0); // all colours important
}

// The AND mask rows, bottom-up: bit 7 of the first byte is the left-most pixel; 1 = transparent.
QByteArray andMask(const QImage& image, bool allOpaque) {
    const int stride = strideOf(image.width(), 1);
    QByteArray mask(stride * image.height(), '\0');
    if (allOpaque) {
        return mask;
    }
    for (int y = 0; y < image.height(); ++y) {
        const int row = image.height() - 1 - y;
        for (int x = 0; x < image.width(); ++x) {
            if (!opaque(image.pixel(x, y))) {
                mask[row * stride + x / 8] =
                    static_cast<char>(mask[row * stride + x / 8] | (0x80 >> (x % 8)));
            }
        }
    }
    return mask;
}

// ICONDIR with one ICONDIRENTRY. For an icon `fieldA`/`fieldB` are planes and bit count; for a
// cursor they are the hot spot's x and y.
void writeDirectory(LittleEndian& le, unsigned type, const QImage& image, unsigned colourCount,
                    unsigned fieldA, unsigned fieldB, std::uint32_t imageBytes) {
    constexpr std::uint32_t directorySize = 6 + 16;
    le.u16(0); // reserved
    le.u16(type);
    le.u16(1); // one image
    le.u8(image.width() == 256 ? 0 : image.width());
    le.u8(image.height() == 256 ? 0 : image.height());
    le.u8(colourCount); // 0 for 256 colours or more
    le.u8(0);           // reserved
    le.u16(fieldA);
    le.u16(fieldB);
    le.u32(imageBytes);
    le.u32(directorySize);
}

// One icon image with 24 or 32 bits per pixel: header, BGR(A) rows bottom-up, mask.
QByteArray directColourImage(const QImage& source, int bits, bool maskFromAlpha) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int stride = strideOf(image.width(), bits);
    const QByteArray mask = andMask(image, !maskFromAlpha);
    const auto imageBytes = static_cast<std::uint32_t>(stride * image.height() + mask.size());

    QByteArray out;
    LittleEndian le(out);
    writeBitmapInfoHeader(le, image, bits, 0, imageBytes);
    for (int y = image.height() - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            QRgb pixel = line[x];
            if (maskFromAlpha && !opaque(pixel)) {
                pixel = qRgba(0, 0, 0, 0);
            }
            le.u8(qBlue(pixel));
            le.u8(qGreen(pixel));
            le.u8(qRed(pixel));
            if (bits == 32) {
                le.u8(qAlpha(pixel));
            }
        }
        le.zeros(stride - image.width() * bits / 8);
    }
    out.append(mask);
    return out;
}

} // namespace

QByteArray bmpWithAlpha(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    constexpr std::uint32_t fileHeaderSize = 14;
    const auto pixelBytes = static_cast<std::uint32_t>(image.width() * 4 * image.height());
    const std::uint32_t pixelOffset = fileHeaderSize + bitmapV5HeaderSize;

    QByteArray out;
    LittleEndian le(out);
    // BITMAPFILEHEADER
    out.append("BM", 2);
    le.u32(pixelOffset + pixelBytes);
    le.u16(0);
    le.u16(0);
    le.u32(pixelOffset);
    // BITMAPV5HEADER; a positive height means the rows are stored bottom-up.
    le.u32(bitmapV5HeaderSize);
    le.i32(image.width());
    le.i32(image.height());
    le.u16(1);
    le.u16(32);
    le.u32(biBitfields);
    le.u32(pixelBytes);
    le.i32(pixelsPerMetre96Dpi);
    le.i32(pixelsPerMetre96Dpi);
    le.u32(0); // no palette
    le.u32(0);
    le.u32(0x00FF0000); // red mask
    le.u32(0x0000FF00); // green mask
    le.u32(0x000000FF); // blue mask
    le.u32(0xFF000000); // alpha mask
    le.u32(lcsSrgb);
    le.zeros(36 + 12); // CIE end points and gamma: unused with sRGB
    le.u32(lcsGmImages);
    le.u32(0); // no embedded profile
    le.u32(0);
    le.u32(0); // reserved
    for (int y = image.height() - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            le.u32(line[x]); // 0xAARRGGBB stored little-endian is B, G, R, A
        }
    }
    return out;
}

namespace {

// One directly coloured image in an icon file: 32 bits with alpha, or 24 bits with an AND mask.
QByteArray icoDirect(const QImage& image, int bits, bool mask) {
    requireIconSize(image);
    const QByteArray body = directColourImage(image, bits, mask);
    QByteArray out;
    LittleEndian le(out);
    writeDirectory(le, 1, image, 0, 1, static_cast<unsigned>(bits), static_cast<std::uint32_t>(body.size()));
    out.append(body);
    return out;
}

} // namespace

QByteArray icoArgb32(const QImage& image) {
    return icoDirect(image, 32, false);
}

QByteArray icoRgb24Masked(const QImage& image) {
    return icoDirect(image, 24, true);
}

QByteArray curGrey8(const QImage& source, QPoint hotSpot) {
    requireIconSize(source);
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    if (!image.rect().contains(hotSpot)) {
        throw std::invalid_argument("the hot spot lies outside the cursor image");
    }
    const int stride = strideOf(image.width(), 8);
    const QByteArray mask = andMask(image, false);
    constexpr int paletteSize = 256;
    const auto imageBytes = static_cast<std::uint32_t>(bitmapInfoHeaderSize + paletteSize * 4 +
                                                       stride * image.height() + mask.size());

    QByteArray out;
    LittleEndian le(out);
    writeDirectory(le, 2, image, 0, static_cast<unsigned>(hotSpot.x()), static_cast<unsigned>(hotSpot.y()),
                   imageBytes);
    writeBitmapInfoHeader(le, image, 8, paletteSize, imageBytes - bitmapInfoHeaderSize - paletteSize * 4);
    for (int i = 0; i < paletteSize; ++i) {
        le.u8(i); // blue
        le.u8(i); // green
        le.u8(i); // red
        le.u8(0); // reserved
    }
    for (int y = image.height() - 1; y >= 0; --y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (!opaque(pixel)) {
                le.u8(0);
                continue;
            }
            if (qRed(pixel) != qGreen(pixel) || qGreen(pixel) != qBlue(pixel)) {
                throw std::invalid_argument("cursor pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                                            ") is not grey");
            }
            le.u8(qRed(pixel));
        }
        le.zeros(stride - image.width());
    }
    out.append(mask);
    return out;
}

} // namespace assetgen
