// The committed pictures: the facts of their file formats read straight from the bytes, and what
// our own loaders and Qt's readers make of them.
#include "assets/dib_image.h"
#include "assets/jpeg_image.h"
#include "assets/pictures.h"

#include <QFile>
#include <QImageReader>
#include <QRegularExpression>
#include <QResource>
#include <QTest>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <set>

namespace {

// Reads a picture from the asset folder on disk, not from the resources. A file that will not open
// gives an empty array, which the tests take to mean the file is missing.
QByteArray committed(const QString& name) {
    QFile file(QStringLiteral(BANKOLT_ASSET_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

// Reads one byte as an unsigned value from 0 to 255, so bytes at 0x80 and above do not come out
// negative through a signed char.
unsigned u8(const QByteArray& b, qsizetype at) {
    return static_cast<unsigned char>(b.at(at));
}
// Little-endian: the bytes 0x34 0x12 give 0x1234, the order ICO, CUR and BMP headers use.
unsigned u16le(const QByteArray& b, qsizetype at) {
    return u8(b, at) | u8(b, at + 1) << 8;
}
// Two little-endian halves, with the upper half widened before the shift so that the shift by 16
// happens in 32 bits.
std::uint32_t u32le(const QByteArray& b, qsizetype at) {
    return u16le(b, at) | std::uint32_t{u16le(b, at + 2)} << 16;
}
// The same four bytes read as two's complement. A BMP height stored as 0xFFFFFFC9 comes out as
// -55, which marks rows stored top-down.
std::int32_t i32le(const QByteArray& b, qsizetype at) {
    return static_cast<std::int32_t>(u32le(b, at));
}
// Big-endian, the order of JPEG marker lengths and frame sizes: 0xFF 0xD8 gives 0xFFD8.
unsigned u16be(const QByteArray& b, qsizetype at) {
    return u8(b, at) << 8 | u8(b, at + 1);
}

// The file as the program has it built in.
QByteArray builtIn(const QString& name) {
    // Reads the picture from the program's Qt resources. The result is empty when the resource is
    // absent.
    QFile file(QStringLiteral(":/assets/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

// Integer luma with weights in thousandths, so the result stays within 0 to 255. White gives 255
// and pure green gives 255 * 587 / 1000 = 149.
int luminance(QRgb c) {
    return (qRed(c) * 299 + qGreen(c) * 587 + qBlue(c) * 114) / 1000;
}

// ---- JPEG -------------------------------------------------------------------------------------

struct FrameHeader {
    // Any marker from 0xC0 to 0xCF except 0xC4, 0xC8 and 0xCC, as chosen in frameHeader.
    unsigned marker = 0; // 0xC0 … 0xCF, the start-of-frame kind
    unsigned precision = 0;
    unsigned height = 0;
    unsigned width = 0;
    unsigned components = 0;
    // The start of the segment lets the tests patch frame fields at fixed distances from it:
    // height at +5, width at +7, component count at +9.
    qsizetype offset = 0; // of the marker's 0xFF
    // Counts the frame segments met before the scan. frameHeader accepts only exactly one.
    int framesSeen = 0;
};

// Walks the marker segments from SOI to the first scan and reports the frame header.
std::optional<FrameHeader> frameHeader(const QByteArray& jpeg) {
    // Every JPEG starts with the SOI marker 0xFFD8. Anything shorter than four bytes, including
    // the empty array of a missing file, is refused at once.
    if (jpeg.size() < 4 || u16be(jpeg, 0) != 0xFFD8) {
        return std::nullopt;
    }
    FrameHeader frame;
    qsizetype at = 2;
    // Each pass needs the two marker bytes and the two length bytes. When fewer remain before a
    // scan is reached, the loop ends and the result is nothing.
    while (at + 4 <= jpeg.size()) {
        // Each segment must begin exactly where the previous one ended.
        if (u8(jpeg, at) != 0xFF) {
            return std::nullopt;
        }
        const unsigned marker = u8(jpeg, at + 1);
        const unsigned length = u16be(jpeg, at + 2);
        // The frame comes back only when exactly one frame header was seen. Zero or several give
        // nothing.
        if (marker == 0xDA) { // start of scan: the headers are over
            return frame.framesSeen == 1 ? std::optional(frame) : std::nullopt;
        }
        // 0xC4 (Huffman tables), 0xC8 (reserved) and 0xCC (arithmetic conditioning) share the
        // range but are not frame headers.
        const bool startOfFrame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        // A frame segment too short to hold its fields up to the component count is not recorded,
        // but the walk still goes on past it.
        if (startOfFrame && at + 10 <= jpeg.size()) {
            // Precision at +4, height at +5, width at +7 and component count at +9, each relative
            // to the segment's 0xFF.
            frame = {marker, u8(jpeg, at + 4),    u16be(jpeg, at + 5), u16be(jpeg, at + 7), u8(jpeg, at + 9),
                     at,     frame.framesSeen + 1};
        }
        // The length field counts itself and the segment body but not the two marker bytes. An
        // APP0 segment with length 16 therefore moves the walk 18 bytes on.
        at += 2 + length;
    }
    return std::nullopt;
}

// ---- ICO and CUR ------------------------------------------------------------------------------

struct IconImage {
    // The two fields after this one come straight from the directory header at offsets 2 and 4.
    unsigned type = 0; // 1 icon, 2 cursor
    unsigned count = 0;
    unsigned width = 0;
    unsigned height = 0;
    // Offsets 10 and 12 of the directory entry mean different things for the two file types.
    unsigned fieldA = 0; // icon: planes; cursor: hot spot x
    unsigned fieldB = 0; // icon: bit count; cursor: hot spot y
    std::uint32_t bytesInRes = 0;
    // Where the image's header starts in the file, taken from the entry's 32-bit field at offset
    // 18.
    std::uint32_t offset = 0;
    // the image's BITMAPINFOHEADER
    std::uint32_t headerSize = 0;
    std::int32_t dibWidth = 0;
    std::int32_t dibHeight = 0;
    unsigned bits = 0;
    std::uint32_t compression = 0;
    // Zero for 24- and 32-bit images, which carry no palette.
    int paletteEntries = 0;
    qsizetype paletteAt = 0;
    qsizetype colourAt = 0;
    // Start of the 1-bit AND mask, right after the colour rows.
    qsizetype maskAt = 0;
    // Bytes per stored row, each rounded up to a multiple of four.
    int colourStride = 0;
    int maskStride = 0;
};

// Reads only the first directory entry, at offsets 6 to 21, and the header it points to, then
// derives where palette, colour rows and mask lie. It assumes every byte it reads exists, so a
// caller that wants a clean failure checks the size first, as iconContainers does.
IconImage parseIcon(const QByteArray& b) {
    IconImage icon;
    icon.type = u16le(b, 2);
    icon.count = u16le(b, 4);
    // A width or height byte of 0 stands for 256 in the directory.
    icon.width = u8(b, 6) == 0 ? 256 : u8(b, 6);
    icon.height = u8(b, 7) == 0 ? 256 : u8(b, 7);
    icon.fieldA = u16le(b, 10);
    icon.fieldB = u16le(b, 12);
    icon.bytesInRes = u32le(b, 14);
    icon.offset = u32le(b, 18);
    const qsizetype h = icon.offset;
    icon.headerSize = u32le(b, h);
    icon.dibWidth = i32le(b, h + 4);
    icon.dibHeight = i32le(b, h + 8);
    icon.bits = u16le(b, h + 14);
    icon.compression = u32le(b, h + 16);
    const std::uint32_t clrUsed = u32le(b, h + 32);
    // With 8 bits or fewer and no colour count given, the palette is full: 8 bits and a count of 0
    // give 256 entries, which is 1024 bytes.
    icon.paletteEntries = icon.bits <= 8 ? static_cast<int>(clrUsed == 0 ? 1u << icon.bits : clrUsed) : 0;
    icon.paletteAt = h + icon.headerSize;
    icon.colourAt = icon.paletteAt + 4 * icon.paletteEntries;
    // The stride is rounded up to 32 bits. For 48 pixels at 24 bits that is 1152 bits, giving 36
    // words or 144 bytes. The 1-bit mask row for the same width is (48 + 31) / 32 = 2 words, or 8
    // bytes.
    icon.colourStride = static_cast<int>((icon.width * icon.bits + 31) / 32 * 4);
    icon.maskStride = static_cast<int>((icon.width + 31) / 32 * 4);
    // Uses the directory height rather than the header's doubled height, so the mask comes right
    // after the colour rows.
    icon.maskAt = icon.colourAt + qsizetype{icon.colourStride} * icon.height;
    return icon;
}

// Rows are stored bottom-up; (x, y) counts from the top-left corner.
bool maskedOut(const QByteArray& b, const IconImage& icon, int x, int y) {
    // Row y counted from the top is stored row height - 1 - y. Within a row, bit 7 of the first
    // byte is x = 0, so x = 10 reads byte 1 with mask 0x20. A set bit means transparent.
    const qsizetype row = icon.maskAt + qsizetype{icon.maskStride} * (icon.height - 1 - y);
    return (u8(b, row + x / 8) & (0x80u >> (x % 8))) != 0;
}

// The first byte of pixel (x, y). At 24 bits, x = 3 lands 9 bytes into the row. At 8 bits the byte
// is a palette index.
qsizetype colourByte(const IconImage& icon, int x, int y) {
    return icon.colourAt + qsizetype{icon.colourStride} * (icon.height - 1 - y) +
           x * static_cast<int>(icon.bits) / 8;
}

// Goes through Qt's own image plugins, as the program's readers are compared against them. The
// result is converted to ARGB32 so that qAlpha and pixel comparisons see the alpha channel. A
// failed read gives a null image.
QImage readWithQt(const QString& resource) {
    QImageReader reader(resource);
    return reader.read().convertToFormat(QImage::Format_ARGB32);
}

// The array is taken by value, so the caller's copy stays as it was. Calls nest to patch several
// bytes.
QByteArray withByte(QByteArray data, qsizetype at, char value) {
    data[at] = value;
    return data;
}

} // namespace

// Each test with a _data companion runs once per row that the companion adds. Some companions only
// forward to another's rows so that two tests share one table.
class AssetsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void resourcesHoldTheCommittedFiles_data();
    void resourcesHoldTheCommittedFiles();
    void jpegFilesAreProgressiveRgb_data();
    void jpegFilesAreProgressiveRgb();
    void resourcesAreStoredUncompressed_data();
    void resourcesAreStoredUncompressed();
    void jpegLoaderDecodesOurPictures_data();
    void jpegLoaderDecodesOurPictures();
    void jpegLoaderRefusesDamagedData_data();
    void jpegLoaderRefusesDamagedData();
    void backgroundLeavesTheControlsReadable();
    void aboutPictureIsTextOnWhite();
    void titleIsBlackLetteringWithQuantisedAlpha();
    void iconContainers_data();
    void iconContainers();
    void windowIconIsOpaqueLightOnBlack();
    void trayIconIsASphereOnGreyWithAMask();
    void dragPointerIsAGreyArrowWithItsTipAtTheHotSpot();
    void bitmapReadersMatchQtsPlugins_data();
    void bitmapReadersMatchQtsPlugins();
    void cursorReaderTakesTheHotSpotFromTheDirectory();
    void bitmapReadersRefuseDamagedData_data();
    void bitmapReadersRefuseDamagedData();
    void builtInPicturesAreDecodedWithoutAWord_data();
    void builtInPicturesAreDecodedWithoutAWord();
};

// The six pictures. The rows are reused by the uncompressed-storage and decode-without-warning
// tests.
void AssetsTest::resourcesHoldTheCommittedFiles_data() {
    QTest::addColumn<QString>("name");
    for (const char* name :
         {"background.jpg", "title.bmp", "window.ico", "tray.ico", "drag.cur", "about.jpg"}) {
        QTest::newRow(name) << QString::fromLatin1(name);
    }
}

void AssetsTest::resourcesHoldTheCommittedFiles() {
    QFETCH(QString, name);
    const QByteArray file = committed(name);
    QVERIFY2(!file.isEmpty(), "the committed file is missing");
    QFile resource(QStringLiteral(":/assets/") + name);
    QVERIFY2(resource.open(QIODevice::ReadOnly), "not built into the program");
    // Byte for byte, so a stale or re-encoded resource fails here.
    QCOMPARE(resource.readAll(), file);
}

void AssetsTest::jpegFilesAreProgressiveRgb_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    // Expected pixel sizes, which the decoding test also uses through its forwarded rows.
    QTest::newRow("background") << QStringLiteral("background.jpg") << 508 << 229;
    QTest::newRow("about") << QStringLiteral("about.jpg") << 350 << 200;
}

void AssetsTest::jpegFilesAreProgressiveRgb() {
    QFETCH(QString, name);
    QFETCH(int, width);
    QFETCH(int, height);
    // A missing file reaches frameHeader as an empty array and fails in the same way as a
    // malformed one.
    const std::optional<FrameHeader> frame = frameHeader(committed(name));
    QVERIFY2(frame, "no single frame header before the first scan");
    QCOMPARE(frame->marker, 0xC2u); // SOF2: progressive, Huffman-coded
    QCOMPARE(frame->precision, 8u);
    QCOMPARE(frame->components, 3u);
    QCOMPARE(static_cast<int>(frame->width), width);
    QCOMPARE(static_cast<int>(frame->height), height);
}

void AssetsTest::resourcesAreStoredUncompressed_data() {
    resourcesHoldTheCommittedFiles_data();
}

void AssetsTest::resourcesAreStoredUncompressed() {
    QFETCH(QString, name);
    const QResource resource(QStringLiteral(":/assets/") + name);
    QVERIFY(resource.isValid());
    // The size compared next is the stored size, which only equals the file's size when nothing
    // compresses it.
    QCOMPARE(resource.compressionAlgorithm(), QResource::NoCompression);
    QCOMPARE(resource.size(), committed(name).size());
}

void AssetsTest::jpegLoaderDecodesOurPictures_data() {
    jpegFilesAreProgressiveRgb_data();
}

void AssetsTest::jpegLoaderDecodesOurPictures() {
    QFETCH(QString, name);
    QFETCH(int, width);
    QFETCH(int, height);
    const QImage image = pictures::decodeJpeg(builtIn(name));
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), QSize(width, height));
    // Decoded straight into the screen's format: nothing converts it again on loading or painting.
    QCOMPARE(image.format(), QImage::Format_RGB32);
    // A decoder that gave up after the first (DC-only) scan would leave no fine detail: count the
    // sharp steps between neighbours along each row.
    int steps = 0;
    // A step counts when two horizontal neighbours differ by more than 60 in luminance.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 1; x < image.width(); ++x) {
            steps += std::abs(luminance(image.pixel(x, y)) - luminance(image.pixel(x - 1, y))) > 60;
        }
    }
    QVERIFY2(steps > 500, qPrintable(QStringLiteral("only %1 sharp edges").arg(steps)));
    // Decoding the file on disk must give the same image as decoding the built-in copy.
    QCOMPARE(pictures::decodeJpeg(committed(name)), image);
    // The fastest settings are still exact: pixel for pixel what Qt's own JPEG reader, on
    // libjpeg's default accurate settings, makes of the file.
    QCOMPARE(image, readWithQt(QStringLiteral(":/assets/") + name).convertToFormat(QImage::Format_RGB32));
}

