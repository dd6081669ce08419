/*
 * Carries an event to a later moment, when process() sends its name and payload through the bus as
 * a plain Event; without a bus it does nothing.
 */
#include "core/events/AsyncEvent.h"

#include "core/events/DispatchInterface.h"

namespace zv {

AsyncEvent::AsyncEvent(const std::string& name, DispatchInterface* bus) : Event(name), bus(bus) {}

AsyncEvent::AsyncEvent(const std::string& name, const ApiObject& data, DispatchInterface* bus)
    : Event(name, data), bus(bus) {}

AsyncEvent::~AsyncEvent() = default;

void AsyncEvent::process() {
    if (!bus) return;
    Event delivered(getName(), getData());
    bus->dispatch(delivered);
}

}  // namespace zv
