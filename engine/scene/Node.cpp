/*
 * Keeps a tree of retained children and walks it to draw, passing placement, colour and life cycle
 * from parent to child. Placement setters only mark state dirty; visit() later sorts the lists,
 * refreshes the model view and draws the node between its children of negative and non-negative z.
 * Colour and opacity are pushed down at once. Ordinary and protected children live in separate
 * lists that share insertChild() and detachChild(). The running flag ties a node to the scheduler,
 * action manager and event dispatcher: onEnter() resumes it there and onExit() pauses it.
 */
#include "engine/scene/Node.h"

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/app/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/base/Log.h"
#include "engine/renderer/ProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/input/Touch.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Shared by all nodes and raised before use, so the first child numbered gets 1.
uint64_t arrivalCounter = 0;

// Exact values at whole quarter turns, so that a card turned by 90 degrees
// is exactly edge-on and a quarter rotation maps axes exactly.
void sinCosDegrees(float degrees, float& sine, float& cosine) {
    const float turns = degrees / 90.0f;
    if (turns == std::floor(turns)) {
        // A C++ remainder keeps the sign, hence the added 4: -90 degrees is turn -1, which becomes
        // 3 and gives sine -1 and cosine 0. 450 degrees is turn 5, which becomes 1, the same as
        // 90.
        const long quarter = ((static_cast<long>(turns) % 4) + 4) % 4;
        static const float sines[] = {0, 1, 0, -1};
        static const float cosines[] = {1, 0, -1, 0};
        sine = sines[quarter];
        cosine = cosines[quarter];
        return;
    }
    const double radians = static_cast<double>(degrees) * M_PI / 180.0;
    sine = static_cast<float>(std::sin(radians));
    cosine = static_cast<float>(std::cos(radians));
}

// Lower z comes first, and equal z falls back to arrival. std::sort does not keep the order of
// equal elements, so without the second key siblings of the same z could swap places from one sort
// to the next.
bool drawOrder(const Node* a, const Node* b) {
    if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() < b->getLocalZOrder();
    return a->getOrderOfArrival() < b->getOrderOfArrival();
}

}  // namespace

Node::Node() = default;

Node::~Node() {
    // A child that someone else retains outlives this node, so its parent pointer is cleared
    // before the release. No exit or cleanup call is made on the children here.
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    for (Node* child : protectedChildren_) {
        child->parent_ = nullptr;
        child->release();
    }
    if (userObject_) userObject_->release();
    if (programState_) programState_->release();
    // No timer or listener may point at a node that is gone. (Actions
    // retain their node.)
    Director* director = Director::getInstance();
    if (Scheduler* scheduler = director->getScheduler()) scheduler->unscheduleAllForTarget(this);
    if (EventDispatcher* dispatcher = director->getEventDispatcher()) dispatcher->removeEventListenersForTarget(this);
}

bool Node::init() { return true; }

// Nodes already numbered keep their values; the next child added or reordered gets 1.
void Node::resetOrderOfArrivalCounter() { arrivalCounter = 0; }

// --- tree ------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->localZOrder_ : 0); }

// Keeps the child's present tag. The null test only guards that read; the overload below logs and
// ignores a null child.
void Node::addChild(Node* child, int localZOrder) { addChild(child, localZOrder, child ? child->tag_ : kInvalidTag); }

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child || child == this) {
        log("Node::addChild: no child, or the node itself; ignored");
        return;
    }
    // A node has one parent at a time, so moving it means removing it first. Removing without
    // cleanup keeps its actions and scheduled callbacks for the new place.
    if (child->parent_) {
        log("Node::addChild: the child already has a parent; ignored");
        return;
    }
    child->tag_ = tag;
    insertChild(children_, child, localZOrder, childrenDirty_);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child || child == this) {
        log("Node::addChild: no child, or the node itself; ignored");
        return;
    }
    if (child->parent_) {
        log("Node::addChild: the child already has a parent; ignored");
        return;
    }
    // Only the name is written; the tag stays as it was.
    child->name_ = name;
    insertChild(children_, child, localZOrder, childrenDirty_);
}

