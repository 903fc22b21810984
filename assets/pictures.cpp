#include "assets/pictures.h"

#include "ui/toolkit/dib_image.h"
#include "ui/toolkit/jpeg_image.h"

#include <QPixmap>
#include <QResource>

namespace pictures {
namespace {

// The resource's bytes in place where it is stored uncompressed, inflated otherwise.
QByteArray resourceBytes(const QString& path) {
    return QResource(path).uncompressedData();
}

} // namespace

QImage background() {
    return toolkit::decodeJpeg(resourceBytes(QStringLiteral(":/assets/background.jpg")));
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
