/*
 * Takes the node out of its parent, passing on the clean-up choice made at creation; clones keep
 * that choice, and without a target nothing happens.
 */
#include "engine/actions/instant/RemoveSelf.h"

#include "engine/base/Create.h"
#include "engine/scene/Node.h"

namespace engine {

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* action = new (std::nothrow) RemoveSelf();
    if (action) action->cleanup_ = cleanup;
    return finishCreate(action, action != nullptr);
}

RemoveSelf* RemoveSelf::clone() const { return create(cleanup_); }

void RemoveSelf::execute() {
    if (target_) target_->removeFromParentAndCleanup(cleanup_);
}

}  // namespace engine
