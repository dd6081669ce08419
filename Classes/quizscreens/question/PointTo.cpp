/*
 * Drives the begin position of the line node it runs on: with progress t at 0.25 it is 0.75, and
 * at 1 it is 0. A target that is no PointLineIFace is left alone.
 */
#include "quizscreens/question/PointTo.h"

#include "engine/base/Assert.h"
#include "engine/base/Create.h"
#include "engine/scene/Node.h"
#include "quizscreens/question/PointLineIFace.h"

#include <new>

namespace zv {

PointTo* PointTo::create(float duration) {
    auto* action = new (std::nothrow) PointTo();
    return engine::finishCreate(action, action && action->initWithDuration(duration));
}

PointTo* PointTo::clone() const { return create(duration_); }

PointTo* PointTo::reverse() const {
    engine::assertionFailed("PointTo has no reverse");
    return nullptr;
}

void PointTo::update(float t) {
    if (auto* line = dynamic_cast<PointLineIFace*>(target_)) line->updateBeginPos(1 - t);
}

}  // namespace zv
