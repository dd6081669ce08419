/*
 * Holds two optional callbacks, one for presses and one for releases, and counts as available as
 * soon as either of them is set.
 */
#pragma once

#include "engine/input/EventListener.h"
#include "engine/input/KeyCode.h"

#include <functional>

namespace engine {

// Receives key presses and releases.
class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

    bool checkAvailable() const override { return onKeyPressed || onKeyReleased; }

    static const char* const kListenerId;

private:
    EventListenerKeyboard();
};

}  // namespace engine
