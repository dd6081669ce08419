/*
 * Turns encoded picture bytes into one tightly packed, malloc'ed pixel buffer with its rows from
 * the top, and encodes such a buffer back to PNG or JPEG. A load from a path reads the file and
 * passes its bytes to initWithImageData, which removes one compression wrapper, picks a decoder by
 * the leading or trailing bytes, and clears the image if that decoder fails. libpng and libjpeg
 * report errors by longjmp, so each use of them sets a recovery point before the first call that
 * can fail, and keeps objects with destructors out of the part a jump skips. preparePng is shared
 * by the PNG decoder and readLayout, so both agree on size and layout.
 */
#include "engine/textures/Image.h"

#include "engine/storage/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/textures/ZipUtils.h"

#include <csetjmp>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>
#include <png.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace engine {
namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr char kTgaFooter[] = "TRUEVISION-XFILE.";  // followed by a NUL

// Null data, a negative length or data shorter than the magic gives false before a byte is read.
// The comparison runs over magicLength bytes and not up to a NUL, so a magic such as "II*\0" may
// contain zeros.
bool startsWith(const unsigned char* data, ssize_t length, const void* magic, size_t magicLength) {
    return data && length >= static_cast<ssize_t>(magicLength) && std::memcmp(data, magic, magicLength) == 0;
}

// Only the path's letters are folded to lower case, so `extension` has to be given in lower case:
// "A.JPG" matches ".jpg", but nothing with letters would match ".JPG".
bool endsWithExtension(const std::string& path, const char* extension) {
    const size_t n = std::strlen(extension);
    if (path.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
        char c = path[path.size() - n + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != extension[i]) return false;
    }
    return true;
}

// ---- PNG ----

struct PngSource {
    const unsigned char* data;
    size_t length;
    // Bytes already handed to libpng. It never passes `length`, which keeps the subtraction in
    // pngRead from wrapping below zero.
    size_t offset;
};

// libpng's read callback over memory. It must deliver exactly `count` bytes or not return, so a
// short source ends in png_error, which goes through pngError to the recovery point. With length
// 100 and offset 96, a request for 8 fails because only 4 are left.
void pngRead(png_structp png, png_bytep out, png_size_t count) {
    PngSource* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (count > source->length - source->offset) png_error(png, "data ends early");
    std::memcpy(out, source->data + source->offset, count);
    source->offset += count;
}

// libpng requires that its error handler does not return. The jump lands at the setjmp on
// png_jmpbuf(png), so the function that made that setjmp must still be running.
void pngError(png_structp png, png_const_charp message) {
    engine::log("png error: %s", message);
    png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp message) { engine::log("png warning: %s", message); }

struct PngSink {
    std::vector<unsigned char> bytes;
};

// Appends each piece that libpng produces to the PngSink given to png_set_write_fn. The file is
// therefore complete in memory before saveToFile writes anything.
void pngWrite(png_structp png, png_bytep data, png_size_t length) {
    PngSink* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    sink->bytes.insert(sink->bytes.end(), data, data + length);
}

// There is nothing to flush in memory, but the callback is still needed: given a null one, libpng
// falls back on its default flush, which takes the io pointer for a FILE*.
void pngFlush(png_structp) {}

// ---- JPEG ----

// Warnings logged for one picture; more of them add nothing but noise.
constexpr int kLoggedJpegWarnings = 5;

// libjpeg's error manager of one picture, with the recovery point its
// errors jump back to.
struct JpegErrors {
    // Must stay the first member. libjpeg only knows the address of `manager`, and the callbacks
    // cast that address back to JpegErrors to reach `recovery` and `warnings`.
    jpeg_error_mgr manager;
    jmp_buf recovery;
    int warnings = 0;

    // Errors logged and jumping to `recovery`; a decoder's warnings as
    // jpegMessage treats them, an encoder's as libjpeg does.
    jpeg_error_mgr* forDecoding();
    jpeg_error_mgr* forEncoding();
};