void AssetsTest::jpegLoaderRefusesDamagedData_data() {
    QTest::addColumn<QByteArray>("data");
    // Each reason only needs to appear somewhere in the warning, as expectRefusal matches it after
    // any text.
    QTest::addColumn<QString>("reason"); // libjpeg's words or ours
    const QByteArray jpeg = committed(QStringLiteral("about.jpg"));
    const std::optional<FrameHeader> frame = frameHeader(jpeg);
    QVERIFY(frame);
    // All the header patches below are made relative to the start of the frame segment.
    const qsizetype sof = frame->offset;
    QTest::newRow("empty") << QByteArray() << QStringLiteral("no data");
    QTest::newRow("not a JPEG") << QByteArray("GIF89a, or any other file that is not a picture of ours")
                                << QStringLiteral("Not a JPEG file");
    QTest::newRow("start marker only") << jpeg.left(2) << QStringLiteral("Premature end of JPEG file");
    // The file is cut 40 bytes past the frame marker.
    QTest::newRow("headers only") << jpeg.left(sof + 40) << QStringLiteral("Premature end of JPEG file");
    QTest::newRow("cut in the middle")
        << jpeg.left(jpeg.size() / 2) << QStringLiteral("Premature end of JPEG file");
    QTest::newRow("end marker missing")
        << jpeg.left(jpeg.size() - 2) << QStringLiteral("Premature end of JPEG file");
    // Writes the end-of-image marker 0xFF 0xD9 a third of the way into the file, where it cuts the
    // coded data short.
    QTest::newRow("end marker inside a scan")
        << withByte(withByte(jpeg, jpeg.size() / 3, '\xFF'), jpeg.size() / 3 + 1, '\xD9')
        << QStringLiteral("Corrupt JPEG data");
    // The component count at +9 is set to 0.
    QTest::newRow("no components") << withByte(jpeg, sof + 9, '\0') << QStringLiteral("Empty JPEG image");
    // Both height bytes are set to 0.
    QTest::newRow("zero height") << withByte(withByte(jpeg, sof + 5, '\0'), sof + 6, '\0')
                                 << QStringLiteral("Empty JPEG image");
    // Height and width both become 0xFFD0, that is 65488. Their product, about 4.29 billion
    // pixels, is far past the 64-million limit.
    QTest::newRow("too large to allocate")
        << withByte(withByte(withByte(withByte(jpeg, sof + 5, '\xFF'), sof + 6, '\xD0'), sof + 7, '\xFF'),
                    sof + 8, '\xD0')
        << QStringLiteral("larger than 64 million pixels");
}

