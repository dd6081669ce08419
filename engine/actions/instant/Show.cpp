/*
 * Switches the node's visibility on. Show and Hide create each other in reverse(), so each
 * includes the other's header only in its source file.
 */
#include "engine/actions/instant/Show.h"

#include "engine/actions/instant/Hide.h"
#include "engine/base/Create.h"
#include "engine/scene/Node.h"

namespace engine {

Show* Show::create() {
    auto* action = new (std::nothrow) Show();
    return finishCreate(action, action != nullptr);
}

Show* Show::clone() const { return create(); }

InstantAction* Show::reverse() const { return Hide::create(); }

void Show::execute() {
    if (target_) target_->setVisible(true);
}

}  // namespace engine
