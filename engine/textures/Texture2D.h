#pragma once

#include "engine/base/Rect.h"
#include "engine/textures/PixelFormat.h"
#include "engine/base/Ref.h"

#include <sys/types.h>

#include <cstdint>
#include <mutex>
#include <string>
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
    // A texture of encoded PNG or JPEG bytes whose header gives its size and
    // layout; the pixels are decoded when first asked for (data that then
    // fails to decode leaves them blank, with a log line). False when
    // the header is bad. `name` is for that log line.
    bool initWithEncodedData(std::vector<unsigned char> encoded, const std::string& name);

    int getPixelsWide() const { return pixelsWide_; }
    int getPixelsHigh() const { return pixelsHigh_; }
    Size getContentSize() const { return Size(static_cast<float>(pixelsWide_), static_cast<float>(pixelsHigh_)); }
    PixelFormat getPixelFormat() const { return format_; }
    bool hasPremultipliedAlpha() const { return premultipliedAlpha_; }
    bool hasAlpha() const { return format_ == PixelFormat::RGBA8888 || format_ == PixelFormat::AI88 || format_ == PixelFormat::A8; }
    // Decodes deferred pixels first.
    const std::vector<unsigned char>& getData() const;
    // False while deferred pixels wait for their first use.
    bool isDecoded() const;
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
    void setContent(int pixelsWide, int pixelsHigh, PixelFormat format, bool premultipliedAlpha);

    mutable std::mutex decodeMutex_;
    mutable std::vector<unsigned char> data_;
    // The bytes still to decode, with the name of their source.
    mutable std::vector<unsigned char> encoded_;
    std::string encodedName_;
    uint64_t contentId_ = 0;
};

}  // namespace engine
