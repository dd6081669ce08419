#pragma once

#include "engine/textures/PixelFormat.h"
#include "engine/base/Ref.h"

#include <sys/types.h>

#include <string>

namespace engine {

// A decoded picture. PNG (libpng) and JPEG (libjpeg-turbo) are decoded in
// their source layout: grey, grey with alpha, RGB or RGBA, 8 bits a
// channel, straight (not premultiplied) alpha. Data wrapped in gzip or in
// the engine's compressed container is inflated first; uncompressed and
// run-length TGA files are read too. Corrupt, truncated and unknown data
// and pictures beyond the size caps fail with a log line, leaving the
// image empty. Subclasses (decoders of their own) reach the fields.
// An Image may live on the stack (never release() it then) or be made with
// new and released like any engine object.
class Image : public Ref {
public:
    enum class Format { JPG, PNG, TIFF, WEBP, PVR, ETC, S3TC, ATITC, TGA, RAW_DATA, UNKNOWN };

    // Caps on what a decoder may allocate.
    static constexpr int kMaxDimension = 16384;
    static constexpr ssize_t kMaxDataLength = 128 * 1024 * 1024;

    Image();
    ~Image() override;

    bool initWithImageFile(const std::string& path);
    bool initWithImageData(const unsigned char* data, ssize_t dataLen);
    // 8-bit RGBA pixels, rows from the top.
    bool initWithRawData(const unsigned char* data, ssize_t dataLen, int width, int height,
                         int bitsPerComponent = 8, bool premultipliedAlpha = false);

    unsigned char* getData() const { return _data; }
    ssize_t getDataLen() const { return _dataLen; }
    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    Format getFileType() const { return _fileType; }
    PixelFormat getPixelFormat() const { return _renderFormat; }
    bool hasPremultipliedAlpha() const { return _hasPremultipliedAlpha; }
    bool hasAlpha() const { return _renderFormat == PixelFormat::RGBA8888 || _renderFormat == PixelFormat::AI88; }
    int getBitPerPixel() const { return bytesPerPixel(_renderFormat) * 8; }
    const std::string& getFilePath() const { return _filePath; }

    // Writes a PNG or, by a ".jpg"/".jpeg" ending, a JPEG (which drops the
    // alpha), with the safe write of FileUtils.
    bool saveToFile(const std::string& path, bool dropAlpha = false) const;

    // The size and pixel layout that decoding PNG or JPEG data would give,
    // read from its header alone; false for other data and bad headers.
    static bool readLayout(const unsigned char* data, ssize_t dataLen, int& width, int& height, PixelFormat& format);

    static Format detectFormat(const unsigned char* data, ssize_t dataLen);
    static bool isPng(const unsigned char* data, ssize_t dataLen);
    static bool isJpg(const unsigned char* data, ssize_t dataLen);
    static bool isTga(const unsigned char* data, ssize_t dataLen);
    static const char* formatName(Format format);

protected:
    // Decoders by format; each fills the fields below and returns false on
    // any fault (the fields may then hold a partial state: reset them with
    // clear()).
    bool initWithPngData(const unsigned char* data, ssize_t dataLen);
    bool initWithJpgData(const unsigned char* data, ssize_t dataLen);
    bool initWithTGAData(const unsigned char* data, ssize_t dataLen);

    // width × height × bytesPerPixel without overflow and within the caps.
    static bool computeDataLength(int width, int height, int bytesPerPixel, ssize_t& length);
    // Replaces _data by a fresh buffer of length bytes (malloc) and sets
    // _dataLen; false when the length is out of the caps or memory is short.
    bool allocateData(ssize_t length);
    // Frees the pixels and resets every field.
    void clear();

    // Pixel buffer, owned, allocated with malloc and freed with free.
    unsigned char* _data = nullptr;
    ssize_t _dataLen = 0;
    int _width = 0;
    int _height = 0;
    Format _fileType = Format::UNKNOWN;
    PixelFormat _renderFormat = PixelFormat::NONE;
    bool _hasPremultipliedAlpha = false;
    std::string _filePath;
};

}  // namespace engine
