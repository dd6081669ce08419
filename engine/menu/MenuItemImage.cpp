/*
 * Builds a sprite-backed menu item from up to three names. Each create overload funnels into the
 * four-argument one, which hands the names to initWithNormalImage; that turns them into sprites
 * and lets MenuItemSprite attach them and choose which is visible. An item whose named image is
 * missing fails as a whole, while an empty name is accepted as no image. The frame setters swap
 * single images later through the same base-class setters.
 */
#include "engine/menu/MenuItemImage.h"

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace {

// Null for an empty name; `ok` turns false when a named image is missing.
Node* imageNamed(const std::string& name, bool& ok) {
    if (name.empty()) return nullptr;
    Sprite* sprite = Sprite::create(name);
    if (!sprite) {
        log("MenuItemImage: no image %s", name.c_str());
        ok = false;
    }
    return sprite;
}

// Empty stays empty, so it still means no image; "coin.png" becomes "#coin.png". Prefixing an
// empty name would give "#", which imageNamed would try to load.
std::string frameReference(const std::string& frameName) { return frameName.empty() ? frameName : "#" + frameName; }

}  // namespace

MenuItemImage* MenuItemImage::create() { return create(std::string(), std::string(), std::string(), MenuCallback()); }

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const std::string& disabledImage) {
    return create(normalImage, selectedImage, disabledImage, MenuCallback());
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const MenuCallback& callback) {
    return create(normalImage, selectedImage, std::string(), callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const std::string& disabledImage, const MenuCallback& callback) {
    // The nothrow allocation can give null, so the && below skips the init call in that case.
    auto* item = new (std::nothrow) MenuItemImage();
    return finishCreate(item, item && item->initWithNormalImage(normalImage, selectedImage, disabledImage, callback));
}

MenuItemImage* MenuItemImage::createWithSpriteFrameNames(const std::string& normalFrame,
                                                         const std::string& selectedFrame,
                                                         const std::string& disabledFrame,
                                                         const MenuCallback& callback) {
    return create(frameReference(normalFrame), frameReference(selectedFrame), frameReference(disabledFrame),
                  callback);
}

bool MenuItemImage::init() { return initWithNormalImage(std::string(), std::string(), std::string(), MenuCallback()); }

bool MenuItemImage::initWithNormalImage(const std::string& normalImage, const std::string& selectedImage,
                                        const std::string& disabledImage, const MenuCallback& callback) {
    // All three names are tried before the result is looked at, so one failed creation logs every
    // missing image, not just the first. When any is missing, no sprite is attached.
    bool ok = true;
    Node* normal = imageNamed(normalImage, ok);
    Node* selected = imageNamed(selectedImage, ok);
    Node* disabled = imageNamed(disabledImage, ok);
    return ok && initWithNormalSprite(normal, selected, disabled, callback);
}

// A null sprite here would remove the normal image and reset the item's size.
void MenuItemImage::setNormalSpriteFrame(SpriteFrame* frame) { setNormalImage(Sprite::createWithSpriteFrame(frame)); }

void MenuItemImage::setSelectedSpriteFrame(SpriteFrame* frame) {
    setSelectedImage(Sprite::createWithSpriteFrame(frame));
}

void MenuItemImage::setDisabledSpriteFrame(SpriteFrame* frame) {
    setDisabledImage(Sprite::createWithSpriteFrame(frame));
}

}  // namespace engine
