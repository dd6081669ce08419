/*
 * Bundles one phase with the touches it applies to, so fingers in different phases need separate
 * events.
 */
#pragma once

#include "engine/input/Event.h"

#include <vector>

namespace engine {

class Touch;

// A touch phase for one or more fingers.
class EventTouch : public Event {
public:
    enum class Phase { Began, Moved, Ended, Cancelled };

    EventTouch(Phase phase, std::vector<Touch*> touches)
        : Event(Type::Touch), phase_(phase), touches_(std::move(touches)) {}

    Phase getPhase() const { return phase_; }
    const std::vector<Touch*>& getTouches() const { return touches_; }

private:
    Phase phase_;
    // Plain pointers that hold no reference; the touches must outlive the event.
    std::vector<Touch*> touches_;
};

}  // namespace engine
