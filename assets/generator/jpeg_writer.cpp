/*
 * Encodes a picture as a progressive JPEG through libjpeg and turns libjpeg's fatal errors into a
 * C++ exception. progressiveJpeg converts the image to 8-bit RGB. encode sets up compression under
 * a setjmp that onError jumps back to. The caller then frees libjpeg's state and output buffer on
 * either outcome before it throws.
 */
#include "jpeg_writer.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <stdexcept>
#include <string>

namespace assetgen {
namespace {

// pub must stay the first member, because onError turns libjpeg's pointer to it back into the
// whole ErrorManager.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void onError(j_common_ptr info) {
    auto* error = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, error->message);
    // Returns into encode's setjmp with 1, so encode gives false; the formatted message is kept
    // for the exception.
    std::longjmp(error->jump, 1);
}

// Everything libjpeg touches lives here, so nothing with a destructor is skipped by the longjmp.
struct Encoder {
    jpeg_compress_struct info;
    ErrorManager error;
    unsigned char* buffer;
    unsigned long size;
};

bool encode(Encoder& e, const QImage& rgb, int quality) {
    e.info.err = jpeg_std_error(&e.error.pub);
    e.error.pub.error_exit = onError;
    if (setjmp(e.error.jump) != 0) {
        return false;
    }
    jpeg_create_compress(&e.info);
    jpeg_mem_dest(&e.info, &e.buffer, &e.size);
    e.info.image_width = static_cast<JDIMENSION>(rgb.width());
    e.info.image_height = static_cast<JDIMENSION>(rgb.height());
    e.info.input_components = 3;
    e.info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&e.info);
    jpeg_set_quality(&e.info, quality, TRUE);
    // Sampling factors of 1 on all three components keep colour at full resolution.
    for (int c = 0; c < 3; ++c) {
        e.info.comp_info[c].h_samp_factor = 1;
        e.info.comp_info[c].v_samp_factor = 1;
    }
    e.info.dct_method = JDCT_ISLOW; // the exact integer transform: same bytes on every machine
    e.info.density_unit = 1;        // dots per inch
    e.info.X_density = 96;
    e.info.Y_density = 96;
    jpeg_simple_progression(&e.info);
    jpeg_start_compress(&e.info, TRUE);
    while (e.info.next_scanline < e.info.image_height) {
        // libjpeg takes a non-const row but only reads it; Format_RGB888 gives the R, G, B byte
        // order that JCS_RGB expects.
        JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(static_cast<int>(e.info.next_scanline)));
        jpeg_write_scanlines(&e.info, &row, 1);
    }
    jpeg_finish_compress(&e.info);
    return true;
}

} // namespace

QByteArray progressiveJpeg(const QImage& image, int quality) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    // Zero-initialised, so buffer is null and size is 0, which makes jpeg_mem_dest allocate the
    // output itself; std::free releases it.
    Encoder e{};
    const bool ok = encode(e, rgb, quality);
    QByteArray out;
    if (ok) {
        out = QByteArray(reinterpret_cast<const char*>(e.buffer), static_cast<qsizetype>(e.size));
    }
    jpeg_destroy_compress(&e.info);
    std::free(e.buffer);
    // Throwing only after the cleanup above frees the compressor state and buffer on the failing
    // path too.
    if (!ok) {
        throw std::runtime_error(std::string("JPEG encoding failed: ") + e.error.message);
    }
    return out;
}

} // namespace assetgen
