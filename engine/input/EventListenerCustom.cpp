/*
 * Creates a listener bound to one event name and one callback.
 */
#include "engine/input/EventListenerCustom.h"

#include "engine/base/Create.h"

namespace engine {

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 std::function<void(EventCustom*)> callback) {
    auto* listener = new (std::nothrow) EventListenerCustom(eventName);
    // The nothrow new yields null instead of throwing, so the callback is moved in only on
    // success.
    if (listener) listener->callback_ = std::move(callback);
    return finishCreate(listener, listener != nullptr);
}

}  // namespace engine