namespace {

// Refused out loud: a blank banknote with nothing in the log would leave no clue to the fault.
void expectRefusal(const QString& name, const QByteArray& data, const QString& reason) {
    // Expects exactly this warning. QTest fails the test if it never arrives, so a silent refusal
    // fails. The name and reason are escaped so that dots and the unbalanced parenthesis in "(a
    // PNG image" match literally instead of acting as pattern syntax.
    QTest::ignoreMessage(
        QtWarningMsg,
        QRegularExpression(QStringLiteral("^Cannot decode the picture %1: .*%2")
                               .arg(QRegularExpression::escape(name), QRegularExpression::escape(reason))));
    QVERIFY(pictures::decode(name, data).isNull());
}

} // namespace

void AssetsTest::jpegLoaderRefusesDamagedData() {
    QFETCH(QByteArray, data);
    QFETCH(QString, reason);
    expectRefusal(QStringLiteral("damaged.jpg"), data, reason);
}

void AssetsTest::backgroundLeavesTheControlsReadable() {
    const QImage note = pictures::background();
    QVERIFY(!note.isNull());
    // Where the window draws dark captions straight onto the picture the ground must stay light.
    // Picture rows are window rows + 1: the picture stands one row above the window.
    struct Area {
        const char* what;
        QRect rect;
    };
    for (const Area& area :
         {Area{"prompt label", QRect(8, 81, 103, 13)}, Area{"gauge", QRect(8, 145, 120, 9)},
          Area{"side buttons", QRect(408, 40, 93, 134)}}) {
        // Each area must be light on average (mean at least 225) and nowhere dark (darkest at
        // least 180).
        int darkest = 255;
        long sum = 0;
        // The loops include bottom() and right(), matching QRect's inclusive edges. The prompt
        // label therefore covers 103 × 13 = 1339 pixels, the divisor of the mean below.
        for (int y = area.rect.top(); y <= area.rect.bottom(); ++y) {
            for (int x = area.rect.left(); x <= area.rect.right(); ++x) {
                const int l = luminance(note.pixel(x, y));
                darkest = std::min(darkest, l);
                sum += l;
            }
        }
        const long mean = sum / (area.rect.width() * area.rect.height());
        QVERIFY2(mean >= 225 && darkest >= 180, qPrintable(QStringLiteral("%1: mean %2, darkest %3")
                                                               .arg(QLatin1String(area.what))
                                                               .arg(mean)
                                                               .arg(darkest)));
    }
    // The note itself is green-blue and carries dark print.
    long red = 0, green = 0, blue = 0;
    int dark = 0;
    for (int y = 0; y < note.height(); ++y) {
        for (int x = 0; x < note.width(); ++x) {
            const QRgb c = note.pixel(x, y);
            red += qRed(c);
            green += qGreen(c);
            blue += qBlue(c);
            dark += luminance(c) < 90;
        }
    }
    // Green and blue totals must each exceed the red total by more than a tenth, worked out in
    // integers as red * 11 / 10.
    QVERIFY2(green > red * 11 / 10 && blue > red * 11 / 10, "not a green-blue note");
    QVERIFY2(dark > 2000, "no dark print on the note");
}

