#pragma once

#include <QCursor>
#include <QIcon>
#include <QImage>

// The program's pictures, icons and pointer, read from the resources built into it.
namespace pictures {

QImage background();
QImage title();
QImage about();
QIcon windowIcon();
QIcon trayIcon();
// The grey arrow shown over every part of both windows; its tip, the top-left pixel, is the hot spot.
QCursor dragCursor();

} // namespace pictures
