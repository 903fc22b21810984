/*
 * Decodes BMP files, and the first image of ICO or CUR files, into QImage without Qt's image
 * plugins. Both decoders read header fields through Bytes, whose bounds-checked reads turn a
 * cut-off file into an empty optional. They refuse anything outside a fixed set of formats, or
 * over the pixel limit, giving a reason through refused. They then copy rows from the file's
 * bottom-up order into the image's top-down scan lines, with row lengths from strideOf and BMP
 * colour masks resolved to byte shifts by byteShift.
 */
#include "assets/dib_image.h"

#include <array>
#include <cstdint>
#include <optional>

namespace pictures {
namespace {

// As for JPEGs: a damaged header may claim any size; nothing larger is allocated.
constexpr std::int64_t kMaxPixels = 64ll * 1024 * 1024;
// Compression codes of BITMAPINFOHEADER: plain pixels, and pixels whose channels are placed by
// colour masks.
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;
// Size of BITMAPINFOHEADER, the smallest header either decoder accepts; larger headers only add
// fields after it.
constexpr int kInfoHeaderSize = 40;

// Little-endian fields read with bounds checks: a read past the end gives nothing.
class Bytes {
public:
    explicit Bytes(const QByteArray& data)
        : data_(reinterpret_cast<const uchar*>(data.constData())), size_(data.size()) {}

