/*
 * Lays out a row of image buttons with icons, an optional shadow above and notification marks, and
 * keeps at most one button looking pressed. A click travels from the button's callback through
 * onClick, which changes the selection and then tells the selection listener the index. A separate
 * touch listener reports touches on the whole bar without taking them from the buttons. Buttons,
 * icons and marks share one index, and that index also gives each its horizontal place.
 */
#include "ui/BottomMenu.h"

#include "ui/ImageButton.h"
#include "ui/ImageButtonMenu.h"

#include "engine/app/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Sprite.h"
#include "engine/input/Touch.h"

#include <cstdint>
#include <new>

namespace zv {
namespace {

constexpr const char* kButtonImage = "hs-menu-button.png";
constexpr const char* kPressedImage = "hs-menu-button-pressed.png";
constexpr const char* kShadowImage = "hs-menu-shadow.png";
constexpr const char* kMarkImage = "hs-menu-powerup-notif.png";
constexpr const char* kPowerUpsInactiveIcon = "hs-menu-icon-powerups-inactive.png";

}  // namespace

const char* BottomMenu::iconImage(int index) {
    static const char* const icons[kButtons] = {"hs-menu-icon-home.png", "hs-menu-icon-powerups.png",
                                                "hs-menu-icon-stats.png", "hs-menu-icon-faq.png",
                                                "hs-menu-icon-settings.png"};
    return isButtonIndex(index) ? icons[index] : "";
}

BottomMenu* BottomMenu::create() {
    auto* menu = new (std::nothrow) BottomMenu();
    return engine::finishCreate(menu, menu && menu->init());
}

bool BottomMenu::init() {
    if (!Node::init()) return false;

    for (int i = 0; i < kButtons; ++i) {
        ImageButton* button = ImageButton::create();
        engine::Sprite* normal = engine::Sprite::create(kButtonImage);
        engine::Sprite* pressed = engine::Sprite::create(kPressedImage);
        engine::Sprite* disabled = engine::Sprite::create(kButtonImage);
        if (!button || !normal || !pressed || !disabled) return false;
        button->setNormalImage(normal);
        button->setSelectedImage(pressed);
        button->setDisabledImage(disabled);
        button->setTag(i);
        // The tag is how a click finds its index, so it must stay equal to the button's slot in
        // the array.
        button->setCallback([this](engine::Ref* sender) { onClick(static_cast<engine::Node*>(sender)->getTag()); });
        buttons_[i] = button;
    }

    // This sprite is only read for its size, which sets the spacing of the row, and is not added
    // to the bar.
    engine::Sprite* measure = engine::Sprite::create(kPressedImage);
    if (!measure) return false;
    buttonSize_ = measure->getContentSize();
    const float w = buttonSize_.width;
    const float h = buttonSize_.height;
    const engine::Size firstSize = buttons_[0]->getContentSize();
    setContentSize(engine::Size(kButtons * w, firstSize.height));
    const engine::Size size = getContentSize();

    if (engine::Sprite* shadow = engine::Sprite::create(kShadowImage)) {
        const engine::Size shadowSize = shadow->getContentSize();
        if (shadowSize.width > 0) shadow->setScaleX(size.width / shadowSize.width);
        // Half the shadow's height is added so that its lower edge rests on the buttons: with
        // buttons 100 high and a shadow 20 high, its centre is at 110.
        shadow->setPosition(engine::Vec2(size.width / 2, h + shadowSize.height / 2));
        addChild(shadow);
    }

    for (int i = 0; i < kButtons; ++i) buttons_[i]->setPosition(engine::Vec2(i * w, 0));
    buttonMenu_ = ImageButtonMenu::create(buttons_[0], buttons_[1], buttons_[2], buttons_[3], buttons_[4], nullptr);
    if (!buttonMenu_) return false;
    buttonMenu_->setContentSize(size);
    // Button places count from this shifted origin, which lines them up with the icons: at a width
    // of 128, button 3 is at 64 + 384 = 448, and its icon at 3.5 * 128 = 448.
    buttonMenu_->setPosition(engine::Vec2(firstSize.width / 2, firstSize.height / 2));
    addChild(buttonMenu_);

    for (int i = 0; i < kButtons; ++i) {
        engine::Sprite* icon = engine::Sprite::create(iconImage(i));
        if (!icon) return false;
        icon->setPosition(engine::Vec2((i + 0.5f) * w, 0.5f * h));
        addChild(icon);
        icons_[i] = icon;
    }

    touchNode_ = engine::Node::create();
    if (!touchNode_) return false;
    touchNode_->setContentSize(size);
    addChild(touchNode_);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    if (!listener) return false;
    // Without this the bar's own listener could keep touches from the buttons beneath it.
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        // The bounding box is in the parent's coordinates, so the touch is converted to the same
        // space before the test.
        const engine::Vec2 point =
            getParent() ? getParent()->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
        if (!getBoundingBox().containsPoint(point)) return false;
        if (touchDownListener_) touchDownListener_(this);
        // Claiming the touch is what makes the ended and cancelled handlers run; they report the
        // release even if the finger has left the bar.
        return true;
    };
    listener->onTouchEnded = [this](engine::Touch*, engine::Event*) {
        if (touchUpListener_) touchUpListener_(this);
    };
    listener->onTouchCancelled = [this](engine::Touch*, engine::Event*) {
        if (touchUpListener_) touchUpListener_(this);
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, touchNode_);

