/*
 * Shows a window of fixed size onto a container node and scrolls by moving that container: the
 * content offset is the container's position. Touches, programmed scrolls and zooming pass through
 * setContentOffset(), which clamps when bouncing is off and tells the delegate, or through an
 * action on the container that is reported frame by frame. A drag that ends in motion becomes a
 * fling, which then hands over to relocateContainer() to bring the content back within its bounds.
 * Children added to the view land in the container, and drawing is wrapped in two renderer
 * commands that set and undo the clipping rectangle.
 */
#include "engine/scroll/ScrollView.h"

#include "engine/actions/Action.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/instant/CallWithNode.h"
#include "engine/actions/interval/MoveTo.h"
#include "engine/actions/interval/Tween.h"
#include "engine/app/Device.h"
#include "engine/app/Director.h"
#include "engine/app/GLView.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/renderer/Renderer.h"
#include "engine/scroll/ScrollViewDelegate.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Overlap of two rectangles, with the size held at zero when they are apart. (0,0,100,100) and
// (60,50,100,100) give (60,50,40,50).
Rect intersection(const Rect& a, const Rect& b) {
    const float minX = std::max(a.getMinX(), b.getMinX());
    const float minY = std::max(a.getMinY(), b.getMinY());
    const float maxX = std::min(a.getMaxX(), b.getMaxX());
    const float maxY = std::min(a.getMaxY(), b.getMaxY());
    return Rect(minX, minY, std::max(0.0f, maxX - minX), std::max(0.0f, maxY - minY));
}

bool scrollsX(ScrollView::Direction d) { return d == ScrollView::Direction::HORIZONTAL || d == ScrollView::Direction::BOTH; }
bool scrollsY(ScrollView::Direction d) { return d == ScrollView::Direction::VERTICAL || d == ScrollView::Direction::BOTH; }

}  // namespace

ScrollView* ScrollView::create(const Size& size, Node* container) {
    auto* view = new (std::nothrow) ScrollView();
    return finishCreate(view, view && view->initWithViewSize(size, container));
}

bool ScrollView::init() { return initWithViewSize(Size(200, 200), nullptr); }

// A null container is replaced by a new Layer. The anchor is put at (0,0) and made to count, so
// that the container's position is its lower left corner and can serve as the offset.
// updateInset() comes last because it needs both the view size and the container.
bool ScrollView::initWithViewSize(const Size& size, Node* container) {
    if (!Layer::init()) return false;
    container_ = container ? container : Layer::create();
    if (!container_) return false;
    container_->setIgnoreAnchorPointForPosition(false);
    container_->setAnchorPoint(Vec2(0, 0));
    container_->setPosition(Vec2(0, 0));
    setViewSize(size);
    setTouchEnabled(true);
    Layer::addChild(container_, container_->getLocalZOrder(), container_->getTag());
    updateInset();
    return true;
}

ScrollView::~ScrollView() {
    // The container may outlive the view: its scroll must not call back.
    if (animatedScroll_ && container_) container_->stopAction(animatedScroll_.get());
}

// Goes to Layer directly, since this class's own setContentSize() resizes the container and not
// the view.
void ScrollView::setViewSize(const Size& size) {
    viewSize_ = size;
    Layer::setContentSize(size);
}

void ScrollView::setContainer(Node* container) {
    if (!container) return;
    // The new container may be a child of the node about to be emptied, or the current container
    // itself, so a reference is held across the removal.
    RefPtr<Node> keep(container);
    dropAnimatedScroll();
    // Also takes the children out of the old container, and leaves container_ null until the next
    // line.
    removeAllChildrenWithCleanup(true);
    container_ = container;
    container_->setIgnoreAnchorPointForPosition(false);
    container_->setAnchorPoint(Vec2(0, 0));
    Layer::addChild(container_, container_->getLocalZOrder(), container_->getTag());
    setViewSize(viewSize_);
}

// The size reported is that of the scrolled content. Code that needs the size of the window itself
// has to use viewSize_.
const Size& ScrollView::getContentSize() const {
    return container_ ? container_->getContentSize() : Layer::getContentSize();
}

