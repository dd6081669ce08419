#pragma once

#include "engine/input/EventListener.h"

#include <functional>
#include <vector>

namespace engine {

class Touch;

// Receives touches one finger at a time. A listener claims a touch by
// returning true from onTouchBegan; only then does it receive that touch's
// moves, end or cancellation. A swallowing listener that claims a touch
// keeps it from the listeners after it.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }
    bool hasClaimed(int touchId) const;

    bool checkAvailable() const override { return static_cast<bool>(onTouchBegan); }

    static const char* const kListenerId;

private:
    friend class EventDispatcher;
    EventListenerTouchOneByOne();

    bool swallow_ = false;
    std::vector<int> claimed_;
};

}  // namespace engine
