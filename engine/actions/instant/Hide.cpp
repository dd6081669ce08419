/*
 * Switches the node's visibility off, or does nothing without a target. Its reverse is a Show,
 * which makes the node visible whatever its state was before.
 */
#include "engine/actions/instant/Hide.h"

#include "engine/actions/instant/Show.h"
#include "engine/base/Create.h"
#include "engine/scene/Node.h"

namespace engine {

Hide* Hide::create() {
    auto* action = new (std::nothrow) Hide();
    return finishCreate(action, action != nullptr);
}

Hide* Hide::clone() const { return create(); }

InstantAction* Hide::reverse() const { return Show::create(); }

void Hide::execute() {
    if (target_) target_->setVisible(false);
}

}  // namespace engine
