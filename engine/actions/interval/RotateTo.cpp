/*
 * Turns the node to an angle by the shorter way round, reusing RotateBy's update with delta_ and
 * end_ replaced at each start.
 */
#include "engine/actions/interval/RotateTo.h"

#include "engine/base/Create.h"
#include "engine/scene/Node.h"

#include <cmath>

namespace engine {
namespace {
// From 350 to 10 the raw difference of -340 becomes 20; from 10 to 350 it becomes -20. Exactly
// half a turn keeps its sign.
float shortWay(float from, float to) {
    float diff = std::fmod(to - from, 360.0f);
    if (diff > 180) diff -= 360;
    if (diff < -180) diff += 360;
    return diff;
}
}  // namespace

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* action = new (std::nothrow) RotateTo();
    return finishCreate(action, action && action->init(duration, Vec3(0, 0, degrees), false));
}

RotateTo* RotateTo::create(float duration, const Vec3& degrees) {
    auto* action = new (std::nothrow) RotateTo();
    return finishCreate(action, action && action->init(duration, degrees, true));
}

RotateTo* RotateTo::clone() const { return is3D_ ? create(duration_, argument_) : create(duration_, argument_.z); }

RotateTo* RotateTo::reverse() const { return static_cast<RotateTo*>(Action::reverse()); }

void RotateTo::startWithTarget(Node* target) {
    RotateBy::startWithTarget(target);
    if (is3D_) {
        delta_ = Vec3(shortWay(start_.x, argument_.x), shortWay(start_.y, argument_.y), shortWay(start_.z, argument_.z));
        // The turn from 350 to 10 runs up towards 370, then the last step stores the requested 10,
        // which is the same direction.
        end_ = argument_;
    } else {
        delta_ = Vec3(0, 0, shortWay(start_.z, argument_.z));
        end_ = Vec3(start_.x, start_.y, argument_.z);
    }
}

}  // namespace engine