// Shared by both child lists. The parent is set before the enter calls so that the child's
// handlers can already reach it, and the cascaded opacity and colour arrive before them too. If
// this node is running, the child enters at once; otherwise it waits for enterChildren(). The list
// is not sorted here, only marked for the next visit.
void Node::insertChild(std::vector<Node*>& list, Node* child, int localZOrder, bool& dirty) {
    child->retain();
    list.push_back(child);
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = ++arrivalCounter;
    dirty = true;
    child->setParent(this);
    if (cascadeOpacity_) child->updateDisplayedOpacity(displayedOpacity_);
    if (cascadeColor_) child->updateDisplayedColor(displayedColor_);
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

Node* Node::getChildByTag(int tag) const {
    // The invalid tag is what untagged nodes carry, so it matches nothing. When several children
    // share a tag, the first in list order is returned, and sorting can change which one that is.
    // Protected children are not searched.
    if (tag == kInvalidTag) return nullptr;
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    if (name.empty()) return nullptr;
    for (Node* child : children_)
        if (child->name_ == name) return child;
    return nullptr;
}

Scene* Node::getScene() const {
    const Node* root = this;
    while (root->parent_) root = root->parent_;
    // Null when the topmost node is not a Scene, as in a tree that has not been put into one.
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

void Node::setParent(Node* parent) {
    parent_ = parent;
    // The local transform is unchanged, but the same placement under another parent gives another
    // model view.
    worldDirty_ = true;
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (!parent_) return;
    Node* parent = parent_;
    // The node does not record which of the two lists holds it, so the protected one is searched
    // first. Either call may release the last reference to this node, so nothing of it is used
    // afterwards.
    if (std::find(parent->protectedChildren_.begin(), parent->protectedChildren_.end(), this) !=
        parent->protectedChildren_.end()) {
        parent->removeProtectedChild(this, cleanup);
    } else {
        parent->removeChild(this, cleanup);
    }
}

void Node::detachChild(std::vector<Node*>& list, Node* child, bool cleanup) {
    // A node that is not in this list is ignored, so it gets no exit or cleanup calls.
    if (std::find(list.begin(), list.end(), child) == list.end()) return;
    child->retain();  // kept alive through its own exit callbacks
    // Exit comes before cleanup and both before the unlinking, so the child can still reach its
    // parent in its handlers.
    if (running_ && child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // Searched again because those handlers may have changed the list or already removed the
    // child; the old position cannot be trusted and the list's reference must be released only
    // once.
    auto it = std::find(list.begin(), list.end(), child);
    if (it != list.end()) {
        list.erase(it);
        child->setParent(nullptr);
        child->release();
    }
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    detachChild(children_, child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Works on a copy with extra references, since exit and cleanup handlers may add or remove
    // children. All children leave and are cleaned up before the first is unlinked, so siblings
    // can still find one another in their handlers. A child added meanwhile is not in the copy and
    // stays.
    const std::vector<Node*> snapshot = children_;
    for (Node* child : snapshot) child->retain();
    for (Node* child : snapshot) {
        // An earlier handler has already removed this one.
        if (child->parent_ != this) continue;
        if (running_ && child->running_) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup) child->cleanup();
    }
    for (Node* child : snapshot) {
        // A child that a handler took out has lost the list's reference already; only the extra
        // one is left to release below.
        auto it = std::find(children_.begin(), children_.end(), child);
        if (it != children_.end()) {
            children_.erase(it);
            child->setParent(nullptr);
            child->release();
        }
    }
    for (Node* child : snapshot) child->release();
}

void Node::reorderChild(Node* child, int localZOrder) {
    // Only a direct child can be reordered.
    if (!child || child->parent_ != this) return;
    child->localZOrder_ = localZOrder;
    // A new number puts the child last among siblings of the same z, even if z did not change:
    // with A, B and C all at 0, reordering A to 0 draws B, C, A.
    child->orderOfArrival_ = ++arrivalCounter;
    childrenDirty_ = true;
    // The child may be in either list, so both are marked.
    protectedDirty_ = true;
}

void Node::sortAllChildren() {
    // Many additions and reorderings between two visits cost a single sort.
    if (!childrenDirty_) return;
    std::sort(children_.begin(), children_.end(), drawOrder);
    childrenDirty_ = false;
}

void Node::addProtectedChild(Node* child, int localZOrder, int tag) {
    if (!child || child == this || child->parent_) {
        log("Node::addProtectedChild: no child, the node itself, or a child with a parent; ignored");
        return;
    }
    child->tag_ = tag;
    insertChild(protectedChildren_, child, localZOrder, protectedDirty_);
}

Node* Node::getProtectedChildByTag(int tag) const {
    if (tag == kInvalidTag) return nullptr;
    for (Node* child : protectedChildren_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

void Node::removeProtectedChild(Node* child, bool cleanup) {
    if (!child) return;
    detachChild(protectedChildren_, child, cleanup);
}

void Node::removeAllProtectedChildren(bool cleanup) {
    const std::vector<Node*> snapshot = protectedChildren_;
    // Each child is looked up in the live list first, so one that an earlier handler removed is
    // passed over.
    for (Node* child : snapshot) removeProtectedChild(child, cleanup);
}

void Node::sortAllProtectedChildren() {
    if (!protectedDirty_) return;
    std::sort(protectedChildren_.begin(), protectedChildren_.end(), drawOrder);
    protectedDirty_ = false;
}

void Node::setUserObject(Ref* object) {
    // Retained before the release, so that setting the same object again cannot destroy it.
    if (object) object->retain();
    if (userObject_) userObject_->release();
    userObject_ = object;
}

// --- placement ---------------------------------------------------------------

void Node::markTransformDirty() {
    // Two flags, because they are cleared at different times. Any query of the local transform
    // clears the first, while the second lasts until processParentFlags() has refreshed the model
    // view. With the first alone, a query between a move and the next visit would hide the move
    // from drawing.
    localTransformDirty_ = true;
    worldDirty_ = true;
}

void Node::setPosition(const Vec2& position) {
    if (position_ == position) return;
    position_ = position;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    if (anchorPoint_ == anchor) return;
    anchorPoint_ = anchor;
    markTransformDirty();
}

Vec2 Node::getAnchorPointInPoints() const {
    const Size& size = getContentSize();
    // The anchor is a fraction of the size: (0.5, 0.5) of 100 x 50 is (50, 25).
    return Vec2(size.width * anchorPoint_.x, size.height * anchorPoint_.y);
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    if (ignoreAnchorPointForPosition_ == ignore) return;
    ignoreAnchorPointForPosition_ = ignore;
    markTransformDirty();
}

void Node::setContentSize(const Size& size) {
    if (contentSize_ == size) return;
    contentSize_ = size;
    // The anchor in points depends on the size, so a resize shifts the transform even when the
    // position is the same.
    markTransformDirty();
}

void Node::setScale(float scale) {
    scaleX_ = scale;
    scaleY_ = scale;
    markTransformDirty();
}

void Node::setScaleX(float scaleX) {
    if (scaleX_ == scaleX) return;
    scaleX_ = scaleX;
    markTransformDirty();
}

void Node::setScaleY(float scaleY) {
    if (scaleY_ == scaleY) return;
    scaleY_ = scaleY;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    if (rotation_.z == degrees) return;
    // Only the turn in the plane is set; the x and y tilts from setRotation3D() stay.
    rotation_.z = degrees;
    markTransformDirty();
}

void Node::setRotation3D(const Vec3& degrees) {
    if (rotation_ == degrees) return;
    rotation_ = degrees;
    markTransformDirty();
}

void Node::setVisible(bool visible) {
    if (visible_ == visible) return;
    visible_ = visible;
    // A hidden node is not visited and misses its parent's dirty flags, so the model view has to
    // be rebuilt when it shows again.
    worldDirty_ = true;
}

// --- colour ------------------------------------------------------------------

void Node::setOpacity(uint8_t opacity) {
    realOpacity_ = opacity;
    displayedOpacity_ = opacity;
    updateCascadeOpacity();
}

void Node::updateCascadeOpacity() {
    uint8_t parentOpacity = 255;
    // Only a parent that cascades counts. Its displayed value already contains its own ancestors,
    // so no further climb is needed.
    if (parent_ && parent_->cascadeOpacity_) parentOpacity = parent_->displayedOpacity_;
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // The product is computed as int and so does not overflow; the division drops the fraction.
    // Own opacity 200 under a parent at 128 gives 25600 / 255, stored as 100. The real opacity is
    // kept apart, so repeated updates do not fade the node further.
    displayedOpacity_ = static_cast<uint8_t>(realOpacity_ * parentOpacity / 255);
    if (!cascadeOpacity_) return;
    for (Node* child : protectedChildren_) child->updateDisplayedOpacity(displayedOpacity_);
    for (Node* child : children_) child->updateDisplayedOpacity(displayedOpacity_);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (cascadeOpacity_ == enabled) return;
    cascadeOpacity_ = enabled;
    // Switching off sends 255, the neutral value, which takes this node's share out of the
    // children and brings back their own opacity.
    const uint8_t own = enabled ? displayedOpacity_ : 255;
    for (Node* child : protectedChildren_) child->updateDisplayedOpacity(own);
    for (Node* child : children_) child->updateDisplayedOpacity(own);
}

void Node::setColor(const Color3B& color) {
    realColor_ = color;
    displayedColor_ = color;
    updateCascadeColor();
}

void Node::updateCascadeColor() {
    // White is neutral: each channel times 255 / 255 stays the same.
    Color3B parentColor = Color3B::white();
    if (parent_ && parent_->cascadeColor_) parentColor = parent_->displayedColor_;
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    // Channel by channel, as with opacity: 128 under 128 gives 16384 / 255, stored as 64. A black
    // parent turns the children black.
    displayedColor_ = Color3B(static_cast<uint8_t>(realColor_.r * parentColor.r / 255),
                              static_cast<uint8_t>(realColor_.g * parentColor.g / 255),
                              static_cast<uint8_t>(realColor_.b * parentColor.b / 255));
    if (!cascadeColor_) return;
    for (Node* child : protectedChildren_) child->updateDisplayedColor(displayedColor_);
    for (Node* child : children_) child->updateDisplayedColor(displayedColor_);
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (cascadeColor_ == enabled) return;
    cascadeColor_ = enabled;
    const Color3B own = enabled ? displayedColor_ : Color3B::white();
    for (Node* child : protectedChildren_) child->updateDisplayedColor(own);
    for (Node* child : children_) child->updateDisplayedColor(own);
}

// --- order -------------------------------------------------------------------

void Node::setLocalZOrder(int z) {
    // An unchanged z returns early, so unlike reorderChild() this does not move the node to the
    // end of its equals.
    if (localZOrder_ == z) return;
    if (parent_) {
        parent_->reorderChild(this, z);
    } else {
        // Without a parent there is no list to mark; addChild() without a z picks this value up
        // later.
        localZOrder_ = z;
    }
}

void Node::setGlobalZOrder(float z) { globalZOrder_ = z; }

// --- life cycle --------------------------------------------------------------

void Node::enterChildren() {
    // Iterates over copies because onEnter() handlers may change the lists. The tests skip a child
    // that has left or has already entered.
    const std::vector<Node*> protectedSnapshot = protectedChildren_;
    for (Node* child : protectedSnapshot)
        if (child->parent_ == this && !child->running_) child->onEnter();
    const std::vector<Node*> snapshot = children_;
    for (Node* child : snapshot)
        if (child->parent_ == this && !child->running_) child->onEnter();
}

void Node::onEnter() {
    if (running_) return;
    // Set before the children enter, so that a child added by one of their handlers is entered by
    // insertChild(). The copies in enterChildren() would miss it.
    running_ = true;
    resume();
    enterChildren();
}

void Node::onEnterTransitionDidFinish() {
    const std::vector<Node*> protectedSnapshot = protectedChildren_;
    for (Node* child : protectedSnapshot)
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
    const std::vector<Node*> snapshot = children_;
    for (Node* child : snapshot)
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    // Ordinary children first and protected ones after, the reverse of the order on entering.
    const std::vector<Node*> snapshot = children_;
    for (Node* child : snapshot)
        if (child->parent_ == this) child->onExitTransitionDidStart();
    const std::vector<Node*> protectedSnapshot = protectedChildren_;
    for (Node* child : protectedSnapshot)
        if (child->parent_ == this) child->onExitTransitionDidStart();
}

void Node::onExit() {
    // A second exit does nothing, so exit and enter calls on one node always pair up.
    if (!running_) return;
    const std::vector<Node*> snapshot = children_;
    for (Node* child : snapshot)
        if (child->parent_ == this && child->running_) child->onExit();
    const std::vector<Node*> protectedSnapshot = protectedChildren_;
    for (Node* child : protectedSnapshot)
        if (child->parent_ == this && child->running_) child->onExit();
    // Paused after the children have left. The running flag falls last, so a child removed by a
    // handler during the loops still counts as being on a running parent.
    pause();
    running_ = false;
}

void Node::cleanup() {
    // Listeners stay: they sleep while the node is off the running scene
    // and go with the node, so a node put back takes touches again.
    stopAllActions();
    unscheduleAllCallbacks();
    // Goes down the whole subtree whether or not it is running, and leaves the children attached.
    const std::vector<Node*> protectedSnapshot = protectedChildren_;
    for (Node* child : protectedSnapshot) child->cleanup();
    const std::vector<Node*> snapshot = children_;
    for (Node* child : snapshot) child->cleanup();
}

void Node::pause() {
    // Covers this node only; descendants are paused by their own onExit(). Callbacks, actions and
    // listeners stop together and are kept for resume().
    Director* director = Director::getInstance();
    director->getScheduler()->pauseTarget(this);
    director->getActionManager()->pauseTarget(this);
    director->getEventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume() {
    Director* director = Director::getInstance();
    director->getScheduler()->resumeTarget(this);
    director->getActionManager()->resumeTarget(this);
    director->getEventDispatcher()->resumeEventListenersForTarget(this);
}

// --- transforms --------------------------------------------------------------

const AffineTransform& Node::getNodeToParentTransform() const {
    // The reference returned is to the cached matrix, which a call after the next placement change
    // overwrites; copy it to keep the old value.
    if (!localTransformDirty_) return localTransform_;
    const Vec2 anchor = getAnchorPointInPoints();
    float x = position_.x;
    float y = position_.y;
    // Here the position means the unturned, unscaled node's origin instead of its anchor. Adding
    // the anchor moves the pivot there, and subtracting it again below puts the origin back on the
    // position.
    if (ignoreAnchorPointForPosition_) {
        x += anchor.x;
        y += anchor.y;
    }
    float sinX, cosX, sinY, cosY, sinZ, cosZ;
    sinCosDegrees(rotation_.x, sinX, cosX);
    sinCosDegrees(rotation_.y, sinY, cosY);
    sinCosDegrees(rotation_.z, sinZ, cosZ);
    // Tilts about x and y are flattened into scale, without perspective: 60 degrees about y halves
    // the width, and 90 makes it exactly 0.
    const float sx = scaleX_ * cosY;
    const float sy = scaleY_ * cosX;
    // position * clockwise rotation * scale * (minus anchor)
    const float a = cosZ * sx;
    const float b = -sinZ * sx;
    const float c = sinZ * sy;
    const float d = cosZ * sy;
    // The last two values make the anchor land on (x, y). For 100 x 50 with anchor (50, 25),
    // position (200, 100), scale 1 and a turn of 90, a and d are 0, b is -1 and c is 1, so they
    // are 175 and 150; the anchor then maps to (25 + 175, -50 + 150), which is (200, 100).
    localTransform_ = AffineTransform(a, b, c, d, x - (a * anchor.x + c * anchor.y), y - (b * anchor.x + d * anchor.y));
    localTransformDirty_ = false;
    return localTransform_;
}

AffineTransform Node::getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform transform = getNodeToParentTransform();
    // Built from the local transforms rather than the stored model views, so it is right even
    // between a move and the next visit. Each parent goes on the left, as its transform is applied
    // after the child's.
    for (const Node* node = parent_; node; node = node->parent_) transform = node->getNodeToParentTransform() * transform;
    return transform;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // Measured from the anchor: the world point under the anchor gives (0, 0).
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const { return convertToNodeSpace(touch->getLocation()); }

Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const { return convertToNodeSpaceAR(touch->getLocation()); }

Rect Node::getBoundingBox() const {
    const Size& size = getContentSize();
    // In the parent's space, as only the local transform is applied. Children that reach outside
    // the content size do not enlarge it.
    return getNodeToParentTransform().apply(Rect(0, 0, size.width, size.height));
}

// --- drawing -----------------------------------------------------------------

uint32_t Node::processParentFlags(const AffineTransform& parentTransform, uint32_t parentFlags) {
    uint32_t flags = parentFlags;
    // Recomputes when this node or something above it has moved. The flag is then raised for the
    // children, whose own state may be unchanged although their model views are stale.
    if (worldDirty_ || localTransformDirty_ || (parentFlags & kTransformDirty)) {
        modelView_ = parentTransform * getNodeToParentTransform();
        worldDirty_ = false;
        flags |= kTransformDirty;
    }
    return flags;
}

void Node::visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) {
    if (!visible_) return;
    const uint32_t flags = processParentFlags(parentTransform, parentFlags);
    sortAllChildren();
    sortAllProtectedChildren();
    // Both lists are sorted by now, so the negative z values are at the front, and p and c carry
    // on where the first loops stop. Protected children at -1 and 2 with ordinary ones at -3 and 0
    // draw as protected -1, ordinary -3, the node, protected 2, ordinary 0. In each half the
    // protected ones go first, whatever the z of the others.
    size_t p = 0;
    size_t c = 0;
    for (; p < protectedChildren_.size() && protectedChildren_[p]->localZOrder_ < 0; ++p)
        protectedChildren_[p]->visit(renderer, modelView_, flags);
    for (; c < children_.size() && children_[c]->localZOrder_ < 0; ++c) children_[c]->visit(renderer, modelView_, flags);
    draw(renderer, modelView_, flags);
    for (; p < protectedChildren_.size(); ++p) protectedChildren_[p]->visit(renderer, modelView_, flags);
    for (; c < children_.size(); ++c) children_[c]->visit(renderer, modelView_, flags);
}

void Node::draw(Renderer*, const AffineTransform&, uint32_t) {}

void Node::visit() {
    // Starts a walk at this node instead of the root, so the transform above it is worked out
    // here, and the dirty flag makes the whole visible subtree recompute against it.
    const AffineTransform parentTransform = parent_ ? parent_->getNodeToWorldTransform() : AffineTransform::identity();
    visit(Director::getInstance()->getRenderer(), parentTransform, kTransformDirty);
}

void Node::setProgramState(ProgramState* state) {
    if (state == programState_) return;
    // The new state is retained before the old one is released, in case the old one holds the last
    // reference to it.
    if (state) state->retain();
    if (programState_) programState_->release();
    programState_ = state;
}

void Node::setShaderProgram(ShaderProgram* program) { setProgramState(program ? ProgramState::create(program) : nullptr); }

ShaderProgram* Node::getShaderProgram() const { return programState_ ? programState_->getProgram() : nullptr; }

std::string Node::getDescription() const { return format("<Node | tag %d>", tag_); }

// --- actions -----------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) {
        log("Node::runAction: no action");
        return nullptr;
    }
    // The last argument is true while the node is not running; resume(), called from onEnter(),
    // later resumes this target.
    Director::getInstance()->getActionManager()->addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() { Director::getInstance()->getActionManager()->removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) {
    if (action) Director::getInstance()->getActionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag) { Director::getInstance()->getActionManager()->removeActionByTag(tag, this); }

void Node::stopAllActionsByTag(int tag) {
    Director::getInstance()->getActionManager()->removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const { return Director::getInstance()->getActionManager()->getActionByTag(tag, this); }

size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// --- scheduling --------------------------------------------------------------

void Node::scheduleUpdateWithPriority(int priority) {
    // As with actions, the node may schedule before it runs, and onEnter() resumes it.
    Director::getInstance()->getScheduler()->scheduleUpdate(this, priority, !running_);
}

void Node::unscheduleUpdate() { Director::getInstance()->getScheduler()->unscheduleUpdate(this); }

void Node::update(float) {}

void Node::scheduleKeyed(Scheduler::Callback callback, float interval, unsigned repeat, float delay,
                         const std::string& key) {
    // The schedule() overloads and scheduleOnce() all end here, so the running test is made in one
    // place. The callback arrives by value and can be moved on.
    Director::getInstance()->getScheduler()->schedule(std::move(callback), this, interval, repeat, delay, !running_,
                                                      key);
}

void Node::schedule(const Scheduler::Callback& callback, const std::string& key) {
    scheduleKeyed(callback, 0.0f, Scheduler::kRepeatForever, 0.0f, key);
}

void Node::schedule(const Scheduler::Callback& callback, float interval, const std::string& key) {
    scheduleKeyed(callback, interval, Scheduler::kRepeatForever, 0.0f, key);
}

void Node::schedule(const Scheduler::Callback& callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    scheduleKeyed(callback, interval, repeat, delay, key);
}

void Node::scheduleOnce(const Scheduler::Callback& callback, float delay, const std::string& key) {
    // Repeat 0 and interval 0 leave the delay as the only timing.
    scheduleKeyed(callback, 0.0f, 0u, delay, key);
}

// The key is looked up together with this node, so other nodes may use the same key.
void Node::unschedule(const std::string& key) { Director::getInstance()->getScheduler()->unschedule(key, this); }

bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance()->getScheduler()->isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() { Director::getInstance()->getScheduler()->unscheduleAllForTarget(this); }

}  // namespace engine