void AssetsTest::aboutPictureIsTextOnWhite() {
    const QImage about = pictures::about();
    QVERIFY(!about.isNull());
    int white = 0;
    int textPixels = 0;
    int darkestLogo = 255;
    QRgb darkestLogoColour = 0;
    for (int y = 0; y < about.height(); ++y) {
        for (int x = 0; x < about.width(); ++x) {
            const QRgb c = about.pixel(x, y);
            const int l = luminance(c);
            white += l >= 245;
            // Rows 0 to 57 are taken as the logo and rows from 62 as the text. Rows 58 to 61 count
            // towards neither.
            if (y < 58 && l < darkestLogo) {
                darkestLogo = l;
                darkestLogoColour = c;
            }
            textPixels += y >= 62 && l < 100;
        }
    }
    QVERIFY2(white > about.width() * about.height() * 3 / 4, "the ground is not white");
    QVERIFY2(textPixels > 1500, "no black text below the logo");
    // The logo is grey: neither black nor missing, and without colour.
    QVERIFY2(darkestLogo > 70 && darkestLogo < 170, qPrintable(QString::number(darkestLogo)));
    // A red-blue gap under 20 is taken as colourless.
    QVERIFY(std::abs(qRed(darkestLogoColour) - qBlue(darkestLogoColour)) < 20);
    // The window shows 349 × 198 of it: nothing may lie in the cut-off column and rows.
    for (int y = 0; y < about.height(); ++y) {
        QVERIFY2(luminance(about.pixel(349, y)) >= 240,
                 qPrintable(QStringLiteral("column 349, row %1").arg(y)));
    }
    for (int y : {198, 199}) {
        for (int x = 0; x < about.width(); ++x) {
            QVERIFY2(luminance(about.pixel(x, y)) >= 240,
                     qPrintable(QStringLiteral("row %1, column %2").arg(y).arg(x)));
        }
    }
}