    // True only when the whole range from at to at + count lies inside the data; a negative
    // position or count is refused.
    bool has(std::int64_t at, std::int64_t count) const {
        return at >= 0 && count >= 0 && at + count <= size_;
    }
    std::optional<std::uint32_t> u8(std::int64_t at) const {
        return has(at, 1) ? std::optional<std::uint32_t>(data_[at]) : std::nullopt;
    }
    std::optional<std::uint32_t> u16(std::int64_t at) const {
        if (!has(at, 2))
            return std::nullopt;
        // Low byte first: the bytes 0x34, 0x12 give 0x1234.
        return data_[at] | std::uint32_t(data_[at + 1]) << 8;
    }
    std::optional<std::uint32_t> u32(std::int64_t at) const {
        if (!has(at, 4))
            return std::nullopt;
        return data_[at] | std::uint32_t(data_[at + 1]) << 8 | std::uint32_t(data_[at + 2]) << 16 |
               std::uint32_t(data_[at + 3]) << 24;
    }
    std::optional<std::int32_t> i32(std::int64_t at) const {
        const auto v = u32(at);
        // Reinterprets the same four bytes as signed, so 0xFFFFFFFF gives -1; a BMP marks top-down
        // rows this way, with a negative height.
        return v ? std::optional<std::int32_t>(static_cast<std::int32_t>(*v)) : std::nullopt;
    }
    // Unchecked: callers first prove the range with has.
    const uchar* at(std::int64_t offset) const { return data_ + offset; }

private:
    const uchar* data_;
    std::int64_t size_;
};

// Bytes in one stored row of `width` pixels at `bits` per pixel: rows are padded to four bytes.
std::int64_t strideOf(std::int64_t width, int bits) {
    // Example: 3 pixels at 24 bits are 72 bits; (72 + 31) / 32 = 3 words, so 12 bytes, of which 9
    // hold pixels.
    return (width * bits + 31) / 32 * 4;
}

bool sizeAllowed(std::int64_t width, std::int64_t height) {
    // kMaxPixels is 67,108,864; the product of two 32-bit sizes fits in 64 bits, so the test
    // itself cannot overflow.
    return width > 0 && height > 0 && width * height <= kMaxPixels;
}

// A null image, with the reason in `why` when the caller asked for one.
QImage refused(QString* why, const char* reason) {
    if (why != nullptr)
        *why = QString::fromLatin1(reason);
    return {};
}

// The shift of a mask that selects one whole byte of a 32-bit pixel; -1 for any other mask.
int byteShift(std::uint32_t mask) {
    for (int shift = 0; shift < 32; shift += 8) {
        // Example: 0x00FF0000 matches at shift 16, while 0x0000FFFF or 0x00F00000 match no shift
        // and give -1.
        if (mask == 0xFFu << shift)
            return shift;
    }
    return -1;
}

} // namespace

QImage decodeBmp(const QByteArray& data, QString* why) {
    const Bytes b(data);
    // The 14-byte BITMAPFILEHEADER ends here, so the info header starts at this offset.
    constexpr int info = 14; // the file header comes first
    // 14 + 40 = 54 bytes guarantee that every fixed field read below exists, which is why those
    // optionals are dereferenced unchecked.
    if (data.size() < info + kInfoHeaderSize || !data.startsWith("BM"))
        return refused(why, "not a BMP file");
    // bfOffBits: where the pixel rows start, counted from the file's first byte.
    const std::int64_t pixels = *b.u32(10);
    const std::uint32_t headerSize = *b.u32(info);
    const std::int32_t width = *b.i32(info + 4);
    const std::int32_t storedHeight = *b.i32(info + 8);
    const std::uint32_t bits = *b.u16(info + 14);
    const std::uint32_t compression = *b.u32(info + 16);
    if (headerSize < kInfoHeaderSize || storedHeight == INT32_MIN)
        return refused(why, "a header shorter than BITMAPINFOHEADER");
    // A negative height stores the top row first; a positive one stores the rows bottom-up.
    const bool topDown = storedHeight < 0;
    const std::int64_t height = topDown ? -std::int64_t(storedHeight) : storedHeight;
    if (!sizeAllowed(width, height))
        return refused(why, "a size of no pixels or of more than 64 million");
    if (bits != 24 && bits != 32)
        return refused(why, "not 24 or 32 bits per pixel");

    // Where each colour sits in a pixel: B, G, R in the bytes 0, 1, 2 unless masks say otherwise.
    std::array<int, 3> shifts{16, 8, 0}; // red, green, blue
    // Stays -1 unless a 32-bit BI_BITFIELDS file with a header of 56 bytes or more gives a
    // non-zero alpha mask; only then is the image Format_ARGB32.
    int alphaShift = -1;
    // BI_BITFIELDS at 24 bits falls to the branch below and is refused as compressed.
    if (compression == kBiBitfields && bits == 32) {
        // The masks follow the 40-byte header, inside a larger header or right after a short one.
        for (int i = 0; i < 3; ++i) {
            const auto mask = b.u32(info + kInfoHeaderSize + 4 * i);
            // The assignment inside the test stores each colour's shift, in red, green, blue
            // order, while checking it.
            if (!mask || (shifts[static_cast<std::size_t>(i)] = byteShift(*mask)) < 0)
                return refused(why, "a colour mask missing or not one whole byte");
        }
        // A header of at least 56 bytes holds the alpha mask as its fourth mask; a zero alpha mask
        // leaves the image opaque.
        if (headerSize >= kInfoHeaderSize + 16) {
            const auto mask = b.u32(info + kInfoHeaderSize + 12);
            if (!mask)
                return refused(why, "the alpha mask cut off");
            alphaShift = *mask == 0 ? -1 : byteShift(*mask);
            if (*mask != 0 && alphaShift < 0)
                return refused(why, "an alpha mask that is not one whole byte");
        }
    } else if (compression != kBiRgb) {
        return refused(why, "compressed pixels");
    }

    // Masks only move channels within a pixel's bytes, so the stride depends on bits alone.
    const std::int64_t stride = strideOf(width, static_cast<int>(bits));
    // Only the rows themselves are checked; bytes between the header and bfOffBits are never read.
    if (!b.has(pixels, stride * height))
        return refused(why, "the pixels cut off");
    QImage image(width, static_cast<int>(height),
                 alphaShift >= 0 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
        return refused(why, "no memory for the pixels");
    const std::size_t bytesPerPixel = bits / 8;
    // For a bottom-up file, stored row 0 goes to scan line height - 1, so a 2-row image swaps its
    // rows; top-down files keep the order.
    for (std::int64_t row = 0; row < height; ++row) {
        const uchar* in = b.at(pixels + stride * row);
        auto* out =
            reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(topDown ? row : height - 1 - row)));
        for (std::int32_t x = 0; x < width; ++x, in += bytesPerPixel) {
            // The bytes form a little-endian number, so with the default shifts byte 0 is blue
            // (shift 0) and byte 2 is red (shift 16).
            std::uint32_t p = in[0] | std::uint32_t(in[1]) << 8 | std::uint32_t(in[2]) << 16;
            if (bits == 32)
                p |= std::uint32_t(in[3]) << 24;
            const auto channel = [p](int shift) { return static_cast<int>((p >> shift) & 0xFFu); };
            // Without an alpha mask every pixel is opaque, and a 32-bit pixel's fourth byte is
            // ignored.
            out[x] = qRgba(channel(shifts[0]), channel(shifts[1]), channel(shifts[2]),
                           alphaShift >= 0 ? channel(alphaShift) : 255);
        }
    }
    return image;
}

