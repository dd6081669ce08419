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
    const unsigned long long needed =
        static_cast<unsigned long long>(pixelsWide) * static_cast<unsigned long long>(pixelsHigh) * bpp;
    if (dataLen < 0 || static_cast<unsigned long long>(dataLen) < needed) {
        engine::log("Texture2D: %zd bytes for a %dx%d %s texture", dataLen, pixelsWide, pixelsHigh,
                    pixelFormatName(format));
        return false;
    }
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    data_.assign(bytes, bytes + needed);
    pixelsWide_ = pixelsWide;
    pixelsHigh_ = pixelsHigh;
    format_ = format;
    premultipliedAlpha_ = premultipliedAlpha;
    static std::atomic<uint64_t> nextContentId{1};
    contentId_ = nextContentId++;
    return true;
}

}  // namespace engine
