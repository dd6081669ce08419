#pragma once

#include "engine/actions/IntervalAction.h"
#include "engine/base/Vec3.h"

namespace engine {

// Turns the node by an angle (clockwise degrees), or by three angles about
// the X, Y and Z axes.
class RotateBy : public IntervalAction {
public:
    static RotateBy* create(float duration, float degrees);
    static RotateBy* create(float duration, const Vec3& degrees);

    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateBy() = default;
    bool init(float duration, const Vec3& degrees, bool is3D);

    Vec3 argument_;
    bool is3D_ = false;
    Vec3 start_;
    Vec3 delta_;
    Vec3 end_;
};

}  // namespace engine
