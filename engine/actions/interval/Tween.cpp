/*
 * Interpolates a number and feeds it, with its key, to a target that implements TweenTarget. The
 * interface is looked up once at the start and kept for the updates; without it they do nothing.
 */
#include "engine/actions/interval/Tween.h"

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/actions/interval/TweenTarget.h"

namespace engine {

Tween* Tween::create(float duration, const std::string& key, float from, float to) {
    auto* action = new (std::nothrow) Tween();
    if (action) {
        action->initWithDuration(duration);
        action->key_ = key;
        action->from_ = from;
        action->to_ = to;
    }
    return finishCreate(action, action != nullptr);
}

Tween* Tween::clone() const { return create(duration_, key_, from_, to_); }

Tween* Tween::reverse() const { return create(duration_, key_, to_, from_); }

void Tween::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    // TweenTarget does not derive from Node, so only a dynamic_cast can get from one to the other;
    // it gives null when the object lacks the interface.
    tweenTarget_ = dynamic_cast<TweenTarget*>(target);
    if (!tweenTarget_) log("Tween '%s': the target takes no tweens", key_.c_str());
}

void Tween::update(float t) {
    if (!target_ || !tweenTarget_) return;
    const float value = t == 1 ? to_ : from_ + (to_ - from_) * t;
    tweenTarget_->updateTweenAction(value, key_);
}

}  // namespace engine
