/*
 * Lets time pass without touching the node: update() is empty, and clone() and reverse() alike
 * give a delay of the same length.
 */
#include "engine/actions/interval/Delay.h"

#include "engine/base/Create.h"

namespace engine {

Delay* Delay::create(float duration) {
    auto* action = new (std::nothrow) Delay();
    return finishCreate(action, action && action->initWithDuration(duration));
}

Delay* Delay::clone() const { return create(duration_); }

Delay* Delay::reverse() const { return create(duration_); }

void Delay::update(float) {}

}  // namespace engine
