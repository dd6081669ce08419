/*
 * Keeps a finger's start, previous and current positions up to date.
 */
#include "engine/input/Touch.h"

#include "engine/base/Create.h"

namespace engine {

Touch* Touch::create(int id, const Vec2& location) {
    auto* touch = new (std::nothrow) Touch();
    if (touch) {
        touch->id_ = id;
        touch->restart(location);
    }
    return finishCreate(touch, touch != nullptr);
}

void Touch::moveTo(const Vec2& location) {
    // Saved before location_ is overwritten: moving from (10, 10) to (13, 14) gives a delta of (3,
    // 4).
    previous_ = location_;
    location_ = location;
}

void Touch::restart(const Vec2& location) {
    location_ = location;
    previous_ = location;
    start_ = location;
}

}  // namespace engine
