/*
 * Sorts a device into a resource class by its frame and safe-area size in pixels. forView reads
 * both sizes from the view, forFrame walks a table of checks and returns at the first that fits,
 * and applyTo then puts the chosen design resolution on the view.
 */
#include "app/launch/DeviceClass.h"

#include <cmath>

namespace zv {
namespace {

using engine::ResolutionPolicy;

// Without a design size the policy stays UNKNOWN, which hasDesignResolution() reads as none, so
// applyTo leaves the view alone.
DeviceClass make(const char* type, bool needAdaptation, engine::Size design = engine::Size(),
                 ResolutionPolicy policy = ResolutionPolicy::UNKNOWN) {
    DeviceClass device;
    device.deviceType = type;
    device.designResolution = design;
    device.policy = policy;
    device.needAdaptation = needAdaptation;
    return device;
}

}  // namespace

DeviceClass DeviceClass::forFrame(const engine::Size& frame, const engine::Size& safeArea) {
    const float w = frame.width;
    const float h = frame.height;
    const long W = std::lround(w);
    const long H = std::lround(h);
    const long safeW = std::lround(safeArea.width);
    const long safeH = std::lround(safeArea.height);
    const engine::Size fullHd(1080, 1920);

    // Order matters: each exact size stands before the height limit that would swallow it. A
    // 720x1280 frame passes the limits 960, 1024 and 1136 and stops at 1334 as iphone6 with
    // adaptation.
    if (W == 320 && H == 480) return make("iphone4s", false, engine::Size(640, 960), ResolutionPolicy::EXACT_FIT);
    if (W == 640 && H == 960) return make("iphone4s", false);
    if (H <= 960) return make("iphone4s", true);
    if (W == 768 && H == 1024) return make("iphone6", true);
    if (H <= 1024) return make("iphone6", true);
    if (W == 640 && H == 1136) return make("iphone5", false);
    if (H <= 1136) return make("iphone5", true);
    if (W == 750 && H == 1334) return make("iphone6", false);
    if (H <= 1334) return make("iphone6", true);
    if (W == 1536 && H == 2048) return make("iphone6plus", false);
    if (W == 1080 && H == 1920) return make("iphone6plus", false);
    if (W == 1242 && H == 2208) return make("iphone6plus", false, fullHd, ResolutionPolicy::EXACT_FIT);
    // Tested before the aspect row, so a 1440x2560 frame with an inset keeps its safe area as the
    // design size; without one its ratio 0.5625 selects 1080x1920.
    if (safeW != W || safeH != H)
        return make("iphone6plus", true, engine::Size(static_cast<float>(safeW), static_cast<float>(safeH)),
                    ResolutionPolicy::SHOW_ALL);
    // Single precision, as the frame's own floats.
    if (std::fabs(0.5625f - w / h) < 0.001f) return make("iphone6plus", false, fullHd, ResolutionPolicy::EXACT_FIT);
    return make("iphone6plus", true);
}

DeviceClass DeviceClass::forView(const engine::GLView& view) {
    return forFrame(view.getFrameSize(), view.getSafeAreaRect().size);
}

void DeviceClass::applyTo(engine::GLView& view) const {
    if (hasDesignResolution()) view.setDesignResolutionSize(designResolution.width, designResolution.height, policy);
}

}  // namespace zv
