/*
 * Checks text measurement with outline fonts, UTF-8 conversion and the reader for bitmap font
 * descriptions. Fonts are created by path and size through a shared cache; a font that cannot be
 * loaded is replaced by the default one, and a single letter that a font lacks is taken from a
 * second font. Expected sizes come from the fonts' own design units or from ratios between two
 * measurements, with small tolerances. The bitmap font tests feed in short descriptions and check
 * both the parsed fields and the refusal of incomplete ones.
 */
#include "engine/text/BMFontConfiguration.h"
#include "engine/text/FontCache.h"
#include "engine/text/FontFreeType.h"
#include "engine/base/Utf8.h"

#include "ServicesFixture.h"

#include <gtest/gtest.h>

using engine::FontFreeType;

namespace {
const char* kDejaVu = FontFreeType::kDefaultFontPath;
// Both fonts are named by absolute path, so the tests need them installed on the machine.
const char* kOpenSans = "/usr/share/fonts/truetype/open-sans/OpenSans-Semibold.ttf";
}  // namespace

class FontTest : public ServicesTest {};

TEST_F(FontTest, WidthGrowsWithTheText) {
    FontFreeType* font = FontFreeType::create(kDejaVu, 40);
    ASSERT_NE(font, nullptr);
    EXPECT_FALSE(font->isFallback());
    EXPECT_EQ(font->getFamilyName(), "DejaVu Sans");
    float previous = 0;
    // Each text extends the one before it, so the width must rise strictly at every step.
    for (const char* text : {"W", "Wo", "Wor", "Word", "Words"}) {
        SCOPED_TRACE(text);
        const float width = font->measureText(text).width;
        EXPECT_GT(width, previous);
        previous = width;
    }
    // Unhinted advances scale with the size (no rounding to whole pixels).
    FontFreeType* twice = FontFreeType::create(kDejaVu, 80);
    // Twice the size must give twice the width; advances rounded to whole pixels at each size
    // would drift apart by more than 0.1 over five letters.
    EXPECT_NEAR(twice->measureText("Words").width, 2 * font->measureText("Words").width, 0.1);
    FontFreeType* fractional = FontFreeType::create(kDejaVu, 40.5f);
    // A fractional size is honoured too: 40.5 / 40 makes the text 1.25 percent wider, while a size
    // cut to 40 would leave it unchanged.
    EXPECT_NEAR(fractional->measureText("Words").width, font->measureText("Words").width * 40.5 / 40, 0.1);
}

TEST_F(FontTest, VerticalMetricsAndTheHeightOfA) {
    FontFreeType* font = FontFreeType::create(kDejaVu, 100);
    ASSERT_NE(font, nullptr);
    EXPECT_GT(font->getAscender(), 0);
    EXPECT_LT(font->getDescender(), 0);
    EXPECT_GE(font->getLineGap(), 0);
    // The descender is negative, so subtracting it adds the depth below the baseline to the height
    // above it.
    EXPECT_FLOAT_EQ(font->getLineHeight(), font->getAscender() - font->getDescender() + font->getLineGap());
    // DejaVu Sans: ascender 1901, descender -483 in 2048 units.
    EXPECT_NEAR(font->getAscender(), 100.0 * 1901 / 2048, 0.01);
    // 483 units of 2048 at size 100 give about 23.58 below the baseline, and the ascender above
    // comes to about 92.82.
    EXPECT_NEAR(font->getDescender(), -100.0 * 483 / 2048, 0.01);

    const engine::GlyphMetrics a = font->getGlyphMetrics(U'A');
    EXPECT_TRUE(a.found);
    EXPECT_NEAR(a.height(), 72.9, 1.0);  // cap height 1493 units
    // The letter stands on the baseline, which is where y is 0.
    EXPECT_NEAR(a.yMin, 0, 0.01);
    EXPECT_GT(a.width(), 0);
    // The outline of a letter may reach slightly past its advance, so the advance is only required
    // to be close to the width.
    EXPECT_GT(a.advance, a.width() * 0.9);
    EXPECT_LT(a.height(), font->getLineHeight());
}

