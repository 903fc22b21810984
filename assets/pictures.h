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

// Once the pictures needed at start-up are made, their bytes are needed again only for a picture
// made later, such as the About window's on its first showing. Until then the pages that hold
// them are handed back to the system, which reads them in again from the program's file on use.
void releaseBuiltInBytes();

} // namespace pictures
