/*
 * Turns each frame's changed rectangle into an upload and a decision to show, remembering the size
 * last planned and whether texture or window is out of date.
 */
#include "desktop/PresentPlan.h"

#include <algorithm>

namespace desktop {

PresentPlan::Step PresentPlan::next(int width, int height, const Box& changed) {
    Step step;
    if (width <= 0 || height <= 0) return step;
    const Box whole{0, 0, width, height};
    if (!textureValid_ || width != width_ || height != height_) {
        width_ = width;
        height_ = height;
        textureValid_ = true;
        step.upload = whole;
    } else {
        step.upload = Box{std::max(changed.x0, 0), std::max(changed.y0, 0), std::min(changed.x1, width),
                          std::min(changed.y1, height)};
        // Disjoint boxes clip to inverted corners; all become the zero box.
        if (step.upload.empty()) step.upload = Box();
    }
    step.present = !step.upload.empty() || windowStale_;
    if (step.present) windowStale_ = false;
    return step;
}

}  // namespace desktop