TEST_F(FontTest, BlankAndEmptyTextStillHaveALineHeight) {
    FontFreeType* font = FontFreeType::create(kDejaVu, 30);
    const engine::Size blank = font->measureText(" ");
    EXPECT_GT(blank.width, 0);
    // A space has no outline, so the height comes from the line height and not from the boxes of
    // the glyphs.
    EXPECT_FLOAT_EQ(blank.height, font->getLineHeight());
    EXPECT_GT(blank.height, 0);
    EXPECT_EQ(font->measureText("").width, 0);
    EXPECT_FLOAT_EQ(font->measureText("").height, font->getLineHeight());
    const engine::Size twoLines = font->measureText("ab\nabcd");
    EXPECT_FLOAT_EQ(twoLines.height, 2 * font->getLineHeight());
    // The width of a text with several lines is that of its widest line, here the second.
    EXPECT_FLOAT_EQ(twoLines.width, font->measureText("abcd").width);
    // The empty line between the two breaks counts as a line of its own, which gives three.
    EXPECT_EQ(font->measureLines("a\n\nb").size(), 3u);
    EXPECT_EQ(font->getGlyphMetrics(U' ').width(), 0);
}

TEST_F(FontTest, KerningIsOptional) {
    FontFreeType* font = FontFreeType::create(kDejaVu, 50);
    const float plain = font->measureText("AVAV").width;
    const float kerned = font->measureText("AVAV", true).width;
    EXPECT_LE(kerned, plain);
    // AVAV holds the pairs AV, VA and AV, so the difference is twice the first kerning plus once
    // the second. Kerning depends on the order of the letters and is zero or negative here.
    EXPECT_FLOAT_EQ(kerned - plain, 2 * font->getKerning(U'A', U'V') + font->getKerning(U'V', U'A'));
}

TEST_F(FontTest, Utf8TextIsMeasuredByCodePoint) {
    FontFreeType* font = FontFreeType::create(kDejaVu, 20);
    // The two bytes form one code point, so the width is a single advance and not two.
    EXPECT_FLOAT_EQ(font->measureText("\xC3\xA9").width, font->getGlyphMetrics(U'\u00E9').advance);
    EXPECT_TRUE(font->hasGlyph(U'\u00E9'));
    EXPECT_FALSE(font->hasGlyph(U'\U000F0001'));
    EXPECT_FALSE(font->getGlyphMetrics(U'\U000F0001').found);
    // These four bytes encode U+F0001, the same code point that was reported as missing above.
    EXPECT_GT(font->measureText("\xF3\xB0\x80\x81").width, 0);  // the fallback glyph still advances
}

// Characters the game's fonts lack (marks of script and place names) are
// measured and drawn from the system font of the same weight; what neither
// has stays the font's own missing-glyph box.
TEST_F(FontTest, LettersAFontLacksComeFromTheFallbackFontOfItsWeight) {
    const std::string openSansBold = "/usr/share/fonts/truetype/open-sans/OpenSans-Bold.ttf";
    const struct {
        std::string font;
        char32_t letter;
        std::string drawnBy;  // empty: the font itself
        bool found;
    } rows[] = {
        {kOpenSans, U'\u1E6C', kDejaVu, true},  // T with dot below
        {kOpenSans, U'\u02BB', kDejaVu, true},  // modifier letter turned comma
        {kOpenSans, U'\u0259', kDejaVu, true},  // schwa
        {openSansBold, U'\u1E6C', FontFreeType::kBoldGlyphFallbackPath, true},
        {kOpenSans, U'A', "", true},
        {kOpenSans, U'\U000F0001', "", false},
        {kDejaVu, U'\U000F0001', "", false},
    };
    // The rows cover three outcomes: the letter is borrowed from another font, found in the font
    // itself, or found in neither. In the last case glyphFont still returns the font itself, so
    // callers always have something to draw with.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.font + " U+" + std::to_string(static_cast<unsigned>(row.letter)));
        FontFreeType* font = FontFreeType::create(row.font, 30);
        ASSERT_NE(font, nullptr);
        ASSERT_FALSE(font->isFallback());
        const FontFreeType* drawing = font->glyphFont(row.letter);
        ASSERT_NE(drawing, nullptr);
        EXPECT_EQ(drawing->getFontPath(), row.drawnBy.empty() ? font->getFontPath() : row.drawnBy);
        // The borrowed letter is drawn at the size of the font that asked, so it fits the text
        // around it.
        EXPECT_FLOAT_EQ(drawing->getFontSize(), 30);
        const engine::GlyphMetrics metrics = font->getGlyphMetrics(row.letter);
        EXPECT_EQ(metrics.found, row.found);
        // The measured advance has to come from the font that draws the letter, or the letters
        // after it would be misplaced.
        EXPECT_FLOAT_EQ(metrics.advance, drawing->getGlyphMetrics(row.letter).advance);
        EXPECT_GT(metrics.advance, 0);
    }
    // The default font has no further fallback, so the search for a letter ends there.
    EXPECT_EQ(FontFreeType::create(kDejaVu, 30)->getGlyphFallback(), nullptr);
}

