#pragma once

#include "engine/actions/IntervalAction.h"

#include <string>

namespace engine {

class TweenTarget;

// Carries a value from `from` to `to` over the duration and hands each step
// to the target's TweenTarget::updateTweenAction(value, key). A target that
// is not a TweenTarget is logged and left alone.
class Tween : public IntervalAction {
public:
    static Tween* create(float duration, const std::string& key, float from, float to);

    Tween* clone() const override;
    Tween* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    std::string key_;
    float from_ = 0;
    float to_ = 0;
    TweenTarget* tweenTarget_ = nullptr;
};

}  // namespace engine
