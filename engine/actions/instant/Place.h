#pragma once

#include "engine/actions/InstantAction.h"
#include "engine/base/Vec2.h"

namespace engine {

// Puts the node at a position.
class Place : public InstantAction {
public:
    static Place* create(const Vec2& position);

    Place* clone() const override;

protected:
    void execute() override;

private:
    Vec2 position_;
};

}  // namespace engine
