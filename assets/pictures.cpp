#include "assets/pictures.h"

#include "ui/toolkit/jpeg_image.h"

#include <QPixmap>

namespace pictures {

QImage background() {
    return toolkit::loadJpeg(QStringLiteral(":/assets/background.jpg"));
}

QImage title() {
    return QImage(QStringLiteral(":/assets/title.bmp")).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage about() {
    return toolkit::loadJpeg(QStringLiteral(":/assets/about.jpg"));
}

QIcon windowIcon() {
    return QIcon(QStringLiteral(":/assets/window.ico"));
}

QIcon trayIcon() {
    return QIcon(QStringLiteral(":/assets/tray.ico"));
}

QCursor dragCursor() {
    return QCursor(QPixmap(QStringLiteral(":/assets/drag.cur")), 0, 0);
}

} // namespace pictures
