/*
 * Draws labels into a small software frame and checks the result pixel by pixel. A label goes into
 * the scene, render() fills the frame, and the tests then read single pixels or let where() gather
 * the count and extent of those that match a colour test, so rendering comes before reading. Two
 * tests add a renderer of their own: one to look at its glyph cache, the other to record the draw
 * commands from which the expected pixels are worked out.
 */
#include "support/EngineFixture.h"

#include "engine/app/Director.h"
#include "engine/renderer/FrameBuffer.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/SoftwareRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/text/FontFreeType.h"
#include "engine/text/Label.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace {

using engine::Color3B;
using engine::Color4B;
using engine::Label;
using engine::Rect;
using engine::Size;
using engine::Vec2;
using testing_support::EngineFixture;

constexpr int kWidth = 200;
constexpr int kHeight = 120;
const Color4B kClear(0, 0, 0, 255);
const char* const kDejaVu = engine::FontFreeType::kDefaultFontPath;

// A frame pixel's box in design coordinates is (x, H - y - 1) to (x + 1, H - y).
struct Area {
    int count = 0;
    double sumX = 0, sumY = 0;
    // The minima start above and the maxima below any frame coordinate, so the first add() sets
    // all four. The extents are inclusive pixel indices; while count is 0 they mean nothing.
    int minX = 1 << 20, minY = 1 << 20, maxX = -1, maxY = -1;
    void add(int x, int y) {
        ++count;
        sumX += x;
        sumY += y;
        minX = std::min(minX, x), minY = std::min(minY, y), maxX = std::max(maxX, x), maxY = std::max(maxY, y);
    }
    Vec2 centre() const { return Vec2(static_cast<float>(sumX / count), static_cast<float>(sumY / count)); }
};

class TextDrawingTest : public EngineFixture {
protected:
    TextDrawingTest() : EngineFixture(Size(kWidth, kHeight)) {}

    Label* label(const std::string& text, float size, const Vec2& position) {
        Label* made = Label::createWithTTF(text, kDejaVu, size);
        made->setPosition(position);
        scene()->addChild(made);
        return made;
    }
    Area where(const std::function<bool(const Color4B&)>& test) {
        Area area;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (test(pixel(x, y))) area.add(x, y);
        return area;
    }
};

TEST_F(TextDrawingTest, InkStaysInsideTheLabelsBox) {
    Label* text = label("Hamburgefonstiv", 24, Vec2(100, 60));
    render();
    const Rect box = text->getBoundingBox();
    const Area ink = where([](const Color4B& p) { return p != kClear; });
    // An empty frame would pass all four bounds below, as its minima stay at 1 << 20 and its
    // maxima at -1, so a fair amount of ink is required first.
    ASSERT_GT(ink.count, 200);
    EXPECT_GE(ink.minX, std::floor(box.origin.x));
    EXPECT_LE(ink.maxX, std::ceil(box.origin.x + box.size.width));
    // The box has y going up and the frame has rows going down, so the top edge gives the smallest
    // row: a box from y 40 to 70 spans rows 120 - 70 = 50 to 120 - 40 = 80.
    EXPECT_GE(ink.minY, kHeight - std::ceil(box.origin.y + box.size.height));
    EXPECT_LE(ink.maxY, kHeight - std::floor(box.origin.y));
    // Fully covered glyph pixels show the text colour exactly.
    EXPECT_GT(where([](const Color4B& p) { return p == Color4B(255, 255, 255, 255); }).count, 50);
}

