/*
 * Keeps a function and hands it target_ as it stands when the action executes; an empty function
 * is skipped, and reverse() makes the same call as the original.
 */
#include "engine/actions/instant/CallWithNode.h"

#include "engine/base/Create.h"

namespace engine {

CallWithNode* CallWithNode::create(std::function<void(Node*)> function) {
    auto* action = new (std::nothrow) CallWithNode();
    if (action) action->function_ = std::move(function);
    return finishCreate(action, action != nullptr);
}

CallWithNode* CallWithNode::clone() const { return create(function_); }

CallWithNode* CallWithNode::reverse() const { return clone(); }

void CallWithNode::execute() {
    if (function_) function_(target_);
}

}  // namespace engine
