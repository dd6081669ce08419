/*
 * Gives widgets their touch handling, look states and sizing, with virtual hooks for derived
 * classes to draw them. A listener forwards touches to the virtual handlers, which keep the
 * highlight up to date and run the callbacks; the highlight at the end decides between a click and
 * a cancel. State setters store the new state before calling a look hook, so a hook can read it.
 * Size changes mark the parts dirty, and visit() lays them out before drawing.
 */
#include "engine/ui/Widget.h"

#include "engine/app/Camera.h"
#include "engine/app/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"

namespace engine {
namespace ui {

Widget::~Widget() {
    if (touchListener_) touchListener_->release();
}

bool Widget::init() {
    if (!Node::init()) return false;
    // The parts are made first because the calls below reach hooks that use them: the size is
    // asked of the picture, and setBright() sets the look.
    initRenderer();
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    ignoreContentAdaptWithSize(true);
    setBright(true);
    return true;
}

void Widget::setEnabled(bool enabled) {
    enabled_ = enabled;
    setBright(enabled);
}

void Widget::setBright(bool bright) {
    bright_ = bright;
    if (bright) {
        // The disabled look leaves the style as it was, so a return to NORMAL would look like no
        // change to setBrightStyle(). Clearing it makes the hook run and replace the disabled
        // look.
        brightStyle_ = BrightStyle::NONE;
        setBrightStyle(highlighted_ ? BrightStyle::HIGHLIGHT : BrightStyle::NORMAL);
    } else {
        onPressStateChangedToDisabled();
    }
}

void Widget::setBrightStyle(BrightStyle style) {
    if (brightStyle_ == style) return;
    brightStyle_ = style;
    switch (style) {
    case BrightStyle::NORMAL: onPressStateChangedToNormal(); break;
    case BrightStyle::HIGHLIGHT: onPressStateChangedToPressed(); break;
    case BrightStyle::NONE: break;
    }
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    if (bright_) {
        setBrightStyle(highlighted ? BrightStyle::HIGHLIGHT : BrightStyle::NORMAL);
    } else {
        // While not bright, the disabled look is applied again and the style is left alone;
        // setBright(true) picks the style from the highlight later.
        onPressStateChangedToDisabled();
    }
}

void Widget::setTouchEnabled(bool enabled) {
    // The second test lets a call with true try again when the flag is set but no listener could
    // be made.
    if (enabled == touchEnabled_ && enabled == (touchListener_ != nullptr)) return;
    touchEnabled_ = enabled;
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    if (touchListener_) {
        dispatcher->removeEventListener(touchListener_);
        touchListener_->release();
        touchListener_ = nullptr;
    }
    if (!enabled) return;
    EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::create();
    if (!listener) return;
    listener->setSwallowTouches(swallowTouches_);
    // The handlers are virtual, so a derived class's override is what receives the touch.
    listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    listener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
    dispatcher->addEventListenerWithSceneGraphPriority(listener, this);
    // The widget's own reference keeps the pointer valid for setSwallowTouches() and for the
    // removal above; the destructor releases it.
    listener->retain();
    touchListener_ = listener;
}

void Widget::setSwallowTouches(bool swallow) {
    swallowTouches_ = swallow;
    if (touchListener_) touchListener_->setSwallowTouches(swallow);
}

bool Widget::hitTest(const Vec2& point, const Camera* camera, Vec2* local) const {
    return Camera::isScreenPointInRect(point, camera, getWorldToNodeTransform(), Rect(Vec2(), getContentSize()), local);
}

bool Widget::isAncestorsVisible() const {
    // Starts at the parent; the widget's own visibility is tested by the caller.
    for (const Node* node = getParent(); node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

bool Widget::isAncestorsEnabled() const {
    for (const Node* node = getParent(); node; node = node->getParent()) {
        const auto* widget = dynamic_cast<const Widget*>(node);
        // Ancestors that are not widgets have no enabled state and are passed over.
        if (widget && !widget->isEnabled()) return false;
    }
    return true;
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    if (!touch || !isVisible() || !enabled_ || !isAncestorsEnabled() || !isAncestorsVisible()) return false;
    // Stored before the hit test, so it also changes for a touch that misses the widget.
    touchBeganPosition_ = touch->getLocation();
    if (!hitTest(touchBeganPosition_, Camera::getVisitingCamera(), nullptr)) return false;
    setHighlighted(true);
    pushDownEvent();
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    if (!touch) return;
    touchMovePosition_ = touch->getLocation();
    // Sliding off clears the highlight and sliding back restores it; MOVED is sent in both cases.
    setHighlighted(hitTest(touchMovePosition_, Camera::getVisitingCamera(), nullptr));
    moveEvent();
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    if (touch) touchEndPosition_ = touch->getLocation();
    // Read before the highlight is cleared. The result rests on the highlight left by the last
    // move, not on a new hit test: a finger that slid off before lifting gives CANCELED and no
    // click.
    const bool onWidget = highlighted_;
    setHighlighted(false);
    if (onWidget) {
        releaseUpEvent();
    } else {
        cancelUpEvent();
    }
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    if (touch) touchEndPosition_ = touch->getLocation();
    setHighlighted(false);
    cancelUpEvent();
}

// The callbacks may drop the last other reference to the widget.

void Widget::pushDownEvent() {
    RefPtr<Widget> self(this);
    if (touchEventCallback_) touchEventCallback_(this, TouchEventType::BEGAN);
}

void Widget::moveEvent() {
    RefPtr<Widget> self(this);
    if (touchEventCallback_) touchEventCallback_(this, TouchEventType::MOVED);
}

void Widget::releaseUpEvent() {
    // Held across both calls, so the click callback can still run after the ENDED one has dropped
    // the widget.
    RefPtr<Widget> self(this);
    if (touchEventCallback_) touchEventCallback_(this, TouchEventType::ENDED);
    if (clickEventCallback_) clickEventCallback_(this);
}

void Widget::cancelUpEvent() {
    RefPtr<Widget> self(this);
    if (touchEventCallback_) touchEventCallback_(this, TouchEventType::CANCELED);
}

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    ignoreSize_ = ignore;
    // Goes to Node directly, so that the picture's size does not overwrite the custom size.
    Node::setContentSize(ignore ? getVirtualRendererSize() : customSize_);
    markRenderersDirty();
    onSizeChanged();
}

void Widget::setContentSize(const Size& size) {
    // Remembered even while adapting: with a 64 by 64 picture, setting 100 by 40 leaves the widget
    // at 64 by 64, and ignoreContentAdaptWithSize(false) later makes it 100 by 40.
    customSize_ = size;
    Node::setContentSize(ignoreSize_ ? getVirtualRendererSize() : size);
    markRenderersDirty();
    onSizeChanged();
}

void Widget::visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) {
    // A hidden widget keeps its mark and is laid out once it is visible again.
    if (renderersDirty_ && isVisible()) {
        // Cleared before the layout, so a mark made during it survives for the next visit.
        renderersDirty_ = false;
        adaptRenderers();
        // While adapting, the content size follows the picture.
        if (ignoreSize_ && getVirtualRendererSize() != getContentSize()) {
            Node::setContentSize(getVirtualRendererSize());
            onSizeChanged();
        }
    }
    Node::visit(renderer, parentTransform, parentFlags);
}

}  // namespace ui
}  // namespace engine
