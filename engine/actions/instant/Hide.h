#pragma once

#include "engine/actions/InstantAction.h"

namespace engine {

// Makes the node invisible.
class Hide : public InstantAction {
public:
    static Hide* create();

    Hide* clone() const override;
    InstantAction* reverse() const override;

protected:
    void execute() override;
};

}  // namespace engine
