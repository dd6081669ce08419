#pragma once

#include <functional>
#include <memory>

namespace zv {

class Event;

// One unit of work queued for the bus's worker threads.
struct EventSequence {
    explicit EventSequence(std::function<void()> task);
    // A task that processes the event on the worker.
    explicit EventSequence(std::shared_ptr<Event> event);

    std::function<void()> task;
};

}  // namespace zv