// Replaces libjpeg's default handler, which would exit the process. The message is formatted
// before the jump, while the decoder or encoder that holds its parameters still exists.
void jpegErrorExit(j_common_ptr info) {
    char message[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, message);
    engine::log("jpeg error: %s", message);
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->recovery, 1);
}

// A picture cut short (a premature end of a data segment or of the file)
// would come out half grey; it fails instead. Other warnings (extraneous
// bytes before a marker, an unknown JFIF revision, ...) are logged and the
// picture is kept. Trace messages are dropped.
void jpegMessage(j_common_ptr info, int level) {
    // libjpeg passes -1 for a warning and 0 or more for trace messages.
    if (level >= 0) return;
    if (info->err->msg_code == JWRN_JPEG_EOF || info->err->msg_code == JWRN_HIT_MARKER) jpegErrorExit(info);
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    // The count is compared before it is raised, so warnings 0 to 4 are logged and the sixth and
    // later ones return here. The two fatal codes were handled above and so are not subject to
    // this limit.
    if (errors->warnings++ >= kLoggedJpegWarnings) return;
    char message[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, message);
    engine::log("jpeg warning: %s", message);
}

jpeg_error_mgr* JpegErrors::forEncoding() {
    jpeg_std_error(&manager);
    manager.error_exit = jpegErrorExit;
    return &manager;
}

// jpeg_std_error, called inside forEncoding, fills in every callback, so emit_message has to be
// replaced after it; the other way round the replacement would be lost.
jpeg_error_mgr* JpegErrors::forDecoding() {
    forEncoding();
    manager.emit_message = jpegMessage;
    return &manager;
}

// Reads the header of JPEG bytes and runs `body` on the decoder, under one
// recovery point: a libjpeg error (logged) ends it with false. `body` holds
// nothing that needs destroying, as the jump would skip it.
template <class Body>
bool withJpegDecoder(const unsigned char* data, ssize_t dataLen, Body&& body) {
    jpeg_decompress_struct info;
    JpegErrors errors;
    info.err = errors.forDecoding();
    // Set before jpeg_create_decompress, as creating the decoder can already raise an error. After
    // a jump the decoder is destroyed here; without a jump it is destroyed below, whether `body`
    // succeeded or not.
    if (setjmp(errors.recovery)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(dataLen));
    jpeg_read_header(&info, TRUE);
    const bool ok = body(info);
    jpeg_destroy_decompress(&info);
    return ok;
}

}  // namespace

Image::Image() = default;

Image::~Image() { std::free(_data); }

// Safe to call on an empty image, since free accepts null. It leaves _filePath alone;
// initWithImageFile empties that itself.
void Image::clear() {
    std::free(_data);
    _data = nullptr;
    _dataLen = 0;
    _width = 0;
    _height = 0;
    _fileType = Format::UNKNOWN;
    _renderFormat = PixelFormat::NONE;
    _hasPremultipliedAlpha = false;
}

// The size caps are checked first, so the 64-bit product is at most 16384 × 16384 × bytesPerPixel
// and cannot overflow. 8192 × 4096 × 4 is 134217728, exactly kMaxDataLength, and passes; one more
// row fails. `length` stays 0 on failure.
bool Image::computeDataLength(int width, int height, int bytesPerPixel, ssize_t& length) {
    length = 0;
    if (width <= 0 || height <= 0 || bytesPerPixel <= 0 || width > kMaxDimension || height > kMaxDimension)
        return false;
    const unsigned long long total =
        static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height) * bytesPerPixel;
    if (total > static_cast<unsigned long long>(kMaxDataLength)) return false;
    length = static_cast<ssize_t>(total);
    return true;
}

// The old buffer goes first, so a failure leaves _data null and _dataLen 0 in agreement. The new
// bytes are uninitialised, and width, height and format are left for the caller to set once the
// pixels are in place.
bool Image::allocateData(ssize_t length) {
    std::free(_data);
    _data = nullptr;
    _dataLen = 0;
    if (length <= 0 || length > kMaxDataLength) return false;
    _data = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(length)));
    if (!_data) return false;
    _dataLen = length;
    return true;
}

