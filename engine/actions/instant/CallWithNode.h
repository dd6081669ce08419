#pragma once

#include "engine/actions/InstantAction.h"

#include <functional>

namespace engine {

// Calls a function with the node the action runs on.
class CallWithNode : public InstantAction {
public:
    static CallWithNode* create(std::function<void(Node*)> function);

    CallWithNode* clone() const override;
    CallWithNode* reverse() const override;

protected:
    void execute() override;

private:
    std::function<void(Node*)> function_;
};

}  // namespace engine
