#pragma once

#include "engine/base/Rect.h"
#include "engine/textures/PixelFormat.h"
#include "engine/base/Ref.h"

#include <sys/types.h>

#include <cstdint>
#include <vector>

namespace engine {

class Image;

// Pixels ready to be drawn: the decoded picture's size, layout and bytes
// (rows from the top). One texel is one point.
class Texture2D : public Ref {
public:
    Texture2D();

    // Autoreleased texture of the image, or null when it has no pixels.
    static Texture2D* createWithImage(Image* image);

    bool initWithImage(Image* image);
    bool initWithData(const void* data, ssize_t dataLen, PixelFormat format, int pixelsWide, int pixelsHigh,
                      bool premultipliedAlpha = false);

    int getPixelsWide() const { return pixelsWide_; }
    int getPixelsHigh() const { return pixelsHigh_; }
    Size getContentSize() const { return Size(static_cast<float>(pixelsWide_), static_cast<float>(pixelsHigh_)); }
    PixelFormat getPixelFormat() const { return format_; }
    bool hasPremultipliedAlpha() const { return premultipliedAlpha_; }
    bool hasAlpha() const { return format_ == PixelFormat::RGBA8888 || format_ == PixelFormat::AI88 || format_ == PixelFormat::A8; }
    const std::vector<unsigned char>& getData() const { return data_; }
    // Unique for every content the texture ever held (never reused), so that
    // drawing code can cache what it derives from the pixels.
    uint64_t getContentId() const { return contentId_; }

protected:
    ~Texture2D() override;

private:
    int pixelsWide_ = 0;
    int pixelsHigh_ = 0;
    PixelFormat format_ = PixelFormat::NONE;
    bool premultipliedAlpha_ = false;
    std::vector<unsigned char> data_;
    uint64_t contentId_ = 0;
};

}  // namespace engine
