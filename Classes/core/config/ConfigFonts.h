#pragma once

#include "core/fonts/FontConfigTTF.h"

#include <string>

namespace zv {

// The label styles of one device type. Sizes follow the device: most are a
// base size times the device's multiplier; the answer and button fonts are
// a fraction of the height of their button pictures, so they are filled
// only once the search paths of the device are set.
class ConfigFonts {
public:
    // Every style empty.
    ConfigFonts() = default;

    // Fills every style for the device type ("iphone4s", "iphone5",
    // "iphone6", "iphone6plus"); another type gets the largest device's sizes.
    void set(const std::string& deviceType);
    // Fills the answer and button fonts from "ans-button.png" and
    // "hs-button.png"; a picture that cannot be found gives size 0.
    void initAnswerFonts();

    // Multiplier of the base sizes for the device type.
    static double resolutionMultiplier(const std::string& deviceType);

    FontConfigTTF startScreenFont;
    FontConfigTTF answerFont;
    FontConfigTTF answerItalicFont;
    FontConfigTTF answerDarkFont;
    FontConfigTTF answerOutlinedFont;
    FontConfigTTF answerOutlinedItalicFont;
    FontConfigTTF buttonFont;
    FontConfigTTF flipScoreFont;
    FontConfigTTF panelFont;
    FontConfigTTF panelSmallFont;
    FontConfigTTF avatarFrameFont;
    FontConfigTTF largeTextFont;
    FontConfigTTF categoryFont;
    FontConfigTTF listFont;
    FontConfigTTF listLightFont;
    FontConfigTTF matchingLargeFont;
    FontConfigTTF matchingFont;
    FontConfigTTF wheelFont;
};

}  // namespace zv
