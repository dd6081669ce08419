#pragma once

#include "engine/actions/InstantAction.h"

namespace engine {

// Makes the node visible.
class Show : public InstantAction {
public:
    static Show* create();

    Show* clone() const override;
    InstantAction* reverse() const override;

protected:
    void execute() override;
};

}  // namespace engine
