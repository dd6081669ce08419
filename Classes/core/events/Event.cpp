/*
 * Builds and copies events whose name is either their own string or one borrowed from the caller,
 * with namePtr aimed at the one in use. A copy owns its name, so it may outlive a borrowed string.
 */
#include "core/events/Event.h"

#include "core/events/UniqueId.h"

namespace zv {

Event::Event(const std::string& name) : name(name), namePtr(&this->name), id(getUniqueId()) {}

Event::Event(const std::string& name, const ApiObject& data)
    : name(name), namePtr(&this->name), id(getUniqueId()), data(data) {}

Event::Event(BorrowedName borrowed) : namePtr(&borrowed.name), id(getUniqueId()) {}

Event::Event(BorrowedName borrowed, const ApiObject& data) : namePtr(&borrowed.name), id(getUniqueId()), data(data) {}

// The copy shares the payload document, also an empty one made here.
Event::Event(const Event& other)
    : name(other.getName()), namePtr(&name), id(other.id), data(other.getData()) {}

Event& Event::operator=(const Event& other) {
    if (this == &other) return *this;
    name = other.getName();
    // Copying the other pointer instead would tie this event to the lifetime of the other one's
    // name.
    namePtr = &name;
    id = other.id;
    setData(other.getData());
    return *this;
}

Event::~Event() = default;

void Event::process() {}

const ApiObject& Event::getData() const {
    if (!data) data.emplace();
    return *data;
}

void Event::setData(const ApiObject& value) {
    if (data) {
        *data = value;  // a deep copy, as ApiObject assignment makes
    } else {
        // Starts from an empty object, because constructing from value would share its document
        // instead of copying it.
        data.emplace();
        *data = value;
    }
}

}  // namespace zv
