/*
 * Default behaviour of an action: it remembers its target, and stepping changes nothing unless
 * overridden.
 */
#include "engine/actions/Action.h"

#include "engine/base/Log.h"

namespace engine {

Action* Action::reverse() const {
    log("Action::reverse: this action has no reverse");
    return nullptr;
}

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
}

// originalTarget_ stays set and can still be read.
void Action::stop() { target_ = nullptr; }

void Action::step(double) {}

void Action::update(float) {}

}  // namespace engine