QImage decodeIcon(const QByteArray& data, QPoint* hotSpot, QString* why) {
    const Bytes b(data);
    // ICONDIR is 6 bytes and the first ICONDIRENTRY follows it; only that entry is read, so any
    // later images are ignored.
    const auto reserved = b.u16(0);
    const auto type = b.u16(2);
    const auto count = b.u16(4);
    // Entry bytes 4 and 6 are planes and bit count in an icon, and the hot spot in a cursor; they
    // are read for both types but used only for type 2.
    const auto hotX = b.u16(6 + 4);
    const auto hotY = b.u16(6 + 6);
    // Entry byte 12: where the image's BITMAPINFOHEADER starts in the file.
    const auto offset = b.u32(6 + 12);
    if (!reserved || *reserved != 0 || !type || (*type != 1 && *type != 2) || !count || *count == 0 ||
        !offset)
        return refused(why, "not an ICO or CUR file");
    const std::int64_t dib = *offset;
    const auto headerSize = b.u32(dib);
    // Passing has over the whole header also guarantees that the 40 bytes of fixed fields read
    // next exist.
    if (!headerSize || *headerSize < kInfoHeaderSize || !b.has(dib, *headerSize))
        return refused(why, "no BITMAPINFOHEADER where the image should be (a PNG image, or damaged)");
    const std::int32_t width = *b.i32(dib + 4);
    const std::int32_t doubleHeight = *b.i32(dib + 8);
    const std::uint32_t bits = *b.u16(dib + 14);
    const std::uint32_t compression = *b.u32(dib + 16);
    const std::uint32_t coloursUsed = *b.u32(dib + 32);
    // The stored height counts the colour rows and the mask rows.
    const std::int64_t height = doubleHeight / 2;
    if (compression != kBiRgb)
        return refused(why, "compressed pixels");
    if (!sizeAllowed(width, height))
        return refused(why, "a size of no pixels or of more than 64 million");
    if (bits != 8 && bits != 24 && bits != 32)
        return refused(why, "not 8, 24 or 32 bits per pixel");

    // 256 slots, so any 8-bit index stays inside the array; slots past the file's entries stay
    // zero, which is transparent black.
    std::array<QRgb, 256> palette{};
    std::int64_t colours = dib + *headerSize;
    // Given the bit check above, only 8-bit images have a palette.
    if (bits <= 8) {
        // Zero colours used means the full 1 << 8 = 256 entries.
        const std::uint32_t entries = coloursUsed != 0 ? coloursUsed : 1u << bits;
        if (entries > (1u << bits) || !b.has(colours, 4ll * entries))
            return refused(why, "a palette larger than its bits allow, or cut off");
        for (std::uint32_t i = 0; i < entries; ++i) {
            const uchar* e = b.at(colours + 4ll * i);
            // Entries are stored blue, green, red, reserved; each becomes an opaque colour.
            palette[i] = qRgb(e[2], e[1], e[0]);
        }
        colours += 4ll * entries;
    }
    const std::int64_t colourStride = strideOf(width, static_cast<int>(bits));
    const std::int64_t maskStride = strideOf(width, 1);
    // The AND mask rows follow the colour rows directly, each padded to four bytes: 20 pixels take
    // (20 + 31) / 32 × 4 = 4 bytes.
    const std::int64_t mask = colours + colourStride * height;
    // One check covers the colour rows and the mask rows together.
    if (!b.has(colours, colourStride * height + maskStride * height))
        return refused(why, "the pixels or the mask cut off");

    QImage image(width, static_cast<int>(height), QImage::Format_ARGB32);
    if (image.isNull())
        return refused(why, "no memory for the pixels");
    bool anyAlpha = false;
    for (std::int64_t row = 0; row < height; ++row) {
        const uchar* in = b.at(colours + colourStride * row);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(height - 1 - row)));
        for (std::int32_t x = 0; x < width; ++x) {
            switch (bits) {
            case 32: {
                const uchar* p = in + 4 * x;
                out[x] = qRgba(p[2], p[1], p[0], p[3]);
                // Notes whether any pixel has non-zero alpha, which decides below between using
                // the alpha or the AND mask.
                anyAlpha = anyAlpha || p[3] != 0;
                break;
            }
            case 24: {
                const uchar* p = in + 3 * x;
                out[x] = qRgb(p[2], p[1], p[0]);
                break;
            }
            default:
                out[x] = palette[in[x]];
                break;
            }
        }
    }
    // A 32-bit image whose alpha says something is drawn by it; any other by its AND mask.
    if (!(bits == 32 && anyAlpha)) {
        // Here every pixel becomes fully opaque or fully transparent, so a 32-bit image whose
        // alpha is zero everywhere still shows its unmasked pixels.
        for (std::int64_t row = 0; row < height; ++row) {
            const uchar* in = b.at(mask + maskStride * row);
            auto* out = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(height - 1 - row)));
            for (std::int32_t x = 0; x < width; ++x) {
                // Bit 7 of each byte is the left-most pixel: x = 10 reads byte 1, bit 7 - 2 = 5.
                const bool transparent = (in[x / 8] >> (7 - x % 8)) & 1;
                out[x] = transparent ? qRgba(0, 0, 0, 0) : (out[x] | 0xFF000000u);
            }
        }
    }
    if (hotSpot != nullptr)
        *hotSpot = *type == 2 ? QPoint(static_cast<int>(*hotX), static_cast<int>(*hotY)) : QPoint(0, 0);
    return image;
}

} // namespace pictures
