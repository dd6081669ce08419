/*
 * Checks a text label's size, line breaks, effects and drawing, mostly by measuring the same
 * string straight from the font and comparing, so that few expectations depend on the numbers of a
 * font file. Labels come from static create functions, are changed through setters and are read
 * back at once, without a frame in between. Only the tests that look at draw commands attach the
 * label to the scene and run a frame. The fixture drops the font cache before each test, so no
 * test relies on fonts loaded by an earlier one.
 */
#include "support/EngineFixture.h"

#include "engine/app/Director.h"

#include "engine/text/FontCache.h"
#include "engine/text/FontFreeType.h"
#include "engine/text/Label.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Color3B;
using engine::Color4B;
using engine::FontFreeType;
using engine::Label;
using engine::LabelEffect;
using engine::Size;
using engine::TextHAlignment;
using engine::TextVAlignment;
using engine::TTFConfig;
using engine::Vec2;
using testing_support::EngineFixture;

// Both the font used for measuring and the path a label reports after it has fallen back to the
// default.
const char* const kDejaVu = FontFreeType::kDefaultFontPath;
const char* const kBitmapFont = "res/fonts/placeholder-bitmap.fnt";

class LabelTest : public EngineFixture {
protected:
    // The base class is constructed first, so the cache is emptied once the engine for this test
    // stands. The cache is a shared instance and would otherwise carry over from test to test.
    LabelTest() : EngineFixture(Size(640, 960)) { engine::FontCache::destroyInstance(); }

    static FontFreeType* dejaVu(float size) { return FontFreeType::create(kDejaVu, size); }
    // The width of one unwrapped line, taken from the font without a label. This is the reference
    // for the label's own layout.
    static float widthOf(const std::string& text, float size) { return dejaVu(size)->measureText(text).width; }

    // Runs one frame and keeps, in drawing order, the commands that belong to root or to a node
    // below it. Letters drawn as sprites under a label are thus counted with it. The label must
    // already be in the scene, or the frame has nothing of it to report.
    std::vector<engine::DrawCommand> commandsOf(const engine::Node* root) {
        frames(1);
        std::vector<engine::DrawCommand> found;
        for (const auto& command : director().getRenderer()->lastFrameCommands()) {
            // The walk starts at the command's own node, so root's own commands match too. A
            // command without a node ends the walk at once and is left out.
            for (const engine::Node* node = command.node; node; node = node->getParent()) {
                if (node == root) {
                    found.push_back(command);
                    // Leaves the parent walk only, so the search goes on with the next command.
                    break;
                }
            }
        }
        return found;
    }
};

TEST_F(LabelTest, DefaultsThatPlacementsRelyOn) {
    Label* label = Label::createWithTTF("Hi", kDejaVu, 20);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(label->getLabelType(), Label::LabelType::TTF);
    EXPECT_EQ(label->getOverflow(), Label::Overflow::NONE);
    EXPECT_TRUE(label->isWrapEnabled());
    EXPECT_EQ(label->getTextColor(), Color4B(255, 255, 255, 255));
    EXPECT_TRUE(label->getEffects().empty());

    const TTFConfig config;
    EXPECT_EQ(config.fontSize, 12);
    EXPECT_EQ(config.glyphs, engine::GlyphCollection::DYNAMIC);
    EXPECT_FALSE(config.distanceFieldEnabled);
    EXPECT_EQ(config.outlineSize, 0);
    EXPECT_FALSE(config.italics || config.bold || config.underline || config.strikethrough);
}

