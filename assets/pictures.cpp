/*
 * Loads the program's pictures from its built-in resources, choosing a reader by each file name's
 * ending. builtIn turns a path into bytes and hands them to decode, which gives a null image and
 * logs a warning on failure. Only the background can be decoded ahead of time:
 * startDecodingBackground keeps its future in a function-local static. The next background() takes
 * that result with get(), which leaves the future invalid, so any later call decodes again on the
 * calling thread.
 */
#include "assets/pictures.h"

#include "assets/dib_image.h"
#include "assets/jpeg_image.h"

#include <QPixmap>
#include <QResource>
#include <QtDebug>

#include <future>

namespace pictures {
namespace {

constexpr char16_t kBackgroundFile[] = u":/assets/background.jpg";
constexpr char16_t kTitleFile[] = u":/assets/title.bmp";
constexpr char16_t kAboutFile[] = u":/assets/about.jpg";
constexpr char16_t kWindowIconFile[] = u":/assets/window.ico";
constexpr char16_t kTrayIconFile[] = u":/assets/tray.ico";
constexpr char16_t kDragCursorFile[] = u":/assets/drag.cur";

// Read from the resource's bytes in place where it is stored uncompressed, inflated otherwise.
QImage builtIn(const char16_t* file, QPoint* hotSpot = nullptr) {
    const QString path = QString::fromUtf16(file);
    return decode(path, QResource(path).uncompressedData(), hotSpot);
}

QImage decodeBackground() {
    return builtIn(kBackgroundFile);
}

std::future<QImage>& backgroundUnderWay() {
    static std::future<QImage> picture;
    return picture;
}

} // namespace

QImage decode(const QString& name, const QByteArray& data, QPoint* hotSpot) {
    QString why;
    QImage image;
    // Endings are matched case-sensitively, so ".JPG" falls through to the no-reader branch.
    if (name.endsWith(QLatin1String(".jpg"))) {
        image = decodeJpeg(data, &why);
    } else if (name.endsWith(QLatin1String(".bmp"))) {
        image = decodeBmp(data, &why);
    } else if (name.endsWith(QLatin1String(".ico")) || name.endsWith(QLatin1String(".cur"))) {
        image = decodeIcon(data, hotSpot, &why);
    } else {
        why = QStringLiteral("no reader for this kind of file");
    }
    if (image.isNull())
        qWarning("Cannot decode the picture %ls: %ls", qUtf16Printable(name), qUtf16Printable(why));
    return image;
}

void startDecodingBackground() {
    // A second call replaces the stored future, and releasing a std::async future waits until its
    // decoding has finished.
    backgroundUnderWay() = std::async(std::launch::async, decodeBackground);
}

QImage background() {
    if (std::future<QImage>& underWay = backgroundUnderWay(); underWay.valid())
        return underWay.get();
    return decodeBackground();
}

QImage title() {
    // The bitmap is converted once here into premultiplied ARGB, the format Qt's raster painter
    // blends from.
    return builtIn(kTitleFile).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage about() {
    return builtIn(kAboutFile);
}

QIcon windowIcon() {
    return QIcon(QPixmap::fromImage(builtIn(kWindowIconFile)));
}

QIcon trayIcon() {
    return QIcon(QPixmap::fromImage(builtIn(kTrayIconFile)));
}

QCursor dragCursor() {
    QPoint hotSpot;
    const QImage arrow = builtIn(kDragCursorFile, &hotSpot);
    return QCursor(QPixmap::fromImage(arrow), hotSpot.x(), hotSpot.y());
}

} // namespace pictures