bool Image::isPng(const unsigned char* data, ssize_t dataLen) {
    return startsWith(data, dataLen, kPngSignature, sizeof kPngSignature);
}

bool Image::isJpg(const unsigned char* data, ssize_t dataLen) {
    static const unsigned char magic[3] = {0xFF, 0xD8, 0xFF};
    return startsWith(data, dataLen, magic, sizeof magic);
}

// The mark is at the end of the data. The minimum is the 18-byte header plus 18 bytes of footer
// text with its NUL, 36 in all. A TGA file without this footer is not recognised.
bool Image::isTga(const unsigned char* data, ssize_t dataLen) {
    const ssize_t footer = sizeof kTgaFooter;  // with its NUL
    if (!data || dataLen < 18 + footer) return false;
    return std::memcmp(data + dataLen - footer, kTgaFooter, static_cast<size_t>(footer)) == 0;
}

// Marks at the start are tested before the TGA footer, so they win if both are present. The
// explicit length tests guard marks that do not begin at byte 0: "WEBP" occupies bytes 8 to 11 and
// needs 12 bytes, "PVR!" occupies 44 to 47 and needs 48.
Image::Format Image::detectFormat(const unsigned char* data, ssize_t dataLen) {
    if (!data || dataLen <= 0) return Format::UNKNOWN;
    if (isPng(data, dataLen)) return Format::PNG;
    if (isJpg(data, dataLen)) return Format::JPG;
    if (startsWith(data, dataLen, "II*\0", 4) || startsWith(data, dataLen, "MM\0*", 4)) return Format::TIFF;
    if (dataLen >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WEBP", 4) == 0)
        return Format::WEBP;
    if (startsWith(data, dataLen, "PVR\x03", 4) || (dataLen >= 48 && std::memcmp(data + 44, "PVR!", 4) == 0))
        return Format::PVR;
    if (startsWith(data, dataLen, "PKM ", 4)) return Format::ETC;
    if (startsWith(data, dataLen, "DDS ", 4)) return Format::S3TC;
    if (startsWith(data, dataLen, "\xABKTX 11\xBB", 8)) return Format::ATITC;
    if (isTga(data, dataLen)) return Format::TGA;
    return Format::UNKNOWN;
}

const char* Image::formatName(Format format) {
    switch (format) {
    case Format::JPG: return "JPEG";
    case Format::PNG: return "PNG";
    case Format::TIFF: return "TIFF";
    case Format::WEBP: return "WebP";
    case Format::PVR: return "PVR";
    case Format::ETC: return "ETC";
    case Format::S3TC: return "S3TC";
    case Format::ATITC: return "ATITC";
    case Format::TGA: return "TGA";
    case Format::RAW_DATA: return "raw";
    case Format::UNKNOWN: return "unknown";
    }
    // Reached only by a value outside the enumeration. As the switch has no default, compilers can
    // warn when a new enumerator is not given a name.
    return "?";
}

bool Image::initWithImageFile(const std::string& path) {
    clear();
    _filePath.clear();
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path);
    if (fullPath.empty()) return false;
    const std::vector<unsigned char> bytes = FileUtils::getInstance()->getDataFromFile(fullPath);
    if (bytes.empty()) {
        engine::log("Image: %s is empty or unreadable", fullPath.c_str());
        return false;
    }
    if (!initWithImageData(bytes.data(), static_cast<ssize_t>(bytes.size()))) {
        engine::log("Image: cannot decode %s", fullPath.c_str());
        return false;
    }
    // Set only after decoding succeeded, so a failed load leaves the path empty. It holds the
    // resolved path, not the one passed in.
    _filePath = fullPath;
    return true;
}

