/*
 * Wraps work as one stored callable; the event form captures the shared pointer, keeping the event
 * alive until it is processed.
 */
#include "core/events/EventSequence.h"

#include "core/log/ZVLog.h"
#include "core/events/Event.h"

namespace zv {

EventSequence::EventSequence(std::function<void()> task) : task(std::move(task)) {}

EventSequence::EventSequence(std::shared_ptr<Event> event)
    : task([event = std::move(event)] {
          ZV_LOG("EventSequence lambda called");
          event->process();
      }) {}

}  // namespace zv