void AssetsTest::titleIsBlackLetteringWithQuantisedAlpha() {
    const QByteArray b = committed(QStringLiteral("title.bmp"));
    QVERIFY(b.size() > 54);
    QCOMPARE(b.left(2), QByteArray("BM"));
    // The BMP file header's size field must match the real file length.
    QCOMPARE(u32le(b, 2), static_cast<std::uint32_t>(b.size()));
    const std::uint32_t pixelsAt = u32le(b, 10);
    const std::uint32_t headerSize = u32le(b, 14);
    // Only the V4 (108-byte) and V5 (124-byte) headers have room for the alpha mask read at offset
    // 66.
    QVERIFY2(headerSize == 108 || headerSize == 124, "needs a V4 or V5 header to carry an alpha mask");
    QCOMPARE(i32le(b, 18), 350);
    const std::int32_t storedHeight = i32le(b, 22);
    // The absolute value is taken because a negative height only says the rows are stored
    // top-down.
    QCOMPARE(std::abs(storedHeight), 55);
    QCOMPARE(u16le(b, 26), 1u);  // planes
    QCOMPARE(u16le(b, 28), 32u); // bits per pixel
    // With BI_BITFIELDS the four channel masks follow the first 40 bytes of the header, at file
    // offsets 54 to 69: red, green, blue, then alpha.
    QCOMPARE(u32le(b, 30), 3u);  // BI_BITFIELDS
    QCOMPARE(u32le(b, 54), 0x00FF0000u);
    QCOMPARE(u32le(b, 58), 0x0000FF00u);
    QCOMPARE(u32le(b, 62), 0x000000FFu);
    QCOMPARE(u32le(b, 66), 0xFF000000u);
    // The pixels end the file exactly: 350 * 55 * 4 = 77000 bytes. A 1400-byte row is already a
    // multiple of four, so no row carries padding.
    QCOMPARE(static_cast<qsizetype>(pixelsAt) + 350 * 55 * 4, b.size());

    const QImage qt = readWithQt(QStringLiteral(":/assets/title.bmp"));
    QCOMPARE(qt.size(), QSize(350, 55));
    std::set<int> alphas;
    int transparent = 0;
    for (int row = 0; row < 55; ++row) {
        // A positive height means bottom-up storage, so file row 0 is image row 54.
        const int y = storedHeight > 0 ? 54 - row : row;
        for (int x = 0; x < 350; ++x) {
            const qsizetype at = pixelsAt + (qsizetype{row} * 350 + x) * 4;
            // The blue, green and red bytes are all zero. Only alpha varies.
            QCOMPARE(u8(b, at) | u8(b, at + 1) | u8(b, at + 2), 0u); // black
            const int alpha = static_cast<int>(u8(b, at + 3));
            alphas.insert(alpha);
            transparent += alpha == 0;
            // Qt's reader keeps the alpha channel as it is stored.
            QCOMPARE(qAlpha(qt.pixel(x, y)), alpha);
        }
    }
    // The levels are the 16 multiples of 16 from 0 to 240 plus fully opaque 255, 17 in all, and
    // every one must occur.
    std::set<int> levels{255};
    for (int a = 0; a <= 240; a += 16) {
        levels.insert(a);
    }
    QCOMPARE(alphas, levels);
    for (const QPoint corner : {QPoint(0, 0), QPoint(349, 0), QPoint(0, 54), QPoint(349, 54)}) {
        QCOMPARE(qAlpha(qt.pixel(corner)), 0);
    }
    // More than 9625 of the 19250 pixels must be fully transparent.
    QVERIFY2(transparent > 350 * 55 / 2, "the ground is not transparent");
}

