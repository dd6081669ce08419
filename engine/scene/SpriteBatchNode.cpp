/*
 * Admits a sprite as a child when it shows the batch's own texture. Both create functions end in
 * initWithTexture, which retains the texture, picks the blend function from its alpha kind and
 * stores the capacity. Both addChild overrides go through accepts, which compares textures at the
 * moment of adding and not later.
 */
#include "engine/scene/SpriteBatchNode.h"

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"

namespace engine {

SpriteBatchNode::~SpriteBatchNode() {
    if (texture_) texture_->release();
}

SpriteBatchNode* SpriteBatchNode::create(const std::string& filename, int capacity) {
    auto* batch = new (std::nothrow) SpriteBatchNode();
    return finishCreate(batch, batch && batch->initWithFile(filename, capacity));
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, int capacity) {
    auto* batch = new (std::nothrow) SpriteBatchNode();
    return finishCreate(batch, batch && batch->initWithTexture(texture, capacity));
}

bool SpriteBatchNode::initWithFile(const std::string& filename, int capacity) {
    Texture2D* texture = filename.empty() ? nullptr : TextureCache::getInstance()->addImage(filename);
    if (!texture) {
        log("SpriteBatchNode: cannot load %s", filename.c_str());
        return false;
    }
    return initWithTexture(texture, capacity);
}

bool SpriteBatchNode::initWithTexture(Texture2D* texture, int capacity) {
    // The texture is checked first, so a null one fails before the node is set up.
    if (!texture || !Node::init()) return false;
    setTexture(texture);
    // Zero or a negative capacity falls back to the default of 29.
    capacity_ = capacity > 0 ? capacity : kDefaultCapacity;
    return true;
}

void SpriteBatchNode::setTexture(Texture2D* texture) {
    if (texture == texture_) return;
    // Retaining before releasing keeps the new texture alive through the swap.
    if (texture) texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
    blend_ = texture && texture->hasPremultipliedAlpha() ? BlendFunc::alphaPremultiplied()
                                                         : BlendFunc::alphaNonPremultiplied();
}

// Null is refused without a log line, the other refusals with one. The texture is compared by
// pointer, so two textures with equal pixels still differ.
bool SpriteBatchNode::accepts(Node* child) const {
    if (!child) return false;
    auto* sprite = dynamic_cast<Sprite*>(child);
    if (!sprite) {
        log("SpriteBatchNode: only sprites can be added");
        return false;
    }
    if (sprite->getTexture() != texture_) {
        log("SpriteBatchNode: a sprite of another texture was refused");
        return false;
    }
    return true;
}

void SpriteBatchNode::addChild(Node* child, int localZOrder, int tag) {
    // A refused child is simply not attached; the caller gets no result to check.
    if (accepts(child)) Node::addChild(child, localZOrder, tag);
}

void SpriteBatchNode::addChild(Node* child, int localZOrder, const std::string& name) {
    if (accepts(child)) Node::addChild(child, localZOrder, name);
}

}  // namespace engine
