/*
 * Cross-fades between two child sprites that trade roles. A picture goes either on the shown
 * sprite (the setImage methods) or on the waiting one (the setNewImage methods), and comes from
 * the sprite-frame cache or the texture cache. The fade method then runs copies of the fade
 * templates on both sprites and swaps the two pointers, so the next picture has to be set before
 * it is called. The fadeTo methods do these two steps in that order.
 */
#include "ui/FadableImage.h"

#include "core/Lib.h"
#include "core/log/ZVLog.h"
#include "engine/actions/interval/FadeIn.h"
#include "engine/actions/interval/FadeOut.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"

#include <new>
#include <utility>

namespace zv {
namespace {

constexpr float kDefaultFade = 0.1f;

engine::Texture2D* cachedTexture(const std::string& key) {
    return engine::TextureCache::getInstance()->getTextureForKey(key);
}

}  // namespace

FadableImage* FadableImage::create() {
    auto* node = new (std::nothrow) FadableImage();
    return engine::finishCreate(node, node && node->init());
}

FadableImage::~FadableImage() {
    if (fadeIn_) fadeIn_->release();
    if (fadeOut_) fadeOut_->release();
    if (hideFadeOut_) hideFadeOut_->release();
}

bool FadableImage::init() {
    if (!Node::init()) return false;
    image_ = engine::Sprite::create();
    newImage_ = engine::Sprite::create();
    fadeIn_ = engine::FadeIn::create(kDefaultFade);
    fadeOut_ = engine::FadeOut::create(kDefaultFade);
    hideFadeOut_ = engine::FadeOut::create(kDefaultFade);
    if (!image_ || !newImage_ || !fadeIn_ || !fadeOut_ || !hideFadeOut_) return false;
    // The sprites are kept by addChild, but between fades nothing else holds these actions, so
    // they are retained here and released in the destructor.
    fadeIn_->retain();
    fadeOut_->retain();
    hideFadeOut_->retain();
    image_->setAnchorPoint(engine::Vec2(0, 0));
    newImage_->setAnchorPoint(engine::Vec2(0, 0));
    newImage_->setOpacity(0);
    addChild(image_);
    addChild(newImage_);
    return true;
}

void FadableImage::setFadeDuration(float seconds) {
    auto* fadeIn = engine::FadeIn::create(seconds);
    auto* fadeOut = engine::FadeOut::create(seconds);
    // Both new actions must exist before the old pair is let go, so a failure leaves the old fades
    // and the old duration in force.
    if (!fadeIn || !fadeOut) return;
    fadeIn->retain();
    fadeOut->retain();
    fadeIn_->release();
    fadeOut_->release();
    fadeIn_ = fadeIn;
    fadeOut_ = fadeOut;
    fadeDuration_ = seconds;
}

void FadableImage::setImage(const std::string& file) {
    // The file name doubles as the frame name under which the next call looks the picture up.
    Lib::loadIntoSpriteFrameCache(file);
    setImageSpriteFrame(file);
}

void FadableImage::setImageSpriteFrame(const std::string& name) {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        ZV_LOG("FadableImage::setImageSpriteFrame: cannot get sprite frame for: %s", name.c_str());
        return;
    }
    // Hides the other sprite, so that a picture left on it by an earlier fade does not show
    // together with this one.
    newImage_->setOpacity(0);
    image_->setSpriteFrame(frame);
    setContentSize(image_->getContentSize());
}

void FadableImage::setImageFromImageCache(const std::string& key) {
    image_->setOpacity(255);
    newImage_->setOpacity(0);
    engine::Texture2D* texture = cachedTexture(key);
    if (!texture) return;
    image_->setTexture(texture);
    // The rect is set to the whole texture because the sprite may still hold the rect of an
    // earlier sprite frame.
    image_->setTextureRect(engine::Rect(engine::Vec2(0, 0), texture->getContentSize()));
    setContentSize(texture->getContentSize());
}

void FadableImage::setNewImage(const std::string& file) {
    Lib::loadIntoSpriteFrameCache(file);
    setNewImageSpriteFrame(file);
}

void FadableImage::setNewImageSpriteFrame(const std::string& name) {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        ZV_LOG("FadableImage::setNewImageSpriteFrame: cannot get sprite frame for: %s", name.c_str());
        return;
    }
    newImage_->setSpriteFrame(frame);
}

void FadableImage::setNewImageFromImageCache(const std::string& key) {
    engine::Texture2D* texture = cachedTexture(key);
    if (!texture) {
        ZV_LOG("FadableImage::setNewImageFromImageCache: cannot get texture from cache: %s", key.c_str());
        return;
    }
    newImage_->setTexture(texture);
    newImage_->setTextureRect(engine::Rect(engine::Vec2(0, 0), texture->getContentSize()));
    setContentSize(texture->getContentSize());
}

void FadableImage::stopSpriteActions() {
    if (image_->isRunning()) image_->stopAllActions();
    if (newImage_->isRunning()) newImage_->stopAllActions();
}

void FadableImage::fade() {
    stopSpriteActions();
    // The incoming sprite may still be partly visible from a fade that was just cut short, so it
    // is set back to zero first.
    newImage_->setOpacity(0);
    image_->runAction(fadeOut_->clone());
    newImage_->runAction(fadeIn_->clone());
    // With A on the first sprite and B on the second, image_ now points to the second, which is
    // fading in B, and newImage_ to the first, which is fading out A. The next picture therefore
    // loads into the sprite that held A.
    std::swap(image_, newImage_);
}

void FadableImage::fadeToImage(const std::string& file) {
    setNewImage(file);
    fade();
}

void FadableImage::fadeToImageSpriteFrame(const std::string& name) {
    setNewImageSpriteFrame(name);
    fade();
}

void FadableImage::fadeToImageFromImageCache(const std::string& key) {
    setNewImageFromImageCache(key);
    fade();
}

void FadableImage::hideImage() {
    stopSpriteActions();
    image_->runAction(fadeOut_->clone());
    // The shown sprite fades at the duration given to setFadeDuration, this one at the fixed
    // default. The roles are not swapped.
    newImage_->runAction(hideFadeOut_->clone());
}

void FadableImage::setOpacity(uint8_t opacity) { image_->setOpacity(opacity); }

void FadableImage::setAnchorPoint(const engine::Vec2& anchor) {
    // The pointers are null until init has made the sprites, and this virtual method may be called
    // before that.
    if (image_) image_->setAnchorPoint(anchor);
    if (newImage_) newImage_->setAnchorPoint(anchor);
}

void FadableImage::setNewImageScale(float scale) { newImage_->setScale(scale); }

void FadableImage::setNewImageScale(float scaleX, float scaleY) {
    newImage_->setScaleX(scaleX);
    newImage_->setScaleY(scaleY);
}

}  // namespace zv