void ScrollView::setContentSize(const Size& size) {
    if (!container_) return;
    container_->setContentSize(size);
    updateInset();
}

// The insets lie one bounce margin outside the resting bounds and limit how far a bouncing fling
// may overrun. They are stored values, computed from the view size and from the container's size,
// scale and anchor at the time of the call.
void ScrollView::updateInset() {
    if (!container_) return;
    const Vec2 bounce(viewSize_.width * kBounceFraction, viewSize_.height * kBounceFraction);
    maxInset_ = maxContainerOffset() + bounce;
    minInset_ = minContainerOffset() - bounce;
}

Vec2 ScrollView::getContentOffset() const { return container_ ? container_->getPosition() : Vec2(); }

// The container position at which its left and bottom edges meet those of the view. With anchor
// (0,0) that is (0,0); with anchor 0.5 and a width of 400 at scale 1, x is 200.
Vec2 ScrollView::maxContainerOffset() const {
    if (!container_) return Vec2();
    const Vec2 anchor = container_->isIgnoreAnchorPointForPosition() ? Vec2() : container_->getAnchorPoint();
    const Size& size = container_->getContentSize();
    return Vec2(anchor.x * size.width * container_->getScaleX(), anchor.y * size.height * container_->getScaleY());
}

// The container position at which its right and top edges meet those of the view. With anchor 0, a
// view 200 wide and content 500 wide, x is -300 at scale 1 and -800 at scale 2. Content smaller
// than the view turns the bounds round: a width of 100 gives min 100 and max 0.
Vec2 ScrollView::minContainerOffset() const {
    if (!container_) return Vec2();
    const Vec2 anchor = container_->isIgnoreAnchorPointForPosition() ? Vec2() : container_->getAnchorPoint();
    const Size& size = container_->getContentSize();
    return Vec2(viewSize_.width - (1 - anchor.x) * size.width * container_->getScaleX(),
                viewSize_.height - (1 - anchor.y) * size.height * container_->getScaleY());
}

void ScrollView::notifyScroll() {
    if (delegate_) delegate_->scrollViewDidScroll(this);
}

void ScrollView::notifyZoom() {
    if (delegate_) delegate_->scrollViewDidZoom(this);
}

// Stops the scroll silently; callers that owe the listeners a notice send it themselves. Stopping
// the sequence also keeps its last step, stoppedAnimatedScroll(), from running. Must be called
// while container_ is still the node that runs the action, so before container_ is changed or
// cleared.
void ScrollView::dropAnimatedScroll() {
    if (animatedScroll_ && container_) container_->stopAction(animatedScroll_.get());
    animatedScroll_.reset();
    unschedule(&ScrollView::performedAnimatedScroll);
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    if (!container_) return;
    if (animated) {
        setContentOffsetInDuration(offset, kBounceDuration);
        return;
    }
    Vec2 target = offset;
    // Only the immediate path clamps, and it does so on both axes whatever the direction. With
    // bouncing on, the offset is taken as given, which lets drags and flings pass the bounds.
    if (!bounceable_) {
        const Vec2 min = minContainerOffset();
        const Vec2 max = maxContainerOffset();
        target.x = std::max(min.x, std::min(max.x, target.x));
        target.y = std::max(min.y, std::min(max.y, target.y));
    }
    container_->setPosition(target);
    notifyScroll();
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float seconds) {
    if (!container_) return;
    // A scroll still under way is closed in full, with its last position and its end reported,
    // before the next one begins.
    if (animatedScroll_) {
        dropAnimatedScroll();
        notifyScroll();
        movementEnded();
    }
    Action* scroll = Sequence::create(MoveTo::create(seconds, offset),
                                      CallWithNode::create([this](Node* node) { stoppedAnimatedScroll(node); }));
    // The pointer is kept to stop this very action later and to check in performedAnimatedScroll()
    // that it still belongs to the container.
    animatedScroll_.reset(scroll);
    container_->runAction(scroll);
    // MoveTo changes the position without going through setContentOffset(), so a callback on each
    // frame reports the movement to the delegate.
    schedule(&ScrollView::performedAnimatedScroll);
}

