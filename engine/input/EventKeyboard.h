/*
 * Carries one key code and whether the key went down or up, set at construction with no setters to
 * change them afterwards.
 */
#pragma once

#include "engine/input/Event.h"
#include "engine/input/KeyCode.h"

namespace engine {

// A key pressed or released.
class EventKeyboard : public Event {
public:
    EventKeyboard(KeyCode keyCode, bool pressed) : Event(Type::Keyboard), keyCode_(keyCode), pressed_(pressed) {}

    KeyCode getKeyCode() const { return keyCode_; }
    bool isPressed() const { return pressed_; }

private:
    KeyCode keyCode_;
    bool pressed_;
};

}  // namespace engine
