/*
 * Checks the text styles that zv::ConfigFonts holds: file, size, colours, shadow and outline.
 * Sizes vary with the device type, while the rest of a style is the same for the four device types
 * tried. The first test goes through the shared zv::Config, whose setDeviceType fills its fonts;
 * the others build a zv::ConfigFonts and call set, or leave it unset. Search paths have to be in
 * place before either call, because the answer and button sizes are measured from pictures found
 * through them.
 */
#include "core/config/Config.h"
#include "core/config/ConfigFonts.h"
#include "support/EngineFixture.h"

#include "engine/storage/FileUtils.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using engine::Color4B;
using engine::Size;
using zv::FontConfigTTF;

class ConfigFontsTest : public testing_support::EngineFixture {
protected:
    // The folders the launch puts first for a device type.
    void useDevice(const std::string& type) {
        // Has to run before the fonts are set: with only "res" in this list the two button
        // pictures are not found and the sizes measured from them end up as 0.
        engine::FileUtils::getInstance()->setSearchPaths(
            {"res/" + type, "res", "res/audio", "res/" + type + "/common-images",
             "res/" + type + "/question-screen"});
    }
};

// The styles in declaration order, for comparing a whole set at once.
std::array<const FontConfigTTF*, 18> entries(const zv::ConfigFonts& f) {
    // The table of expected styles and the index printed on a failure follow this order, so a
    // style moved here has to move there too. The pointers lead into f and are good only as long
    // as f lives.
    return {&f.startScreenFont,   &f.answerFont,      &f.answerItalicFont, &f.answerDarkFont,
            &f.answerOutlinedFont, &f.answerOutlinedItalicFont, &f.buttonFont, &f.flipScoreFont,
            &f.panelFont,          &f.panelSmallFont,  &f.avatarFrameFont,  &f.largeTextFont,
            &f.categoryFont,       &f.listFont,        &f.listLightFont,    &f.matchingLargeFont,
            &f.matchingFont,       &f.wheelFont};
}

