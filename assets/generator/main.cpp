// Draws the program's pictures and writes them in the formats the program reads:
//
//   bankolt_assetgen OUTPUT_DIR [--preview PREVIEW_DIR]
//
// writes background.jpg, title.bmp, window.ico, tray.ico, drag.cur and about.jpg into OUTPUT_DIR
// and, with --preview, a PNG of each picture for looking at. The same fonts give the same bytes on
// every run. make-assets.sh installs the fonts, builds this program and runs it on assets/.
#include "containers.h"
#include "jpeg_writer.h"
#include "pictures.h"
#include "ui/main/layout.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QSaveFile>

#include <cstdio>
#include <exception>
#include <stdexcept>

namespace {

// The font files, as Debian installs them (the assetgen list of scripts/install-deps.sh).
assetgen::FontFiles debianFonts() {
    return {
        QStringLiteral("/usr/share/fonts/opentype/urw-base35/Z003-MediumItalic.otf"),
        QStringLiteral("/usr/share/fonts/opentype/lobster/lobster.otf"),
        QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"),
        QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf"),
    };
}

void writeFile(const QDir& dir, const QString& name, const QByteArray& bytes) {
    QSaveFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        throw std::runtime_error("cannot write " + file.fileName().toStdString() + ": " +
                                 file.errorString().toStdString());
    }
}

void preview(const QString& previewDir, const QString& name, const QImage& image) {
    if (previewDir.isEmpty()) {
        return;
    }
    const QString path = QDir(previewDir).filePath(name + QStringLiteral(".png"));
    if (!image.save(path, "PNG")) {
        throw std::runtime_error("cannot write " + path.toStdString());
    }
}

// The background with the main window's things drawn roughly where they go, to judge whether
// they stay readable on it.
QImage layoutSketch(const QImage& background, const QImage& title) {
    QImage sketch(layout::kWindow, QImage::Format_RGB32);
    sketch.fill(Qt::white);
    QPainter p(&sketch);
    p.drawImage(layout::kBackground, background);
    // The window centres the title in its box.
    p.drawImage(layout::kTitle.topLeft() + QPoint((layout::kTitle.width() - title.width()) / 2,
                                                  (layout::kTitle.height() - title.height()) / 2),
                title);
    // Outlines drawn inside the boxes, as the controls draw their frames.
    const auto outline = [&p](const QRect& box) { p.drawRect(box.adjusted(0, 0, -1, -1)); };
    QFont bold(QStringLiteral("DejaVu Sans"));
    bold.setPixelSize(11);
    bold.setBold(true);
    QFont plain = bold;
    plain.setBold(false);
    p.setFont(bold);
    p.setPen(QColor(36, 44, 53));
    p.drawText(layout::kPrompt, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Введите номер:  "));
    p.setPen(QColor(120, 120, 120));
    p.setBrush(Qt::white);
    outline(layout::kSeries);
    outline(layout::kDigits);
    p.setBrush(QColor(225, 225, 225));
    outline(layout::kClear);
    outline(layout::kOk);
    p.setBrush(Qt::white);
    outline(layout::kGauge);
    p.setFont(plain);
    p.setPen(Qt::black);
    p.drawText(layout::kClear, Qt::AlignCenter, QStringLiteral("Очистить"));
    p.drawText(layout::kOk, Qt::AlignCenter, QStringLiteral("OK"));
    const QStringList captions = {QStringLiteral("О Программе"), QStringLiteral("На Сайт"),
                                  QStringLiteral("Справка"), QStringLiteral("Свернуть"),
                                  QStringLiteral("Выход")};
    for (int i = 0; i < captions.size(); ++i) {
        p.drawText(layout::sideButton(i), Qt::AlignCenter, captions[i]);
    }
    p.end();
    return sketch;
}

int usage() {
    std::fputs("usage: bankolt_assetgen OUTPUT_DIR [--preview PREVIEW_DIR]\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char* argv[]) {
    // Only fonts and raster painting are needed: no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 1 && !(args.size() == 3 && args[1] == QStringLiteral("--preview"))) {
        return usage();
    }
    const QDir out(args[0]);
    const QString previewDir = args.size() == 3 ? args[2] : QString();
    try {
        if (!QDir().mkpath(out.path()) || (!previewDir.isEmpty() && !QDir().mkpath(previewDir))) {
            throw std::runtime_error("cannot create the output folders");
        }
        const assetgen::FontFiles fonts = debianFonts();

        const QImage background = assetgen::banknote(fonts);
        writeFile(out, QStringLiteral("background.jpg"), assetgen::progressiveJpeg(background, 90));
        preview(previewDir, QStringLiteral("background"), background);

        const QImage title = assetgen::title(fonts);
        writeFile(out, QStringLiteral("title.bmp"), assetgen::bmpWithAlpha(title));
        preview(previewDir, QStringLiteral("title"), title);

        preview(previewDir, QStringLiteral("background-layout"), layoutSketch(background, title));

        const QImage skull = assetgen::skullIcon();
        writeFile(out, QStringLiteral("window.ico"), assetgen::icoArgb32(skull));
        preview(previewDir, QStringLiteral("window"), skull);

        const QImage sphere = assetgen::sphereIcon();
        writeFile(out, QStringLiteral("tray.ico"), assetgen::icoRgb24Masked(sphere));
        preview(previewDir, QStringLiteral("tray"), sphere);

        const QImage arrow = assetgen::arrowPointer();
        writeFile(out, QStringLiteral("drag.cur"), assetgen::curGrey8(arrow, QPoint(0, 0)));
        preview(previewDir, QStringLiteral("drag"), arrow);

        const QImage about = assetgen::about(fonts);
        writeFile(out, QStringLiteral("about.jpg"), assetgen::progressiveJpeg(about, 92));
        preview(previewDir, QStringLiteral("about"), about);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bankolt_assetgen: %s\n", error.what());
        return 1;
    }
    return 0;
}
