/*
 * Draws an event's number while building it, so numbers follow the order of construction, not
 * publishing.
 */
#include "core/Event.h"

#include "core/UniqueId.h"

namespace zv {

Event::Event(const std::string& name) : name(name), id(getUniqueId()) {}

Event::Event(const std::string& name, const ApiObject& data) : name(name), id(getUniqueId()), data(data) {}

Event::~Event() = default;

void Event::process() {}

}  // namespace zv
