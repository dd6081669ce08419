/*
 * Turns a state number into a picture, a small shift and a drawing order, and applies them to a
 * marker built on a FadableImage. setState stops running fades and changes the shown sprite, while
 * showState prepares the incoming sprite and starts a cross-fade. Both store the state first, so
 * getState gives the new one while the fade still runs.
 */
#include "quizscreens/question/QuestionCounterItem.h"

#include "core/config/Config.h"
#include "engine/app/Director.h"
#include "engine/base/Create.h"
#include "engine/scene/Sprite.h"
#include "ui/FadableImage.h"

#include <new>

namespace zv {
namespace {

constexpr const char* kInactive = "top-q-inactive.png";

// Siblings of equal order are drawn as they were added, so without the raised order the next
// marker would cover the current one where they overlap.
int zOrderOf(int state) { return state == 4 ? 1 : 0; }

void stopFades(FadableImage* image) {
    image->getImage()->stopAllActions();
    image->getNewImage()->stopAllActions();
}

}  // namespace

std::string getStateImageSpriteFrameName(int state) {
    switch (state) {
        case 2: return "top-q-right.png";
        case 3: return "top-q-wrong.png";
        case 4: return "top-q-current.png";
        default: return kInactive;
    }
}

engine::Vec2 getStateImagePosition(int state) {
    // The shifts are fractions of the visible size and follow the screen: state 2 in a 1000 by 500
    // view gives (-6, -2).
    const engine::Size v = engine::Director::getInstance()->getVisibleSize();
    switch (state) {
        case 1: return engine::Vec2(0, -0.002f * v.height);
        case 2: return engine::Vec2(-0.006f * v.width, -0.004f * v.height);
        case 3:
        case 4: return engine::Vec2(-0.005f * v.width, -0.004f * v.height);
        default: return engine::Vec2(0, 0);
    }
}

QuestionCounterItem* QuestionCounterItem::create() {
    auto* node = new (std::nothrow) QuestionCounterItem();
    return engine::finishCreate(node, node && node->init());
}

bool QuestionCounterItem::init() {
    if (!engine::Node::init()) return false;
    protector.protectAndCacheImagesFromDisk({kInactive, "top-q-right.png", "top-q-wrong.png", "top-q-current.png"});
    image = FadableImage::create();
    if (!image) return false;
    image->setFadeDuration(Config::getInstance()->widgetFadeTime);
    image->setImageSpriteFrame(kInactive);
    // The not-played picture sets the marker's size for good; the counter reads it once to lay out
    // its row.
    const engine::Size size = image->getImage()->getContentSize();
    image->setContentSize(size);
    setContentSize(size);
    addChild(image);
    return true;
}

void QuestionCounterItem::setState(int value) {
    state = value;
    stopFades(image);
    image->getImage()->setPosition(getStateImagePosition(value));
    image->setImageSpriteFrame(getStateImageSpriteFrameName(value));
    // A fade stopped halfway can leave the sprite partly transparent.
    image->getImage()->setOpacity(255);
    setLocalZOrder(zOrderOf(value));
}

void QuestionCounterItem::showState(int value) {
    state = value;
    image->getNewImage()->setPosition(getStateImagePosition(value));
    image->fadeToImageSpriteFrame(getStateImageSpriteFrameName(value));
    setLocalZOrder(zOrderOf(value));
}

}  // namespace zv
