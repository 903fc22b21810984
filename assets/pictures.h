#pragma once

#include <QCursor>
#include <QIcon>
#include <QImage>

// The program's pictures, icons and pointer, read from the resources built into it.
namespace pictures {

QImage background();
// Starts decoding the background picture on a thread of its own, for a caller that has other work
// to do before it needs the picture: start-up overlaps it with connecting to the display. The next
// background() then waits for that picture instead of decoding one.
void startDecodingBackground();
QImage title();
QImage about();
QIcon windowIcon();
QIcon trayIcon();
// The grey arrow shown over every part of both windows; its tip, the top-left pixel, is the hot spot.
QCursor dragCursor();

// Decodes a picture file of ours by the ending of its name (.jpg, .bmp, .ico, .cur) with our own
// readers. One that cannot be decoded gives a null image, which shows as a blank, and a warning
// in the log that names the file and says why. `hotSpot`, when given, receives a pointer's hot
// spot.
QImage decode(const QString& name, const QByteArray& data, QPoint* hotSpot = nullptr);

} // namespace pictures
