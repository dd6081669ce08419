#pragma once

#include "engine/app/GLView.h"
#include "engine/base/Size.h"

#include <string>

namespace zv {

// The device class the launch picks from the frame and its safe area: the
// device type (which names the resource folder and the font set), the
// design resolution with its policy (none: the frame size stands) and
// whether the frame is not one of the class's own sizes.
class DeviceClass {
public:
    // The first matching row of the device table, tested on the frame size
    // and the safe-area size each rounded to whole pixels (halves away from
    // zero); the aspect row uses the unrounded frame.
    static DeviceClass forFrame(const engine::Size& frame, const engine::Size& safeArea);
    // The same for the view's frame and safe area.
    static DeviceClass forView(const engine::GLView& view);

    // Sets the design resolution when the class has one; else leaves the view as it is.
    void applyTo(engine::GLView& view) const;

    // "res/" + the device type.
    std::string resourceFolder() const { return "res/" + deviceType; }
    bool hasDesignResolution() const { return policy != engine::ResolutionPolicy::UNKNOWN; }

    std::string deviceType;
    engine::Size designResolution;
    // UNKNOWN when there is no design resolution.
    engine::ResolutionPolicy policy = engine::ResolutionPolicy::UNKNOWN;
    bool needAdaptation = false;
};

}  // namespace zv
