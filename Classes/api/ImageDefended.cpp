/*
 * Turns downloaded bytes into pixels: one gzip or container layer is taken off, the format is
 * detected from the bytes, and the matching decoder runs. JPEG has its own path, in which libjpeg
 * reports through two handlers installed here. A fatal error jumps back into the decoder by
 * longjmp, while a warning about missing data only sets a field that the decoder must check after
 * each libjpeg step. A failure found while unpacking or decoding leaves the image cleared.
 */
#include "api/ImageDefended.h"

#include "core/log/ZVLog.h"
#include "engine/base/Log.h"
#include "engine/textures/ZipUtils.h"

#include <csetjmp>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

#include <vector>

namespace {

// format_message is given no buffer size, so this must not be smaller than libjpeg's
// JMSG_LENGTH_MAX.
constexpr size_t kMessageLength = 200;

// Warnings logged for one picture; more of them add nothing but noise.
constexpr int kLoggedWarnings = 5;

// The handlers get only a pointer to the jpeg_error_mgr and cast it back to this struct, so
// manager must stay the first member.
struct DefendedErrors {
    jpeg_error_mgr manager;
    jmp_buf recovery;
    // The warning that means missing data, 0 while there is none.
    int missingData = 0;
    int warnings = 0;
};

// libjpeg requires that error_exit does not return. The jump ends in the setjmp branch of
// initWithJpgDataDefended, which must still be on the stack.
void myErrorExit(j_common_ptr info) {
    char message[kMessageLength] = {};
    (*info->err->format_message)(info, message);
    ZV_LOG("jpeg error: %s", message);
    std::longjmp(reinterpret_cast<DefendedErrors*>(info->err)->recovery, 1);
}

// Only a premature end of a data segment or of the file means missing data:
// libjpeg would go on and fill the rest with grey, so the picture fails.
// Other warnings (extraneous bytes before a marker, an unknown JFIF
// revision, ...) come from real cameras and servers on good pictures: they
// are logged and the picture is kept. Trace messages are dropped.
void myEmitMessage(j_common_ptr info, int level) {
    // libjpeg passes -1 for a warning and 0 or more for trace messages.
    if (level >= 0) return;
    auto* errors = reinterpret_cast<DefendedErrors*>(info->err);
    const int code = info->err->msg_code;
    const bool missing = code == JWRN_HIT_MARKER || code == JWRN_JPEG_EOF;
    if (missing && errors->missingData == 0) errors->missingData = code;
    // Missing data is noted above this limit, so a cut picture still fails when its warning is the
    // sixth or later and is no longer logged.
    if (errors->warnings++ >= kLoggedWarnings) return;
    char message[kMessageLength] = {};
    (*info->err->format_message)(info, message);
    ZV_LOG("jpeg warning: %s (%s)", message, missing ? "data cut short" : "picture kept");
}

}  // namespace

bool ImageDefended::initWithImageDataDefended(const unsigned char* data, ssize_t length) {
    clear();
    if (!data || length <= 0) return false;
    const size_t size = static_cast<size_t>(length);
    std::vector<unsigned char> inflated;
    if (engine::ZipUtils::isCompressedContainer(data, size)) {
        if (!engine::ZipUtils::inflateCompressedContainer(data, size, inflated)) {
            engine::log("ImageDefended: cannot inflate the compressed container");
            return false;
        }
    } else if (engine::ZipUtils::isGzip(data, size)) {
        if (!engine::ZipUtils::inflateGzip(data, size, inflated)) {
            engine::log("ImageDefended: cannot inflate the gzip stream");
            return false;
        }
    }
    // From here on data may point into inflated, which therefore has to live until the decoder
    // returns. Bytes that were not wrapped are decoded straight from the caller's buffer.
    if (!inflated.empty()) {
        data = inflated.data();
        length = static_cast<ssize_t>(inflated.size());
    }

    const Format format = detectFormat(data, length);
    bool ok = false;
    switch (format) {
    case Format::JPG: ok = initWithJpgDataDefended(data, length); break;
    case Format::PNG: ok = initWithPngData(data, length); break;
    case Format::TGA: ok = initWithTGAData(data, length); break;
    case Format::UNKNOWN:
        engine::log("ImageDefended: data of no known picture format (%zd bytes)", length);
        break;
    default:
        engine::log("ImageDefended: %s pictures are not supported", formatName(format));
        break;
    }
    if (!ok) {
        if (format != Format::UNKNOWN) engine::log("ImageDefended: cannot decode the %s picture", formatName(format));
        clear();
        return false;
    }
    _fileType = format;
    return true;
}

bool ImageDefended::initWithJpgDataDefended(const unsigned char* data, ssize_t length) {
    if (!data || length <= 0) return false;
    jpeg_decompress_struct info;
    DefendedErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = myErrorExit;
    errors.manager.emit_message = myEmitMessage;
    // longjmp runs no destructors, so locals of this function should stay plain C types; a vector
    // or string alive at the jump would be undefined behaviour.
    if (setjmp(errors.recovery)) {
        jpeg_destroy_decompress(&info);
        clear();
        return false;
    }
    jpeg_create_decompress(&info);
    // The source reads from data in place, so the buffer must stay valid until the decompressor is
    // destroyed.
    jpeg_mem_src(&info, data, static_cast<unsigned long>(length));
    jpeg_read_header(&info, TRUE);
    if (errors.missingData != 0) {
        jpeg_destroy_decompress(&info);
        return false;
    }

    ssize_t dataLength = 0;
    const bool grey = info.jpeg_color_space == JCS_GRAYSCALE;
    const int components = grey ? 1 : 3;
    // Checked from the header alone, so an oversized picture is refused before
    // jpeg_start_decompress allocates its working memory.
    if (!computeDataLength(static_cast<int>(info.image_width), static_cast<int>(info.image_height), components,
                           dataLength)) {
        ZV_LOG("jpeg error: picture of %ux%u is too large", info.image_width, info.image_height);
        jpeg_destroy_decompress(&info);
        return false;
    }
    // The output colour space has to be set between reading the header and starting. A source that
    // libjpeg cannot convert to RGB ends in myErrorExit.
    if (!grey) info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    // A progressive file is read through during the start, so missing data can already show here,
    // before any row is asked for.
    if (errors.missingData != 0 || info.output_components != components ||
        !computeDataLength(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                           info.output_components, dataLength)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    if (!allocateData(dataLength)) {
        ZV_LOG("jpeg error: no memory for %zd bytes", dataLength);
        jpeg_destroy_decompress(&info);
        return false;
    }
    _renderFormat = grey ? engine::PixelFormat::I8 : engine::PixelFormat::RGB888;
    _width = static_cast<int>(info.output_width);
    _height = static_cast<int>(info.output_height);
    _hasPremultipliedAlpha = false;

    const size_t rowBytes = static_cast<size_t>(info.output_width) * static_cast<size_t>(components);
    while (info.output_scanline < info.output_height) {
        // Rows are packed without padding: an RGB picture 100 pixels wide has rows of 300 bytes,
        // so scanline 2 starts at byte 600.
        JSAMPROW row = _data + static_cast<size_t>(info.output_scanline) * rowBytes;
        if (jpeg_read_scanlines(&info, &row, 1) != 1 || errors.missingData != 0) {
            jpeg_destroy_decompress(&info);
            clear();
            return false;
        }
    }
    jpeg_destroy_decompress(&info);
    _fileType = Format::JPG;
    return true;
}
