/*
 * Creates touch listeners under one shared id and tells which touches a listener has claimed.
 */
#include "engine/input/EventListenerTouchOneByOne.h"

#include "engine/base/Create.h"

#include <algorithm>

namespace engine {

const char* const EventListenerTouchOneByOne::kListenerId = "__touch_one_by_one";

EventListenerTouchOneByOne::EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne, kListenerId) {}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* listener = new (std::nothrow) EventListenerTouchOneByOne();
    return finishCreate(listener, listener != nullptr);
}

// A linear search by touch id: with claimed_ holding 0 and 2, id 2 gives true and id 1 false.
bool EventListenerTouchOneByOne::hasClaimed(int touchId) const {
    return std::find(claimed_.begin(), claimed_.end(), touchId) != claimed_.end();
}

}  // namespace engine
