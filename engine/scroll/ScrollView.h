#pragma once

#include "engine/actions/Action.h"
#include "engine/actions/interval/TweenTarget.h"
#include "engine/base/Ref.h"
#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"

#include <vector>

namespace engine {

class Event;
class EventListenerTouchOneByOne;
class ScrollViewDelegate;

// A window of fixed view size onto a larger container node: drawing is
// clipped to the window (the view's scissor test), one finger drags the
// container with a fling after release, the container may overshoot its
// bounds and springs back, two fingers zoom it (between the min and max
// scale, both 1 at first).
//
// Bounds: with the container's anchor a (0 when it ignores its anchor),
// content size c, scale s and view size v, the max offset is a·c·s and the
// min offset v − (1 − a)·c·s per axis; the overshoot region reaches 0.2·v
// beyond each. When the content is smaller than the view, min exceeds max.
//
// Drag: a move counts once the finger has gone 7/160 inch (the first
// counted move only marks the start); while the container is outside its
// bounds on an axis, moves on that axis go at 0.35 of the finger's speed.
// Fling: each frame the container moves by the last step, which then
// shrinks by 0.95, until the step is at most 1 point on both axes or the
// container meets a bound (the overshoot region when bounceable) on an
// axis it scrolls; then it is brought back within its bounds in 0.15 s.
// The step is readable and settable (setScrollDistance), so a user can cut
// a fling short.
//
// An animated scroll ends (with its per-frame notification) when it
// arrives, is cut by another, is stopped, when the container's actions are
// stopped, when the container is replaced and when the view is cleaned up.
class ScrollView : public Layer, public TweenTarget {
public:
    enum class Direction { NONE = -1, HORIZONTAL = 0, VERTICAL = 1, BOTH = 2 };

    static constexpr float kBounceFraction = 0.2f;
    static constexpr float kOvershootDragFactor = 0.35f;
    static constexpr float kMoveInches = 7.0f / 160.0f;
    static constexpr float kDecelerationRate = 0.95f;
    static constexpr float kFlingStopDistance = 1.0f;
    static constexpr float kBounceDuration = 0.15f;

    ENGINE_CREATE_FUNC(ScrollView)
    // A view of `size` onto `container` (a new empty layer when null).
    static ScrollView* create(const Size& size, Node* container = nullptr);

    bool init() override;
    bool initWithViewSize(const Size& size, Node* container);

    void setViewSize(const Size& size);
    const Size& getViewSize() const { return viewSize_; }
    // Not owned.
    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }
    ScrollViewDelegate* getDelegate() const { return delegate_; }
    virtual void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }
    void setBounceable(bool bounceable) { bounceable_ = bounceable; }
    bool isBounceable() const { return bounceable_; }
    void setClippingToBounds(bool clipping) { clippingToBounds_ = clipping; }
    bool isClippingToBounds() const { return clippingToBounds_; }
    bool isDragging() const { return dragging_; }
    // How many fingers the view holds.
    size_t getTouchCount() const { return touches_.size(); }
    bool isTouchMoved() const { return touchMoved_; }

    Node* getContainer() const { return container_; }
    // Null is ignored. The old container and every child go (with clean-up).
    void setContainer(Node* container);
    // The container's content size.
    const Size& getContentSize() const override;
    void setContentSize(const Size& size) override;

    Vec2 getContentOffset() const;
    // Clamped to the bounds unless bounceable; animated in kBounceDuration.
    void setContentOffset(const Vec2& offset, bool animated = false);
    void setContentOffsetInDuration(const Vec2& offset, float seconds);
    void stopAnimatedContentOffset();
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;

    // The fling's step: how far the container goes in the next frame.
    const Vec2& getScrollDistance() const { return scrollDistance_; }
    void setScrollDistance(const Vec2& distance) { scrollDistance_ = distance; }

    float getZoomScale() const;
    void setZoomScale(float scale);
    void setZoomScale(float scale, bool animated);
    void setZoomScaleInDuration(float scale, float seconds);
    void setMinScale(float scale) { minScale_ = scale; }
    void setMaxScale(float scale) { maxScale_ = scale; }
    float getMinScale() const { return minScale_; }
    float getMaxScale() const { return maxScale_; }
    // The animated zoom, whatever the key.
    void updateTweenAction(float value, const std::string& key) override;

    // The view window in the parent's space (getContentSize answers the
    // container's size).
    Rect getBoundingBox() const override;

    // Whether the node's bounding box meets the visible part of the container.
    bool isNodeVisible(const Node* node) const;
    // The view's rectangle in world coordinates.
    Rect getViewRect() const;
    bool hasVisibleParents() const;

    // Touch handling on (the default) or off; off forgets the fingers.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchListener_ != nullptr; }
    // Whether touches the view takes stop there (the default) or also
    // reach the nodes behind it.
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return swallowTouches_; }

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    // The container is the view's own child; any other node goes into it.
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    using Layer::addChild;
    void removeChild(Node* child, bool cleanup = true) override;
    // Empties the container, then the view.
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void removeAllChildren() override { removeAllChildrenWithCleanup(true); }

    // Brings the container back within its bounds.
    void relocateContainer(bool animated);

    // Clips the children to the view rectangle with custom draw commands
    // around them; transforms are passed down as for any node.
    void visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override;

    // Leaving the scene mid-gesture ends it as a cancelled touch does.
    void onExit() override;
    // Ends a fling and an animated scroll without telling anyone.
    void cleanup() override;

protected:
    ScrollView() = default;
    ~ScrollView() override;

    // What the view tells of itself; by default the offset and zoom changes
    // go to the delegate. A movement starts with a first finger and ends
    // when the last finger lifts without a fling, when a fling stops, and
    // when an animated scroll ends or is cut.
    virtual void notifyScroll();
    virtual void notifyZoom();
    virtual void movementStarted() {}
    virtual void movementEnded() {}

    void deaccelerateScrolling(float dt);
    void performedAnimatedScroll(float dt);
    void stoppedAnimatedScroll(Node* node);
    // Run by the renderer around the children.
    void onBeforeDraw();
    void onAfterDraw();

private:
    void updateInset();
    bool ownsTouch(const Touch* touch) const;
    void forgetTouch(const Touch* touch);
    float pointsToInches(float distance) const;
    // Stops the animated scroll and its per-frame notification, silently.
    void dropAnimatedScroll();
    void forgetGesture();

    ScrollViewDelegate* delegate_ = nullptr;
    Direction direction_ = Direction::BOTH;
    bool bounceable_ = true;
    bool clippingToBounds_ = true;
    bool dragging_ = false;
    bool touchMoved_ = false;
    bool swallowTouches_ = true;
    Node* container_ = nullptr;  // a child
    Size viewSize_;
    Vec2 touchPoint_;
    float touchLength_ = 0;
    Vec2 scrollDistance_;
    std::vector<RefPtr<Touch>> touches_;
    float minScale_ = 1;
    float maxScale_ = 1;
    Vec2 maxInset_;
    Vec2 minInset_;
    RefPtr<Action> animatedScroll_;
    EventListenerTouchOneByOne* touchListener_ = nullptr;  // owned by the dispatcher
    bool scissorRestored_ = false;
    Rect parentScissorRect_;
};

}  // namespace engine