void AssetsTest::iconContainers_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<unsigned>("type");
    QTest::addColumn<unsigned>("size");
    QTest::addColumn<unsigned>("bits");
    // Columns: the directory type, the pixel size for both sides, and the bit count.
    QTest::newRow("window icon") << QStringLiteral("window.ico") << 1u << 48u << 32u;
    QTest::newRow("tray icon") << QStringLiteral("tray.ico") << 1u << 48u << 24u;
    QTest::newRow("drag pointer") << QStringLiteral("drag.cur") << 2u << 32u << 8u;
}

void AssetsTest::iconContainers() {
    QFETCH(QString, name);
    QFETCH(unsigned, type);
    QFETCH(unsigned, size);
    QFETCH(unsigned, bits);
    const QByteArray b = committed(name);
    // Room for the 6-byte directory header, one 16-byte entry and a 40-byte BITMAPINFOHEADER, all
    // of which parseIcon reads.
    QVERIFY(b.size() > 22 + 40);
    // The reserved field of the directory header.
    QCOMPARE(u16le(b, 0), 0u);
    const IconImage icon = parseIcon(b);
    QCOMPARE(icon.type, type);
    QCOMPARE(icon.count, 1u);
    QCOMPARE(icon.width, size);
    QCOMPARE(icon.height, size);
    QCOMPARE(u8(b, 8), 0u); // colour count: 0 for 256 colours and more
    if (type == 1) {
        QCOMPARE(icon.fieldA, 1u);   // planes
        QCOMPARE(icon.fieldB, bits); // bit count
    } else {
        QCOMPARE(icon.fieldA, 0u); // hot spot x
        QCOMPARE(icon.fieldB, 0u); // hot spot y
    }
    // The entry's byte count must run exactly to the end of the file.
    QCOMPARE(static_cast<qsizetype>(icon.offset) + icon.bytesInRes, b.size());
    QCOMPARE(icon.headerSize, 40u);
    QCOMPARE(icon.dibWidth, static_cast<std::int32_t>(size));
    QCOMPARE(icon.dibHeight, static_cast<std::int32_t>(2 * size)); // colour rows, then mask rows
    QCOMPARE(icon.bits, bits);
    QCOMPARE(icon.compression, 0u);
    // 8-bit images carry a full 256-colour palette. The 24- and 32-bit ones carry none.
    QCOMPARE(icon.paletteEntries, bits == 8 ? 256 : 0);
    // The 1-bit AND mask follows the colour rows and ends the image.
    QCOMPARE(icon.maskAt + qsizetype{icon.maskStride} * size, b.size());
    // Wherever the mask makes a pixel transparent its colour must be black (palette index 0 for
    // the pointer), or the AND-then-XOR drawing would tint what lies beneath.
    for (int y = 0; y < static_cast<int>(size); ++y) {
        for (int x = 0; x < static_cast<int>(size); ++x) {
            if (maskedOut(b, icon, x, y)) {
                // bits / 8 bytes per pixel: four at 32 bits, three at 24, and one palette index at
                // 8, which must be 0.
                for (unsigned k = 0; k < bits / 8; ++k) {
                    QCOMPARE(u8(b, colourByte(icon, x, y) + k), 0u);
                }
            }
        }
    }
    // Qt's reader must also see a single image of the directory's size.
    QCOMPARE(readWithQt(QStringLiteral(":/assets/") + name).size(), QSize(size, size));
}

void AssetsTest::windowIconIsOpaqueLightOnBlack() {
    const QByteArray b = committed(QStringLiteral("window.ico"));
    const IconImage icon = parseIcon(b);
    QCOMPARE(icon.bits, 32u);
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 48; ++x) {
            // Byte 3 of each stored 32-bit pixel is alpha, and it must be fully opaque.
            QCOMPARE(u8(b, colourByte(icon, x, y) + 3), 255u);
            QVERIFY(!maskedOut(b, icon, x, y));
        }
    }
    const QImage qt = readWithQt(QStringLiteral(":/assets/window.ico"));
    int light = 0;
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 48; ++x) {
            QCOMPARE(qAlpha(qt.pixel(x, y)), 255);
            light += luminance(qt.pixel(x, y)) > 190;
        }
    }
    // The top corners must be pure opaque black.
    QCOMPARE(qt.pixel(0, 0), qRgb(0, 0, 0));
    QCOMPARE(qt.pixel(47, 0), qRgb(0, 0, 0));
    // More than 384 of the 2304 pixels must be light.
    QVERIFY2(light > 48 * 48 / 6, "no light emblem");
}

void AssetsTest::trayIconIsASphereOnGreyWithAMask() {
    const QImage qt = readWithQt(QStringLiteral(":/assets/tray.ico"));
    QCOMPARE(qt.size(), QSize(48, 48));
    // Qt reads a 24-bit icon without its mask, so the whole tile is drawn opaque: grey all round.
    for (const QPoint ground : {QPoint(0, 0), QPoint(47, 47), QPoint(24, 1), QPoint(2, 24), QPoint(45, 24)}) {
        const QRgb c = qt.pixel(ground);
        QCOMPARE(qAlpha(c), 255);
        QVERIFY(qRed(c) == qGreen(c) && qGreen(c) == qBlue(c));
        // The grey must be neither near black nor near white.
        QVERIFY(qRed(c) > 110 && qRed(c) < 210);
    }
    // The sphere: black at the middle, a bright highlight in its upper left quarter.
    QVERIFY(luminance(qt.pixel(26, 26)) < 40);
    int brightest = 0;
    for (int y = 6; y < 24; ++y) {
        for (int x = 6; x < 24; ++x) {
            brightest = std::max(brightest, luminance(qt.pixel(x, y)));
        }
    }
    QVERIFY(brightest > 200);
}

