/*
 * Moves a line's end position down in step with the action's time: a quarter of the way through it
 * stands at 0.75.
 */
#include "quizscreens/question/ClearPointLine.h"

#include "engine/base/Assert.h"
#include "engine/base/Create.h"
#include "engine/scene/Node.h"
#include "quizscreens/question/PointLineIFace.h"

#include <new>

namespace zv {

ClearPointLine* ClearPointLine::create(float duration) {
    auto* action = new (std::nothrow) ClearPointLine();
    return engine::finishCreate(action, action && action->initWithDuration(duration));
}

ClearPointLine* ClearPointLine::clone() const { return create(duration_); }

ClearPointLine* ClearPointLine::reverse() const {
    engine::assertionFailed("ClearPointLine has no reverse");
    return nullptr;
}

void ClearPointLine::update(float t) {
    // On a target without the line interface the action just runs out its time with no effect.
    if (auto* line = dynamic_cast<PointLineIFace*>(target_)) line->updateEndPos(1 - t);
}

}  // namespace zv