TEST_F(LabelTest, WidthFollowsTheUnhintedAdvancesAtOnce) {
    Label* label = Label::createWithTTF(TTFConfig(kDejaVu, 40), "");
    ASSERT_NE(label, nullptr);
    float previous = 0;
    // Each text extends the one before it, so the width has to grow at every step. Starting from 0
    // also demands a positive width for "W".
    for (const char* text : {"W", "Wo", "Wor", "Word", "Words", "Words and more"}) {
        SCOPED_TRACE(text);
        label->setString(text);  // no frame in between: the size is current
        EXPECT_FLOAT_EQ(label->getContentSize().width, widthOf(text, 40));
        EXPECT_FLOAT_EQ(label->getContentSize().height, dejaVu(40)->getLineHeight());
        EXPECT_GT(label->getContentSize().width, previous);
        previous = label->getContentSize().width;
    }
    // A fractional size is honoured, not rounded.
    Label* fractional = Label::createWithTTF("Words", kDejaVu, 40.5f);
    EXPECT_FLOAT_EQ(fractional->getContentSize().width, widthOf("Words", 40.5f));
}

TEST_F(LabelTest, HeightsOfOneLetterBlanksAndNothing) {
    const float lineHeight = dejaVu(30)->getLineHeight();
    // Blanks count as a full line with a width, while the empty string has no line and no height
    // at all. A trailing line break opens another, empty line, so "A\n" is as high as "A\nB".
    struct Case {
        const char* text;
        int lines;
        float height;
        bool hasWidth;
    } cases[] = {
        {"A", 1, lineHeight, true},
        {" ", 1, lineHeight, true},
        {"   ", 1, lineHeight, true},
        {"", 0, 0, false},
        {"A\nB", 2, 2 * lineHeight, true},
        {"A\n", 2, 2 * lineHeight, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Label* label = Label::createWithTTF(c.text, kDejaVu, 30);
        EXPECT_EQ(label->getStringNumLines(), c.lines);
        EXPECT_FLOAT_EQ(label->getContentSize().height, c.height);
        EXPECT_EQ(label->getContentSize().width > 0, c.hasWidth);
    }
    // A line is higher than the ink of a capital, so the height above can't have come from the
    // glyph's own box.
    EXPECT_GT(lineHeight, dejaVu(30)->getGlyphMetrics(U'A').height());
    EXPECT_FLOAT_EQ(Label::createWithTTF("A", kDejaVu, 30)->getLineHeight(), lineHeight);
}

TEST_F(LabelTest, WrapsAtBlanksAndCutsLongWords) {
    const float size = 24;
    // The widths leave a margin of 1 or 0.5 so that rounding does not decide a break. Blanks at a
    // break vanish, even three of them, but trailing blanks that fit stay, as in "a b ". A word
    // that is too long is cut: ten letters with room for four give 4 + 4 + 2. It starts on a line
    // of its own, so "go" is not filled up with letters of "abcdefgh".
    struct Case {
        const char* text;
        float width;  // the wrapping width
        std::vector<std::string> lines;
    } cases[] = {
        {"one two three", widthOf("one two", size) + 1, {"one two", "three"}},
        {"one two three", widthOf("one two three", size) + 1, {"one two three"}},
        {"one   two", widthOf("one", size) + 1, {"one", "two"}},
        {"abcdefghij", widthOf("abcd", size) + 0.5f, {"abcd", "efgh", "ij"}},
        {"go abcdefgh", widthOf("abcd", size) + 0.5f, {"go", "abcd", "efgh"}},
        {"one\ntwo three", widthOf("three", size) + 1, {"one", "two", "three"}},
        {"a b ", widthOf("a b ", size) + 0.5f, {"a b "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // This parameter is a whole number, so the width is raised before the cast: 57.2 becomes
        // 58.199 and then 58. A plain cast would give 57, narrower than the words it has to hold.
        Label* byWidth = Label::createWithTTF(TTFConfig(kDejaVu, size), c.text, TextHAlignment::LEFT,
                                              static_cast<int>(c.width + 0.999f));
        Label* label = Label::createWithTTF(TTFConfig(kDejaVu, size), c.text);
        label->setMaxLineWidth(c.width);
        EXPECT_EQ(label->getLines(), c.lines);
        EXPECT_EQ(label->getStringNumLines(), static_cast<int>(c.lines.size()));
        EXPECT_FLOAT_EQ(label->getContentSize().height,
                        static_cast<float>(c.lines.size()) * dejaVu(size)->getLineHeight());
        // With a maximum line width the label is only as wide as its longest line, so the limit is
        // an upper bound here, not the exact width.
        EXPECT_LE(label->getContentSize().width, c.width);
        EXPECT_EQ(byWidth->getStringNumLines(), static_cast<int>(c.lines.size()));

        // The dimensions' width wraps the same, and fixes the content width.
        Label* boxed = Label::createWithTTF(c.text, kDejaVu, size, Size(c.width, 0));
        // The height of 0 in the dimensions sets no limit: all lines are still there.
        EXPECT_EQ(boxed->getLines(), c.lines);
        EXPECT_FLOAT_EQ(boxed->getContentSize().width, c.width);
    }
    // Without wrapping only line breaks count.
    Label* unwrapped = Label::createWithTTF("one two three", kDejaVu, size, Size(widthOf("one", size), 0));
    // The box is only as wide as "one", so with wrapping on, this text would take several lines.
    // Switching it off after creation has to lay the text out anew.
    unwrapped->enableWrap(false);
    EXPECT_EQ(unwrapped->getStringNumLines(), 1);
}

TEST_F(LabelTest, DimensionsPlaceTheLinesByAlignment) {
    const float size = 30;
    FontFreeType* font = dejaVu(size);
    // The ink box of "H", relative to the pen position and the baseline. A letter's sprite is
    // centred on that box, not on its advance.
    const engine::GlyphMetrics h = font->getGlyphMetrics(U'H');
    const float lineWidth = widthOf("Hi", size);
    const float lineHeight = font->getLineHeight();
    const Size box(400, 200);
    // The expected pen start and baseline, measured from the label's lower left corner with y
    // upwards. The baseline is the top of the line minus the ascender. For a box 200 high and a
    // line height of 36, that top is 200 for TOP, (200 + 36) / 2 = 118 for CENTER and 36 for
    // BOTTOM.
    struct Case {
        TextHAlignment horizontal;
        TextVAlignment vertical;
        float penX;
        float baseline;
    } cases[] = {
        {TextHAlignment::LEFT, TextVAlignment::TOP, 0, box.height - font->getAscender()},
        {TextHAlignment::CENTER, TextVAlignment::TOP, (box.width - lineWidth) / 2, box.height - font->getAscender()},
        {TextHAlignment::RIGHT, TextVAlignment::TOP, box.width - lineWidth, box.height - font->getAscender()},
        {TextHAlignment::LEFT, TextVAlignment::CENTER, 0, (box.height + lineHeight) / 2 - font->getAscender()},
        {TextHAlignment::RIGHT, TextVAlignment::BOTTOM, box.width - lineWidth, lineHeight - font->getAscender()},
    };
    for (const Case& c : cases) {
        // Packs both alignments into one number, the horizontal one in the tens and the vertical
        // one in the units, so a failure tells which row it was.
        SCOPED_TRACE(static_cast<int>(c.horizontal) * 10 + static_cast<int>(c.vertical));
        Label* label = Label::createWithTTF("Hi", kDejaVu, size, box, c.horizontal, c.vertical);
        EXPECT_EQ(label->getContentSize(), box);
        engine::Sprite* letter = label->getLetter(0);
        ASSERT_NE(letter, nullptr);
        // The sprite's position is its middle: the pen plus the midpoint between the left and
        // right edges of the ink. The next check does the same vertically from the baseline.
        EXPECT_NEAR(letter->getPositionX(), c.penX + (h.xMin + h.xMax) / 2, 1e-3);
        EXPECT_NEAR(letter->getPositionY(), c.baseline + (h.yMin + h.yMax) / 2, 1e-3);
        EXPECT_NEAR(letter->getContentSize().width, h.width(), 1e-3);
    }
}

TEST_F(LabelTest, OverflowModes) {
    const float size = 30;
    const float lineHeight = dejaVu(size)->getLineHeight();
    const std::string text = "one two three four";

    // SHRINK: a smaller font until the words fit the box, none cut.
    Label* shrunk = Label::createWithTTF(text, kDejaVu, size, Size(widthOf("three", size) * 0.6f, lineHeight * 2));
    // The box is 0.6 times as wide as "three" at size 30. Widths scale with the font size, so that
    // word alone needs a size of about 18 or less, and the two line heights of the box limit it
    // further.
    shrunk->setOverflow(Label::Overflow::SHRINK);
    EXPECT_LT(shrunk->getRenderingFontSize(), size);
    // A lower bound of 6, so that shrinking far more than needed does not pass as a fit.
    EXPECT_GT(shrunk->getRenderingFontSize(), size * 0.2f);
    EXPECT_EQ(shrunk->getContentSize(), Size(widthOf("three", size) * 0.6f, lineHeight * 2));
    // Each line is measured again at the size that was found. The 0.1 allows for rounding in the
    // search for that size.
    for (const std::string& line : shrunk->getLines())
        EXPECT_LE(widthOf(line, shrunk->getRenderingFontSize()), widthOf("three", size) * 0.6f + 0.1f) << line;
    EXPECT_LE(static_cast<float>(shrunk->getStringNumLines()) * dejaVu(shrunk->getRenderingFontSize())->getLineHeight(),
              lineHeight * 2 + 0.1f);
    // A text that fits keeps its size.
    Label* fits = Label::createWithTTF("one", kDejaVu, size, Size(400, 200));
    // SHRINK only ever has to reduce: "one" in a much larger box is not scaled up to fill it.
    fits->setOverflow(Label::Overflow::SHRINK);
    EXPECT_FLOAT_EQ(fits->getRenderingFontSize(), size);

    // CLAMP: lines below the box are not drawn.
    Label* clamped = Label::createWithTTF("one\ntwo\nthree", kDejaVu, size, Size(300, lineHeight * 2 + 1));
    clamped->setOverflow(Label::Overflow::CLAMP);
    // The two getters differ under CLAMP: the number of lines counts the whole text, while
    // getLines holds only those that fit the box.
    EXPECT_EQ(clamped->getStringNumLines(), 3);
    EXPECT_EQ(clamped->getLines(), (std::vector<std::string>{"one", "two"}));
    EXPECT_TRUE(clamped->getLetter(0)->isVisible());
    // Line breaks take an index too: "one" is 0 to 2, the break 3, "two" 4 to 6, the break 7. The
    // clamped letter still exists as a sprite and is merely invisible.
    EXPECT_FALSE(clamped->getLetter(8)->isVisible());  // the "t" of "three"

    // RESIZE_HEIGHT: the width stays, the height is that of the lines.
    Label* resized = Label::createWithTTF(text, kDejaVu, size, Size(widthOf("three four", size) + 1, 5));
    // The given height of 5 is replaced by that of the lines "one two" and "three four". The width
    // keeps wrapping the text and is not tightened to the longer line.
    resized->setOverflow(Label::Overflow::RESIZE_HEIGHT);
    EXPECT_EQ(resized->getStringNumLines(), 2);
    EXPECT_FLOAT_EQ(resized->getContentSize().height, 2 * lineHeight);
    EXPECT_FLOAT_EQ(resized->getContentSize().width, widthOf("three four", size) + 1);

    // NONE: the box is the size, whatever the text needs.
    Label* plain = Label::createWithTTF("one\ntwo\nthree", kDejaVu, size, Size(300, 10));
    EXPECT_EQ(plain->getContentSize(), Size(300, 10));
    EXPECT_EQ(plain->getStringNumLines(), 3);
}

TEST_F(LabelTest, EffectsKeepTheOrderTheyWereEnabledIn) {
    Label* label = Label::createWithTTF("Score", kDejaVu, 40);
    const Size plain = label->getContentSize();
    // The full setup of a label as one step, so that it can be applied twice to the same label
    // below.
    auto style = [](Label* target) {
        target->setTTFConfig(TTFConfig(kDejaVu, 40));
        target->setTextColor(Color4B(10, 20, 30, 255));
        target->enableOutline(Color4B(1, 2, 3, 255), 3);
        target->enableShadow(Color4B(0, 0, 0, 128), Size(4, -4), 0);
    };
    style(label);
    EXPECT_EQ(label->getEffects(), (std::vector<LabelEffect>{LabelEffect::OUTLINE, LabelEffect::SHADOW}));
    EXPECT_EQ(label->getOutlineSize(), 3);
    EXPECT_EQ(label->getOutlineColor(), Color4B(1, 2, 3, 255));
    EXPECT_EQ(label->getShadowOffset(), Size(4, -4));
    EXPECT_EQ(label->getShadowBlurRadius(), 0);
    // The outline of 3 lies on both sides of the text, which adds 2 * 3 = 6 in each direction. The
    // shadow's offset of (4, -4) adds nothing to the size.
    EXPECT_EQ(label->getContentSize(), Size(plain.width + 6, plain.height + 6));
    // The same style again looks the same.
    style(label);
    // The second pass must neither list an effect twice nor move the outline behind the shadow,
    // and its margin must not be added to the size again.
    EXPECT_EQ(label->getEffects(), (std::vector<LabelEffect>{LabelEffect::OUTLINE, LabelEffect::SHADOW}));
    EXPECT_EQ(label->getContentSize(), Size(plain.width + 6, plain.height + 6));

    Label* other = Label::createWithTTF("Score", kDejaVu, 40);
    other->enableShadow();
    other->enableOutline(Color4B(0, 0, 0, 255), 2);
    // The list follows the calls, not a fixed order of the effects: here the shadow came first.
    EXPECT_EQ(other->getEffects(), (std::vector<LabelEffect>{LabelEffect::SHADOW, LabelEffect::OUTLINE}));
    other->disableEffect(LabelEffect::SHADOW);
    EXPECT_EQ(other->getEffects(), (std::vector<LabelEffect>{LabelEffect::OUTLINE}));
    // Without an argument every effect goes, and the outline's margin goes with it, so the size
    // returns to that of the plain text.
    other->disableEffect();
    EXPECT_TRUE(other->getEffects().empty());
    EXPECT_EQ(other->getContentSize(), plain);

    // An outline needs a size, from the call or the configuration.
    log().clear();
    Label* sizeless = Label::createWithTTF("Score", kDejaVu, 40);
    sizeless->enableOutline(Color4B(0, 0, 0, 255));
    EXPECT_FALSE(sizeless->isEffectEnabled(LabelEffect::OUTLINE));
    EXPECT_TRUE(log().contains("outline"));
    // Here the outline size of 2 is the last argument of the configuration, and enableOutline is
    // never called.
    Label* configured = Label::createWithTTF(TTFConfig(kDejaVu, 40, engine::GlyphCollection::DYNAMIC, nullptr, false, 2),
                                             "Score");
    EXPECT_EQ(configured->getOutlineSize(), 2);
}

TEST_F(LabelTest, MissingFontFallsBackToTheDefaultWithALogLine) {
    log().clear();
    Label* label = Label::createWithTTF("Hello", "fonts/no-such-font.ttf", 32);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(log().contains("fonts/no-such-font.ttf"));
    EXPECT_EQ(label->getFontFilePath(), kDejaVu);
    // The fallback replaces only the font file. The requested size of 32 still applies.
    EXPECT_FLOAT_EQ(label->getContentSize().width, widthOf("Hello", 32));

    // A font of the game's assets, found through the search paths.
    Label* found = Label::createWithTTF("Hello", "res/OpenSans-Bold.ttf", 32);
    ASSERT_NE(found, nullptr);
    // Another path and another width together show that this font was really loaded and not
    // replaced by the default.
    EXPECT_NE(found->getFontFilePath(), kDejaVu);
    EXPECT_NE(found->getContentSize().width, widthOf("Hello", 32));
}

TEST_F(LabelTest, SystemFontIsTheDefaultFont) {
    Label* label = Label::createWithSystemFont("Hello", "Arial", 28);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getLabelType(), Label::LabelType::STRING_TEXTURE);
    EXPECT_EQ(label->getSystemFontName(), "Arial");
    EXPECT_EQ(label->getSystemFontSize(), 28);
    // The name "Arial" is kept and reported, but the text is measured with the default font.
    EXPECT_FLOAT_EQ(label->getContentSize().width, widthOf("Hello", 28));
    label->setSystemFontSize(14);
    EXPECT_FLOAT_EQ(label->getContentSize().width, widthOf("Hello", 14));
    EXPECT_FLOAT_EQ(Label::create()->getLineHeight(), dejaVu(Label::kDefaultSystemFontSize)->getLineHeight());
}

TEST_F(LabelTest, BitmapFontMetrics) {
    Label* label = Label::createWithBMFont(kBitmapFont, "AB");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getLabelType(), Label::LabelType::BMFONT);
    // The placeholder font: size 32, lineHeight 40, "A" and "V" kerned by -3.
    EXPECT_FLOAT_EQ(label->getLineHeight(), 40);
    EXPECT_FLOAT_EQ(label->getContentSize().height, 40);
    EXPECT_FLOAT_EQ(label->getBMFontSize(), 32);
    const float ab = label->getContentSize().width;
    EXPECT_GT(ab, 0);
    // Two lines of 40 give a height of 80. The width is that of the widest line, not the sum, so
    // it stays the same.
    label->setString("AB\nAB");
    EXPECT_FLOAT_EQ(label->getContentSize().height, 80);
    EXPECT_FLOAT_EQ(label->getContentSize().width, ab);
    label->setString("AV");
    const float av = label->getContentSize().width;
    label->setString("VA");
    // Kerning depends on the order of the pair. Both strings hold the same two glyphs, so their
    // advances cancel out and only the -3 of "AV" remains as the difference.
    EXPECT_FLOAT_EQ(label->getContentSize().width, av + 3);

    // Twice the font's size, twice the metrics.
    ASSERT_TRUE(label->setBMFontFilePath(kBitmapFont, Vec2(), 64));
    EXPECT_FLOAT_EQ(label->getLineHeight(), 80);
    // The scale is 64 / 32 = 2. The text is still "VA", which is av + 3 wide before scaling.
    EXPECT_FLOAT_EQ(label->getContentSize().width, 2 * (av + 3));

    // A bitmap letter is its glyph's piece of the page.
    engine::Sprite* a = label->getLetter(1);
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a->getTexture(), nullptr);
    // The glyph's piece of the page stays as it is in the texture. The larger size comes from the
    // sprite's scale.
    EXPECT_FLOAT_EQ(a->getScale(), 2);

    log().clear();
    // Unlike a missing TTF font, a missing bitmap font has no fallback: creation returns null, and
    // changing the font of an existing label fails and leaves its old font in place.
    EXPECT_EQ(Label::createWithBMFont("res/fonts/missing.fnt", "AB"), nullptr);
    EXPECT_TRUE(log().contains("missing.fnt"));
    EXPECT_FALSE(label->setBMFontFilePath("res/fonts/missing.fnt"));
    EXPECT_EQ(label->getBMFontFilePath(), kBitmapFont);
}

