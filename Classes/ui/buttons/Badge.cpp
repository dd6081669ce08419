/*
 * Builds an empty sprite with an empty label drawn over it, which callers fill in once creation
 * has succeeded. Changing the picture or its scale runs one shared sizing step, so the node's
 * content size follows the sprite; text, text scale and shift leave that size alone.
 */
#include "ui/buttons/Badge.h"

#include "core/config/Config.h"
#include "core/log/ZVLog.h"

#include "engine/base/Create.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"

#include <new>

namespace zv {

Badge* Badge::create() {
    auto* badge = new (std::nothrow) Badge();
    return engine::finishCreate(badge, badge && badge->init());
}

bool Badge::init() {
    if (!Node::init()) return false;
    image = engine::Sprite::create();
    text = engine::Label::create();
    if (!image || !text) return false;
    addChild(image);
    Config::getInstance()->fonts.buttonFont.configureLabel(text);
    text->setPosition(engine::Vec2(0, 0));
    addChild(text);
    return true;
}

void Badge::setImage(const std::string& file) {
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(file);
    if (!texture) {
        ZV_LOG("--- badge: no picture %s", file.c_str());
        return;
    }
    image->setTexture(texture);
    // The rect has to cover the whole new picture before fitContentSize reads the sprite's size.
    image->setTextureRect(engine::Rect(engine::Vec2(), texture->getContentSize()));
    fitContentSize();
}

void Badge::setImageScale(float scale) {
    image->setScale(scale);
    fitContentSize();
}

void Badge::fitContentSize() {
    // The sprite reports its unscaled size, so the scale is multiplied in: a 200x100 picture at
    // scale 0.5 gives a 100x50 badge.
    const engine::Size size = image->getContentSize();
    setContentSize(engine::Size(size.width * image->getScaleX(), size.height * image->getScaleY()));
}

void Badge::setText(const std::string& value) { text->setString(value); }

void Badge::setTextScale(float scale) { text->setScale(scale); }

void Badge::setShadowShift(const engine::Vec2& shift) {
    shadowShift = shift;
    image->setPosition(shift);
}

}  // namespace zv
