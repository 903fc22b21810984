#include "assets/pictures.h"

#include "ui/toolkit/dib_image.h"
#include "ui/toolkit/jpeg_image.h"

#include <QPixmap>
#include <QResource>

#include <algorithm>
#include <array>
#include <cstdint>
#include <future>
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace pictures {
namespace {

constexpr char16_t kBackgroundFile[] = u":/assets/background.jpg";
constexpr char16_t kTitleFile[] = u":/assets/title.bmp";
constexpr char16_t kAboutFile[] = u":/assets/about.jpg";
constexpr char16_t kWindowIconFile[] = u":/assets/window.ico";
constexpr char16_t kTrayIconFile[] = u":/assets/tray.ico";
constexpr char16_t kDragCursorFile[] = u":/assets/drag.cur";
constexpr std::array kFiles{kBackgroundFile, kTitleFile,    kAboutFile,
                            kWindowIconFile, kTrayIconFile, kDragCursorFile};

// The resource's bytes in place where it is stored uncompressed, inflated otherwise.
QByteArray resourceBytes(const char16_t* path) {
    return QResource(QString::fromUtf16(path)).uncompressedData();
}

QImage decodeBackground() {
    return toolkit::decodeJpeg(resourceBytes(kBackgroundFile));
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
    return toolkit::decodeBmp(resourceBytes(kTitleFile)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage about() {
    return toolkit::decodeJpeg(resourceBytes(kAboutFile));
}

QIcon windowIcon() {
    return QIcon(QPixmap::fromImage(toolkit::decodeIcon(resourceBytes(kWindowIconFile))));
}

QIcon trayIcon() {
    return QIcon(QPixmap::fromImage(toolkit::decodeIcon(resourceBytes(kTrayIconFile))));
}

QCursor dragCursor() {
    QPoint hotSpot;
    const QImage arrow = toolkit::decodeIcon(resourceBytes(kDragCursorFile), &hotSpot);
    return QCursor(QPixmap::fromImage(arrow), hotSpot.x(), hotSpot.y());
}

void releaseBuiltInBytes() {
    std::uintptr_t first = UINTPTR_MAX;
    std::uintptr_t end = 0;
    for (const char16_t* path : kFiles) {
        const QResource file(QString::fromUtf16(path));
        if (file.data() == nullptr)
            continue;
        const auto at = reinterpret_cast<std::uintptr_t>(file.data());
        first = std::min(first, at);
        end = std::max(end, at + static_cast<std::uintptr_t>(file.size()));
    }
    if (end == 0)
        return;
        // Only whole pages of picture bytes: a page shared with anything else stays.
#ifdef _WIN32
    SYSTEM_INFO system{};
    GetSystemInfo(&system);
    const auto page = static_cast<std::uintptr_t>(system.dwPageSize);
#else
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
#endif
    const std::uintptr_t from = (first + page - 1) / page * page;
    const std::uintptr_t to = end / page * page;
    // The bytes are constant data of the program's own file, never written: dropped pages are read
    // in again from the file, unchanged, when a picture is decoded later.
#ifdef _WIN32
    // Unlocking pages that were never locked takes them out of the working set.
    if (from < to)
        VirtualUnlock(reinterpret_cast<void*>(from), to - from);
#else
    if (from < to)
        madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
#endif
}

} // namespace pictures
