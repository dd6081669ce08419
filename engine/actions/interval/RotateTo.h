#pragma once

#include "engine/actions/interval/RotateBy.h"

namespace engine {

// Turns the node to an angle, or to three angles, each the short way round
// (at most 180 degrees); it ends exactly on the angles given.
class RotateTo : public RotateBy {
public:
    static RotateTo* create(float duration, float degrees);
    static RotateTo* create(float duration, const Vec3& degrees);

    RotateTo* clone() const override;
    RotateTo* reverse() const override;
    void startWithTarget(Node* target) override;
};

}  // namespace engine
