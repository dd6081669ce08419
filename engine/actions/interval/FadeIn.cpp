/*
 * A FadeTo with its goal fixed at 255. Its reverse fades to 0 and not back to the opacity the node
 * had before.
 */
#include "engine/actions/interval/FadeIn.h"

#include "engine/actions/interval/FadeOut.h"
#include "engine/base/Create.h"

namespace engine {

FadeIn* FadeIn::create(float duration) {
    auto* action = new (std::nothrow) FadeIn();
    return finishCreate(action, action && action->initWithDuration(duration, 255));
}

FadeIn* FadeIn::clone() const { return create(duration_); }

FadeTo* FadeIn::reverse() const { return FadeOut::create(duration_); }

}  // namespace engine