void AssetsTest::dragPointerIsAGreyArrowWithItsTipAtTheHotSpot() {
    const QByteArray b = committed(QStringLiteral("drag.cur"));
    const IconImage cursor = parseIcon(b);
    QCOMPARE(cursor.type, 2u);
    QCOMPARE(cursor.fieldA, 0u);
    QCOMPARE(cursor.fieldB, 0u);
    // Palette entries are blue, green, red and a spare byte. Grey means the first three are equal.
    for (int i = 0; i < cursor.paletteEntries; ++i) {
        const qsizetype at = cursor.paletteAt + 4 * i;
        QVERIFY2(u8(b, at) == u8(b, at + 1) && u8(b, at + 1) == u8(b, at + 2),
                 "a palette colour is not grey");
    }
    // The tip is the top-left pixel: it alone is opaque in the top row, and the arrow is no speck.
    QVERIFY(!maskedOut(b, cursor, 0, 0));
    int opaque = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const bool shown = !maskedOut(b, cursor, x, y);
            opaque += shown;
            // Any other opaque pixel in row 0 would put part of the arrow level with or above the
            // hot spot.
            if (y == 0 && x > 0) {
                QVERIFY2(!shown, qPrintable(QStringLiteral("top row, column %1").arg(x)));
            }
        }
    }
    QVERIFY2(opaque > 120, "hardly any arrow");
    // Shaded: the arrow uses several greys, not a flat fill.
    std::set<unsigned> greys;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            if (!maskedOut(b, cursor, x, y)) {
                // The stored byte is a palette index, so this counts distinct indices. The loop
                // above shows every palette colour is grey.
                greys.insert(u8(b, colourByte(cursor, x, y)));
            }
        }
    }
    QVERIFY(greys.size() >= 4);
    const QImage qt = readWithQt(QStringLiteral(":/assets/drag.cur"));
    QCOMPARE(qAlpha(qt.pixel(0, 0)), 255);
    QCOMPARE(qAlpha(qt.pixel(1, 0)), 0);
    // The far corner lies outside the arrow.
    QCOMPARE(qAlpha(qt.pixel(31, 31)), 0);
}

void AssetsTest::bitmapReadersMatchQtsPlugins_data() {
    QTest::addColumn<QString>("name");
    // The JPEG files have their own tests above.
    for (const char* name : {"title.bmp", "window.ico", "tray.ico", "drag.cur"}) {
        QTest::newRow(name) << QString::fromLatin1(name);
    }
}

