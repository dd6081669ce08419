/*
 * A FadeTo with its goal fixed at 0. Its reverse fades up to 255, even if the node was partly
 * transparent at the start.
 */
#include "engine/actions/interval/FadeOut.h"

#include "engine/actions/interval/FadeIn.h"
#include "engine/base/Create.h"

namespace engine {

FadeOut* FadeOut::create(float duration) {
    auto* action = new (std::nothrow) FadeOut();
    return finishCreate(action, action && action->initWithDuration(duration, 0));
}

FadeOut* FadeOut::clone() const { return create(duration_); }

FadeTo* FadeOut::reverse() const { return FadeIn::create(duration_); }

}  // namespace engine
