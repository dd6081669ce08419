#pragma once

#include "engine/actions/IntervalAction.h"

namespace zv {

// Reveals an answer line from its origin to its target: the begin
// position goes from 1 to 0. Runs only on a PointLineIFace node.
class PointTo : public engine::IntervalAction {
public:
    static PointTo* create(float duration);

    PointTo* clone() const override;
    // There is none: reported as an assertion, null.
    PointTo* reverse() const override;
    void update(float t) override;

protected:
    PointTo() = default;
};

}  // namespace zv
