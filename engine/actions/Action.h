#pragma once

#include "engine/base/Ref.h"

#include <cstdint>

namespace engine {

class ActionManager;
class Node;

// Something that changes a node over time. Run it with Node::runAction;
// the action manager steps it once a frame, starting with the frame after
// the one in which it was started, and removes it when it is done.
class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    virtual Action* clone() const = 0;
    // The action that undoes this one, or null (with a log line) where no
    // cheap reverse exists.
    virtual Action* reverse() const;

    virtual bool isDone() const { return true; }
    virtual void startWithTarget(Node* target);
    // Called when the action stops running, finished or not.
    virtual void stop();
    // Advances by dt seconds of frame time.
    virtual void step(double dt);
    // Applies progress t (0 at the start, 1 at the end; easings may go past).
    virtual void update(float t);

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;

    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;

private:
    friend class ActionManager;

    int tag_ = kInvalidTag;
    // Set while the action manager runs this action.
    Node* managedTarget_ = nullptr;
    uint64_t startFrame_ = 0;
};

}  // namespace engine