// `data` must not point into this image's own pixels, because clear() frees them before the bytes
// are read.
bool Image::initWithImageData(const unsigned char* data, ssize_t dataLen) {
    clear();
    if (!data || dataLen <= 0) return false;
    // Has to outlive the decoder call, as `data` is pointed into it below. Only one wrapper is
    // removed: the container test comes first, and a gzip stream inside a container is not
    // inflated again.
    std::vector<unsigned char> inflated;
    const size_t length = static_cast<size_t>(dataLen);
    if (ZipUtils::isCompressedContainer(data, length)) {
        if (!ZipUtils::inflateCompressedContainer(data, length, inflated)) return false;
    } else if (ZipUtils::isGzip(data, length)) {
        if (!ZipUtils::inflateGzip(data, length, inflated)) return false;
    }
    if (!inflated.empty()) {
        data = inflated.data();
        dataLen = static_cast<ssize_t>(inflated.size());
    }
    const Format format = detectFormat(data, dataLen);
    bool ok = false;
    switch (format) {
    case Format::PNG: ok = initWithPngData(data, dataLen); break;
    case Format::JPG: ok = initWithJpgData(data, dataLen); break;
    case Format::TGA: ok = initWithTGAData(data, dataLen); break;
    case Format::UNKNOWN: engine::log("Image: unknown picture format (%zd bytes)", dataLen); break;
    // These formats are detected just so that the log can name them; `ok` stays false and the load
    // fails.
    default: engine::log("Image: %s pictures are not supported", formatName(format)); break;
    }
    // A decoder may fail after allocating _data, so the partial state is dropped here. _fileType
    // is set only after this point, since clear() resets it.
    if (!ok) {
        clear();
        return false;
    }
    _fileType = format;
    return true;
}

bool Image::initWithRawData(const unsigned char* data, ssize_t dataLen, int width, int height, int bitsPerComponent,
                            bool premultipliedAlpha) {
    clear();
    ssize_t length = 0;
    // computeDataLength fills `length` before the last test uses it. A 2 × 2 picture needs 2 × 2 ×
    // 4 = 16 bytes; surplus bytes are accepted and ignored, fewer are refused. As in
    // initWithImageData, the source must not be this image's own buffer.
    if (!data || bitsPerComponent != 8 || !computeDataLength(width, height, 4, length) || dataLen < length) {
        engine::log("Image: bad raw pixels (%dx%d, %zd bytes)", width, height, dataLen);
        return false;
    }
    if (!allocateData(length)) return false;
    std::memcpy(_data, data, static_cast<size_t>(length));
    _width = width;
    _height = height;
    _fileType = Format::RAW_DATA;
    _renderFormat = PixelFormat::RGBA8888;
    _hasPremultipliedAlpha = premultipliedAlpha;
    return true;
}