TEST_F(FontTest, MissingFontsFallBackToTheDefaultWithALogLine) {
    FontFreeType* font = FontFreeType::create("Nowhere-Bold.ttf", 24);
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->isFallback());
    // The font reports the path actually loaded, while the requested path keeps the name the
    // caller gave.
    EXPECT_EQ(font->getFontPath(), kDejaVu);
    EXPECT_EQ(font->getRequestedPath(), "Nowhere-Bold.ttf");
    EXPECT_TRUE(log.contains("font Nowhere-Bold.ttf not found, using the default font"));

    log.clear();
    // The replacement is cached under the requested name and size, so the second call returns the
    // same object without searching or logging again.
    EXPECT_EQ(FontFreeType::create("Nowhere-Bold.ttf", 24), font);  // cached: logged once
    EXPECT_TRUE(log.lines().empty());

    // This file can be found but not read as a font, which is a different failure with its own log
    // text; the outcome is the same default font.
    put("fake.ttf", "this is not a font");
    FontFreeType* fake = FontFreeType::create("fake.ttf", 24);
    ASSERT_NE(fake, nullptr);
    EXPECT_TRUE(fake->isFallback());
    EXPECT_TRUE(log.contains("unreadable"));

    // A size of zero or less is a misuse that no other font can mend, so the result is null and
    // callers have to check for it.
    EXPECT_EQ(FontFreeType::create(kDejaVu, 0), nullptr);
    EXPECT_EQ(FontFreeType::create(kDejaVu, -3), nullptr);
}

TEST_F(FontTest, FontsAreFoundThroughTheSearchPathsAndCachedByPathAndSize) {
    std::string bytes;
    // The system font is copied into the test folder so that a plain file name can be found
    // through a search path.
    ASSERT_TRUE(files()->readFile(kOpenSans, bytes));
    put("res/OpenSans-Semibold.ttf", bytes);
    files()->setSearchPaths({"res"});
    FontFreeType* font = FontFreeType::create("OpenSans-Semibold.ttf", 30);
    ASSERT_NE(font, nullptr);
    EXPECT_FALSE(font->isFallback());
    EXPECT_EQ(font->getFontPath(), dir.file("res/OpenSans-Semibold.ttf"));
    EXPECT_EQ(FontFreeType::create("OpenSans-Semibold.ttf", 30), font);
    EXPECT_NE(FontFreeType::create("OpenSans-Semibold.ttf", 31), font);
    // Sizes 30 and 31 are separate entries and the repeated request for 30 adds none. The exact
    // count relies on the cache being empty when the test starts.
    EXPECT_EQ(engine::FontCache::getInstance()->getFontCount(), 2u);
    engine::FontCache::getInstance()->removeUnusedFonts();
    // Pointers returned by create do not keep a font in the cache, so both are dropped and must
    // not be used after this.
    EXPECT_EQ(engine::FontCache::getInstance()->getFontCount(), 0u);
}

TEST(Utf8Test, DecodesAndMarksMalformedSequences) {
    const struct {
        const char* name;
        std::string text;
        std::u32string expected;
        bool valid;
    } cases[] = {
        {"ascii", "abc", U"abc", true},
        {"two bytes", "\xC3\xA9", U"\u00E9", true},
        {"three bytes", "\xE2\x82\xAC", U"\u20AC", true},
        {"four bytes", "\xF0\x9F\x98\x80", U"\U0001F600", true},
        {"stray continuation", "a\x80z", U"a\uFFFDz", false},
        {"cut short", "a\xE2\x82", U"a\uFFFD", false},
        {"bad continuation", "\xE2(z", U"\uFFFD(z", false},
        {"overlong", "\xC0\xAF", U"\uFFFD", false},
        {"surrogate", "\xED\xA0\x80", U"\uFFFD", false},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD", false},
    };
    // Each malformed sequence becomes one U+FFFD and decoding goes on after it, with false as the
    // result. In "bad continuation", E2 announces three bytes but "(" cannot continue it, so only
    // E2 is replaced and "(z" is kept. The overlong, surrogate and too large sequences are
    // consumed whole, which gives one mark and not one per byte.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::u32string out;
        EXPECT_EQ(engine::Utf8::decode(c.text, out), c.valid);
        EXPECT_EQ(out, c.expected);
    }
    // The three code points take two, three and four bytes, so each longer form of the encoding is
    // covered.
    EXPECT_EQ(engine::Utf8::encode(U"\u00E9\u20AC\U0001F600"), "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    // Five bytes make three code points; the length does not count bytes.
    EXPECT_EQ(engine::Utf8::length("\xC3\xA9t\xC3\xA9"), 3u);
}

