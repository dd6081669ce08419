/*
 * Holds one picture in one of two states: decoded pixels in data_, or encoded bytes in encoded_
 * that wait for the first getData(). Both init paths end in setContent(), which records size and
 * layout and gives the content a new id, so these are known before any decoding. getData() is
 * const yet may turn the second state into the first, which is why the buffers are mutable and
 * guarded by decodeMutex_.
 */
#include "engine/textures/Texture2D.h"

#include "engine/textures/Image.h"
#include "engine/base/Log.h"

#include <atomic>
#include <cstring>

namespace engine {

Texture2D::Texture2D() = default;

Texture2D::~Texture2D() = default;

Texture2D* Texture2D::createWithImage(Image* image) {
    Texture2D* texture = new Texture2D();
    if (!texture->initWithImage(image)) {
        texture->release();
        return nullptr;
    }
    texture->autorelease();
    return texture;
}

bool Texture2D::initWithImage(Image* image) {
    if (!image || !image->getData() || image->getWidth() <= 0 || image->getHeight() <= 0) {
        engine::log("Texture2D: the image has no pixels");
        return false;
    }
    return initWithData(image->getData(), image->getDataLen(), image->getPixelFormat(), image->getWidth(),
                        image->getHeight(), image->hasPremultipliedAlpha());
}

bool Texture2D::initWithData(const void* data, ssize_t dataLen, PixelFormat format, int pixelsWide, int pixelsHigh,
                             bool premultipliedAlpha) {
    const int bpp = bytesPerPixel(format);
    if (!data || bpp == 0 || pixelsWide <= 0 || pixelsHigh <= 0) {
        engine::log("Texture2D: bad texture data");
        return false;
    }
    // Multiplied in 64 bits, since int would overflow: 32768 x 32768 at 4 bytes is 4294967296.
    // Longer data is accepted, but only the first needed bytes are copied.
    const unsigned long long needed =
        static_cast<unsigned long long>(pixelsWide) * static_cast<unsigned long long>(pixelsHigh) * bpp;
    if (dataLen < 0 || static_cast<unsigned long long>(dataLen) < needed) {
        engine::log("Texture2D: %zd bytes for a %dx%d %s texture", dataLen, pixelsWide, pixelsHigh,
                    pixelFormatName(format));
        return false;
    }
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    std::lock_guard<std::mutex> lock(decodeMutex_);
    data_.assign(bytes, bytes + needed);
    // An empty encoded_ marks decoded content; leftovers would make getData() decode the former
    // picture over these pixels.
    encoded_.clear();
    setContent(pixelsWide, pixelsHigh, format, premultipliedAlpha);
    return true;
}

bool Texture2D::initWithEncodedData(std::vector<unsigned char> encoded, const std::string& name) {
    int wide = 0;
    int high = 0;
    PixelFormat format = PixelFormat::NONE;
    // Checked before any member changes, so a bad header leaves the earlier content intact.
    if (!Image::readLayout(encoded.data(), static_cast<ssize_t>(encoded.size()), wide, high, format)) return false;
    std::lock_guard<std::mutex> lock(decodeMutex_);
    data_.clear();
    encoded_ = std::move(encoded);
    encodedName_ = name;
    setContent(wide, high, format, false);
    return true;
}

void Texture2D::setContent(int pixelsWide, int pixelsHigh, PixelFormat format, bool premultipliedAlpha) {
    pixelsWide_ = pixelsWide;
    pixelsHigh_ = pixelsHigh;
    format_ = format;
    premultipliedAlpha_ = premultipliedAlpha;
    // One counter serves all textures and starts at 1, so an id of 0 means that no content was set
    // yet.
    static std::atomic<uint64_t> nextContentId{1};
    contentId_ = nextContentId++;
}

const std::vector<unsigned char>& Texture2D::getData() const {
    std::lock_guard<std::mutex> lock(decodeMutex_);
    if (encoded_.empty()) return data_;
    const size_t length = static_cast<size_t>(pixelsWide_) * static_cast<size_t>(pixelsHigh_) *
                          static_cast<size_t>(bytesPerPixel(format_));
    Image image;
    // Size and layout were already published from the header, so a decoded picture that disagrees
    // with them is refused.
    if (image.initWithImageData(encoded_.data(), static_cast<ssize_t>(encoded_.size())) &&
        image.getWidth() == pixelsWide_ && image.getHeight() == pixelsHigh_ && image.getPixelFormat() == format_ &&
        static_cast<size_t>(image.getDataLen()) >= length) {
        data_.assign(image.getData(), image.getData() + length);
    } else {
        engine::log("Texture2D: cannot decode %s; its pixels stay blank", encodedName_.c_str());
        data_.assign(length, 0);
    }
    // Swapping with an empty vector gives the memory back, which clear() need not do, and marks
    // the content as decoded, so a failed decode is not tried again.
    std::vector<unsigned char>().swap(encoded_);
    return data_;
}

bool Texture2D::isDecoded() const {
    std::lock_guard<std::mutex> lock(decodeMutex_);
    return encoded_.empty();
}

}  // namespace engine
