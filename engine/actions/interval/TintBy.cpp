/*
 * Shifts a node's colour by signed amounts, fixing the end channels from the colour found at the
 * start and leaving the interpolation to TintTo.
 */
#include "engine/actions/interval/TintBy.h"

#include "engine/base/Create.h"

namespace engine {

TintBy* TintBy::create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
    auto* action = new (std::nothrow) TintBy();
    if (action) {
        action->initWithDuration(duration);
        action->delta_[0] = deltaRed;
        action->delta_[1] = deltaGreen;
        action->delta_[2] = deltaBlue;
    }
    return finishCreate(action, action != nullptr);
}

TintBy* TintBy::clone() const { return create(duration_, delta_[0], delta_[1], delta_[2]); }

TintBy* TintBy::reverse() const {
    // Negating an int16_t yields an int, hence the casts back.
    return create(duration_, static_cast<int16_t>(-delta_[0]), static_cast<int16_t>(-delta_[1]),
                  static_cast<int16_t>(-delta_[2]));
}

void TintBy::startWithTarget(Node* target) {
    TintTo::startWithTarget(target);
    // An end may lie outside 0..255: 200 plus 100 gives 300, so that channel reaches 255 at t =
    // 0.55 and stays there.
    for (int i = 0; i < 3; ++i) to_[i] = from_[i] + delta_[i];
}

}  // namespace engine