// Reports a scroll and an end of movement even when no animated scroll was running.
void ScrollView::stopAnimatedContentOffset() {
    dropAnimatedScroll();
    notifyScroll();
    movementEnded();
}

void ScrollView::performedAnimatedScroll(float) {
    // A drag reports its own steps through setContentOffset(), so the reports for the animation
    // cease here. The action itself is not stopped.
    if (dragging_) {
        unschedule(&ScrollView::performedAnimatedScroll);
        return;
    }
    // The container's actions were stopped under the scroll: it has ended.
    if (!animatedScroll_ || !container_ || animatedScroll_->getTarget() != container_ ||
        container_->getNumberOfRunningActions() == 0) {
        stopAnimatedContentOffset();
        return;
    }
    notifyScroll();
}

// Runs as the last step of the sequence, after MoveTo, so the scroll reported here carries the
// final position.
void ScrollView::stoppedAnimatedScroll(Node*) {
    // Cleared first: the listeners may start the next scroll.
    unschedule(&ScrollView::performedAnimatedScroll);
    animatedScroll_.reset();
    notifyScroll();
    movementEnded();
}

float ScrollView::getZoomScale() const { return container_ ? container_->getScale() : 1.0f; }

void ScrollView::setZoomScale(float scale) {
    // The comparison uses the requested scale, before it is limited to minScale_ and maxScale_.
    if (!container_ || container_->getScale() == scale) return;
    const Vec2 centre =
        touchLength_ == 0 ? convertToWorldSpace(Vec2(viewSize_.width / 2, viewSize_.height / 2)) : touchPoint_;
    // The content point under the centre is taken before the scale changes and mapped back
    // afterwards; the container is then shifted by the difference so that this point stays put.
    // With view and container at the world origin, scale 1 and centre 100, a scale of 2 moves the
    // point to 200, and the offset becomes 0 + (100 - 200) = -100.
    const Vec2 oldCentre = container_->convertToNodeSpace(centre);
    container_->setScale(std::max(minScale_, std::min(maxScale_, scale)));
    const Vec2 newCentre = container_->convertToWorldSpace(oldCentre);
    // The delegate hears of the zoom before the container is shifted, so it sees the new scale
    // with the old offset. The scroll notice follows from setContentOffset().
    notifyZoom();
    setContentOffset(container_->getPosition() + (centre - newCentre), false);
}

void ScrollView::setZoomScale(float scale, bool animated) {
    if (animated) {
        setZoomScaleInDuration(scale, kBounceDuration);
    } else {
        setZoomScale(scale);
    }
}

// The tween runs on the view, not on the container, and its values come in through
// updateTweenAction(). Each step is thus limited, centred and reported like a direct
// setZoomScale(). A duration of zero or less applies the scale at once.
void ScrollView::setZoomScaleInDuration(float scale, float seconds) {
    if (seconds > 0) {
        if (container_ && container_->getScale() != scale)
            runAction(Tween::create(seconds, "zoomScale", container_->getScale(), scale));
    } else {
        setZoomScale(scale);
    }
}

// The key is ignored: whatever tween runs on this view sets the zoom.
void ScrollView::updateTweenAction(float value, const std::string&) { setZoomScale(value); }

// The window in world coordinates, used for hit tests and for the scissor. Scales are multiplied
// up to the root; rotation does not enter into the size.
Rect ScrollView::getViewRect() const {
    Vec2 origin = convertToWorldSpace(Vec2());
    float scaleX = getScaleX();
    float scaleY = getScaleY();
    for (const Node* node = getParent(); node; node = node->getParent()) {
        scaleX *= node->getScaleX();
        scaleY *= node->getScaleY();
    }
    // A mirrored view extends to the left of its origin. With origin 300, width 200 and scale -1,
    // the rectangle starts at 100 and is 200 wide, so its size stays positive.
    if (scaleX < 0) {
        origin.x += viewSize_.width * scaleX;
        scaleX = -scaleX;
    }
    if (scaleY < 0) {
        origin.y += viewSize_.height * scaleY;
        scaleY = -scaleY;
    }
    return Rect(origin, Size(viewSize_.width * scaleX, viewSize_.height * scaleY));
}