// A letter the label's font lacks is drawn as the fallback font draws it,
// not as the font's missing-glyph box.
TEST_F(TextDrawingTest, ALetterTheFontLacksIsDrawnFromTheFallbackFont) {
    const std::string openSans = "/usr/share/fonts/truetype/open-sans/OpenSans-Semibold.ttf";
    // Renders one label alone and takes it out again, so that the second measurement does not
    // include ink of the first.
    auto inkOf = [&](const std::string& font) {
        Label* made = Label::createWithTTF("\xE1\xB9\xAC", font, 60);  // T with dot below
        made->setPosition(Vec2(100, 60));
        scene()->addChild(made);
        render();
        const Area ink = where([](const Color4B& p) { return p != kClear; });
        made->removeFromParent();
        return ink;
    };
    const Area fallback = inkOf(kDejaVu);
    const Area lacking = inkOf(openSans);
    ASSERT_GT(fallback.count, 100);
    EXPECT_EQ(lacking.count, fallback.count);
    EXPECT_EQ(lacking.maxX - lacking.minX, fallback.maxX - fallback.minX);
    EXPECT_EQ(lacking.maxY - lacking.minY, fallback.maxY - fallback.minY);
}

TEST_F(TextDrawingTest, TheOutlineColoursTheRimAndTheFillTheInside) {
    Label* text = label("I", 60, Vec2(100, 60));
    text->enableOutline(Color4B(255, 0, 0, 255), 3);
    render();
    // A row through the middle of the stem: outline, fill, outline.
    const int y = kHeight / 2;
    int first = -1, last = -1;
    for (int x = 0; x < kWidth; ++x)
        if (pixel(x, y) != kClear) {
            if (first < 0) first = x;
            last = x;
        }
    ASSERT_GE(first, 0);
    // Makes the row at least 10 pixels wide, so the three probes fall on different columns: with
    // first 90 and last 99 they are 91, 98 and 94. Probing one pixel in from each end avoids a rim
    // pixel that is partly covered.
    ASSERT_GT(last - first, 8);
    EXPECT_EQ(pixel(first + 1, y), Color4B(255, 0, 0, 255));
    EXPECT_EQ(pixel(last - 1, y), Color4B(255, 0, 0, 255));
    EXPECT_EQ(pixel((first + last) / 2, y), Color4B(255, 255, 255, 255));
    EXPECT_FALSE(screenshot("text-outline").empty());
}

TEST_F(TextDrawingTest, TheShadowLiesAtItsOffsetUnderTheFill) {
    Label* text = label("Ho", 40, Vec2(100, 60));
    text->setTextColor(Color4B(255, 255, 255, 255));
    text->enableShadow(Color4B(0, 255, 0, 255), Size(6, -4));
    render();
    const Area fill = where([](const Color4B& p) { return p == Color4B(255, 255, 255, 255); });
    const Area shadow = where([](const Color4B& p) { return p.g > 200 && p.r < 30; });
    ASSERT_GT(fill.count, 50);
    ASSERT_GT(shadow.count, 20);
    // Right and down on the screen (design y up), the fill on top.
    EXPECT_NEAR(shadow.maxX - fill.maxX, 6, 1);
    EXPECT_NEAR(shadow.maxY - fill.maxY, 4, 1);
    EXPECT_NEAR(shadow.minX - fill.minX, 6, 1);
    EXPECT_FALSE(screenshot("text-shadow").empty());
}

// A blur is drawn as none and said once; the glyph pictures go when the
// director purges its cached data.
TEST_F(TextDrawingTest, ShadowBlurIsLoggedOnceAndGlyphsArePurgedWithTheTextures) {
    Label* text = label("Blur", 30, Vec2(100, 60));
    text->enableShadow(Color4B(0, 255, 0, 255), Size(3, -3), 4);
    engine::SoftwareRenderer renderer;
    for (int i = 0; i < 2; ++i) {
        renderer.beginFrame();
        scene()->visit(&renderer, engine::AffineTransform::identity(), 0);
        renderer.render();
    }
    const auto lines = log().lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("shadow blur 4 drawn as 0") != std::string::npos; }),
              1);
    EXPECT_GT(renderer.glyphCache().size(), 0u);
    EXPECT_NE(renderer.pixel(0, 0), Color4B(0, 0, 0, 0));
    // The test does not hand its renderer to the director, yet the purge has to reach that
    // renderer's cache as well.
    director().purgeCachedData();
    EXPECT_EQ(renderer.glyphCache().size(), 0u);
}

