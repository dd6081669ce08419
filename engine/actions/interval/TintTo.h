#pragma once

#include "engine/base/Color3B.h"
#include "engine/actions/IntervalAction.h"

namespace engine {

// Changes the node's colour to a colour through its setColor().
class TintTo : public IntervalAction {
public:
    static TintTo* create(float duration, const Color3B& color);

    TintTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    TintTo() = default;
    // Channels as signed numbers so that TintBy can overshoot before clamping.
    void tint(float t);

    Color3B argument_;
    int from_[3] = {255, 255, 255};
    int to_[3] = {255, 255, 255};
};

}  // namespace engine
