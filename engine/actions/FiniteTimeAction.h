#pragma once

#include "engine/actions/Action.h"

namespace engine {

// An action with a duration in seconds.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    // Takes effect at the next start.
    virtual void setDuration(float seconds) { duration_ = seconds > 0 ? seconds : 0; }

    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override;

protected:
    FiniteTimeAction() = default;

    float duration_ = 0;
};

}  // namespace engine
