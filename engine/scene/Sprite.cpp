/*
 * Turns a texture, an image file or a cached sprite frame into one draw command. The create
 * functions lead to an init method, which stores the picture through setTextureRect or
 * setSpriteFrame; both set the rectangle, then the content size, then the offset derived from the
 * two. replaceTexture and replaceFrame do the reference counting, so texture_ and spriteFrame_
 * must change through them. draw reads this state and leaves it as it is.
 */
#include "engine/scene/Sprite.h"

#include "engine/renderer/DrawCommand.h"
#include "engine/base/Log.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"

namespace engine {
namespace {

// A function-local static gives getTextureKey something lasting to return by reference when there
// is no key.
const std::string& emptyString() {
    static const std::string empty;
    return empty;
}

}  // namespace

Sprite::Sprite() = default;

Sprite::~Sprite() {
    if (spriteFrame_) spriteFrame_->release();
    if (texture_) texture_->release();
}

Sprite* Sprite::create(const std::string& filename) {
    auto* sprite = new (std::nothrow) Sprite();
    // The nothrow new may give null; the && then skips the init, and finishCreate is told that it
    // failed.
    return finishCreate(sprite, sprite && sprite->initWithFile(filename));
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    auto* sprite = new (std::nothrow) Sprite();
    return finishCreate(sprite, sprite && sprite->initWithFile(filename, rect));
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    auto* sprite = new (std::nothrow) Sprite();
    return finishCreate(sprite, sprite && sprite->initWithTexture(texture));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    auto* sprite = new (std::nothrow) Sprite();
    return finishCreate(sprite, sprite && sprite->initWithTexture(texture, rect, rotated));
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    auto* sprite = new (std::nothrow) Sprite();
    return finishCreate(sprite, sprite && sprite->initWithSpriteFrame(frame));
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    auto* sprite = new (std::nothrow) Sprite();
    return finishCreate(sprite, sprite && sprite->initWithSpriteFrameName(frameName));
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture) {
    if (!texture) return false;
    return initWithTexture(texture, Rect(Vec2(), texture->getContentSize()), false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    // The qualified call runs this class's init even on a subclass that overrides it, whereas
    // setTextureRect below is virtual and reaches the subclass.
    if (!Sprite::init()) return false;
    replaceTexture(texture);
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithFile(const std::string& filename) {
    // For example "#hero" looks up the frame "hero". A lone "#" has size 1, so it is taken as a
    // file name.
    if (filename.size() > 1 && filename[0] == '#') return initWithSpriteFrameName(filename.substr(1));
    if (filename.empty()) {
        log("Sprite: no file name");
        return false;
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) {
        log("Sprite: cannot load %s", filename.c_str());
        return false;
    }
    return initWithTexture(texture);
}

bool Sprite::initWithFile(const std::string& filename, const Rect& rect) {
    Texture2D* texture = filename.empty() ? nullptr : TextureCache::getInstance()->addImage(filename);
    if (!texture) {
        log("Sprite: cannot load %s", filename.c_str());
        return false;
    }
    return initWithTexture(texture, rect, false);
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame || !frame->getTexture()) return false;
    if (!Sprite::init()) return false;
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) {
        log("Sprite: no sprite frame named %s", frameName.c_str());
        return false;
    }
    if (!initWithSpriteFrame(frame)) return false;
    // Set last, because setSpriteFrame, called inside initWithSpriteFrame, clears the name.
    frameName_ = frameName;
    return true;
}

// The new texture is retained before the old one is released, so a texture that depends on the old
// one's owner cannot vanish in between. Null is allowed and leaves the sprite without a texture or
// key.
void Sprite::replaceTexture(Texture2D* texture) {
    if (texture != texture_) {
        if (texture) texture->retain();
        if (texture_) texture_->release();
        texture_ = texture;
        const std::string key = texture ? TextureCache::getInstance()->getKeyForTexture(texture) : std::string();
        // The key is held by shared pointer so that fillQuad can hand it to a draw command without
        // copying the string; the command's key stays valid even if this sprite changes its
        // texture.
        textureKey_ = key.empty() ? nullptr : std::make_shared<const std::string>(key);
    }
    blend_ = texture && texture->hasPremultipliedAlpha() ? BlendFunc::alphaPremultiplied()
                                                         : BlendFunc::alphaNonPremultiplied();
}

// The early return keeps the count unchanged for the frame already held; otherwise the new frame
// is retained before the old one goes.
void Sprite::replaceFrame(SpriteFrame* frame) {
    if (frame == spriteFrame_) return;
    if (frame) frame->retain();
    if (spriteFrame_) spriteFrame_->release();
    spriteFrame_ = frame;
}

const std::string& Sprite::getTextureKey() const { return textureKey_ ? *textureKey_ : emptyString(); }

void Sprite::setTexture(const std::string& filename) {
    Texture2D* texture = filename.empty() ? nullptr : TextureCache::getInstance()->addImage(filename);
    if (!texture) {
        log("Sprite: cannot load %s", filename.c_str());
        return;
    }
    // The texture is loaded by now, so a failed load has not touched the old picture. The frame
    // and its name go because they would describe the earlier picture.
    replaceFrame(nullptr);
    frameName_.clear();
    replaceTexture(texture);
    setTextureRect(Rect(Vec2(), texture->getContentSize()));
}

void Sprite::setTexture(Texture2D* texture) {
    if (texture == texture_) return;
    // Read before replaceTexture, since texture_ is the new one afterwards. A rectangle held
    // without a texture does not count, so the first texture given to a plain coloured box is
    // shown whole.
    const bool hadRect = texture_ && rect_.size.width > 0 && rect_.size.height > 0;
    replaceFrame(nullptr);
    frameName_.clear();
    replaceTexture(texture);
    if (texture && !hadRect) setTextureRect(Rect(Vec2(), texture->getContentSize()));
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    rect_ = rect;
    rectRotated_ = rotated;
    // A plain rectangle has no trim offset; one left over from an earlier frame would shift the
    // picture.
    unflippedOffset_ = Vec2();
    setContentSize(untrimmedSize);
    // Must follow setContentSize, as the offset is worked out from the content size.
    updateOffsetPosition();
}

// Centres the rectangle in the content, then shifts it by the trim offset. With content 100 by 80,
// a rectangle of 60 by 40 and an offset of (5, -3), the result is (20 + 5, 20 - 3) = (25, 17). A
// turned frame needs no swap here, because its rectangle has the upright width and height.
void Sprite::updateOffsetPosition() {
    const Size& size = getContentSize();
    offsetPosition_ = Vec2((size.width - rect_.size.width) / 2 + unflippedOffset_.x,
                           (size.height - rect_.size.height) / 2 + unflippedOffset_.y);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        log("Sprite: no sprite frame to show");
        return;
    }
    // This extra reference lasts until the end of the method. It keeps the frame alive while its
    // original size is passed by reference to the virtual setContentSize, whatever an override
    // does with the sprite's frame.
    frame->retain();
    frameName_.clear();
    replaceFrame(frame);
    replaceTexture(frame->getTexture());
    rect_ = frame->getRect();
    rectRotated_ = frame->isRotated();
    unflippedOffset_ = frame->getOffset();
    setContentSize(frame->getOriginalSize());
    updateOffsetPosition();
    frame->release();
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) {
        log("Sprite: no sprite frame named %s", frameName.c_str());
        return;
    }
    setSpriteFrame(frame);
    // Set after the call, which clears the name.
    frameName_ = frameName;
}