    selected_ = -1;
    marks_.fill(nullptr);
    return true;
}

ImageButton* BottomMenu::getButton(int index) const { return isButtonIndex(index) ? buttons_[index] : nullptr; }
engine::Sprite* BottomMenu::getIcon(int index) const { return isButtonIndex(index) ? icons_[index] : nullptr; }
engine::Sprite* BottomMenu::getNotificationMark(int index) const {
    return isButtonIndex(index) ? marks_[index] : nullptr;
}
bool BottomMenu::hasNotificationExclamationMark(int index) const { return getNotificationMark(index) != nullptr; }

// The selection changes first, so the listener already sees the new look. It is handed the address
// of a local variable and must read the index during the call, not keep the pointer.
void BottomMenu::onClick(int index) {
    ImageButton* button = getButton(index);
    if (!button || button->isSelected() || index == selected_) return;
    setButtonPressed(index);
    int32_t selected = index;
    if (selectedListener_) selectedListener_(&selected);
}

// The normal and disabled images change together, so a disabled button still shows whether it is
// selected. An image that fails to load leaves the old one in place.
void BottomMenu::setButtonLook(int index, const std::string& image) {
    ImageButton* button = getButton(index);
    if (!button) return;
    engine::Sprite* normal = engine::Sprite::create(image);
    engine::Sprite* disabled = engine::Sprite::create(image);
    if (normal) button->setNormalImage(normal);
    if (disabled) button->setDisabledImage(disabled);
}

// Moves the pressed look without calling the listener. Going from 1 to 3 gives button 1 the plain
// image and button 3 the pressed one; an index outside the row, such as -1, just clears the
// selection.
void BottomMenu::setButtonPressed(int index) {
    if (index == selected_) return;
    if (isButtonIndex(selected_)) setButtonLook(selected_, kButtonImage);
    selected_ = index;
    if (isButtonIndex(index)) setButtonLook(index, kPressedImage);
}

void BottomMenu::setNotificationExclamationMark(int index) {
    if (!isButtonIndex(index) || marks_[index]) return;
    engine::Sprite* mark = engine::Sprite::create(kMarkImage);
    if (!mark) return;
    // Puts the mark near the button's upper right corner: for index 1 and buttons 100 by 100 that
    // is (182, 78).
    mark->setPosition(engine::Vec2((index + 0.82f) * buttonSize_.width, 0.78f * buttonSize_.height));
    addChild(mark);
    marks_[index] = mark;
}

void BottomMenu::unsetNotificationExclamationMark(int index) {
    if (!isButtonIndex(index) || !marks_[index]) return;
    removeChild(marks_[index], true);
    // An empty slot means no mark, which hasNotificationExclamationMark reports and which lets a
    // new one be added.
    marks_[index] = nullptr;
}

void BottomMenu::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    for (ImageButton* button : buttons_)
        if (button) button->setOpacity(opacity);
    for (engine::Sprite* icon : icons_)
        if (icon) icon->setOpacity(opacity);
}

// Acts on the buttons alone; the bar's touch down and up listeners go on being called while they
// are disabled.
void BottomMenu::setEnabled(bool enabled) {
    for (ImageButton* button : buttons_)
        if (button) button->setEnabled(enabled);
}

// A disabled button uses the same image as an enabled one, so the changed icon is what shows the
// player that it is inactive.
void BottomMenu::setPowerUpButtonDisable() {
    if (buttons_[PowerUps]) buttons_[PowerUps]->setEnabled(false);
    if (icons_[PowerUps]) icons_[PowerUps]->setTexture(kPowerUpsInactiveIcon);
}

}  // namespace zv
