/*
 * Builds image files in memory as input for decoder tests, both valid ones and ones damaged in a
 * chosen way. PNG and TGA pixels come from patternAt(), so a test can compute the expected value
 * of a decoded pixel, while JPEG uses a smoother ramp because its coding is lossy. The JPEG damage
 * functions take an encoded file, find a marker or segment by its bytes and return an altered
 * copy. They rely on the layout makeJpeg() produces, such as a baseline frame header and a JFIF
 * segment first.
 */
#include "support/TestImages.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <random>
#include <stdexcept>

#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

namespace test_images {
namespace {

void pngWrite(png_structp png, png_bytep data, png_size_t length) {
    // libpng hands back the pointer given to png_set_write_fn(), here the output vector. It calls
    // this many times per file, so data is appended.
    Bytes* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void pngFlush(png_structp) {}

void putBE(Bytes& out, uint32_t v) {
    // Most significant byte first, as PNG requires: 300 becomes 00 00 01 2C.
    for (int i = 3; i >= 0; --i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

}  // namespace

Bytes makePng(int width, int height, int colorType) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here, where the structures are freed before the
    // exception is thrown.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("png encoding failed");
    }
    png_set_write_fn(png, &out, pngWrite, pngFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, colorType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[256];
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        // The palette is row 0 of the pattern: entry 7 is (49, 99, 149).
        for (int i = 0; i < 256; ++i)
            palette[i] = png_color{patternAt(i, 0, 0), patternAt(i, 0, 1), patternAt(i, 0, 2)};
        png_set_PLTE(png, info, palette, 256);
    }
    // The size and palette must be set by now, since this writes the chunks that precede the pixel
    // data.
    png_write_info(png, info);
    // Samples per pixel. A palette image stores one index, and the types with alpha take it from
    // the last pattern channel.
    const int channels = colorType == 0 || colorType == 3 ? 1 : colorType == 4 ? 2 : colorType == 2 ? 3 : 4;
    std::vector<unsigned char> row(static_cast<size_t>(width) * channels);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c)
                row[static_cast<size_t>(x) * channels + c] =
                    colorType == 3 ? static_cast<unsigned char>((x + y) & 0xFF) : patternAt(x, y, c);
        // Palette pixels hold the index (x + y) & 0xFF, so the pixel at (3, 4) decodes to palette
        // entry 7, not to patternAt(3, 4, c).
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

Bytes makeJpeg(int width, int height, bool grey, int quality) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // The error manager must be in place before jpeg_create_compress(), which may already report
    // through it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    jpeg_mem_dest(&info, &buffer, &length);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = grey ? 1 : 3;
    info.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on the input colour space, so that is set first. They also reset the
    // quality, so that is set afterwards.
    jpeg_set_defaults(&info);
    // TRUE limits quantisation values to 8 bits, so low qualities also give the baseline header
    // that jpegWithSize() looks for.
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    const int channels = grey ? 1 : 3;
    std::vector<unsigned char> row(static_cast<size_t>(width) * channels);
    while (info.next_scanline < info.image_height) {
        const int y = static_cast<int>(info.next_scanline);
        // Smooth content keeps the JPEG error small.
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c)
                row[static_cast<size_t>(x) * channels + c] = static_cast<unsigned char>(40 + c * 60 + (x + y) / 4);
        JSAMPROW rows[1] = {row.data()};
        // This advances next_scanline, which ends the loop. The third channel starts at 160 and
        // stays within a byte while x + y is below 384.
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    // `buffer` and `length` are final only after jpeg_finish_compress(). The library allocated the
    // buffer with malloc, so it is copied and then freed here.
    Bytes out(buffer, buffer + length);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

Bytes gzip(const Bytes& data) {
    z_stream stream;
    std::memset(&stream, 0, sizeof stream);
    // Window bits of 15 + 16 select the gzip format, header and checksum included.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    Bytes out(deflateBound(&stream, static_cast<uLong>(data.size())) + 64);
    stream.next_in = const_cast<unsigned char*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

Bytes makeTga(int width, int height, int bits) {
    Bytes out(18, 0);
    // Type 3 is uncompressed grey and type 2 uncompressed true colour.
    out[2] = bits == 8 ? 3 : 2;
    // Sizes are low byte first: a width of 300 is stored as 44, 1.
    out[12] = static_cast<unsigned char>(width & 0xFF);
    out[13] = static_cast<unsigned char>(width >> 8);
    out[14] = static_cast<unsigned char>(height & 0xFF);
    out[15] = static_cast<unsigned char>(height >> 8);
    out[16] = static_cast<unsigned char>(bits);
    out[17] = bits == 32 ? 8 : 0;  // alpha bits; origin bottom left
    const int channels = bits / 8;
    // The last pattern row is written first, so a decoder that honours the origin gets
    // patternAt(x, 0, c) in the top row.
    for (int row = height - 1; row >= 0; --row) {  // bottom-up
        for (int x = 0; x < width; ++x) {
            if (channels == 1) {
                out.push_back(patternAt(x, row, 0));
            } else {
                out.push_back(patternAt(x, row, 2));  // blue first
                out.push_back(patternAt(x, row, 1));
                out.push_back(patternAt(x, row, 0));
                if (channels == 4) out.push_back(patternAt(x, row, 3));
            }
        }
    }
    const unsigned char footer[26] = {0, 0, 0, 0, 0, 0, 0, 0, 'T', 'R', 'U', 'E', 'V', 'I', 'S', 'I', 'O',
                                      'N', '-', 'X', 'F', 'I', 'L', 'E', '.', 0};
    out.insert(out.end(), footer, footer + sizeof footer);
    return out;
}

Bytes pngHeaderOnly(uint32_t width, uint32_t height) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The chunk type sits with the data because the CRC covers both, but not the length field.
    Bytes chunk = {'I', 'H', 'D', 'R'};
    putBE(chunk, width);
    putBE(chunk, height);
    chunk.insert(chunk.end(), {8, 6, 0, 0, 0});
    // 13 counts the data alone: two 4-byte sizes and five single bytes. The result is 33 bytes
    // long.
    putBE(out, 13);
    out.insert(out.end(), chunk.begin(), chunk.end());
    putBE(out, static_cast<uint32_t>(crc32(0, chunk.data(), static_cast<uInt>(chunk.size()))));
    return out;
}

Bytes jpegWithSize(const Bytes& jpeg, uint16_t width, uint16_t height) {
    Bytes out = jpeg;
    for (size_t i = 0; i + 9 < out.size(); ++i) {
        if (out[i] == 0xFF && out[i + 1] == 0xC0) {  // baseline frame header
            // The marker is followed by a two-byte length and the precision, then the height
            // before the width. Only these four bytes change, so the scan data still belongs to
            // the old size.
            out[i + 5] = static_cast<unsigned char>(height >> 8);
            out[i + 6] = static_cast<unsigned char>(height & 0xFF);
            out[i + 7] = static_cast<unsigned char>(width >> 8);
            out[i + 8] = static_cast<unsigned char>(width & 0xFF);
            return out;
        }
    }
    throw std::runtime_error("no frame header");
}

size_t jpegScanDataStart(const Bytes& jpeg) {
    for (size_t i = 0; i + 3 < jpeg.size(); ++i) {
        // The segment length includes its own two bytes but not the marker: a header at 600 with
        // length 12 gives 614. Without such a marker the result is the file size.
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) return i + 2 + ((jpeg[i + 2] << 8) | jpeg[i + 3]);
    }
    return jpeg.size();
}

Bytes jpegCutInsideScan(const Bytes& jpeg) {
    const size_t start = jpegScanDataStart(jpeg);
    // With scan data from 600 to 1000 the cut falls at 800. If no scan is found, the whole file is
    // kept.
    return Bytes(jpeg.begin(), jpeg.begin() + static_cast<long>(start + (jpeg.size() - start) / 2));
}

Bytes jpegCutInsideScanWithEnd(const Bytes& jpeg) {
    Bytes out = jpegCutInsideScan(jpeg);
    if (!out.empty() && out.back() == 0xFF) out.pop_back();  // no half marker before the end
    out.insert(out.end(), {0xFF, 0xD9});
    return out;
}

Bytes jpegWithExtraneousBytes(const Bytes& jpeg) {
    // The length does not include the marker: a 16-byte JFIF segment ends at 4 + 16 = 20.
    const size_t end = 4 + ((jpeg.at(4) << 8) | jpeg.at(5));  // start of image, then one segment
    Bytes out(jpeg.begin(), jpeg.begin() + static_cast<long>(end));
    out.insert(out.end(), {0x12, 0x34, 0x56});
    out.insert(out.end(), jpeg.begin() + static_cast<long>(end), jpeg.end());
    return out;
}

Bytes jpegWithUnknownJfifRevision(const Bytes& jpeg) {
    // Start of image, then APP0: marker, length, "JFIF\0", major, minor.
    if (jpeg.size() < 13 || jpeg[2] != 0xFF || jpeg[3] != 0xE0 || std::memcmp(&jpeg[6], "JFIF", 5) != 0)
        throw std::runtime_error("no JFIF segment first");
    Bytes out = jpeg;
    // Offset 11 follows two markers, the length and the five bytes of "JFIF" with its zero.
    out[11] = 2;
    return out;
}

Bytes randomBytes(size_t length, uint32_t seed) {
    // The generator's sequence is fixed by the standard, so a seed gives the same bytes on every
    // platform.
    std::mt19937 generator(seed);
    Bytes out(length);
    for (auto& b : out) b = static_cast<unsigned char>(generator() & 0xFF);
    return out;
}

}  // namespace test_images
