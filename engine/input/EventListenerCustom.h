/*
 * Ties a callback to an event name by using the name itself as the listener id, so no second copy
 * of it is kept.
 */
#pragma once

#include "engine/input/EventListener.h"

#include <functional>
#include <string>

namespace engine {

class EventCustom;

// Receives the custom events of one name.
class EventListenerCustom : public EventListener {
public:
    static EventListenerCustom* create(const std::string& eventName, std::function<void(EventCustom*)> callback);

    const std::string& getEventName() const { return getListenerId(); }
    // An empty std::function converts to false, so a listener without a callback reports itself
    // unavailable.
    bool checkAvailable() const override { return static_cast<bool>(callback_); }

private:
    friend class EventDispatcher;
    explicit EventListenerCustom(const std::string& eventName) : EventListener(Type::Custom, eventName) {}

    std::function<void(EventCustom*)> callback_;
};

}  // namespace engine
