#include "ui/toolkit/jpeg_image.h"

#include <QFile>

#include <csetjmp>
#include <cstdio>
#ifndef _WIN32
#include <dlfcn.h>
#endif
#include <jpeglib.h>

namespace toolkit {
namespace {

// libjpeg is needed for moments: the background at start-up and the About picture once. Linked
// in, its code and tables (some 460 KB of the process's memory) would stay mapped while the
// program waits for input. Opened for each picture and closed after it, they are gone again.
class Libjpeg {
public:
#ifdef _WIN32
    // Windows has no system libjpeg to open: libjpeg-turbo is linked in.
    Libjpeg()
        : std_error(&jpeg_std_error), CreateDecompress(&jpeg_CreateDecompress), mem_src(&jpeg_mem_src),
          read_header(&jpeg_read_header), start_decompress(&jpeg_start_decompress),
          read_scanlines(&jpeg_read_scanlines), finish_decompress(&jpeg_finish_decompress),
          destroy_decompress(&jpeg_destroy_decompress), handle_(this) {}
    ~Libjpeg() = default;
#else
    Libjpeg() {
        // The library whose header this is compiled with: libjpeg.so.62 for the libjpeg 6b
        // interface, libjpeg.so.8 for the 8 one.
        handle_ = dlopen("libjpeg.so." QT_STRINGIFY(JPEG_LIB_VERSION), RTLD_NOW | RTLD_LOCAL);
        if (handle_ &&
            !(load(std_error, "jpeg_std_error") && load(CreateDecompress, "jpeg_CreateDecompress") &&
              load(mem_src, "jpeg_mem_src") && load(read_header, "jpeg_read_header") &&
              load(start_decompress, "jpeg_start_decompress") &&
              load(read_scanlines, "jpeg_read_scanlines") &&
              load(finish_decompress, "jpeg_finish_decompress") &&
              load(destroy_decompress, "jpeg_destroy_decompress"))) {
            dlclose(handle_);
            handle_ = nullptr;
        }
    }
    ~Libjpeg() {
        if (handle_) {
            dlclose(handle_);
        }
    }
#endif
    Libjpeg(const Libjpeg&) = delete;
    Libjpeg& operator=(const Libjpeg&) = delete;

    bool loaded() const {
        return handle_ != nullptr;
    }

    decltype(&jpeg_std_error) std_error = nullptr;
    decltype(&jpeg_CreateDecompress) CreateDecompress = nullptr;
    decltype(&jpeg_mem_src) mem_src = nullptr;
    decltype(&jpeg_read_header) read_header = nullptr;
    decltype(&jpeg_start_decompress) start_decompress = nullptr;
    decltype(&jpeg_read_scanlines) read_scanlines = nullptr;
    decltype(&jpeg_finish_decompress) finish_decompress = nullptr;
    decltype(&jpeg_destroy_decompress) destroy_decompress = nullptr;

private:
#ifndef _WIN32
    template <typename Function> bool load(Function& function, const char* name) {
        function = reinterpret_cast<Function>(dlsym(handle_, name));
        return function != nullptr;
    }
#endif

    void* handle_ = nullptr;
};

// Larger pictures are refused before anything is allocated for them: a corrupt header can claim
// up to 65500 × 65500 pixels.
constexpr unsigned long long maxPixels = 64ull * 1024 * 1024;

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

// libjpeg's default handler ends the process; ours unwinds to the decode call instead.
[[noreturn]] void onError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

// Level -1 is a warning about damaged data (libjpeg then makes up the missing part); a picture
// with made-up parts is as unusable to us as a missing one. Trace messages (levels 1 and up) are
// ignored.
void onMessage(j_common_ptr info, int level) {
    if (level < 0) {
        onError(info);
    }
}

// Everything the longjmp can cross is plain C data: no destructor is ever skipped.
struct Decoder {
    const Libjpeg* jpeg;
    jpeg_decompress_struct info;
    ErrorManager error;
};

bool readHeader(Decoder& d, const unsigned char* data, unsigned long size) {
    const Libjpeg& jpeg = *d.jpeg;
    d.info.err = jpeg.std_error(&d.error.pub);
    d.error.pub.error_exit = onError;
    d.error.pub.emit_message = onMessage;
    if (setjmp(d.error.jump) != 0) {
        return false;
    }
    jpeg.CreateDecompress(&d.info, JPEG_LIB_VERSION, sizeof d.info);
    jpeg.mem_src(&d.info, data, size);
    jpeg.read_header(&d.info, TRUE);
    if (d.info.num_components != 1 && d.info.num_components != 3) {
        return false; // CMYK and other separations: not pictures of ours
    }
    if (static_cast<unsigned long long>(d.info.image_width) * d.info.image_height > maxPixels) {
        return false;
    }
    // Straight into the layout of QImage::Format_RGB32 (0xffRRGGBB in native byte order), the
    // format the screen's backing store has: no conversion afterwards, on loading or on painting.
    // libjpeg-turbo fills the fourth byte with 0xff for these colour spaces.
    d.info.out_color_space = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRA : JCS_EXT_ARGB;
    // The accurate integer transform is libjpeg's default, and with libjpeg-turbo's SIMD code as
    // fast as the "fast" one, which would change pixels. Block smoothing only fills in
    // coefficients missing from an incomplete progressive image; ours are read whole before
    // any output, so turning it off changes nothing and saves the look-up.
    d.info.dct_method = JDCT_ISLOW;
    d.info.do_block_smoothing = FALSE;
    jpeg.start_decompress(&d.info);
    return d.info.output_components == 4;
}

bool readPixels(Decoder& d, uchar* bits, qsizetype bytesPerLine) {
    if (setjmp(d.error.jump) != 0) {
        return false;
    }
    while (d.info.output_scanline < d.info.output_height) {
        JSAMPROW row = bits + static_cast<qsizetype>(d.info.output_scanline) * bytesPerLine;
        if (d.jpeg->read_scanlines(&d.info, &row, 1) != 1) {
            return false;
        }
    }
    d.jpeg->finish_decompress(&d.info);
    return true;
}

} // namespace

QImage decodeJpeg(const QByteArray& data) {
    if (data.isEmpty()) {
        return {};
    }
    const Libjpeg jpeg;
    if (!jpeg.loaded()) {
        return {};
    }
    Decoder d{};
    d.jpeg = &jpeg;
    QImage image;
    if (readHeader(d, reinterpret_cast<const unsigned char*>(data.constData()),
                   static_cast<unsigned long>(data.size()))) {
        image = QImage(static_cast<int>(d.info.output_width), static_cast<int>(d.info.output_height),
                       QImage::Format_RGB32);
        if (image.isNull() || !readPixels(d, image.bits(), image.bytesPerLine())) {
            image = QImage();
        }
    }
    jpeg.destroy_decompress(&d.info);
    return image;
}

QImage loadJpeg(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return decodeJpeg(file.readAll());
}

} // namespace toolkit
