/*
 * Lets a publisher sleep in process() until release() is called on the event or on a copy of it.
 */
#include "core/events/BlockingEvent.h"

namespace zv {

BlockingEvent::BlockingEvent(const std::string& name, const std::string& replyName)
    : Event(name), replyName(replyName), barrier(std::make_shared<Barrier>()) {}

BlockingEvent::BlockingEvent(const std::string& name, const std::string& replyName, const ApiObject& data)
    : Event(name, data), replyName(replyName), barrier(std::make_shared<Barrier>()) {}

BlockingEvent::~BlockingEvent() = default;

void BlockingEvent::process() {
    std::unique_lock<std::mutex> lock(barrier->mutex);
    barrier->condition.wait(lock, [this] { return barrier->done.load(); });
}

void BlockingEvent::release() const {
    {
        std::lock_guard<std::mutex> lock(barrier->mutex);
        // Set under the mutex, so that a waiter cannot find the flag false and then miss the
        // notification before it sleeps.
        barrier->done.store(true);
    }
    barrier->condition.notify_one();
}

}  // namespace zv