namespace {

// After png_read_info: the transforms the decoder applies and the layout
// they give. False (logged) for a picture beyond the caps or a layout the
// decoder does not produce. Runs under the caller's png_jmpbuf.
bool preparePng(png_structp png, png_infop info, int& width, int& height, PixelFormat& format, size_t& rowBytes) {
    const png_uint_32 w = png_get_image_width(png, info);
    const png_uint_32 h = png_get_image_height(png, info);
    ssize_t length = 0;
    // The cap assumes 4 bytes a pixel, the widest layout produced below, whatever the file holds.
    // Testing the unsigned sizes first also makes the later casts to int exact.
    if (w > static_cast<png_uint_32>(Image::kMaxDimension) || h > static_cast<png_uint_32>(Image::kMaxDimension) ||
        static_cast<unsigned long long>(w) * h * 4 > static_cast<unsigned long long>(Image::kMaxDataLength) ||
        w == 0 || h == 0) {
        engine::log("png error: picture of %ux%u is too large", w, h);
        return false;
    }
    png_set_expand(png);  // palette to RGB, low-bit grey to 8 bits, tRNS to alpha
    png_set_strip_16(png);
    png_set_packing(png);
    png_set_interlace_handling(png);
    // The transforms must be requested before this call. It makes the colour type, channels and
    // row size read below describe the output instead of the file: a palette picture 5 pixels wide
    // with a tRNS chunk now reports RGBA, 4 channels and 20 bytes a row.
    png_read_update_info(png, info);

    const int channels = png_get_channels(png, info);
    format = PixelFormat::NONE;
    switch (png_get_color_type(png, info)) {
    case PNG_COLOR_TYPE_GRAY: format = PixelFormat::I8; break;
    case PNG_COLOR_TYPE_GRAY_ALPHA: format = PixelFormat::AI88; break;
    case PNG_COLOR_TYPE_RGB: format = PixelFormat::RGB888; break;
    case PNG_COLOR_TYPE_RGB_ALPHA: format = PixelFormat::RGBA8888; break;
    default: break;
    }
    rowBytes = png_get_rowbytes(png, info);
    length = static_cast<ssize_t>(rowBytes) * static_cast<ssize_t>(h);
    // Rows must be packed without padding, since the rest of the class finds a pixel by its index
    // times the bytes per pixel.
    if (format == PixelFormat::NONE || channels != bytesPerPixel(format) ||
        rowBytes != static_cast<size_t>(w) * static_cast<size_t>(channels) || length > Image::kMaxDataLength) {
        engine::log("png error: unexpected layout");
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// After jpeg_read_header: the output the decoder asks for and its layout;
// false (logged) beyond the caps or for another layout. Runs under the
// caller's recovery point.
bool prepareJpg(jpeg_decompress_struct& info, int& width, int& height, PixelFormat& format) {
    // Three bytes a pixel are assumed for grey pictures too, the same bound that initWithJpgData
    // applies before decoding.
    if (info.image_width == 0 || info.image_height == 0 ||
        info.image_width > static_cast<JDIMENSION>(Image::kMaxDimension) ||
        info.image_height > static_cast<JDIMENSION>(Image::kMaxDimension) ||
        static_cast<unsigned long long>(info.image_width) * info.image_height * 3 >
            static_cast<unsigned long long>(Image::kMaxDataLength)) {
        engine::log("jpeg error: picture of %ux%u is too large", info.image_width, info.image_height);
        return false;
    }
    format = PixelFormat::RGB888;
    if (info.jpeg_color_space == JCS_GRAYSCALE) {
        format = PixelFormat::I8;
    } else {
        info.out_color_space = JCS_RGB;
    }
    // Works out the output size and component count from the header and the chosen colour space,
    // without starting the decompression.
    jpeg_calc_output_dimensions(&info);
    if (info.output_components != bytesPerPixel(format)) {
        engine::log("jpeg error: unexpected layout");
        return false;
    }
    width = static_cast<int>(info.output_width);
    height = static_cast<int>(info.output_height);
    return true;
}

}  // namespace

// Stops before any pixel is decoded and needs no Image. On failure, width and height are 0, but
// `format` may already hold a value, so callers must go by the return value.
bool Image::readLayout(const unsigned char* data, ssize_t dataLen, int& width, int& height, PixelFormat& format) {
    width = height = 0;
    format = PixelFormat::NONE;
    if (isPng(data, dataLen)) {
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
        if (!png) return false;
        png_infop info = png_create_info_struct(png);
        if (!info) {
            png_destroy_read_struct(&png, nullptr, nullptr);
            return false;
        }
        PngSource source{data, static_cast<size_t>(dataLen), 0};
        // `png` and `info` are not changed after this point, so their values are still valid when
        // an error jumps back here.
        if (setjmp(png_jmpbuf(png))) {
            png_destroy_read_struct(&png, &info, nullptr);
            return false;
        }
        png_set_read_fn(png, &source, pngRead);
        png_set_user_limits(png, kMaxDimension, kMaxDimension);
        png_read_info(png, info);
        size_t rowBytes = 0;
        const bool ok = preparePng(png, info, width, height, format, rowBytes);
        png_destroy_read_struct(&png, &info, nullptr);
        return ok;
    }
    if (isJpg(data, dataLen)) {
        return withJpegDecoder(data, dataLen, [&width, &height, &format](jpeg_decompress_struct& info) {
            return prepareJpg(info, width, height, format);
        });
    }
    return false;
}

bool Image::initWithPngData(const unsigned char* data, ssize_t dataLen) {
    if (!isPng(data, dataLen)) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    PngSource source{data, static_cast<size_t>(dataLen), 0};
    // Assigned after setjmp, so the pointer itself is volatile; otherwise its value after a jump
    // would be indeterminate and the free below could not rely on it. A plain malloc'ed array is
    // used because a jump must not skip a destructor. It is null until allocated, which free
    // accepts.
    png_bytep* volatile rows = nullptr;
    if (setjmp(png_jmpbuf(png))) {
        std::free(rows);
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &source, pngRead);
    png_set_user_limits(png, kMaxDimension, kMaxDimension);
    png_read_info(png, info);

    int width = 0;
    int height = 0;
    PixelFormat format = PixelFormat::NONE;
    size_t rowBytes = 0;
    if (!preparePng(png, info, width, height, format, rowBytes) ||
        !allocateData(static_cast<ssize_t>(rowBytes) * height)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * static_cast<size_t>(height)));
    if (!rows) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // png_read_image needs every row address at once, because an interlaced picture is filled in
    // several passes over the whole buffer.
    for (int y = 0; y < height; ++y) rows[y] = _data + static_cast<size_t>(y) * rowBytes;
    png_read_image(png, rows);
    // Reads on through the chunks after the pixels, so data that stops before the closing chunk
    // fails even though its pixels were complete.
    png_read_end(png, nullptr);
    std::free(rows);
    png_destroy_read_struct(&png, &info, nullptr);

    _width = width;
    _height = height;
    _renderFormat = format;
    _hasPremultipliedAlpha = false;
    return true;
}

bool Image::initWithJpgData(const unsigned char* data, ssize_t dataLen) {
    if (!data || dataLen <= 0) return false;
    // The lambda may return false at any step without cleaning up: withJpegDecoder destroys the
    // decoder, and a buffer left in _data is released by the caller's clear() or the destructor.
    return withJpegDecoder(data, dataLen, [this](jpeg_decompress_struct& info) {
        ssize_t length = 0;
        if (!computeDataLength(static_cast<int>(info.image_width), static_cast<int>(info.image_height), 3, length)) {
            engine::log("jpeg error: picture of %ux%u is too large", info.image_width, info.image_height);
            return false;
        }
        PixelFormat format = PixelFormat::RGB888;
        if (info.jpeg_color_space == JCS_GRAYSCALE) {
            format = PixelFormat::I8;
        } else {
            info.out_color_space = JCS_RGB;
        }
        // The output colour space has to be chosen before this call. The output size and
        // components are valid only after it, which is why the length is computed a second time
        // for the real layout.
        jpeg_start_decompress(&info);
        const int components = info.output_components;
        if (components != bytesPerPixel(format) ||
            !computeDataLength(static_cast<int>(info.output_width), static_cast<int>(info.output_height), components,
                               length) ||
            !allocateData(length)) {
            engine::log("jpeg error: unexpected layout or no memory");
            return false;
        }
        const size_t rowBytes = static_cast<size_t>(info.output_width) * static_cast<size_t>(components);
        // jpeg_read_scanlines advances output_scanline itself, which both moves `row` on and ends
        // the loop.
        while (info.output_scanline < info.output_height) {
            JSAMPROW row = _data + static_cast<size_t>(info.output_scanline) * rowBytes;
            if (jpeg_read_scanlines(&info, &row, 1) != 1) {
                engine::log("jpeg error: no scanline");
                return false;
            }
        }
        _width = static_cast<int>(info.output_width);
        _height = static_cast<int>(info.output_height);
        _renderFormat = format;
        _hasPremultipliedAlpha = false;
        return true;
    });
}

// Decodes in two steps: the pixels are first unpacked into `raw` in file order, then copied to
// _data with the rows from the top and the colours in RGB order. Sizes in the 18-byte header are
// little-endian, so bytes 0x40 0x01 give 0x140, or 320.
bool Image::initWithTGAData(const unsigned char* data, ssize_t dataLen) {
    if (!data || dataLen < 18) return false;
    const size_t length = static_cast<size_t>(dataLen);
    const unsigned idLength = data[0];
    const unsigned colorMapType = data[1];
    const unsigned imageType = data[2];
    const int width = data[12] | (data[13] << 8);
    const int height = data[14] | (data[15] << 8);
    const unsigned depth = data[16];
    const bool topDown = (data[17] & 0x20) != 0;
    const bool rle = imageType == 10 || imageType == 11;
    const bool grey = imageType == 3 || imageType == 11;
    const bool trueColour = imageType == 2 || imageType == 10;
    // Only grey with 8 bits and true colour with 24 or 32 bits pass; colour-mapped pictures are
    // refused.
    if (colorMapType != 0 || !(grey || trueColour) || (grey && depth != 8) ||
        (trueColour && depth != 24 && depth != 32)) {
        engine::log("tga error: unsupported kind (type %u, %u bits)", imageType, depth);
        return false;
    }
    const int pixelBytes = static_cast<int>(depth / 8);
    ssize_t outLength = 0;
    if (!computeDataLength(width, height, pixelBytes, outLength) || !allocateData(outLength)) {
        engine::log("tga error: bad size %dx%d", width, height);
        return false;
    }
    // The pixels follow the header and an identification field of idLength bytes. `in` may already
    // lie past the end here; the bounds tests in the loop catch that before anything is read.
    size_t in = 18 + idLength;
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::vector<unsigned char> raw(static_cast<size_t>(outLength));
    size_t done = 0;
    const size_t step = static_cast<size_t>(pixelBytes);
    while (done < pixels) {
        if (!rle) {
            if (in + pixels * step > length) break;
            std::memcpy(raw.data(), data + in, pixels * step);
            done = pixels;
            break;
        }
        if (in >= length) break;
        const unsigned header = data[in++];
        // The low 7 bits hold the count less one, and the top bit marks a run. 0x82 repeats the
        // next pixel 3 times, while 0x02 is followed by 3 separate pixels.
        const size_t count = (header & 0x7F) + 1u;
        // A packet that would pass the last pixel must not write beyond `raw`. Like the other
        // breaks, this leaves `done` short of `pixels`, so the test after the loop rejects the
        // picture.
        if (done + count > pixels) break;
        if (header & 0x80) {
            if (in + step > length) break;
            for (size_t i = 0; i < count; ++i) std::memcpy(&raw[(done + i) * step], data + in, step);
            in += step;
        } else {
            if (in + count * step > length) break;
            std::memcpy(&raw[done * step], data + in, count * step);
            in += count * step;
        }
        done += count;
    }
    if (done != pixels) {
        engine::log("tga error: pixel data ends early");
        return false;
    }
    const size_t rowBytes = static_cast<size_t>(width) * step;
    for (int y = 0; y < height; ++y) {
        // Without the top-down bit the file starts at the bottom row: for height 3, output row 0
        // comes from file row 2.
        const unsigned char* from = &raw[static_cast<size_t>(topDown ? y : height - 1 - y) * rowBytes];
        unsigned char* to = _data + static_cast<size_t>(y) * rowBytes;
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = from + static_cast<size_t>(x) * step;
            unsigned char* q = to + static_cast<size_t>(x) * step;
            if (grey) {
                q[0] = p[0];
            } else {
                // True-colour pixels are stored as blue, green, red, so the first and third bytes
                // change places; alpha keeps its position.
                q[0] = p[2];
                q[1] = p[1];
                q[2] = p[0];
                if (step == 4) q[3] = p[3];
            }
        }
    }
    _width = width;
    _height = height;
    _renderFormat = grey ? PixelFormat::I8 : (step == 4 ? PixelFormat::RGBA8888 : PixelFormat::RGB888);
    _hasPremultipliedAlpha = false;
    return true;
}