TEST_F(TextDrawingTest, ABitmapFontLetterIsItsPagePieceWhereTheLayoutPutsIt) {
    Label* text = Label::createWithBMFont("res/fonts/placeholder-bitmap.fnt", "A");
    ASSERT_NE(text, nullptr);
    // The anchor in the corner and a whole position put the piece on whole pixels, which the texel
    // comparison needs.
    text->setAnchorPoint(Vec2(0, 0));
    text->setPosition(Vec2(20, 20));
    scene()->addChild(text);
    render();
    // A second visit of the unchanged scene into a recording renderer yields the quad's placement
    // and texture piece, from which the expected pixels are computed.
    const std::vector<engine::DrawCommand> commands = [&] {
        engine::Renderer recorder;
        recorder.beginFrame();
        scene()->visit(&recorder, engine::AffineTransform::identity(), 0);
        recorder.render();
        return recorder.lastFrameCommands();
    }();
    ASSERT_EQ(commands.size(), 1u);
    const engine::DrawCommand& quad = commands[0];
    ASSERT_EQ(quad.kind, engine::DrawCommand::Kind::Quad);
    ASSERT_NE(quad.texture, nullptr);
    // At 1:1 on whole pixels each frame pixel of the letter is its page texel.
    const Vec2 corner = quad.transform.apply(quad.origin);
    ASSERT_EQ(corner.x, std::floor(corner.x));
    ASSERT_EQ(corner.y, std::floor(corner.y));
    const auto& page = quad.texture->getData();
    const int pageWidth = quad.texture->getPixelsWide();
    int inked = 0;
    for (int j = 0; j < static_cast<int>(quad.size.height); ++j)
        for (int i = 0; i < static_cast<int>(quad.size.width); ++i) {
            // Byte index of the texel, four bytes each, row by row. With the piece at (3, 2) on a
            // page 64 wide, i = 1 and j = 0 give (2 * 64 + 4) * 4 = 528.
            const size_t at = (static_cast<size_t>(quad.textureRect.origin.y + j) * pageWidth +
                               static_cast<size_t>(quad.textureRect.origin.x + i)) * 4;
            const Color4B texel(page[at], page[at + 1], page[at + 2], page[at + 3]);
            const int x = static_cast<int>(corner.x) + i;
            // Row j counts down from the top of the quad, while corner.y is its bottom edge. With
            // corner.y 20 and height 16 the rows run from 120 - 36 = 84 to 99.
            const int y = kHeight - static_cast<int>(corner.y + quad.size.height) + j;
            // The texel blended over black, rounded to nearest by the 127: 200 at alpha 128 gives
            // 25727 / 255 = 100. The alpha is copied from the frame and not checked.
            const Color4B expected(static_cast<uint8_t>((texel.r * texel.a + 127) / 255),
                                   static_cast<uint8_t>((texel.g * texel.a + 127) / 255),
                                   static_cast<uint8_t>((texel.b * texel.a + 127) / 255), pixel(x, y).a);
            EXPECT_TRUE(std::abs(pixel(x, y).r - expected.r) <= 1 && std::abs(pixel(x, y).g - expected.g) <= 1 &&
                        std::abs(pixel(x, y).b - expected.b) <= 1)
                << i << "," << j;
            // Keeps a wholly transparent piece from passing as a match.
            inked += texel.a > 0;
        }
    EXPECT_GT(inked, 0);
    // Nothing outside the letter's piece.
    const int left = static_cast<int>(corner.x), bottom = kHeight - static_cast<int>(corner.y);
    EXPECT_EQ(pixel(left - 1, bottom - 1), kClear);
    EXPECT_EQ(pixel(left + static_cast<int>(quad.size.width), bottom - 1), kClear);
}

}  // namespace
