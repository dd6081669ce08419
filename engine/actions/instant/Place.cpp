/*
 * Sets the node's position to a stored point in one step. The earlier position is not recorded,
 * and no reverse() is defined here.
 */
#include "engine/actions/instant/Place.h"

#include "engine/base/Create.h"
#include "engine/scene/Node.h"

namespace engine {

Place* Place::create(const Vec2& position) {
    auto* action = new (std::nothrow) Place();
    if (action) action->position_ = position;
    return finishCreate(action, action != nullptr);
}

Place* Place::clone() const { return create(position_); }

void Place::execute() {
    if (target_) target_->setPosition(position_);
}

}  // namespace engine