// Built from viewSize_, because getContentSize() would give the size of the container.
Rect ScrollView::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect(0, 0, viewSize_.width, viewSize_.height));
}

bool ScrollView::isNodeVisible(const Node* node) const {
    if (!node) return false;
    const Vec2 offset = getContentOffset();
    const float scale = getZoomScale();
    // The window in the container's own coordinates: offset -300, scale 2 and a view 200 wide give
    // x from 150 to 250. The node's bounding box is in its parent's space, so the answer holds for
    // direct children of the container.
    const Rect visible(-offset.x / scale, -offset.y / scale, viewSize_.width / scale, viewSize_.height / scale);
    return visible.intersectsRect(node->getBoundingBox());
}

bool ScrollView::hasVisibleParents() const {
    for (const Node* node = getParent(); node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

// --- touches -----------------------------------------------------------------

void ScrollView::setTouchEnabled(bool enabled) {
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    // The old listener goes first in either case, so enabling twice still leaves a single
    // listener.
    if (touchListener_) {
        dispatcher->removeEventListener(touchListener_);
        touchListener_ = nullptr;
    }
    if (!enabled) {
        // Without a listener no end or cancel will arrive for the touches held, so the gesture
        // state is cleared here.
        dragging_ = false;
        touchMoved_ = false;
        touches_.clear();
        return;
    }
    auto* listener = EventListenerTouchOneByOne::create();
    if (!listener) return;
    listener->setSwallowTouches(swallowTouches_);
    listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    listener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
    dispatcher->addEventListenerWithSceneGraphPriority(listener, this);
    touchListener_ = listener;
}

// The flag is stored as well as passed on, since setTouchEnabled() makes a new listener and sets
// it up from swallowTouches_.
void ScrollView::setSwallowTouches(bool swallow) {
    swallowTouches_ = swallow;
    if (touchListener_) touchListener_->setSwallowTouches(swallow);
}

// Touches are told apart by address. That works because touches_ holds references, so the address
// of a held touch cannot be reused for another.
bool ScrollView::ownsTouch(const Touch* touch) const {
    return std::any_of(touches_.begin(), touches_.end(), [touch](const RefPtr<Touch>& t) { return t.get() == touch; });
}

void ScrollView::forgetTouch(const Touch* touch) {
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [touch](const RefPtr<Touch>& t) { return t.get() == touch; }),
                   touches_.end());
}

// Multiplies by the mean of the view's two scales to get pixels, then divides by the DPI: 20
// points at scale 2 and 160 DPI are 0.25 inch. Without a GL view the scale counts as 1.
float ScrollView::pointsToInches(float distance) const {
    const GLView* view = Director::getInstance()->getOpenGLView();
    const float scale = view ? (view->getScaleX() + view->getScaleY()) / 2 : 1.0f;
    return distance * scale / static_cast<float>(Device::getDPI());
}

