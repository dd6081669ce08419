#pragma once

namespace zv {

// An answer line as its actions drive it. Positions along the line are
// fractions of its length: 0 at the target, 1 at the origin; the stretch
// from the begin to the end position is visible.
class PointLineIFace {
public:
    virtual void updateBeginPos(float position) = 0;
    virtual void updateEndPos(float position) = 0;
    // Removes the drawn line.
    virtual void clear() = 0;
    virtual ~PointLineIFace() = default;
};

}  // namespace zv