TEST_F(LabelTest, LettersByCharacterIndex) {
    Label* label = Label::createWithTTF("A b\nné", kDejaVu, 30);
    // Counts characters, not bytes: "é" takes two bytes in UTF-8 but one index. The indices are
    // "A" 0, blank 1, "b" 2, line break 3, "n" 4 and "é" 5.
    EXPECT_EQ(label->getStringLength(), 6);
    struct Case {
        int index;
        bool letter;
    } cases[] = {{-1, false}, {0, true}, {1, false}, {2, true}, {3, false}, {4, true}, {5, true}, {6, false}};
    // Blanks, line breaks and indices outside the text have no sprite and give null. The line
    // break still uses up index 3.
    for (const Case& c : cases) EXPECT_EQ(label->getLetter(c.index) != nullptr, c.letter) << c.index;

    scene()->addChild(label);
    label->setPosition(Vec2(300, 400));
    engine::Sprite* b = label->getLetter(2);
    b->setColor(Color3B(255, 0, 0));
    label->getLetter(0)->setVisible(false);
    label->setTextColor(Color4B(0, 0, 255, 255));
    std::vector<engine::DrawCommand> commands = commandsOf(label);
    // The label draws through its letters now: three visible ones.
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0].text, "b");
    // The colours are multiplied channel by channel: (255, 0, 0) times (0, 0, 255) leaves 0 in
    // each. The letter's own colour thus survives the later change of the text colour.
    EXPECT_EQ(commands[0].color, Color4B(0, 0, 0, 255));  // red letter, blue text
    EXPECT_EQ(commands[1].text, "n");
    EXPECT_EQ(commands[1].color, Color4B(0, 0, 255, 255));

    // New text, fresh letters; the label draws as one text again.
    label->setString("Other");
    // Asking for letters had split the drawing into sprites. Setting a string ends that, and
    // neither the red of one letter nor the hiding of another carries over.
    commands = commandsOf(label);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].kind, engine::DrawCommand::Kind::Text);
    EXPECT_EQ(commands[0].text, "Other");
    EXPECT_EQ(commands[0].fontSize, 30);
}

