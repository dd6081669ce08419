#pragma once

#include "engine/renderer/BlendFunc.h"
#include "engine/scene/Node.h"

#include <memory>
#include <string>

namespace engine {

struct DrawCommand;
class SpriteFrame;
class Texture2D;

// A picture: a rectangle of a texture drawn over the node's content.
//
// The content size is the untrimmed size of the picture (a sprite frame's
// original size, else the texture rectangle's size); a trimmed frame's
// rectangle sits inside it at the frame's offset. The anchor is (0.5, 0.5).
// A sprite without a texture draws its texture rectangle, when it has one,
// in its colour (a box or a stencil); with none it serves as a container.
// Textures and frames are retained while shown.
class Sprite : public Node {
public:
    ENGINE_CREATE_FUNC(Sprite)
    // A file through the search paths, or "#name" for a cached sprite frame.
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // Null with a log line when the cache has no frame of that name.
    static Sprite* createWithSpriteFrameName(const std::string& frameName);

    bool init() override;
    virtual bool initWithTexture(Texture2D* texture);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    virtual bool initWithFile(const std::string& filename);
    virtual bool initWithFile(const std::string& filename, const Rect& rect);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithSpriteFrameName(const std::string& frameName);

    // The whole picture of the file: the rectangle becomes the texture's
    // full size. A file that cannot be had leaves the sprite unchanged.
    virtual void setTexture(const std::string& filename);
    // Keeps the rectangle, unless the sprite had none: then the whole texture.
    virtual void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_; }
    // The texture cache's key of the texture; empty when it holds none.
    const std::string& getTextureKey() const;

    // The rectangle in texels (origin at the top-left); the content size
    // becomes its size.
    virtual void setTextureRect(const Rect& rect);
    virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rectRotated_; }
    // Bottom-left of the drawn rectangle within the content, before flipping.
    const Vec2& getOffsetPosition() const { return offsetPosition_; }

    virtual void setSpriteFrame(SpriteFrame* frame);
    // A missing name leaves the sprite unchanged, with a log line.
    virtual void setSpriteFrame(const std::string& frameName);
    // The frame shown: the one set, else one made of the texture and rectangle
    // (autoreleased); null without a texture.
    virtual SpriteFrame* getSpriteFrame() const;
    // The cache name of the frame last set by name; empty otherwise.
    const std::string& getSpriteFrameName() const { return frameName_; }
    bool isFrameDisplayed(const SpriteFrame* frame) const;

    virtual void setFlippedX(bool flipped) { flippedX_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    virtual void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedY() const { return flippedY_; }

    // Reset from the texture (premultiplied or straight alpha) whenever the
    // texture changes.
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;
    std::string getDescription() const override;

protected:
    Sprite();
    ~Sprite() override;

    // Fills a quad command for a part of the texture: `texels` drawn over
    // `area` of the node's space.
    void fillQuad(DrawCommand& command, const AffineTransform& transform, const Rect& texels, const Rect& area) const;
    void updateOffsetPosition();

private:
    void replaceTexture(Texture2D* texture);
    void replaceFrame(SpriteFrame* frame);

    Texture2D* texture_ = nullptr;
    std::shared_ptr<const std::string> textureKey_;
    SpriteFrame* spriteFrame_ = nullptr;
    std::string frameName_;
    Rect rect_;
    bool rectRotated_ = false;
    Vec2 unflippedOffset_;  // trimmed frame's offset from the centre
    Vec2 offsetPosition_;
    bool flippedX_ = false;
    bool flippedY_ = false;
    BlendFunc blend_ = BlendFunc::alphaNonPremultiplied();
};

}  // namespace engine