TEST_F(ConfigFontsTest, SizesFollowTheDeviceAndTheButtonPictures) {
    struct Case {
        const char* device;
        // Answer fonts: 0.35 of the height of "ans-button.png" (80, 101, 118
        // and 170 points high); button font: 0.4 of "hs-button.png" (89, 89, 104, 150).
        int answer;
        // Fractions are dropped, not rounded: 0.4 * 89 = 35.6 is expected as 35, and for an answer
        // font 0.35 * 170 = 59.5 is expected as 59.
        int button;
        // startScreen, flipScore, panel, panelSmall, avatarFrame, largeText,
        // category, list, listLight, matchingLarge, matching, wheel.
        std::array<int, 12> scaled;
    };
    const Case cases[] = {
        {"iphone4s", 28, 35, {41, 51, 41, 27, 20, 78, 39, 23, 23, 78, 34, 21}},
        {"iphone5", 35, 35, {49, 61, 49, 32, 23, 92, 46, 27, 27, 92, 41, 24}},
        {"iphone6", 41, 41, {57, 71, 57, 38, 27, 108, 54, 32, 32, 108, 48, 29}},
        {"iphone6plus", 59, 60, {82, 102, 82, 54, 39, 155, 78, 46, 46, 155, 69, 41}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        useDevice(c.device);
        // Emptied for each device, so the log line looked for below must come from this pass.
        log().clear();
        zv::Config::getInstance()->setDeviceType(c.device);
        EXPECT_EQ(zv::Config::getInstance()->getDeviceType(), c.device);
        const zv::ConfigFonts& f = zv::Config::getInstance()->fonts;
        for (const FontConfigTTF* answer : {&f.answerFont, &f.answerItalicFont, &f.answerDarkFont,
                                            &f.answerOutlinedFont, &f.answerOutlinedItalicFont})
            EXPECT_EQ(answer->fontSize, c.answer);
        EXPECT_EQ(f.buttonFont.fontSize, c.button);
        // Same order as the names listed over Case::scaled; a swap here would compare one style
        // with the size of another.
        const std::array<int, 12> scaled = {f.startScreenFont.fontSize,  f.flipScoreFont.fontSize,
                                            f.panelFont.fontSize,        f.panelSmallFont.fontSize,
                                            f.avatarFrameFont.fontSize,  f.largeTextFont.fontSize,
                                            f.categoryFont.fontSize,     f.listFont.fontSize,
                                            f.listLightFont.fontSize,    f.matchingLargeFont.fontSize,
                                            f.matchingFont.fontSize,     f.wheelFont.fontSize};
        EXPECT_EQ(scaled, c.scaled);
        // Matches only the start of the number: the multiplier is below one on each of the four
        // devices.
        EXPECT_TRUE(log().contains("--- fonts: resolutionMult: 0."));
    }
}

TEST_F(ConfigFontsTest, StylesAreTheSameOnEveryDevice) {
    const Color4B none(0, 0, 0, 0);
    const Color4B light(246, 234, 228, 255), rust(137, 42, 7, 255), cream(255, 229, 167, 255);
    const Color4B black(0, 0, 0, 255), brown(77, 29, 8, 255), amber(239, 193, 141, 255);
    const Color4B white(255, 255, 255, 255), olive(122, 121, 82, 255), darkBrown(44, 11, 0, 255);
    const char* semibold = "OpenSans-Semibold.ttf";
    const char* italic = "OpenSans-SemiboldItalic.ttf";
    const char* bold = "OpenSans-Bold.ttf";
    // The size is left at 0 in both helpers because the loop below clears the real size before it
    // compares.
    auto shadow = [&](const char* file, Color4B text, Color4B colour, Size offset) {
        return FontConfigTTF(file, 0, text, true, colour, offset, false, none, 0);
    };
    auto outline = [&](const char* file, Color4B text, Color4B colour, int size) {
        return FontConfigTTF(file, 0, text, false, none, Size(), true, colour, size);
    };
    const FontConfigTTF expected[18] = {
        shadow("DroidSans-Bold.ttf", Color4B(239, 217, 205, 255), black, Size(0, -2)),
        shadow(semibold, light, rust, Size(0, -2)),
        shadow(italic, light, rust, Size(0, -2)),
        shadow(semibold, Color4B(111, 47, 12, 255), Color4B(255, 229, 214, 255), Size(0.6f, -0.6f)),
        outline(semibold, white, olive, 3),
        outline(italic, white, olive, 3),
        shadow(semibold, light, rust, Size(0, -2)),
        shadow(semibold, brown, white, Size(1, -1)),
        shadow("DroidSans-Bold.ttf", cream, black, Size(0, -2)),
        shadow("DroidSans.ttf", cream, black, Size(0, -2)),
        outline(semibold, Color4B(96, 40, 6, 255), brown, 1),
        shadow("DroidSans.ttf", cream, black, Size(0, -3)),
        shadow("DroidSans.ttf", cream, black, Size(0, -3)),
        FontConfigTTF(bold, 0, brown, false, none, Size(), false, none, 0),
        FontConfigTTF(bold, 0, Color4B(164, 135, 101, 255), false, none, Size(), false, none, 0),
        shadow(bold, amber, darkBrown, Size(0, -4)),
        shadow(bold, amber, darkBrown, Size(0, -2)),
        shadow(semibold, Color4B(110, 70, 47, 255), Color4B(44, 11, 0, 100), Size(0, -1)),
    };
    for (const char* device : {"iphone4s", "iphone5", "iphone6", "iphone6plus"}) {
        SCOPED_TRACE(device);
        useDevice(device);
        zv::ConfigFonts fonts;
        fonts.set(device);
        const auto got = entries(fonts);
        for (size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(i);
            // A copy, since the set is reached through const pointers and the size has to be
            // cleared. Here a size only needs to be positive; the exact values are checked in the
            // test of the sizes.
            FontConfigTTF style = *got[i];
            EXPECT_GT(style.fontSize, 0);
            style.fontSize = 0;
            EXPECT_EQ(style, expected[i]);
        }
    }
}

TEST_F(ConfigFontsTest, TheSetIsEmptyUntilADeviceTypeIsGiven) {
    const zv::ConfigFonts fonts;
    for (const FontConfigTTF* style : entries(fonts)) EXPECT_EQ(*style, FontConfigTTF());
    // The fields are spelled out because the loop above compares with a default style and would
    // still pass if the defaults themselves changed.
    const FontConfigTTF empty;
    EXPECT_EQ(empty.fontPath, "");
    EXPECT_EQ(empty.fontSize, 0);
    EXPECT_EQ(empty.textColor, Color4B(0, 0, 0, 0));
    EXPECT_EQ(empty.shadowColor, Color4B(0, 0, 0, 0));
    EXPECT_EQ(empty.outlineColor, Color4B(0, 0, 0, 0));
    EXPECT_EQ(empty.shadowOffset, Size(0, 0));
    EXPECT_FALSE(empty.shadowEnabled);
    EXPECT_FALSE(empty.outlineEnabled);
    EXPECT_EQ(empty.outlineSize, 0);
}

TEST_F(ConfigFontsTest, MissingButtonPicturesGiveSizeZeroWithALogLine) {
    // Without the device folder the two pictures cannot be found. The start screen size keeps its
    // iphone6 value of 57, so it does not depend on a picture.
    engine::FileUtils::getInstance()->setSearchPaths({"res"});
    zv::ConfigFonts fonts;
    fonts.set("iphone6");
    EXPECT_EQ(fonts.answerFont.fontSize, 0);
    EXPECT_EQ(fonts.buttonFont.fontSize, 0);
    EXPECT_EQ(fonts.startScreenFont.fontSize, 57);
    EXPECT_TRUE(log().contains("--- fonts: picture ans-button.png not found"));
    EXPECT_TRUE(log().contains("--- fonts: picture hs-button.png not found"));
}

TEST_F(ConfigFontsTest, AnUnknownDeviceTypeGetsTheLargestSizes) {
    useDevice("iphone6plus");
    zv::ConfigFonts fonts;
    fonts.set("ipad");
    // 82 and 41 are the iphone6plus sizes from the table of the first test.
    EXPECT_EQ(fonts.startScreenFont.fontSize, 82);
    EXPECT_EQ(fonts.wheelFont.fontSize, 41);
    EXPECT_TRUE(log().contains("unknown device type \"ipad\""));
}

}  // namespace