TEST_F(LabelTest, DrawnColourMixesTextAndNodeColours) {
    Label* label = Label::createWithTTF("Hi", kDejaVu, 30);
    scene()->addChild(label);
    label->setTextColor(Color4B(200, 100, 50, 255));
    label->setColor(Color3B(128, 255, 255));
    label->setOpacity(51);
    std::vector<engine::DrawCommand> commands = commandsOf(label);
    ASSERT_EQ(commands.size(), 1u);
    // Each channel is text colour * node colour / 255: 200 * 128 / 255 is 100.4 and becomes 100,
    // while 255 leaves the other two unchanged. The opacity of 51 becomes the alpha.
    EXPECT_EQ(commands[0].color, Color4B(100, 100, 50, 51));
    EXPECT_EQ(commands[0].size, label->getContentSize());
    // Blanks draw nothing.
    label->setString("  ");
    // The label still has a size here, since blanks have a width, but it issues no command.
    EXPECT_TRUE(commandsOf(label).empty());
}

TEST_F(LabelTest, SpacingSettings) {
    const float size = 30;
    Label* label = Label::createWithTTF("abcd", kDejaVu, size);
    const float plain = label->getContentSize().width;
    label->setAdditionalKerning(2.5f);
    // Extra kerning goes between letters only: four letters have three gaps, which adds 7.5.
    EXPECT_FLOAT_EQ(label->getContentSize().width, plain + 3 * 2.5f);

    label->setString("ab\ncd");
    label->setLineHeight(50);
    EXPECT_FLOAT_EQ(label->getLineHeight(), 50);
    EXPECT_FLOAT_EQ(label->getContentSize().height, 100);
    // Line spacing also counts gaps only: 2 * 50 + 1 * 10 = 110.
    label->setLineSpacing(10);
    EXPECT_FLOAT_EQ(label->getContentSize().height, 110);
    // Zero is not a height but the way back to the font's own line height.
    label->setLineHeight(0);
    EXPECT_FLOAT_EQ(label->getLineHeight(), dejaVu(size)->getLineHeight());
}

}  // namespace
