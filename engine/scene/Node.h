#pragma once

#include "engine/base/AffineTransform.h"
#include "engine/base/Color3B.h"
#include "engine/base/Create.h"
#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/app/Scheduler.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/base/Vec3.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Action;
class ProgramState;
class Renderer;
class ShaderProgram;
class Scene;
class Touch;

// A node of the scene graph.
//
// Placement: the node's origin is its bottom-left corner; the anchor point
// (a fraction of the content size, (0, 0) by default) is the point that
// sits at `position` in the parent and about which the node scales and
// rotates. With "ignore anchor for position" the origin sits at `position`
// instead and scaling and rotation still pivot about the anchor.
//
// Rotation is clockwise in degrees. The X and Y angles of the 3D rotation
// (card flips) are drawn as a flat projection without perspective: a turn
// by a about the X axis scales heights by cos a, about the Y axis widths by
// cos a; the Z angle is the plain rotation.
//
// Drawing order: children with a negative local Z, the node itself, then
// the other children; equal local Z in order of arrival. Protected children
// (a second list, for the parts of a widget) are interleaved the same way,
// ahead of the plain children of the same sign. Global Z reorders drawing
// across the whole scene: each node draws at its own global Z (0 unless
// set), whatever its ancestors' are; nodes of equal global Z keep the tree
// order. A subtree that must rise as a whole gives every node of it a
// global Z. Touch priority follows drawing order, topmost first: higher
// global Z first, then the node drawn last.
//
// A node is running while it is in the running scene. Its actions, timers
// and event listeners act only while it runs; cleanup() (done on removal
// unless asked not to) stops its actions and timers for good. Its event
// listeners stay, paused while it is off the running scene, and go when
// the node is destroyed.
class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;
    // Passed down visit(): the transform of the parent changed this frame.
    static constexpr uint32_t kTransformDirty = 1u;

    ENGINE_CREATE_FUNC(Node)
    virtual bool init();

    // --- tree -------------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    virtual Node* getChildByTag(int tag) const;
    virtual Node* getChildByName(const std::string& name) const;
    const std::vector<Node*>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    // The scene this node is in, or null.
    Scene* getScene() const;

    void removeFromParent() { removeFromParentAndCleanup(true); }
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    virtual void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    virtual void reorderChild(Node* child, int localZOrder);
    // Sorts the children by (local Z, arrival) when their order changed.
    virtual void sortAllChildren();

    // Protected children: owned and drawn like children, not listed by
    // getChildren(), not reached by removeAllChildren().
    void addProtectedChild(Node* child, int localZOrder = 0, int tag = kInvalidTag);
    Node* getProtectedChildByTag(int tag) const;
    const std::vector<Node*>& getProtectedChildren() const { return protectedChildren_; }
    void removeProtectedChild(Node* child, bool cleanup = true);
    void removeAllProtectedChildren(bool cleanup = true);
    void sortAllProtectedChildren();

    // --- identity ---------------------------------------------------------
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }
    // Retained until replaced or the node goes away.
    void setUserObject(Ref* object);
    Ref* getUserObject() const { return userObject_; }

    // --- placement --------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }

    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    Vec2 getAnchorPointInPoints() const;
    virtual void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorPointForPosition_; }

    virtual void setContentSize(const Size& size);
    virtual const Size& getContentSize() const { return contentSize_; }

    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY) {
        setScaleX(scaleX);
        setScaleY(scaleY);
    }
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    // The X scale (the two are equal unless set apart).
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    // Clockwise, in degrees; the same as the Z angle of the 3D rotation.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_.z; }
    virtual void setRotation3D(const Vec3& degrees);
    const Vec3& getRotation3D() const { return rotation_; }

    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }

    // --- colour -----------------------------------------------------------
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return realOpacity_; }
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    // The parent's displayed opacity reached this node; children follow
    // when cascading is on.
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }

    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return realColor_; }
    const Color3B& getDisplayedColor() const { return displayedColor_; }
    virtual void updateDisplayedColor(const Color3B& parentColor);
    virtual void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return cascadeColor_; }

    // --- order ------------------------------------------------------------
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    virtual void setGlobalZOrder(float z);
    // The global Z this node draws and takes touches at (see the class
    // comment); its children keep their own.
    float getGlobalZOrder() const { return globalZOrder_; }
    uint64_t getOrderOfArrival() const { return orderOfArrival_; }

    // --- life cycle -------------------------------------------------------
    bool isRunning() const { return running_; }
    // Called as the node enters the running scene, parents before children.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    // Called as the node leaves the running scene, children before parents.
    virtual void onExit();
    // Stops this node's and its descendants' actions and timers; their
    // event listeners stay (see the class comment).
    virtual void cleanup();
    // Pauses or resumes this node's actions, timers and listeners.
    virtual void pause();
    virtual void resume();

    // --- transforms -------------------------------------------------------
    virtual const AffineTransform& getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same, measured from the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;
    // The content rectangle mapped into the parent's space (axis-aligned).
    virtual Rect getBoundingBox() const;

    // --- drawing ----------------------------------------------------------
    virtual void visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags);
    // Visits this node on its own, as drawing into a render texture does:
    // into the director's renderer, placed by its parent's node-to-world
    // transform (none without a parent). Subclasses that override visit()
    // bring this one back with `using Node::visit;`.
    void visit();
    // Emits this node's own draw commands; a plain node draws nothing.
    virtual void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags);
    // The node-to-world transform computed by the last visit.
    const AffineTransform& getModelViewTransform() const { return modelView_; }

    // The program this node draws with, through a program state of its own
    // (retained); null for the built-in program of each draw.
    virtual void setProgramState(ProgramState* state);
    ProgramState* getProgramState() const { return programState_; }
    // A new program state of the program; null takes the state away.
    void setShaderProgram(ShaderProgram* program);
    ShaderProgram* getShaderProgram() const;

    // A short text naming the node, for logs and debugging.
    virtual std::string getDescription() const;

    // --- actions ----------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- scheduling -------------------------------------------------------
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);

    // Keyed timers on this node (see Scheduler for the exact rules).
    void schedule(const Scheduler::Callback& callback, const std::string& key);  // every frame
    void schedule(const Scheduler::Callback& callback, float interval, const std::string& key);
    void schedule(const Scheduler::Callback& callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(const Scheduler::Callback& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    // Every timer and the update of this node.
    void unscheduleAllCallbacks();

    // Member-function timers on this node.
    template <class T>
    void schedule(void (T::*method)(float), float interval = 0, unsigned repeat = Scheduler::kRepeatForever,
                  float delay = 0) {
        T* self = static_cast<T*>(this);
        scheduleKeyed([self, method](float dt) { (self->*method)(dt); }, interval, repeat, delay,
                      Scheduler::methodKey(method));
    }
    template <class T>
    void scheduleOnce(void (T::*method)(float), float delay) {
        schedule(method, 0.0f, 0u, delay);
    }
    template <class T>
    void unschedule(void (T::*method)(float)) {
        unschedule(Scheduler::methodKey(method));
    }
    template <class T>
    bool isScheduled(void (T::*method)(float)) const {
        return isScheduled(Scheduler::methodKey(method));
    }

    // Restarts the arrival counter (tests, between engine resets).
    static void resetOrderOfArrivalCounter();

protected:
    Node();
    ~Node() override;

    void setParent(Node* parent);
    void markTransformDirty();
    // Applies the parent's flags and returns the flags for the children.
    uint32_t processParentFlags(const AffineTransform& parentTransform, uint32_t parentFlags);

private:
    void insertChild(std::vector<Node*>& list, Node* child, int localZOrder, bool& dirty);
    void detachChild(std::vector<Node*>& list, Node* child, bool cleanup);
    void scheduleKeyed(Scheduler::Callback callback, float interval, unsigned repeat, float delay,
                       const std::string& key);
    void updateCascadeOpacity();
    void updateCascadeColor();
    void enterChildren();

    std::vector<Node*> children_;
    std::vector<Node*> protectedChildren_;
    Node* parent_ = nullptr;
    bool childrenDirty_ = false;
    bool protectedDirty_ = false;

    int tag_ = kInvalidTag;
    std::string name_;
    void* userData_ = nullptr;
    Ref* userObject_ = nullptr;

    Vec2 position_;
    Vec2 anchorPoint_;
    bool ignoreAnchorPointForPosition_ = false;
    Size contentSize_;
    float scaleX_ = 1;
    float scaleY_ = 1;
    Vec3 rotation_;
    bool visible_ = true;

    uint8_t realOpacity_ = 255;
    uint8_t displayedOpacity_ = 255;
    Color3B realColor_;
    Color3B displayedColor_;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;

    int localZOrder_ = 0;
    float globalZOrder_ = 0;
    uint64_t orderOfArrival_ = 0;

    bool running_ = false;

    mutable AffineTransform localTransform_;
    mutable bool localTransformDirty_ = true;
    AffineTransform modelView_;
    bool worldDirty_ = true;
    ProgramState* programState_ = nullptr;
};

}  // namespace engine