bool Image::saveToFile(const std::string& path, bool dropAlpha) const {
    if (!_data || _width <= 0 || _height <= 0 || _renderFormat == PixelFormat::NONE) {
        engine::log("Image: nothing to save to %s", path.c_str());
        return false;
    }
    const int channels = bytesPerPixel(_renderFormat);
    const size_t width = static_cast<size_t>(_width);
    const bool jpeg = endsWithExtension(path, ".jpg") || endsWithExtension(path, ".jpeg");
    const bool greyIn = _renderFormat == PixelFormat::I8 || _renderFormat == PixelFormat::AI88 ||
                        _renderFormat == PixelFormat::A8;
    const bool keepAlpha = !jpeg && !dropAlpha && hasAlpha();
    // RGBA gives 4 channels in a PNG and 3 in a JPEG or with dropAlpha; AI88 gives 2 or 1. A8
    // counts as grey and hasAlpha() is false for it, so it is saved as plain grey.
    const int outChannels = (greyIn ? 1 : 3) + (keepAlpha ? 1 : 0);

    // Rows in the output layout.
    std::vector<unsigned char> pixels(width * static_cast<size_t>(_height) * static_cast<size_t>(outChannels));
    for (size_t i = 0, n = width * static_cast<size_t>(_height); i < n; ++i) {
        const unsigned char* p = _data + i * static_cast<size_t>(channels);
        unsigned char* q = &pixels[i * static_cast<size_t>(outChannels)];
        for (int c = 0; c < (greyIn ? 1 : 3); ++c) q[c] = p[c];
        // Alpha is the last channel in both layouts: index 3 for RGBA, 1 for AI88.
        if (keepAlpha) q[outChannels - 1] = p[channels - 1];
    }

    std::vector<unsigned char> encoded;
    if (jpeg) {
        jpeg_compress_struct info;
        JpegErrors errors;
        info.err = errors.forEncoding();
        // libjpeg allocates the output and stores it here through the pointer.
        unsigned char* output = nullptr;
        unsigned long outputLength = 0;
        if (setjmp(errors.recovery)) {
            jpeg_destroy_compress(&info);
            std::free(output);
            return false;
        }
        jpeg_create_compress(&info);
        jpeg_mem_dest(&info, &output, &outputLength);
        info.image_width = static_cast<JDIMENSION>(_width);
        info.image_height = static_cast<JDIMENSION>(_height);
        info.input_components = outChannels;
        info.in_color_space = greyIn ? JCS_GRAYSCALE : JCS_RGB;
        // Derives its settings from in_color_space, so that field must be set first; the quality
        // is set afterwards because the defaults would overwrite it.
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, 90, TRUE);
        jpeg_start_compress(&info, TRUE);
        while (info.next_scanline < info.image_height) {
            JSAMPROW row = &pixels[info.next_scanline * width * static_cast<size_t>(outChannels)];
            jpeg_write_scanlines(&info, &row, 1);
        }
        // Completes the stream and stores the final buffer address and length in `output` and
        // `outputLength`, so they are read only after this call.
        jpeg_finish_compress(&info);
        encoded.assign(output, output + outputLength);
        jpeg_destroy_compress(&info);
        std::free(output);
    } else {
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
        if (!png) return false;
        png_infop info = png_create_info_struct(png);
        if (!info) {
            png_destroy_write_struct(&png, nullptr);
            return false;
        }
        // Declared before the setjmp, so a jump back does not leave its scope and the early return
        // destroys it normally.
        PngSink sink;
        if (setjmp(png_jmpbuf(png))) {
            png_destroy_write_struct(&png, &info);
            return false;
        }
        png_set_write_fn(png, &sink, pngWrite, pngFlush);
        const int colorType = greyIn ? (keepAlpha ? PNG_COLOR_TYPE_GRAY_ALPHA : PNG_COLOR_TYPE_GRAY)
                                     : (keepAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB);
        png_set_IHDR(png, info, static_cast<png_uint_32>(_width), static_cast<png_uint_32>(_height), 8, colorType,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < _height; ++y)
            png_write_row(png, &pixels[static_cast<size_t>(y) * width * static_cast<size_t>(outChannels)]);
        png_write_end(png, nullptr);
        png_destroy_write_struct(&png, &info);
        encoded.swap(sink.bytes);
    }
    // Reached only with a complete encoding, so an encoder error returns false without touching
    // the file at `path`.
    return FileUtils::getInstance()->writeDataToFile(encoded.data(), encoded.size(), path);
}

}  // namespace engine
