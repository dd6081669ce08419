/*
 * Applies font styles to labels and checks the font, size, colours and effects that result, for
 * TrueType and bitmap fonts. A test makes a label with a text, lets a style configure it, then
 * reads the label back through its getters or through a snapshot that two labels can be compared
 * by. Font files are found through search paths held by a singleton, so the fixture sets these
 * before a test body runs. Tests that use the styles of a device select the device type on the
 * shared Config first and read its fonts afterwards. Failing styles are checked by their log lines
 * and by what the label keeps.
 */
#include "core/config/Config.h"
#include "core/fonts/FontConfigBMFont.h"
#include "core/fonts/FontConfigTTF.h"
#include "support/EngineFixture.h"

#include "engine/storage/FileUtils.h"
#include "engine/text/Label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Color4B;
using engine::Label;
using engine::LabelEffect;
using engine::Size;
using zv::FontConfigTTF;

class FontConfigTest : public testing_support::EngineFixture {
protected:
    // The paths belong to the FileUtils singleton and not to a style or label, so they must be set
    // before the first configureLabel looks for a font file.
    FontConfigTest() {
        engine::FileUtils::getInstance()->setSearchPaths(
            {"res/iphone6", "res", "res/fonts", "res/iphone6/common-images", "res/iphone6/question-screen"});
    }

    // An autoreleased label with a text, in the system font.
    static Label* labelWith(const std::string& text) {
        Label* label = Label::create();
        label->setString(text);
        return label;
    }
};

// Everything about a label that a style can change.
struct Look {
    std::string configPath;
    float configSize = 0;
    // One flag for all the TTFConfig options that the styles leave alone. A style that switched on
    // bold, for example, would turn it false.
    bool configDefaults = false;
    // The path the label resolved, while configPath is the name as the style gave it:
    // "OpenSans-Bold.ttf" there, a path containing "res/OpenSans-Bold.ttf" here.
    std::string fontFile;
    Color4B text;
    // Compared as a sequence, so the same effects in another order make two looks differ.
    std::vector<LabelEffect> effects;
    int outlineSize = 0;
    Color4B outlineColor;
    Color4B shadowColor;
    Size shadowOffset;
    int shadowBlur = 0;
    Size contentSize;

    // Copies the values out, so a snapshot does not change when the label is styled again. The
    // label must not be null, since the initialiser list already reads from it.
    explicit Look(const Label* label)
        : configPath(label->getTTFConfig().fontFilePath),
          configSize(label->getTTFConfig().fontSize),
          fontFile(label->getFontFilePath()),
          text(label->getTextColor()),
          effects(label->getEffects()),
          outlineSize(label->getOutlineSize()),
          outlineColor(label->getOutlineColor()),
          shadowColor(label->getShadowColor()),
          shadowOffset(label->getShadowOffset()),
          shadowBlur(label->getShadowBlurRadius()),
          contentSize(label->getContentSize()) {
        const engine::TTFConfig& c = label->getTTFConfig();
        configDefaults = c.glyphs == engine::GlyphCollection::DYNAMIC && c.customGlyphs.empty() &&
                         !c.distanceFieldEnabled && c.outlineSize == 0 && !c.italics && !c.bold && !c.underline &&
                         !c.strikethrough;
    }
    // A field added to the struct must be added here as well, or the test that applies styles
    // twice will not notice a change in it.
    bool operator==(const Look& o) const {
        return configPath == o.configPath && configSize == o.configSize && configDefaults == o.configDefaults &&
               fontFile == o.fontFile && text == o.text && effects == o.effects && outlineSize == o.outlineSize &&
               outlineColor == o.outlineColor && shadowColor == o.shadowColor && shadowOffset == o.shadowOffset &&
               shadowBlur == o.shadowBlur && contentSize == o.contentSize;
    }
};

TEST_F(FontConfigTest, AStyleWithoutEffectsSetsOnlyTheFontAndTheTextColour) {
    // Both effects are switched off but still get distinct colours, an offset and a size. The
    // empty effect list below thus shows that the flags decide, whatever the other values are.
    const FontConfigTTF style("OpenSans-Bold.ttf", 32, Color4B(77, 29, 8, 255), false, Color4B(1, 2, 3, 4),
                              Size(5, 6), false, Color4B(7, 8, 9, 10), 4);
    Label* label = labelWith("Zevolant");
    style.configureLabel(label);
    const Look look(label);
    EXPECT_EQ(look.configPath, "OpenSans-Bold.ttf");
    EXPECT_EQ(look.configSize, 32.0f);
    EXPECT_TRUE(look.configDefaults);
    EXPECT_EQ(label->getLabelType(), Label::LabelType::TTF);
    // Asks for the end of the path only, so the directory in front of res/ may vary.
    EXPECT_NE(look.fontFile.find("res/OpenSans-Bold.ttf"), std::string::npos) << look.fontFile;
    EXPECT_EQ(look.text, Color4B(77, 29, 8, 255));
    EXPECT_TRUE(look.effects.empty());
}

