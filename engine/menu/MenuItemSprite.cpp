/*
 * Keeps up to three images as children and shows at most one of them. Every change of image or
 * state ends in updateImagesVisibility, which works out the visible image afresh from the enabled
 * and selected flags, so no separate record of it can go stale.
 */
#include "engine/menu/MenuItemSprite.h"

namespace engine {

MenuItemSprite* MenuItemSprite::create(Node* normalSprite, Node* selectedSprite, Node* disabledSprite) {
    return create(normalSprite, selectedSprite, disabledSprite, MenuCallback());
}

MenuItemSprite* MenuItemSprite::create(Node* normalSprite, Node* selectedSprite, const MenuCallback& callback) {
    return create(normalSprite, selectedSprite, nullptr, callback);
}

MenuItemSprite* MenuItemSprite::create(Node* normalSprite, Node* selectedSprite, Node* disabledSprite,
                                       const MenuCallback& callback) {
    auto* item = new (std::nothrow) MenuItemSprite();
    return finishCreate(item, item && item->initWithNormalSprite(normalSprite, selectedSprite, disabledSprite, callback));
}

bool MenuItemSprite::initWithNormalSprite(Node* normalSprite, Node* selectedSprite, Node* disabledSprite,
                                          const MenuCallback& callback) {
    if (!MenuItem::initWithCallback(callback)) return false;
    // Each setter already refreshes visibility, so the images are consistent once the last one is
    // in.
    setNormalImage(normalSprite);
    setSelectedImage(selectedSprite);
    setDisabledImage(disabledSprite);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

// The slot is a reference to one of the three image members, updated in place. The early return
// matters: for an unchanged image, the steps below would add it again and then remove it.
void MenuItemSprite::replaceImage(Node*& slot, Node* image, int z) {
    if (image == slot) return;
    if (image) {
        image->setAnchorPoint(Vec2(0, 0));
        addChild(image, z);
    }
    if (slot) removeChild(slot, true);
    slot = image;
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(normalImage_, image, 0);
    // Only the normal image sets the size; larger selected or disabled images leave it alone.
    setContentSize(image ? image->getContentSize() : Size());
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(selectedImage_, image, 0);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(disabledImage_, image, 0);
    updateImagesVisibility();
}

void MenuItemSprite::selected() {
    // The base call comes first because the visibility update reads the flag it changes.
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility() {
    Node* shown = normalImage_;
    // Disabled wins over selected: an item that is both shows its disabled image, or the normal
    // one if there is none, never the selected one. With no normal image, the fallback is null and
    // everything is hidden.
    if (!isEnabled()) {
        if (disabledImage_) shown = disabledImage_;
    } else if (isSelected() && selectedImage_) {
        shown = selectedImage_;
    }
    for (Node* image : {normalImage_, selectedImage_, disabledImage_})
        if (image) image->setVisible(image == shown);
}

}  // namespace engine
