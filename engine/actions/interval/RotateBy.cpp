/*
 * Turns the node by adding a growing part of an angle to the rotation read at start. The
 * single-angle form keeps its value in z, and is3D_ decides which setter update() uses.
 */
#include "engine/actions/interval/RotateBy.h"

#include "engine/base/Create.h"
#include "engine/scene/Node.h"

namespace engine {

RotateBy* RotateBy::create(float duration, float degrees) {
    auto* action = new (std::nothrow) RotateBy();
    return finishCreate(action, action && action->init(duration, Vec3(0, 0, degrees), false));
}

RotateBy* RotateBy::create(float duration, const Vec3& degrees) {
    auto* action = new (std::nothrow) RotateBy();
    return finishCreate(action, action && action->init(duration, degrees, true));
}

bool RotateBy::init(float duration, const Vec3& degrees, bool is3D) {
    IntervalAction::initWithDuration(duration);
    argument_ = degrees;
    is3D_ = is3D;
    return true;
}

RotateBy* RotateBy::clone() const {
    // Choosing the overload by is3D_ makes the copy write through the same setter as the original.
    return is3D_ ? create(duration_, argument_) : create(duration_, argument_.z);
}

RotateBy* RotateBy::reverse() const {
    return is3D_ ? create(duration_, -argument_) : create(duration_, -argument_.z);
}

void RotateBy::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = target->getRotation3D();
    // argument_ stays as given, so a subclass can rework delta_ at start while clone() still
    // copies the requested angles.
    delta_ = argument_;
    end_ = start_ + delta_;
}

void RotateBy::update(float t) {
    if (!target_) return;
    const Vec3 value = t == 1 ? end_ : start_ + delta_ * t;
    if (is3D_) {
        target_->setRotation3D(value);
    } else {
        // The flat form writes only the single angle and leaves out x and y.
        target_->setRotation(value.z);
    }
}

}  // namespace engine
