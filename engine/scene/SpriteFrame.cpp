/*
 * Holds a texture region with its trimming data and keeps the texture alive by one reference. The
 * create functions and clone all end in the five-argument createWithTexture, which fills the
 * fields and returns an autoreleased frame.
 */
#include "engine/scene/SpriteFrame.h"

#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"

namespace engine {

SpriteFrame::~SpriteFrame() {
    if (texture_) texture_->release();
}

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    return texture ? createWithTexture(texture, rect) : nullptr;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    // An untrimmed piece: upright, no offset, and its original size is the rectangle's.
    return createWithTexture(texture, rect, false, Vec2(), rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                            const Size& originalSize) {
    if (!texture) return nullptr;
    SpriteFrame* frame = new SpriteFrame();
    frame->setTexture(texture);
    frame->rect_ = rect;
    frame->rotated_ = rotated;
    frame->offset_ = offset;
    frame->originalSize_ = originalSize;
    // The creation reference passes to the autorelease pool, so whoever keeps the frame must
    // retain it.
    frame->autorelease();
    return frame;
}

void SpriteFrame::setTexture(Texture2D* texture) {
    if (texture == texture_) return;
    // Retain comes before release so that the new texture outlives the swap.
    if (texture) texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
}

SpriteFrame* SpriteFrame::clone() const {
    if (!texture_) return nullptr;
    return createWithTexture(texture_, rect_, rotated_, offset_, originalSize_);
}

}  // namespace engine
