/*
 * Fills the label styles of a device type in two ways. Most sizes are a base size times the
 * device's multiplier, rounded to the nearest point; the answer and button sizes are a fraction of
 * a button picture's height, cut toward zero. The helpers shadowed, outlined and plain turn a
 * file, size and colours into a font record with just the effect they name. Picture lookups depend
 * on the search paths, so those must be set before set runs.
 */
#include "core/config/ConfigFonts.h"

#include "core/log/ZVLog.h"

#include "engine/scene/Sprite.h"

#include <cmath>

namespace zv {
namespace {

using engine::Color4B;
using engine::Size;

constexpr Color4B kNone(0, 0, 0, 0);
constexpr Size kNoOffset(0, 0);

// Height of a sprite of a picture found through the search paths; 0 when
// it is missing. The sprite goes with the autorelease pool.
float pictureHeight(const char* name) {
    engine::Sprite* sprite = engine::Sprite::create(name);
    if (!sprite) {
        ZV_LOG("--- fonts: picture %s not found, its fonts get size 0", name);
        return 0;
    }
    return sprite->getContentSize().height;
}

// A fraction of a picture's height, cut toward zero.
int fractionOf(float height, double fraction) { return static_cast<int>(height * fraction); }

// The shadow is switched on and the outline off, with a transparent colour and size 0 in the
// outline's place.
FontConfigTTF shadowed(const char* file, int size, Color4B text, Color4B shadow, Size offset) {
    return FontConfigTTF(file, size, text, true, shadow, offset, false, kNone, 0);
}

FontConfigTTF outlined(const char* file, int size, Color4B text, Color4B outline, int outlineSize) {
    return FontConfigTTF(file, size, text, false, kNone, kNoOffset, true, outline, outlineSize);
}

FontConfigTTF plain(const char* file, int size, Color4B text) {
    return FontConfigTTF(file, size, text, false, kNone, kNoOffset, false, kNone, 0);
}

}  // namespace

// An exact, case-sensitive match; "iphone6plus" and unknown types share the last value.
double ConfigFonts::resolutionMultiplier(const std::string& deviceType) {
    if (deviceType == "iphone4s") return 0.457143;
    if (deviceType == "iphone5") return 0.540952;
    if (deviceType == "iphone6") return 0.635238;
    return 0.914286;
}

void ConfigFonts::set(const std::string& deviceType) {
    // Takes no device type: these sizes follow the pictures found, and the multiplier is not
    // applied to them.
    initAnswerFonts();

    const bool known = deviceType == "iphone4s" || deviceType == "iphone5" || deviceType == "iphone6" ||
                       deviceType == "iphone6plus";
    // The multiplier alone cannot reveal an unknown type, as it equals that of "iphone6plus",
    // hence the separate check for the log.
    if (!known) ZV_LOG("--- fonts: unknown device type \"%s\", using the largest sizes", deviceType.c_str());
    const double mult = resolutionMultiplier(deviceType);
    ZV_LOG("--- fonts: resolutionMult: %lf", mult);
    // Rounded to the nearest point, halves away from zero.
    auto size = [mult](double base) { return static_cast<int>(std::lround(mult * base)); };

    const Color4B cream(255, 229, 167, 255);
    const Color4B black(0, 0, 0, 255);
    const Color4B brown(77, 29, 8, 255);
    const Color4B amber(239, 193, 141, 255);
    const Color4B darkBrown(44, 11, 0, 255);

    // Base 90 gives 41 on "iphone4s" (41.14), 57 on "iphone6" (57.17) and 82 on "iphone6plus"
    // (82.29).
    startScreenFont = shadowed("DroidSans-Bold.ttf", size(90), Color4B(239, 217, 205, 255), black, Size(0, -2));
    flipScoreFont = shadowed("OpenSans-Semibold.ttf", size(112), brown, Color4B(255, 255, 255, 255), Size(1, -1));
    panelFont = shadowed("DroidSans-Bold.ttf", size(90), cream, black, Size(0, -2));
    // The fractional base is multiplied before rounding: on "iphone6plus" 59.2 becomes 54.13, so
    // 54.
    panelSmallFont = shadowed("DroidSans.ttf", size(59.2), cream, black, Size(0, -2));
    // Rounding can go up: on "iphone4s" 43 becomes 19.66, so 20.
    avatarFrameFont = outlined("OpenSans-Semibold.ttf", size(43), Color4B(96, 40, 6, 255), brown, 1);
    largeTextFont = shadowed("DroidSans.ttf", size(170), cream, black, Size(0, -3));
    categoryFont = shadowed("DroidSans.ttf", size(85), cream, black, Size(0, -3));
    listFont = plain("OpenSans-Bold.ttf", size(50), brown);
    listLightFont = plain("OpenSans-Bold.ttf", size(50), Color4B(164, 135, 101, 255));
    matchingLargeFont = shadowed("OpenSans-Bold.ttf", size(170), amber, darkBrown, Size(0, -4));
    matchingFont = shadowed("OpenSans-Bold.ttf", size(75), amber, darkBrown, Size(0, -2));
    // The one shadow here that is partly transparent, with alpha 100 of 255.
    wheelFont = shadowed("OpenSans-Semibold.ttf", size(45), Color4B(110, 70, 47, 255), Color4B(44, 11, 0, 100),
                         Size(0, -1));
}

void ConfigFonts::initAnswerFonts() {
    // A picture 101 high gives 35.35, so size 35. All five answer styles share this size, so
    // switching between them keeps the text's nominal size.
    const int answerSize = fractionOf(pictureHeight("ans-button.png"), 0.35);
    const Color4B light(246, 234, 228, 255);
    const Color4B rust(137, 42, 7, 255);
    const Color4B white(255, 255, 255, 255);
    const Color4B olive(122, 121, 82, 255);

    answerFont = shadowed("OpenSans-Semibold.ttf", answerSize, light, rust, Size(0, -2));
    answerItalicFont = shadowed("OpenSans-SemiboldItalic.ttf", answerSize, light, rust, Size(0, -2));
    answerDarkFont = shadowed("OpenSans-Semibold.ttf", answerSize, Color4B(111, 47, 12, 255),
                              Color4B(255, 229, 214, 255), Size(0.6f, -0.6f));
    answerOutlinedFont = outlined("OpenSans-Semibold.ttf", answerSize, white, olive, 3);
    answerOutlinedItalicFont = outlined("OpenSans-SemiboldItalic.ttf", answerSize, white, olive, 3);

    // Measured from its own picture, so a missing answer picture leaves the button font intact; a
    // height of 99 gives 39.6, cut to 39.
    const int buttonSize = fractionOf(pictureHeight("hs-button.png"), 0.4);
    buttonFont = shadowed("OpenSans-Semibold.ttf", buttonSize, light, rust, Size(0, -2));
}

}  // namespace zv