SpriteFrame* Sprite::getSpriteFrame() const {
    if (spriteFrame_) return spriteFrame_;
    if (!texture_) return nullptr;
    // The current content size stands in for the original size, so a frame made this way carries
    // any size set since the picture was taken.
    return SpriteFrame::createWithTexture(texture_, rect_, rectRotated_, unflippedOffset_, getContentSize());
}

// Compares the texture and rectangle, not the frame pointer, so a clone of the shown frame counts
// as displayed. Rotation and trim offset are not compared.
bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    return frame && frame->getTexture() == texture_ && frame->getRect() == rect_;
}

// Flips travel as flags, so the caller has to place the area for a flipped picture itself. Colour
// and opacity are the displayed ones, and the command keeps a plain pointer to this node.
void Sprite::fillQuad(DrawCommand& command, const AffineTransform& transform, const Rect& texels,
                      const Rect& area) const {
    command.kind = DrawCommand::Kind::Quad;
    command.node = this;
    command.globalZOrder = getGlobalZOrder();
    command.transform = transform;
    command.origin = area.origin;
    command.size = area.size;
    command.color = Color4B(getDisplayedColor(), getDisplayedOpacity());
    command.texture = texture_;
    command.textureKey = textureKey_;
    command.textureRect = texels;
    command.textureRotated = rectRotated_;
    command.flippedX = flippedX_;
    command.flippedY = flippedY_;
    command.blend = blend_;
}

void Sprite::draw(Renderer* renderer, const AffineTransform& transform, uint32_t) {
    if (!renderer) return;
    const Size& size = getContentSize();
    Vec2 origin = offsetPosition_;
    // A flipped picture mirrors its place inside the untrimmed content too.
    if (flippedX_) origin.x = size.width - origin.x - rect_.size.width;
    if (flippedY_) origin.y = size.height - origin.y - rect_.size.height;
    DrawCommand command;
    if (texture_) {
        fillQuad(command, transform, rect_, Rect(origin, rect_.size));
    } else {
        // No picture: the rectangle in the sprite's colour, as a box or a stencil.
        if (rect_.size.width <= 0 || rect_.size.height <= 0) return;
        command.kind = DrawCommand::Kind::Rect;
        command.node = this;
        command.globalZOrder = getGlobalZOrder();
        command.transform = transform;
        command.origin = origin;
        command.size = rect_.size;
        command.color = Color4B(getDisplayedColor(), getDisplayedOpacity());
        command.blend = blend_;
    }
    renderer->addCommand(std::move(command));
}

std::string Sprite::getDescription() const { return format("<Sprite | tag %d>", getTag()); }

}  // namespace engine
