/*
 * Wraps a function as an action: execute() calls it unless it is empty, and clone() and reverse()
 * both copy it into a new action.
 */
#include "engine/actions/instant/Call.h"

#include "engine/base/Create.h"

namespace engine {

Call* Call::create(std::function<void()> function) {
    auto* action = new (std::nothrow) Call();
    if (action) action->function_ = std::move(function);
    return finishCreate(action, action != nullptr);
}

Call* Call::clone() const { return create(function_); }

Call* Call::reverse() const { return clone(); }

void Call::execute() {
    if (function_) function_();
}

}  // namespace engine
