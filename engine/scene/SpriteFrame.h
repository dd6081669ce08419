#pragma once

#include "engine/base/Rect.h"
#include "engine/base/Ref.h"

#include <string>

namespace engine {

class Texture2D;

// A named piece of a texture: the rectangle it covers in the texture, whether
// it is stored turned by 90 degrees (then the rectangle's width and height
// are those of the upright picture, and it covers height × width texels),
// the offset of the trimmed picture's centre from the original's and the
// original size before trimming. It retains its texture.
class SpriteFrame : public Ref {
public:
    // Autoreleased; null when the texture is null or the file cannot be had.
    static SpriteFrame* create(const std::string& filename, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                          const Size& originalSize);

    Texture2D* getTexture() const { return texture_; }
    void setTexture(Texture2D* texture);
    const Rect& getRect() const { return rect_; }
    void setRect(const Rect& rect) { rect_ = rect; }
    bool isRotated() const { return rotated_; }
    void setRotated(bool rotated) { rotated_ = rotated; }
    const Vec2& getOffset() const { return offset_; }
    void setOffset(const Vec2& offset) { offset_ = offset; }
    const Size& getOriginalSize() const { return originalSize_; }
    void setOriginalSize(const Size& size) { originalSize_ = size; }

    // A new autoreleased frame with the same values.
    SpriteFrame* clone() const;

protected:
    SpriteFrame() = default;
    ~SpriteFrame() override;

private:
    Texture2D* texture_ = nullptr;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

}  // namespace engine
