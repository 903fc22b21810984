#include "assets/pictures.h"

#include "ui/toolkit/dib_image.h"
#include "ui/toolkit/jpeg_image.h"

#include <QPixmap>
#include <QResource>

#include <future>

namespace pictures {
namespace {

// The resource's bytes in place where it is stored uncompressed, inflated otherwise.
QByteArray resourceBytes(const QString& path) {
    return QResource(path).uncompressedData();
}

QImage decodeBackground() {
    return toolkit::decodeJpeg(resourceBytes(QStringLiteral(":/assets/background.jpg")));
}

std::future<QImage>& backgroundUnderWay() {
    static std::future<QImage> picture;
    return picture;
}

} // namespace

void startDecodingBackground() {
    backgroundUnderWay() = std::async(std::launch::async, decodeBackground);
}

QImage background() {
    if (std::future<QImage>& underWay = backgroundUnderWay(); underWay.valid())
        return underWay.get();
    return decodeBackground();
}

QImage title() {
    return toolkit::decodeBmp(resourceBytes(QStringLiteral(":/assets/title.bmp")))
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage about() {
    return toolkit::decodeJpeg(resourceBytes(QStringLiteral(":/assets/about.jpg")));
}

QIcon windowIcon() {
    return QIcon(
        QPixmap::fromImage(toolkit::decodeIcon(resourceBytes(QStringLiteral(":/assets/window.ico")))));
}

QIcon trayIcon() {
    return QIcon(QPixmap::fromImage(toolkit::decodeIcon(resourceBytes(QStringLiteral(":/assets/tray.ico")))));
}

QCursor dragCursor() {
    QPoint hotSpot;
    const QImage arrow = toolkit::decodeIcon(resourceBytes(QStringLiteral(":/assets/drag.cur")), &hotSpot);
    return QCursor(QPixmap::fromImage(arrow), hotSpot.x(), hotSpot.y());
}

} // namespace pictures
