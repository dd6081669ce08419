#pragma once

#include "engine/scene/Sprite.h"

#include <string>
#include <vector>

namespace engine {

// A picture cut into nine parts by its cap insets, so that it can take any
// size: the corners keep their size, the edges stretch along their side and
// the centre stretches both ways. When the size is smaller than the two caps
// of an axis, the caps shrink in proportion.
//
// The cap insets are a rectangle in the picture (origin at its top-left):
// the centre part. A zero rectangle means the middle third each way. The
// preferred size is the content size; it starts as the picture's size.
// With slicing off (SIMPLE) the picture is stretched whole.
class Scale9Sprite : public Sprite {
public:
    enum class State { NORMAL, GRAY };
    enum class RenderingType { SIMPLE, SLICE };

    // One of the drawn parts: `texels` of the texture over `area` of the node
    // (for a frame stored turned, a texture rectangle of the same kind).
    struct Slice {
        Rect texels;
        Rect area;
    };

    ENGINE_CREATE_FUNC(Scale9Sprite)
    static Scale9Sprite* create(const std::string& filename);
    static Scale9Sprite* create(const std::string& filename, const Rect& rect, const Rect& capInsets);
    static Scale9Sprite* create(const Rect& capInsets, const std::string& filename);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());
    static Scale9Sprite* createWithSpriteFrameName(const std::string& frameName, const Rect& capInsets = Rect());

    using Sprite::initWithFile;
    using Sprite::initWithSpriteFrame;
    using Sprite::initWithSpriteFrameName;
    bool init() override;
    bool initWithFile(const std::string& filename) override;
    bool initWithFile(const std::string& filename, const Rect& rect, const Rect& capInsets);
    bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);
    bool initWithSpriteFrameName(const std::string& frameName, const Rect& capInsets);

    // A new picture keeps the preferred size when one was set, else takes
    // the picture's size; the cap insets stay.
    void setSpriteFrame(SpriteFrame* frame) override;
    using Sprite::setSpriteFrame;
    void setTexture(const std::string& filename) override;
    using Sprite::setTexture;
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) override;
    using Sprite::setTextureRect;

    void setCapInsets(const Rect& capInsets);
    // The insets in use (the middle third when none were set).
    Rect getCapInsets() const;
    void setInsetLeft(float value);
    void setInsetTop(float value);
    void setInsetRight(float value);
    void setInsetBottom(float value);
    float getInsetLeft() const;
    float getInsetTop() const;
    float getInsetRight() const;
    float getInsetBottom() const;

    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size getPreferredSize() const { return getContentSize(); }
    void setContentSize(const Size& size) override;
    // The picture's own (untrimmed) size.
    const Size& getOriginalSize() const { return originalSize_; }

    void setScale9Enabled(bool enabled) {
        setRenderingType(enabled ? RenderingType::SLICE : RenderingType::SIMPLE);
    }
    bool isScale9Enabled() const { return renderingType_ == RenderingType::SLICE; }
    void setRenderingType(RenderingType type) { renderingType_ = type; }
    RenderingType getRenderingType() const { return renderingType_; }

    // GRAY draws the picture's texels in grey (a disabled look).
    void setState(State state) { state_ = state; }
    State getState() const { return state_; }

    // The parts as drawn now, without empty ones.
    std::vector<Slice> getSlices() const;

    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

protected:
    Scale9Sprite() = default;

private:
    // After the sprite took a new picture: a preferred size that was set
    // comes back.
    void adoptPicture(const Size& preferred);

    Rect capInsets_;
    Size originalSize_;
    bool preferredSizeSet_ = false;
    int adopting_ = 0;  // inside the sprite's own picture changes
    RenderingType renderingType_ = RenderingType::SLICE;
    State state_ = State::NORMAL;
};

}  // namespace engine