bool ScrollView::onTouchBegan(Touch* touch, Event*) {
    if (!touch || !isVisible() || !hasVisibleParents()) return false;
    // Once a drag has passed its threshold, further fingers are refused, so a pinch can only start
    // while touchMoved_ is still false.
    if (touches_.size() > 2 || touchMoved_ || !getViewRect().containsPoint(touch->getLocation())) return false;
    if (!ownsTouch(touch)) touches_.emplace_back(touch);
    if (touches_.size() == 1) {
        touchPoint_ = convertTouchToNodeSpace(touch);
        touchMoved_ = false;
        // Also ends a running fling: deaccelerateScrolling() sees the flag on its next call and
        // unschedules itself.
        dragging_ = true;
        movementStarted();
        scrollDistance_ = Vec2();
        touchLength_ = 0;
    } else if (touches_.size() == 2) {
        const Vec2 a = convertTouchToNodeSpace(touches_[0].get());
        const Vec2 b = convertTouchToNodeSpace(touches_[1].get());
        touchPoint_ = Vec2((a.x + b.x) / 2, (a.y + b.y) / 2);
        const Vec2 ca = container_->convertTouchToNodeSpace(touches_[0].get());
        const Vec2 cb = container_->convertTouchToNodeSpace(touches_[1].get());
        // The starting distance is measured in the container's space, as in onTouchMoved(), so
        // that the two lengths can be compared.
        touchLength_ = std::hypot(ca.x - cb.x, ca.y - cb.y);
        // Turns the drag into a pinch. The flag stays off when one finger lifts, so the remaining
        // finger does not go on to drag the content.
        dragging_ = false;
    }
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event*) {
    if (!isVisible() || !ownsTouch(touch)) return;
    if (touches_.size() == 1 && dragging_) {
        const Vec2 newPoint = convertTouchToNodeSpace(touches_[0].get());
        Vec2 step = newPoint - touchPoint_;
        // The distance for the threshold is taken before the overshoot factor is applied, so a
        // drag starts as readily outside the bounds as inside.
        float distance = 0;
        if (direction_ == Direction::VERTICAL) {
            distance = step.y;
        } else if (direction_ == Direction::HORIZONTAL) {
            distance = step.x;
        } else {
            distance = std::hypot(step.x, step.y);
        }
        // Outside the bounds the container follows the finger reluctantly.
        const Vec2 position = container_->getPosition();
        const Vec2 min = minContainerOffset();
        const Vec2 max = maxContainerOffset();
        const bool x = direction_ != Direction::VERTICAL;
        const bool y = direction_ != Direction::HORIZONTAL;
        if (x && (position.x < min.x || position.x > max.x)) step.x *= kOvershootDragFactor;
        if (y && (position.y < min.y || position.y > max.y)) step.y *= kOvershootDragFactor;
        // touchPoint_ is left alone on this return, so small moves add up from where the finger
        // went down until they reach the threshold.
        if (!touchMoved_ && std::fabs(pointsToInches(distance)) < kMoveInches) return;
        // The move that crosses the threshold only sets a new starting point, or the content would
        // jump by the whole threshold. If it is crossed at 12 points, nothing moves; a next event
        // at 15 gives a step of 3.
        if (!touchMoved_) step = Vec2();
        touchPoint_ = newPoint;
        touchMoved_ = true;
        if (direction_ == Direction::VERTICAL) step.x = 0;
        if (direction_ == Direction::HORIZONTAL) step.y = 0;
        // The last step is kept as the speed of the fling, should the finger lift now.
        scrollDistance_ = step;
        setContentOffset(position + step, false);
    } else if (touches_.size() == 2 && !dragging_) {
        const Vec2 a = container_->convertTouchToNodeSpace(touches_[0].get());
        const Vec2 b = container_->convertTouchToNodeSpace(touches_[1].get());
        const float length = std::hypot(a.x - b.x, a.y - b.y);
        // Lengths in the container's space shrink as it grows, so multiplying by the current scale
        // gives the starting scale times the ratio of finger distances. From scale 1 with fingers
        // 100 apart, spreading to 150 gives 1.5; at that scale the same fingers measure 100 again
        // and the result stays 1.5. The test avoids dividing by zero when both fingers began at
        // one point.
        if (touchLength_ > 0) setZoomScale(getZoomScale() * length / touchLength_);
    }
}

void ScrollView::onTouchEnded(Touch* touch, Event*) {
    if (!isVisible()) return;
    bool fling = false;
    if (ownsTouch(touch)) {
        // Has to be tested before the touch is forgotten. Only the last finger of a real drag
        // starts a fling; a pinch does not set touchMoved_.
        if (touches_.size() == 1 && touchMoved_) {
            schedule(&ScrollView::deaccelerateScrolling);
            fling = true;
        }
        forgetTouch(touch);
    }
    if (touches_.empty()) {
        // With a fling the movement is not over yet; deaccelerateScrolling() reports the end.
        if (!fling) movementEnded();
        dragging_ = false;
        touchMoved_ = false;
    }
}