class BMFontTest : public ServicesTest {};

TEST_F(BMFontTest, ParsesTheTextFormat) {
    // The sample has three good char lines and one whose id is not a number. It is the eighth line
    // of the text, which is the number expected in the log, with lines counted from 1.
    const std::string fnt =
        "info face=\"Big Font\" size=-32 bold=0 italic=0 charset=\"\" unicode=1 padding=0,0,0,0 spacing=1,1\n"
        "common lineHeight=36 base=29 scaleW=256 scaleH=128 pages=1 packed=0\n"
        "page id=0 file=\"big_0.png\"\n"
        "chars count=3\n"
        "char id=32   x=0    y=0    width=0  height=0  xoffset=0  yoffset=29 xadvance=9  page=0 chnl=15\n"
        "char id=65   x=10   y=20   width=22 height=25 xoffset=-1 yoffset=4  xadvance=21 page=0 chnl=15\n"
        "char id=233  x=40   y=20   width=18 height=28 xoffset=1  yoffset=1  xadvance=19 page=0 chnl=15\n"
        "char id=x    x=1\n"
        "kernings count=1\n"
        "kerning first=65 second=86 amount=-2\n";
    put("fonts/big.fnt", fnt);
    files()->setSearchPaths({"fonts"});
    engine::BMFontConfiguration* config = engine::BMFontConfiguration::create("big.fnt");
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->getFaceName(), "Big Font");
    // The description says -32; the sign is dropped and the size is reported as 32.
    EXPECT_EQ(config->getFontSize(), 32);
    EXPECT_EQ(config->getLineHeight(), 36);
    EXPECT_EQ(config->getBase(), 29);
    EXPECT_EQ(config->getScaleW(), 256);
    // The page names only "big_0.png", which is taken to lie next to the description file and is
    // returned as a full path.
    EXPECT_EQ(config->getAtlasName(), dir.file("fonts/big_0.png"));
    // The bad line is skipped and the rest is kept, so three characters remain and loading still
    // succeeds.
    EXPECT_EQ(config->getCharacters().size(), 3u);
    const engine::BMFontDef* a = config->getCharacter(65);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->rect, engine::Rect(10, 20, 22, 25));
    EXPECT_EQ(a->xOffset, -1);
    EXPECT_EQ(a->yOffset, 4);
    EXPECT_EQ(a->xAdvance, 21);
    EXPECT_NE(config->getCharacter(233), nullptr);
    EXPECT_EQ(config->getCharacter(66), nullptr);
    EXPECT_EQ(config->getKerning(65, 86), -2);
    // Kerning is stored for an ordered pair, so the reverse order has no entry and gives 0.
    EXPECT_EQ(config->getKerning(86, 65), 0);
    EXPECT_TRUE(log.contains("bad char line 8"));
}

TEST_F(BMFontTest, FilesWithoutCommonOrPageFail) {
    // A line height and an atlas page are both required. The first text lacks the common line, the
    // second lacks the page, and the third has a line height that is not a number.
    EXPECT_EQ(engine::BMFontConfiguration::createWithContent("page id=0 file=\"a.png\"\n", "a.fnt"), nullptr);
    EXPECT_EQ(engine::BMFontConfiguration::createWithContent("common lineHeight=10 base=8\n", "a.fnt"), nullptr);
    EXPECT_EQ(engine::BMFontConfiguration::createWithContent("common lineHeight=ten\npage id=0 file=\"a.png\"\n",
                                                             "a.fnt"),
              nullptr);
    EXPECT_EQ(engine::BMFontConfiguration::create("absent.fnt"), nullptr);
    // This is the least that is accepted, with carriage returns at the line ends and a file name
    // without quotes. A carriage return left on the line would become part of the atlas name
    // checked below.
    engine::BMFontConfiguration* minimal =
        engine::BMFontConfiguration::createWithContent("common lineHeight=10\r\npage id=0 file=a.png\r\n", "x/a.fnt");
    ASSERT_NE(minimal, nullptr);
    EXPECT_EQ(minimal->getAtlasName(), "x/a.png");
}