void AssetsTest::bitmapReadersMatchQtsPlugins() {
    // The program reads these files with its own readers so as not to load Qt's image plugins at
    // start-up; what it shows must stay pixel for pixel what those plugins made of them.
    QFETCH(QString, name);
    const QByteArray file = committed(name);
    // The suffix chooses the reader. Both .ico and .cur go to decodeIcon.
    const QImage ours =
        name.endsWith(QStringLiteral(".bmp")) ? pictures::decodeBmp(file) : pictures::decodeIcon(file);
    QVERIFY(!ours.isNull());
    const QImage qt = readWithQt(QStringLiteral(":/assets/") + name);
    QVERIFY(!qt.isNull());
    // Both sides are premultiplied so that fully transparent pixels compare equal whatever colour
    // they hide.
    QCOMPARE(ours.convertToFormat(QImage::Format_ARGB32_Premultiplied),
             qt.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

void AssetsTest::cursorReaderTakesTheHotSpotFromTheDirectory() {
    const QByteArray cursor = committed(QStringLiteral("drag.cur"));
    // Starts at (-1, -1) so that a reader which never writes the hot spot cannot pass the first
    // check.
    QPoint hotSpot(-1, -1);
    QVERIFY(!pictures::decodeIcon(cursor, &hotSpot).isNull());
    QCOMPARE(hotSpot, QPoint(0, 0));
    // Moved to (5, 7): the image is the same, the hot spot follows the directory entry.
    const QByteArray moved = withByte(withByte(cursor, 10, 5), 12, 7);
    // The image must not change, only the hot spot.
    QCOMPARE(pictures::decodeIcon(moved, &hotSpot), pictures::decodeIcon(cursor));
    QCOMPARE(hotSpot, QPoint(5, 7));
    // An icon has no hot spot: the same two fields are its planes and bit count.
    QVERIFY(!pictures::decodeIcon(committed(QStringLiteral("window.ico")), &hotSpot).isNull());
    // Even though those fields hold the icon's planes and bit count, the hot spot comes back as
    // (0, 0) and not the earlier (5, 7).
    QCOMPARE(hotSpot, QPoint(0, 0));
}

void AssetsTest::bitmapReadersRefuseDamagedData_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("bmp");
    QTest::addColumn<QString>("reason");
    const QByteArray title = committed(QStringLiteral("title.bmp"));
    const QByteArray icon = committed(QStringLiteral("window.ico"));
    const QByteArray cursor = committed(QStringLiteral("drag.cur"));
    // Both offsets come from each file's directory entry at byte 18, where parseIcon also finds
    // the image header.
    const qsizetype dib = u32le(icon, 18);
    const qsizetype cursorDib = u32le(cursor, 18);
    QTest::newRow("bmp: empty") << QByteArray() << true << QStringLiteral("not a BMP file");
    QTest::newRow("bmp: not a bitmap") << QByteArray(100, 'x') << true << QStringLiteral("not a BMP file");
    // The 14-byte file header and a 124-byte header with no pixels after them.
    QTest::newRow("bmp: header only") << title.left(14 + 124) << true << QStringLiteral("the pixels cut off");
    QTest::newRow("bmp: last row cut")
        << title.left(title.size() - 1) << true << QStringLiteral("the pixels cut off");
    // Zeroes the low two bytes of the width, which hold all of 350, so the width becomes 0.
    QTest::newRow("bmp: zero width") << withByte(withByte(title, 18, 0), 19, 0) << true
                                     << QStringLiteral("a size of no pixels or of more than 64 million");
    // Sets bytes in the upper halves of the width and of the height, so each becomes millions and
    // their product is far past the limit.
    QTest::newRow("bmp: huge") << withByte(withByte(withByte(title, 20, 0x7F), 24, 0x7F), 25, 0x7F) << true
                               << QStringLiteral("a size of no pixels or of more than 64 million");
    // Bits per pixel, at offset 28.
    QTest::newRow("bmp: 16 bits") << withByte(title, 28, 16) << true
                                  << QStringLiteral("not 24 or 32 bits per pixel");
    // Compression field at offset 30, set to 1.
    QTest::newRow("bmp: run-length coded")
        << withByte(title, 30, 1) << true << QStringLiteral("compressed pixels");
    // Byte 56 is the third byte of the red mask, which turns 0x00FF0000 into 0x007F0000, no longer
    // one whole byte.
    QTest::newRow("bmp: mask not a whole byte")
        << withByte(title, 56, '\x7F') << true
        << QStringLiteral("a colour mask missing or not one whole byte");
    QTest::newRow("ico: empty") << QByteArray() << false << QStringLiteral("not an ICO or CUR file");
    // The directory header and its entry, with no image after them.
    QTest::newRow("ico: directory only")
        << icon.left(22) << false << QStringLiteral("no BITMAPINFOHEADER where the image should be");
    // Type 3 is neither icon (1) nor cursor (2).
    QTest::newRow("ico: unknown type")
        << withByte(icon, 2, 3) << false << QStringLiteral("not an ICO or CUR file");
    // An image count of 0.
    QTest::newRow("ico: no images") << withByte(icon, 4, 0) << false
                                    << QStringLiteral("not an ICO or CUR file");
    // Byte 21 is the top byte of the image offset. 0x10 moves the offset to at least 0x10000000,
    // far past the end of the file.
    QTest::newRow("ico: image past the end")
        << withByte(icon, 21, 0x10) << false
        << QStringLiteral("no BITMAPINFOHEADER where the image should be");
    QTest::newRow("ico: mask cut") << icon.left(icon.size() - 1) << false
                                   << QStringLiteral("the pixels or the mask cut off");
    // The compression field of the image's BITMAPINFOHEADER.
    QTest::newRow("ico: compressed") << withByte(icon, dib + 16, 1) << false
                                     << QStringLiteral("compressed pixels");
    QTest::newRow("ico: 16 bits") << withByte(icon, dib + 14, 16) << false
                                  << QStringLiteral("not 8, 24 or 32 bits per pixel");
    // The header height of 96 fits in its low byte, so zeroing that byte makes the height 0.
    QTest::newRow("ico: zero height") << withByte(icon, dib + 8, 0) << false
                                      << QStringLiteral("a size of no pixels or of more than 64 million");
    // Setting the top byte of the width to 0x80 makes the signed width negative.
    QTest::newRow("ico: negative width") << withByte(icon, dib + 7, '\x80') << false
                                         << QStringLiteral("a size of no pixels or of more than 64 million");
    // The eight-byte PNG signature stands where the BITMAPINFOHEADER should begin.
    QTest::newRow("ico: a PNG image")
        << icon.left(dib) + QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(100, '\0') << false
        << QStringLiteral("no BITMAPINFOHEADER where the image should be (a PNG image");
    // Sets the cursor's colour count to 0x0200, that is 512 entries, more than the 256 its 8 bits
    // allow.
    QTest::newRow("cur: palette larger than its bits")
        << withByte(withByte(cursor, cursorDib + 32, 0), cursorDib + 33, 2) << false
        << QStringLiteral("a palette larger than its bits allow, or cut off");
    // Keeps the header and only 100 of the palette's 1024 bytes.
    QTest::newRow("cur: palette cut") << cursor.left(cursorDib + 40 + 100) << false
                                      << QStringLiteral("a palette larger than its bits allow, or cut off");
}

void AssetsTest::bitmapReadersRefuseDamagedData() {
    QFETCH(QByteArray, data);
    QFETCH(bool, bmp);
    QFETCH(QString, reason);
    expectRefusal(bmp ? QStringLiteral("damaged.bmp") : QStringLiteral("damaged.ico"), data, reason);
}

void AssetsTest::builtInPicturesAreDecodedWithoutAWord_data() {
    resourcesHoldTheCommittedFiles_data();
}

void AssetsTest::builtInPicturesAreDecodedWithoutAWord() {
    QFETCH(QString, name);
    // The pattern "." matches any non-empty message, so any warning at all during the decode fails
    // the test.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    QVERIFY(!pictures::decode(QStringLiteral(":/assets/") + name, builtIn(name)).isNull());
}

// Runs the tests under QCoreApplication, without a GUI application object.
QTEST_GUILESS_MAIN(AssetsTest)
#include "assets_test.moc"