// Unlike a normal end, a cancelled drag never flings, and the movement ends at once.
void ScrollView::onTouchCancelled(Touch* touch, Event*) {
    if (!isVisible()) return;
    forgetTouch(touch);
    if (touches_.empty()) {
        movementEnded();
        dragging_ = false;
        touchMoved_ = false;
    }
}

// Clears the state without telling the listeners; the caller reports the end of the movement.
void ScrollView::forgetGesture() {
    touches_.clear();
    dragging_ = false;
    touchMoved_ = false;
}

void ScrollView::onExit() {
    // A gesture cut short by leaving the scene still gets its end of movement, with the state
    // already cleared when the listeners run.
    if (!touches_.empty()) {
        forgetGesture();
        movementEnded();
    }
    Layer::onExit();
}

// Drops both the animated scroll and the fling without notices to the listeners.
void ScrollView::cleanup() {
    dropAnimatedScroll();
    unschedule(&ScrollView::deaccelerateScrolling);
    Layer::cleanup();
}

// --- fling and relocation ------------------------------------------------------

void ScrollView::deaccelerateScrolling(float) {
    // A new touch has taken hold of the content: the fling stops with no notice and no relocation.
    if (dragging_) {
        unschedule(&ScrollView::deaccelerateScrolling);
        return;
    }
    // The raw step is applied first and read back, then setContentOffset() clamps it if needed and
    // reports it. The tests below use the unclamped position: with min -300, a move from -295 by
    // -10 gives -305, which counts as at the bound though a view without bounce rests at -300.
    container_->setPosition(container_->getPosition() + scrollDistance_);
    const Vec2 max = bounceable_ ? maxInset_ : maxContainerOffset();
    const Vec2 min = bounceable_ ? minInset_ : minContainerOffset();
    const Vec2 position = container_->getPosition();
    scrollDistance_ = Vec2(scrollDistance_.x * kDecelerationRate, scrollDistance_.y * kDecelerationRate);
    setContentOffset(position, false);
    const bool slow = std::fabs(scrollDistance_.x) <= kFlingStopDistance &&
                      std::fabs(scrollDistance_.y) <= kFlingStopDistance;
    // Only axes that scroll are tested. In a horizontal view without bounce whose content is
    // exactly as high as the window, min.y and max.y are equal, and the fling would otherwise end
    // on its first step. With both directions, reaching a bound on one axis ends the fling on
    // both.
    const bool atBoundY = scrollsY(direction_) && (position.y >= max.y || position.y <= min.y);
    const bool atBoundX = scrollsX(direction_) && (position.x >= max.x || position.x <= min.x);
    if (slow || atBoundY || atBoundX) {
        movementEnded();
        unschedule(&ScrollView::deaccelerateScrolling);
        // Comes after the fling is closed. If the content lies out of bounds, the way back is a
        // separate animated scroll with its own end of movement.
        relocateContainer(true);
    }
}

void ScrollView::relocateContainer(bool animated) {
    if (!container_) return;
    const Vec2 old = container_->getPosition();
    const Vec2 min = minContainerOffset();
    const Vec2 max = maxContainerOffset();
    Vec2 target = old;
    // The order of min and max differs between the axes on purpose of the result when content is
    // smaller than the view. Content of 100 by 100 in a view of 200 by 200 has min (100,100) and
    // max (0,0): x ends at max, 0, and y at min, 100, so the content rests at the top left.
    if (scrollsX(direction_)) target.x = std::min(std::max(old.x, min.x), max.x);
    if (scrollsY(direction_)) target.y = std::max(std::min(old.y, max.y), min.y);
    if (target != old) setContentOffset(target, animated);
}

// --- children ------------------------------------------------------------------

void ScrollView::addChild(Node* child, int localZOrder, int tag) {
    // Children go to the container and scroll with it. The container itself, a null child, or a
    // child added while there is no container goes to the view.
    if (child && child != container_ && container_) {
        container_->addChild(child, localZOrder, tag);
    } else {
        Layer::addChild(child, localZOrder, tag);
    }
}

