#include "assets/jpeg_image.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace pictures {
namespace {

// Larger pictures are refused before anything is allocated for them: a corrupt header can claim
// up to 65500 × 65500 pixels.
constexpr unsigned long long maxPixels = 64ull * 1024 * 1024;

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    // libjpeg's text of the message that ended the decoding.
    char reason[JMSG_LENGTH_MAX];
};

// libjpeg's default handler ends the process; ours keeps its message and unwinds to the decode
// call instead.
[[noreturn]] void onError(j_common_ptr info) {
    auto* error = reinterpret_cast<ErrorManager*>(info->err);
    error->pub.format_message(info, error->reason);
    std::longjmp(error->jump, 1);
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
    jpeg_decompress_struct info;
    ErrorManager error;
    // Our own reason for refusing a picture libjpeg reads without complaint.
    const char* refused;
};

bool readHeader(Decoder& d, const unsigned char* data, unsigned long size) {
    d.info.err = jpeg_std_error(&d.error.pub);
    d.error.pub.error_exit = onError;
    d.error.pub.emit_message = onMessage;
    if (setjmp(d.error.jump) != 0) {
        return false;
    }
    jpeg_create_decompress(&d.info);
    jpeg_mem_src(&d.info, data, size);
    jpeg_read_header(&d.info, TRUE);
    if (d.info.num_components != 1 && d.info.num_components != 3) {
        d.refused = "neither grey nor colour (CMYK or another separation)";
        return false;
    }
    if (static_cast<unsigned long long>(d.info.image_width) * d.info.image_height > maxPixels) {
        d.refused = "larger than 64 million pixels";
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
    jpeg_start_decompress(&d.info);
    if (d.info.output_components != 4) {
        d.refused = "a libjpeg without the four-byte colour spaces of libjpeg-turbo";
        return false;
    }
    return true;
}

bool readPixels(Decoder& d, uchar* bits, qsizetype bytesPerLine) {
    if (setjmp(d.error.jump) != 0) {
        return false;
    }
    while (d.info.output_scanline < d.info.output_height) {
        JSAMPROW row = bits + static_cast<qsizetype>(d.info.output_scanline) * bytesPerLine;
        if (jpeg_read_scanlines(&d.info, &row, 1) != 1) {
            d.refused = "a row could not be read";
            return false;
        }
    }
    jpeg_finish_decompress(&d.info);
    return true;
}

} // namespace

QImage decodeJpeg(const QByteArray& data, QString* why) {
    if (data.isEmpty()) {
        if (why != nullptr) {
            *why = QStringLiteral("no data");
        }
        return {};
    }
    Decoder d{};
    QImage image;
    if (readHeader(d, reinterpret_cast<const unsigned char*>(data.constData()),
                   static_cast<unsigned long>(data.size()))) {
        image = QImage(static_cast<int>(d.info.output_width), static_cast<int>(d.info.output_height),
                       QImage::Format_RGB32);
        if (image.isNull()) {
            d.refused = "no memory for the pixels";
        } else if (!readPixels(d, image.bits(), image.bytesPerLine())) {
            image = QImage();
        }
    }
    jpeg_destroy_decompress(&d.info);
    if (image.isNull() && why != nullptr) {
        *why = QString::fromUtf8(d.refused != nullptr ? d.refused : d.error.reason);
    }
    return image;
}

} // namespace pictures
