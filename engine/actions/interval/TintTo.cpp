/*
 * Fades a node's colour in a straight line from the one read at the start to the one given.
 * update() passes the elapsed fraction to tint(), which computes the three channels and sets them
 * in one call.
 */
#include "engine/actions/interval/TintTo.h"

#include "engine/base/Create.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {

TintTo* TintTo::create(float duration, const Color3B& color) {
    auto* action = new (std::nothrow) TintTo();
    if (action) {
        action->initWithDuration(duration);
        action->argument_ = color;
    }
    return finishCreate(action, action != nullptr);
}

TintTo* TintTo::clone() const { return create(duration_, argument_); }

void TintTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    const Color3B& color = target->getColor();
    from_[0] = color.r;
    from_[1] = color.g;
    from_[2] = color.b;
    to_[0] = argument_.r;
    to_[1] = argument_.g;
    to_[2] = argument_.b;
}

void TintTo::tint(float t) {
    uint8_t channel[3];
    for (int i = 0; i < 3; ++i) {
        // From 255 to 0 at t = 0.5 the value is 127.5, which lround() takes to 128.
        const double value = t == 1 ? to_[i] : from_[i] + static_cast<double>(to_[i] - from_[i]) * t;
        // Clamping must precede the narrowing cast, or 300 would wrap round to 44.
        channel[i] = static_cast<uint8_t>(std::clamp<long>(std::lround(value), 0, 255));
    }
    target_->setColor(Color3B(channel[0], channel[1], channel[2]));
}

void TintTo::update(float t) {
    if (target_) tint(t);
}

}  // namespace engine
