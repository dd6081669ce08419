#pragma once

#include "engine/actions/interval/MoveBy.h"

namespace engine {

// Moves the node to a position (the displacement is taken at each start).
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);

    MoveTo* clone() const override;
    MoveTo* reverse() const override;
    void startWithTarget(Node* target) override;

private:
    Vec2 destination_;
};

}  // namespace engine
