#pragma once

#include "engine/actions/IntervalAction.h"

namespace zv {

// Withdraws an answer line towards its target: the end position goes from
// 1 to 0. Runs only on a PointLineIFace node.
class ClearPointLine : public engine::IntervalAction {
public:
    static ClearPointLine* create(float duration);

    ClearPointLine* clone() const override;
    // There is none: reported as an assertion, null.
    ClearPointLine* reverse() const override;
    void update(float t) override;

protected:
    ClearPointLine() = default;
};

}  // namespace zv
