#pragma once

#include "core/events/Event.h"

namespace zv {

class DispatchInterface;

// An event delivered later on one of the bus's worker threads.
class AsyncEvent : public Event {
public:
    AsyncEvent(const std::string& name, DispatchInterface* bus);
    AsyncEvent(const std::string& name, const ApiObject& data, DispatchInterface* bus);
    ~AsyncEvent() override;

    // Dispatches a new event of the same name and payload (with a number of
    // its own) through `bus`, on the calling thread.
    void process() override;

protected:
    DispatchInterface* bus;
};

}  // namespace zv
