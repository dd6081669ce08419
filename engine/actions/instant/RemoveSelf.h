#pragma once

#include "engine/actions/InstantAction.h"

namespace engine {

// Removes the node from its parent, with clean-up unless asked otherwise.
class RemoveSelf : public InstantAction {
public:
    static RemoveSelf* create(bool cleanup = true);

    RemoveSelf* clone() const override;

protected:
    void execute() override;

private:
    bool cleanup_ = true;
};

}  // namespace engine
