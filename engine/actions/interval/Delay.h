#pragma once

#include "engine/actions/IntervalAction.h"

namespace engine {

// Waits for its duration; used inside sequences.
class Delay : public IntervalAction {
public:
    static Delay* create(float duration);

    Delay* clone() const override;
    Delay* reverse() const override;
    void update(float t) override;
};

}  // namespace engine