void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child && child != container_ && container_) {
        container_->addChild(child, localZOrder, name);
    } else {
        Layer::addChild(child, localZOrder, name);
    }
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    if (!container_ || child == container_) {
        if (child && child == container_) {
            // The scroll is stopped while container_ still points to its node, then the pointer is
            // cleared before the node is detached. Afterwards the offset and size setters do
            // nothing until setContainer() is called.
            dropAnimatedScroll();
            container_ = nullptr;
        }
        Layer::removeChild(child, cleanup);
    } else {
        container_->removeChild(child, cleanup);
    }
}

// Removes the container along with its children, so the view is left without one.
void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    dropAnimatedScroll();
    if (container_) container_->removeAllChildrenWithCleanup(cleanup);
    container_ = nullptr;
    Layer::removeAllChildrenWithCleanup(cleanup);
}

// --- drawing -------------------------------------------------------------------

void ScrollView::visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) {
    if (!isVisible()) return;
    const uint32_t flags = processParentFlags(parentTransform, parentFlags);
    // The loops below split the children at z-order 0 and rely on this sorting: negative ones are
    // drawn before the view's own draw(), the rest after it.
    sortAllChildren();
    auto around = [&](void (ScrollView::*step)()) {
        DrawCommand command;
        command.kind = DrawCommand::Kind::Custom;
        command.node = this;
        command.globalZOrder = getGlobalZOrder();
        command.transform = getModelViewTransform();
        // Clipping has to change when the renderer reaches this point among the draw commands, not
        // while they are being gathered. The callback copies this and step, as it may run after
        // visit() has returned.
        command.callback = [this, step] { (this->*step)(); };
        renderer->addCommand(std::move(command));
    };
    around(&ScrollView::onBeforeDraw);
    const std::vector<Node*>& children = getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        children[i]->visit(renderer, getModelViewTransform(), flags);
    draw(renderer, getModelViewTransform(), flags);
    for (; i < children.size(); ++i) children[i]->visit(renderer, getModelViewTransform(), flags);
    around(&ScrollView::onAfterDraw);
}

void ScrollView::onBeforeDraw() {
    GLView* view = Director::getInstance()->getOpenGLView();
    if (!clippingToBounds_ || !view || view->isVR()) return;
    // Reset on each pass, so that a true left by an earlier frame does not make onAfterDraw()
    // restore an outdated rectangle.
    scissorRestored_ = false;
    const Rect frame = getViewRect();
    if (view->isScissorEnabled()) {
        // An outer scissor is already on, for instance that of an enclosing scroll view. Its
        // rectangle is saved and narrowed: an outer range of 0 to 200 and a frame from 150 to 350
        // leave 150 to 200. Each view saves one level, so nested views undo their clipping in
        // reverse order.
        scissorRestored_ = true;
        parentScissorRect_ = view->getScissorRect();
        // A view outside the parent's rectangle draws nothing.
        const Rect both = frame.intersectsRect(parentScissorRect_) ? intersection(frame, parentScissorRect_)
                                                                   : Rect(frame.origin, Size());
        view->setScissorInPoints(both.origin.x, both.origin.y, both.size.width, both.size.height);
    } else {
        view->setScissorInPoints(frame.origin.x, frame.origin.y, frame.size.width, frame.size.height);
        view->setScissorEnabled(true);
    }
}

void ScrollView::onAfterDraw() {
    GLView* view = Director::getInstance()->getOpenGLView();
    // The same conditions as in onBeforeDraw(), so the two stay paired as long as
    // clippingToBounds_ does not change between them.
    if (!clippingToBounds_ || !view || view->isVR()) return;
    if (scissorRestored_) {
        view->setScissorInPoints(parentScissorRect_.origin.x, parentScissorRect_.origin.y,
                                 parentScissorRect_.size.width, parentScissorRect_.size.height);
    } else {
        // Reached when no scissor was active before this view, which switched it on itself.
        view->setScissorEnabled(false);
    }
}

}  // namespace engine
