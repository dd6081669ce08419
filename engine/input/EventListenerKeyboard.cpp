/*
 * Creates keyboard listeners that all carry one fixed id, which puts them in the same group for
 * receiving events.
 */
#include "engine/input/EventListenerKeyboard.h"

#include "engine/base/Create.h"

namespace engine {

const char* const EventListenerKeyboard::kListenerId = "__keyboard";

EventListenerKeyboard::EventListenerKeyboard() : EventListener(Type::Keyboard, kListenerId) {}

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* listener = new (std::nothrow) EventListenerKeyboard();
    return finishCreate(listener, listener != nullptr);
}

}  // namespace engine