TEST_F(FontConfigTest, TheOutlineIsAppliedBeforeTheShadow) {
    // After the text colour come the shadow's flag, colour and offset, then the outline's flag,
    // colour and size. The two colours differ, so swapped groups would show up below.
    const FontConfigTTF style("OpenSans-Semibold.ttf", 40, Color4B(255, 255, 255, 255), true,
                              Color4B(137, 42, 7, 255), Size(0, -2), true, Color4B(122, 121, 82, 255), 3);
    Label* label = labelWith("Right answer");
    style.configureLabel(label);
    // Having both effects is not enough: {SHADOW, OUTLINE} would fail this comparison.
    EXPECT_EQ(label->getEffects(), (std::vector<LabelEffect>{LabelEffect::OUTLINE, LabelEffect::SHADOW}));
    EXPECT_EQ(label->getOutlineSize(), 3);
    EXPECT_EQ(label->getOutlineColor(), Color4B(122, 121, 82, 255));
    EXPECT_EQ(label->getShadowColor(), Color4B(137, 42, 7, 255));
    EXPECT_EQ(label->getShadowOffset(), Size(0, -2));
    // The style has no blur argument, so a sharp shadow is expected.
    EXPECT_EQ(label->getShadowBlurRadius(), 0);
    // The outline size of 3 goes to the label itself, and the field of the same name in the TTF
    // config stays 0.
    EXPECT_EQ(label->getTTFConfig().outlineSize, 0);
}

TEST_F(FontConfigTest, EveryStyleOfTheDeviceAppliedTwiceLooksAsOnce) {
    zv::Config::getInstance()->setDeviceType("iphone6");
    const zv::ConfigFonts& f = zv::Config::getInstance()->fonts;
    // The list is kept by hand: a style added to the config is tested only once it is added here.
    const FontConfigTTF* styles[] = {&f.startScreenFont,   &f.answerFont,       &f.answerItalicFont,
                                     &f.answerDarkFont,    &f.answerOutlinedFont, &f.answerOutlinedItalicFont,
                                     &f.buttonFont,        &f.flipScoreFont,    &f.panelFont,
                                     &f.panelSmallFont,    &f.avatarFrameFont,  &f.largeTextFont,
                                     &f.categoryFont,      &f.listFont,         &f.listLightFont,
                                     &f.matchingLargeFont, &f.matchingFont,     &f.wheelFont};
    for (const FontConfigTTF* style : styles) {
        SCOPED_TRACE(style->fontPath + " " + std::to_string(style->fontSize));
        log().clear();
        Label* once = labelWith("Who painted it? 42");
        style->configureLabel(once);
        // Needs the same text as the first label, because the content size is part of the look.
        Label* twice = labelWith("Who painted it? 42");
        style->configureLabel(twice);
        // Anything that piles up on a second pass shows here. An outline added again, for
        // instance, would give {OUTLINE, OUTLINE} against {OUTLINE}.
        style->configureLabel(twice);
        EXPECT_EQ(Look(once), Look(twice));
        // The device's own font file was found, at the style's size.
        EXPECT_NE(once->getFontFilePath().find("res/" + style->fontPath), std::string::npos)
            << once->getFontFilePath();
        EXPECT_EQ(once->getTTFConfig().fontSize, static_cast<float>(style->fontSize));
        EXPECT_EQ(once->isEffectEnabled(LabelEffect::OUTLINE), style->outlineEnabled);
        EXPECT_EQ(once->isShadowEnabled(), style->shadowEnabled);
        // Two labels that both came out empty would still compare equal, so a real height is
        // required too.
        EXPECT_GT(once->getContentSize().height, 0.0f);
    }
}

TEST_F(FontConfigTest, ABitmapFontStyleUsesTheFontsOwnSize) {
    Label* label = labelWith("Score 120");
    // The style is a temporary that is gone after this statement, so the checks below also show
    // that the label does not need it any more.
    zv::FontConfigBMFont("placeholder-bitmap.fnt").configureLabel(label);
    EXPECT_EQ(label->getLabelType(), Label::LabelType::BMFONT);
    EXPECT_EQ(label->getBMFontFilePath(), "placeholder-bitmap.fnt");
    // The style was given a path and no size, so the 32 has to come from the font.
    EXPECT_EQ(label->getBMFontSize(), 32.0f);
    // A copy, so it still holds the first size after the second pass.
    const Size once = label->getContentSize();
    zv::FontConfigBMFont("placeholder-bitmap.fnt").configureLabel(label);
    EXPECT_EQ(label->getContentSize(), once);
    EXPECT_GT(once.width, 0.0f);
}

TEST_F(FontConfigTest, AMissingBitmapFontLeavesTheLabelAsItWas) {
    EXPECT_EQ(zv::FontConfigBMFont().fontPath, "");
    Label* label = labelWith("Score");
    const FontConfigTTF style("OpenSans-Bold.ttf", 20, Color4B(1, 2, 3, 255), false, Color4B(), Size(), false,
                              Color4B(), 0);
    // Gives the label a TrueType font first, so that there is a state which the failing bitmap
    // style could damage.
    style.configureLabel(label);
    zv::FontConfigBMFont("absent.fnt").configureLabel(label);
    EXPECT_EQ(label->getLabelType(), Label::LabelType::TTF);
    EXPECT_EQ(label->getTTFConfig().fontFilePath, "OpenSans-Bold.ttf");
    EXPECT_TRUE(log().contains("absent.fnt"));
}

TEST_F(FontConfigTest, NoLabelIsLoggedAndIgnored) {
    zv::Config::getInstance()->setDeviceType("iphone6");
    zv::Config::getInstance()->fonts.listFont.configureLabel(nullptr);
    zv::FontConfigBMFont("placeholder-bitmap.fnt").configureLabel(nullptr);
    // The file name in this message is that of the device's listFont, so another font for it in
    // the config means another text here.
    EXPECT_TRUE(log().contains("--- fonts: no label to style with OpenSans-Bold.ttf"));
    EXPECT_TRUE(log().contains("--- fonts: no label to style with placeholder-bitmap.fnt"));
}

}  // namespace
