#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Event;
class Touch;

// A full-screen container: its content size is the visible size, and it
// ignores its anchor for position (the anchor (0.5, 0.5) stays the pivot of
// scaling and rotation). It offers single-touch handlers for subclasses
// that bind them to a touch listener.
class Layer : public Node {
public:
    ENGINE_CREATE_FUNC(Layer)
    bool init() override;

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

protected:
    Layer() = default;
};

}  // namespace engine
