/*
 * Draws a stretchable background with an optional title on top and turns touches into button
 * events. Setters that affect size or title record their value and call needsLayout(), which works
 * out background size, content size and positions in one go. The listener made in init() forwards
 * to the onTouch methods: a touch claimed in onTouchBegan() moves the highlight and is reported as
 * ending inside, outside or cancelled. highlighted_ is updated before dispatch(), so the callback
 * sees the new state.
 */
#include "engine/ui/PanelButton.h"

#include "engine/app/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/text/Label.h"

#include <algorithm>

namespace engine {
namespace ui {
namespace {
constexpr int kBackgroundZ = 0;
constexpr int kTitleZ = 1;
}  // namespace

PanelButton* PanelButton::create(Scale9Sprite* background) {
    auto* button = new (std::nothrow) PanelButton();
    return finishCreate(button, button && button->init(nullptr, background, false));
}

PanelButton* PanelButton::create(Label* title, Scale9Sprite* background) {
    auto* button = new (std::nothrow) PanelButton();
    return finishCreate(button, button && button->init(title, background, title != nullptr));
}

bool PanelButton::init(Label* title, Scale9Sprite* background, bool adjustBackgroundToTitle) {
    if (!Node::init() || !background) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    background_ = background;
    background_->setAnchorPoint(Vec2(0.5f, 0.5f));
    addChild(background_, kBackgroundZ);
    adjustBackground_ = adjustBackgroundToTitle;
    setTitleLabel(title);
    // A null title makes setTitleLabel() return early, so the layout is asked for here as well.
    needsLayout();

    auto* listener = EventListenerTouchOneByOne::create();
    if (!listener) return false;
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    listener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    listener_ = listener;
    return true;
}

void PanelButton::setEnabled(bool enabled) {
    enabled_ = enabled;
    // onTouchMoved() does nothing while disabled, so the highlight does not return during a touch
    // still under way.
    if (!enabled) highlighted_ = false;
}

void PanelButton::setSwallowTouches(bool swallow) {
    if (listener_) listener_->setSwallowTouches(swallow);
}

void PanelButton::setTitleLabel(Label* title) {
    // Going on with the same label would remove it with cleanup, perhaps dropping its last
    // reference, and then add it back.
    if (title == title_) return;
    if (title_) removeChild(title_, true);
    title_ = title;
    if (title_) {
        title_->setAnchorPoint(Vec2(0.5f, 0.5f));
        addChild(title_, kTitleZ);
    }
    needsLayout();
}

void PanelButton::setMargins(float horizontal, float vertical) {
    marginH_ = horizontal;
    marginV_ = vertical;
    needsLayout();
}

void PanelButton::setPreferredSize(const Size& size) {
    preferredSize_ = size;
    // With neither side positive, sizing goes back to the title if there is one. (200, 0) still
    // counts as a given size: width 200, height from the background's original size.
    adjustBackground_ = size.width <= 0 && size.height <= 0 && title_ != nullptr;
    needsLayout();
}

void PanelButton::setAdjustBackgroundImage(bool adjust) {
    adjustBackground_ = adjust;
    needsLayout();
}

void PanelButton::setContentSize(const Size& size) {
    if (!background_) {  // during construction
        Node::setContentSize(size);
        return;
    }
    // The size asked for goes to the background; the content size follows from the layout and is
    // larger where the title is.
    setPreferredSize(size);
}

void PanelButton::needsLayout() {
    if (!background_) return;
    const Size titleSize = title_ ? title_->getContentSize() : Size();
    Size backgroundSize;
    if (adjustBackground_) {
        // A title of 80 by 20 with margins 10 and 5 gives a background of 100 by 30.
        backgroundSize = Size(titleSize.width + 2 * marginH_, titleSize.height + 2 * marginV_);
    } else {
        const Size& own = background_->getOriginalSize();
        backgroundSize.width = preferredSize_.width > 0 ? preferredSize_.width : own.width;
        backgroundSize.height = preferredSize_.height > 0 ? preferredSize_.height : own.height;
    }
    background_->setPreferredSize(backgroundSize);
    // Takes the larger on each axis, so a title that sticks out can still be touched: 80 by 20 on
    // a background of 50 by 40 gives 80 by 40, centred at (40, 20).
    const Size size(std::max(titleSize.width, backgroundSize.width), std::max(titleSize.height, backgroundSize.height));
    // Node's version is named outright: the override would call setPreferredSize() and come back
    // here without end.
    Node::setContentSize(size);
    const Vec2 centre(size.width / 2, size.height / 2);
    background_->setPosition(centre);
    if (title_) title_->setPosition(centre);
}

bool PanelButton::isTouchInside(const Touch* touch) const {
    if (!touch) return false;
    // Compared in the button's own space, so moving, scaling or rotating the node needs no extra
    // handling.
    const Vec2 local = convertToNodeSpace(touch->getLocation());
    return Rect(Vec2(), getContentSize()).containsPoint(local);
}

bool PanelButton::isAncestorsVisible() const {
    for (const Node* node = this; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

bool PanelButton::onTouchBegan(Touch* touch, Event*) {
    if (!enabled_ || !isAncestorsVisible() || !isTouchInside(touch)) return false;
    highlighted_ = true;
    dispatch(EventType::TOUCH_DOWN);
    return true;
}

void PanelButton::onTouchMoved(Touch* touch, Event*) {
    // Only the look follows the finger; sliding out and back sends no event.
    if (enabled_) highlighted_ = isTouchInside(touch);
}

void PanelButton::onTouchEnded(Touch* touch, Event*) {
    highlighted_ = false;
    // enabled_ is not consulted, so a button disabled during the touch still reports how it ended.
    dispatch(isTouchInside(touch) ? EventType::TOUCH_UP_INSIDE : EventType::TOUCH_UP_OUTSIDE);
}

void PanelButton::onTouchCancelled(Touch*, Event*) {
    highlighted_ = false;
    dispatch(EventType::TOUCH_CANCEL);
}

void PanelButton::dispatch(EventType type) {
    RefPtr<PanelButton> self(this);  // the callback may drop the last other reference
    if (eventCallback_) eventCallback_(this, type);
}

}  // namespace ui
}  // namespace engine
