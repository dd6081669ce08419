#pragma once

#include "engine/actions/IntervalAction.h"

#include <cstdint>

namespace engine {

// Changes the node's opacity to a value through its setOpacity(). Between
// the ends the opacity is rounded to the nearest step.
class FadeTo : public IntervalAction {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool initWithDuration(float duration, uint8_t opacity);

    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo() = default;

    uint8_t to_ = 255;
    uint8_t from_ = 255;
};

}  // namespace engine
