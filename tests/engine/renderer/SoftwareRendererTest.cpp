/*
 * Draws small scenes through the engine and compares single pixels of the finished frame with
 * colours worked out by hand. A test builds nodes in design coordinates, where y grows upwards,
 * adds them to scene(), calls render() and reads the frame with pixel(), whose row 0 is at the
 * top; row() converts between the two. A change to a node shows in pixel() only after another
 * render(). Textures come from makeTexture, and texelAt(i, j) gives the expected colour with j
 * counted from the picture's top. Whole-pixel placement is compared exactly, while tints, opacity
 * and scaling may differ by one.
 */
#include "support/EngineFixture.h"

#include "renderer/PixelChecks.h"

#include "engine/app/Director.h"
#include "engine/app/GLView.h"
#include "engine/renderer/FrameBuffer.h"
#include "engine/renderer/Rasterizer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/textures/Image.h"
#include "engine/textures/Texture2D.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using engine::BlendFunc;
using engine::Color3B;
using engine::Color4B;
using engine::LayerColor;
using engine::Rect;
using engine::Scale9Sprite;
using engine::Size;
using engine::Sprite;
using engine::Texture2D;
using engine::Vec2;
using testing_support::EngineFixture;

// Width and height differ, so swapped axes cannot pass unnoticed.
constexpr int kWidth = 64;
constexpr int kHeight = 48;
// Opaque, which matters to the blending tests: the destination alpha starts at 255 and not at 0.
const Color4B kClear(0, 0, 0, 255);

using pixel_checks::div255;
using pixel_checks::makeTexture;
using pixel_checks::near;
using pixel_checks::texelAt;

class SoftwareRendererTest : public EngineFixture {
protected:
    // The fixture gets the frame's size as its design size, so one design point is one pixel
    // except where a test installs its own view.
    SoftwareRendererTest() : EngineFixture(Size(kWidth, kHeight)) {}

    // A sprite of `texture` with its bottom-left corner at `corner` (design).
    Sprite* place(Texture2D* texture, const Vec2& corner) {
        Sprite* sprite = Sprite::createWithTexture(texture);
        // With the anchor in the corner, the position, the scale and the rotation all refer to the
        // bottom-left corner, and the expected pixels below count on that.
        sprite->setAnchorPoint(Vec2(0, 0));
        sprite->setPosition(corner);
        scene()->addChild(sprite);
        return sprite;
    }
    // Leaves caps, size and position to the caller; without them the sprite shows at its texture's
    // size.
    Scale9Sprite* nineSlice(Texture2D* texture) {
        Scale9Sprite* sprite = Scale9Sprite::create();
        sprite->setTexture(texture);
        sprite->setAnchorPoint(Vec2(0, 0));
        scene()->addChild(sprite);
        return sprite;
    }
    // Frame row of a design y (the frame's row 0 is at the top).
    static int row(float designY) { return kHeight - static_cast<int>(designY); }
};

TEST_F(SoftwareRendererTest, TheFrameHasTheVisibleSizeAndStartsClear) {
    const engine::FrameBuffer& frame = render();
    EXPECT_EQ(frame.width(), kWidth);
    EXPECT_EQ(frame.height(), kHeight);
    EXPECT_EQ(pixel(0, 0), kClear);
    EXPECT_EQ(pixel(kWidth - 1, kHeight - 1), kClear);
}

// At 1:1 on whole pixels every texel comes out exactly, wherever the
// sprite's flips and turns put it.
TEST_F(SoftwareRendererTest, OpaqueSpritesAtOneToOneShowTheirTexelsExactly) {
    // Unequal sides make a quarter turn change the shape of the box, so a mix-up of the two axes
    // shows.
    constexpr int W = 4, H = 3;
    struct Case {
        const char* name;
        bool flipX, flipY;
        float rotation;
        int boxWidth, boxHeight;
        // The texel at the pixel (x, y) of the box, from its top-left.
        std::function<std::pair<int, int>(int, int)> texel;
    } cases[] = {
        {"plain", false, false, 0, W, H, [](int x, int y) { return std::make_pair(x, y); }},
        {"flipped x", true, false, 0, W, H, [](int x, int y) { return std::make_pair(W - 1 - x, y); }},
        {"flipped y", false, true, 0, W, H, [](int x, int y) { return std::make_pair(x, H - 1 - y); }},
        {"both flips", true, true, 0, W, H, [](int x, int y) { return std::make_pair(W - 1 - x, H - 1 - y); }},
        // Clockwise: the top-left texel goes to the top-right corner.
        {"turned 90", false, false, 90, H, W, [](int x, int y) { return std::make_pair(y, H - 1 - x); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one scene, and a sprite left from the previous one would lie under or
        // beside this one.
        scene()->removeAllChildren();
        Sprite* sprite = place(makeTexture(W, H), Vec2(20, 30));
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        sprite->setRotation(c.rotation);
        render();
        // The sprite turns about its bottom-left corner at row 48 - 30 = 18. Unturned, it stands
        // on that line and fills rows 15 to 17; turned clockwise by 90 degrees, it hangs below it
        // and fills rows 18 to 21, three pixels wide. The turned case thus puts the bottom-left
        // texel (0, 2) at the pixel (20, 18).
        const int left = 20, top = row(30) - (c.rotation == 0 ? H : 0);
        for (int y = 0; y < c.boxHeight; ++y)
            for (int x = 0; x < c.boxWidth; ++x) {
                const auto [i, j] = c.texel(x, y);
                EXPECT_EQ(pixel(left + x, top + y), texelAt(i, j)) << x << "," << y;
            }
        // Nothing around the box.
        for (int x = left - 1; x <= left + c.boxWidth; ++x) {
            // The loop runs one pixel past both sides, so the corners of the surrounding ring are
            // checked as well.
            EXPECT_EQ(pixel(x, top - 1), kClear) << x;
            EXPECT_EQ(pixel(x, top + c.boxHeight), kClear) << x;
        }
        EXPECT_EQ(pixel(left - 1, top), kClear);
        EXPECT_EQ(pixel(left + c.boxWidth, top), kClear);
    }
}

// A frame stored turned in its sheet shows upright, like the same picture
// stored straight.
TEST_F(SoftwareRendererTest, ARotatedSheetFrameShowsUpright) {
    constexpr int W = 3, H = 2;  // the picture
    // The sheet: the picture turned clockwise at (1, 1), the rest grey.
    Texture2D* sheet = makeTexture(6, 5, [](int i, int j) {
        const int x = j - 1, yFromBottom = i - 1;  // the picture's pixel stored there
        // A clockwise turn takes the picture's bottom-left to the top-left of the stored area: the
        // sheet's (1, 1) gives x = 0 and yFromBottom = 0, which is texelAt(0, 1). The stored area
        // is H wide and W tall.
        if (x >= 0 && x < W && yFromBottom >= 0 && yFromBottom < H) return texelAt(x, H - 1 - yFromBottom);
        return Color4B(90, 90, 90, 255);
    });
    // The rectangle carries the upright size, 3 x 2, although the sheet holds 2 x 3 texels there;
    // the flag says that the two are swapped.
    Sprite* sprite = Sprite::createWithTexture(sheet, Rect(1, 1, W, H), true);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(W, H));
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setPosition(Vec2(10, 10));
    scene()->addChild(sprite);
    render();
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) EXPECT_EQ(pixel(10 + x, row(10) - H + y), texelAt(x, y)) << x << "," << y;
}

TEST_F(SoftwareRendererTest, NineSliceCornersKeepTheirTexelsAndThePiecesMeetWithoutGaps) {
    // 9 x 9 picture, caps of 3: the corners are the 3 x 3 blocks.
    Scale9Sprite* slices = nineSlice(makeTexture(9, 9));
    // The rectangle is the stretchable middle, not four margins: it starts at 3 and is 3 wide,
    // which leaves 9 - 3 - 3 = 3 texels for the cap on each side.
    slices->setCapInsets(Rect(3, 3, 3, 3));
    slices->setPreferredSize(Size(30, 20));
    slices->setPosition(Vec2(8, 8));
    render();
    // The sprite fills columns 8 to 37 and rows 20 to 39. Its right caps start at 30 - 3 = 27 and
    // its lower ones at 20 - 3 = 17, while in the picture the last blocks start at 9 - 3 = 6.
    const int left = 8, top = row(8) - 20;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(pixel(left + x, top + y), texelAt(x, y));                       // top-left
            EXPECT_EQ(pixel(left + 27 + x, top + y), texelAt(6 + x, y));              // top-right
            EXPECT_EQ(pixel(left + x, top + 17 + y), texelAt(x, 6 + y));              // bottom-left
            EXPECT_EQ(pixel(left + 27 + x, top + 17 + y), texelAt(6 + x, 6 + y));     // bottom-right
        }
    // A gap between two pieces would let the clear colour through. The check works as long as the
    // texture itself has no opaque black texel.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) EXPECT_NE(pixel(left + x, top + y), kClear) << x << "," << y;
    EXPECT_EQ(pixel(left - 1, top), kClear);
    EXPECT_EQ(pixel(left + 30, top), kClear);
}

// The same nine-slice from a frame stored turned in its sheet.
TEST_F(SoftwareRendererTest, NineSlicesOfATurnedSheetFrame) {
    constexpr int N = 9;
    // The grey border, one texel wide, keeps the picture off the sheet's edge, so a piece cut one
    // texel too far shows grey in place of its own colour.
    Texture2D* sheet = makeTexture(N + 2, N + 2, [](int i, int j) {
        const int x = j - 1, yFromBottom = i - 1;
        if (x >= 0 && x < N && yFromBottom >= 0 && yFromBottom < N) return texelAt(x, N - 1 - yFromBottom);
        return Color4B(90, 90, 90, 255);
    });
    engine::SpriteFrame* frame =
        engine::SpriteFrame::createWithTexture(sheet, Rect(1, 1, N, N), true, Vec2(), Size(N, N));
    Scale9Sprite* slices = Scale9Sprite::createWithSpriteFrame(frame, Rect(3, 3, 3, 3));
    ASSERT_NE(slices, nullptr);
    slices->setPreferredSize(Size(30, 20));
    slices->setAnchorPoint(Vec2(0, 0));
    slices->setPosition(Vec2(8, 8));
    scene()->addChild(slices);
    render();
    // The expected values are those of the straight picture: the turn in the sheet must not reach
    // the caps, neither by moving a corner nor by turning its texels.
    const int left = 8, top = row(8) - 20;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(pixel(left + x, top + y), texelAt(x, y)) << x << "," << y;
            EXPECT_EQ(pixel(left + 27 + x, top + y), texelAt(6 + x, y)) << x << "," << y;
            EXPECT_EQ(pixel(left + x, top + 17 + y), texelAt(x, 6 + y)) << x << "," << y;
            EXPECT_EQ(pixel(left + 27 + x, top + 17 + y), texelAt(6 + x, 6 + y)) << x << "," << y;
        }
}

// A disabled picture: its texels turn grey, so a white tint does not keep
// the colour.
TEST_F(SoftwareRendererTest, TheGreyStateGreysTheTexels) {
    // Pure red makes the change plain, since its green and blue can only rise if the channels are
    // mixed.
    Scale9Sprite* sprite = nineSlice(makeTexture(4, 4, [](int, int) { return Color4B(255, 0, 0, 255); }));
    sprite->setPosition(Vec2(4, 4));
    render();
    EXPECT_EQ(pixel(5, row(4) - 2), Color4B(255, 0, 0, 255));
    sprite->setState(Scale9Sprite::State::GRAY);
    render();
    const Color4B grey = pixel(5, row(4) - 2);
    EXPECT_EQ(grey.r, grey.g);
    EXPECT_EQ(grey.g, grey.b);
    // 255 * 77 / 256 is 76.7, which rounds to 77; cutting off the fraction would give 76.
    EXPECT_EQ(grey.r, 77);  // red's weight of 256
}

// The layer fills columns 2 to 6 and rows 41 to 44, the veil columns 4 to 6 and rows 42 to 44. The
// pixels tested lie just inside and just outside these edges.
TEST_F(SoftwareRendererTest, ColourLayersFillExactlyTheirRectangle) {
    LayerColor* layer = LayerColor::create(Color4B(10, 200, 30, 255), 5, 4);
    layer->setPosition(Vec2(2, 3));
    scene()->addChild(layer);
    LayerColor* veil = LayerColor::create(Color4B(250, 100, 0, 100), 3, 3);
    veil->setPosition(Vec2(4, 3));
    scene()->addChild(veil);
    render();
    const int top = row(3) - 4;
    EXPECT_EQ(pixel(2, top), Color4B(10, 200, 30, 255));
    EXPECT_EQ(pixel(3, top + 3), Color4B(10, 200, 30, 255));
    EXPECT_EQ(pixel(1, top), kClear);
    EXPECT_EQ(pixel(7, top), kClear);
    EXPECT_EQ(pixel(2, top - 1), kClear);
    EXPECT_EQ(pixel(2, top + 4), kClear);
    // Straight alpha over the layer, the same rounding on all four channels.
    const Color4B mixed(div255(250 * 100 + 10 * 155), div255(100 * 100 + 200 * 155), div255(30 * 155),
                        div255(100 * 100 + 255 * 155));
    // The veil's alpha of 100 leaves 155 for the layer below: red is (250 * 100 + 10 * 155) / 255,
    // about 104, and alpha is (100 * 100 + 255 * 155) / 255, about 194, so the result is no longer
    // opaque.
    EXPECT_EQ(pixel(4, top + 3), mixed);
    EXPECT_EQ(pixel(4, top), Color4B(10, 200, 30, 255));  // above the veil
}

// Both layers cover the same square, so the order of drawing alone decides the colour: first the
// order of adding, then the global z, which outranks it.
TEST_F(SoftwareRendererTest, GlobalZOrderDecidesWhatIsOnTop) {
    LayerColor* first = LayerColor::create(Color4B(255, 0, 0, 255), 10, 10);
    LayerColor* second = LayerColor::create(Color4B(0, 0, 255, 255), 10, 10);
    scene()->addChild(first);
    scene()->addChild(second);
    render();
    EXPECT_EQ(pixel(5, row(5)), Color4B(0, 0, 255, 255));
    first->setGlobalZOrder(1);
    render();
    EXPECT_EQ(pixel(5, row(5)), Color4B(255, 0, 0, 255));
}

// The toggle's strips: source times the destination's alpha, nothing of
// the destination kept.
TEST_F(SoftwareRendererTest, DestinationAlphaAndZeroBlending) {
    // Opaque content would leave the destination alpha at 255 and the factor at 1, which could not
    // be told from plain copying. This layer brings it down to 194.
    LayerColor* under = LayerColor::create(Color4B(0, 0, 0, 100), 10, 10);
    scene()->addChild(under);
    Sprite* strip = place(makeTexture(4, 4, [](int, int) { return Color4B(200, 120, 40, 255); }), Vec2(2, 2));
    strip->setBlendFunc(BlendFunc(BlendFunc::kDstAlpha, BlendFunc::kZero));
    render();
    const uint8_t dstAlpha = div255(100 * 100 + 255 * 155);  // the veil over the opaque clear colour
    // Red becomes 200 * 194 / 255, about 152. The strip's own alpha of 255 is scaled in the same
    // way and ends at 194.
    EXPECT_EQ(pixel(3, row(2) - 2), Color4B(div255(200 * dstAlpha), div255(120 * dstAlpha), div255(40 * dstAlpha),
                                            div255(255 * dstAlpha)));
    // One column left of the strip the layer is untouched, so the blend function stays with its
    // sprite.
    EXPECT_EQ(pixel(1, row(2) - 2), Color4B(0, 0, 0, dstAlpha));
}

// The background has a different value in each colour channel, so a wrong weight or a swapped
// channel gives a wrong sum. For opacity 128 over green 100 it is 128 + 100 * 127 / 255, about
// 178.
TEST_F(SoftwareRendererTest, OpacityAndTintsRoundWithinOne) {
    LayerColor* under = LayerColor::create(Color4B(0, 100, 200, 255), 40, 20);
    scene()->addChild(under);
    // The alpha channel blends by the same factors: 128 over 255 gives 191.
    struct Case {
        const char* name;
        uint8_t opacity;
        Color3B tint;
        Color4B texel;
        Color4B expected;
    } cases[] = {
        {"opacity 128", 128, Color3B(255, 255, 255), Color4B(255, 255, 255, 255), Color4B(128, 178, 227, 191)},
        {"red tint", 255, Color3B(255, 0, 0), Color4B(200, 200, 200, 255), Color4B(200, 0, 0, 255)},
        {"half tint, half texel alpha", 255, Color3B(128, 128, 128), Color4B(255, 255, 255, 128),
         Color4B(64, 114, 164, 191)},
    };
    // The sprites are 3 wide and 5 apart, at 2, 7 and 12. They do not touch, and all lie over the
    // 40-wide layer, so one render serves all cases.
    float x = 2;
    std::vector<std::pair<int, Color4B>> expected;
    for (const Case& c : cases) {
        const Color4B texel = c.texel;
        Sprite* sprite = place(makeTexture(3, 3, [texel](int, int) { return texel; }), Vec2(x, 2));
        sprite->setOpacity(c.opacity);
        sprite->setColor(c.tint);
        // Remembers the middle column of each sprite, away from its edges. The list runs parallel
        // to cases, whose names the final loop looks up by the same index.
        expected.emplace_back(static_cast<int>(x) + 1, c.expected);
        x += 5;
    }
    render();
    for (size_t k = 0; k < expected.size(); ++k)
        EXPECT_TRUE(near(pixel(expected[k].first, row(2) - 2), expected[k].second, 1)) << cases[k].name;
}

// Two texels stretched to four pixels: the pixel centres fall a quarter and
// three quarters between them; the outer ones clamp to the edge texels.
TEST_F(SoftwareRendererTest, BilinearScalingAtHalfPixelOffsets) {
    Sprite* sprite = place(makeTexture(2, 1, [](int i, int) { return i ? Color4B(255, 255, 255, 255) : kClear; }),
                           Vec2(10, 10));
    sprite->setScale(2, 1);
    render();
    // The pixel centres fall on texel positions -0.25, 0.25, 0.75 and 1.25. The outer two clamp to
    // 0 and 255, and the inner ones give 63.75 and 191.25.
    const int expected[4] = {0, 64, 191, 255};
    for (int k = 0; k < 4; ++k) {
        const uint8_t v = static_cast<uint8_t>(expected[k]);
        EXPECT_TRUE(near(pixel(10 + k, row(10) - 1), Color4B(v, v, v, 255), 1)) << k;
    }
}

// Shrunk to a quarter across and half down: each pixel mixes the four
// texels around its centre.
TEST_F(SoftwareRendererTest, BilinearShrinking) {
    // Both channels rise evenly, red by 15 a column and green by 60 a row, so bilinear mixing must
    // give the ramp's value at the sampled point. The highest values, 225 and 180, still fit a
    // byte.
    Sprite* sprite = place(makeTexture(16, 4, [](int i, int j) {
                               return Color4B(static_cast<uint8_t>(i * 15), static_cast<uint8_t>(j * 60), 0, 255);
                           }),
                           Vec2(10, 10));
    sprite->setScale(0.25f, 0.5f);
    render();
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            // Maps a pixel centre back into the texture, where texel centres lie at whole numbers
            // after taking off 0.5. The pixel (0, 0) gives u = 1.5 and v = 0.5, hence red 22.5 and
            // green 30.
            const double u = (x + 0.5) * 4 - 0.5, v = (y + 0.5) * 2 - 0.5;
            const Color4B expected(static_cast<uint8_t>(u * 15 + 0.5), static_cast<uint8_t>(v * 60 + 0.5), 0, 255);
            EXPECT_TRUE(near(pixel(10 + x, row(10) - 2 + y), expected, 1)) << x << "," << y;
        }
    EXPECT_EQ(pixel(14, row(10) - 1), kClear);
}

// A first picture that hides the whole frame stands for the clearing; one
// that leaves a column free does not.
TEST_F(SoftwareRendererTest, EachFrameStartsFromTheClearColourOrAPictureHidingIt) {
    // Fills the frame with red first, so that anything left over from an earlier frame is visible
    // in the next one.
    LayerColor* earlier = LayerColor::create(Color4B(255, 0, 0, 255), kWidth, kHeight);
    scene()->addChild(earlier);
    render();
    earlier->removeFromParent();
    const Color4B blue(0, 0, 200, 255);
    Sprite* wall = place(makeTexture(4, 4, [blue](int, int) { return blue; }), Vec2(0, 0));
    // 64 / 4 = 16 across and 48 / 4 = 12 up stretch the picture over exactly the whole frame, so
    // no pixel of the clear colour remains.
    wall->setScale(kWidth / 4.0f, kHeight / 4.0f);
    render();
    EXPECT_EQ(pixel(0, 0), blue);
    EXPECT_EQ(pixel(kWidth - 1, kHeight - 1), blue);
    // 63 / 4 = 15.75 ends the picture at column 62 and leaves the last column free.
    wall->setScaleX((kWidth - 1) / 4.0f);
    render();
    EXPECT_EQ(pixel(kWidth - 2, 0), blue);
    // The frame before painted this pixel blue, so black here proves that the clearing took place.
    EXPECT_EQ(pixel(kWidth - 1, 0), kClear);
}

// The design resolution fitted to a frame of another size: design points
// go through the view's scale and viewport.
TEST_F(SoftwareRendererTest, DesignCoordinatesGoThroughTheView) {
    // Replaces the fixture's view for this test, so kWidth, kHeight and row() no longer describe
    // the frame, and the rows below are written out.
    engine::GLView* view = engine::GLView::createWithRect("test", Rect(0, 0, 40, 40));
    // The smaller of 40 / 20 and 40 / 10 is the scale. The design's height of 10 then takes 20
    // rows, and the remaining 20 are split evenly, so the picture fills rows 10 to 29.
    view->setDesignResolutionSize(20, 10, engine::ResolutionPolicy::SHOW_ALL);  // scale 2, bars above and below
    director().setOpenGLView(view);
    LayerColor* layer = LayerColor::create(Color4B(255, 255, 0, 255), 20, 10);
    scene()->addChild(layer);
    const engine::FrameBuffer& frame = render();
    ASSERT_EQ(frame.width(), 40);
    ASSERT_EQ(frame.height(), 40);
    EXPECT_EQ(pixel(0, 9), kClear);
    EXPECT_EQ(pixel(0, 10), Color4B(255, 255, 0, 255));
    EXPECT_EQ(pixel(39, 29), Color4B(255, 255, 0, 255));
    EXPECT_EQ(pixel(39, 30), kClear);
}

// Reads the file back instead of trusting the returned path, so size, row order and channel order
// of the written picture are covered.
TEST_F(SoftwareRendererTest, AScreenshotIsAPngInTheArtefactsFolder) {
    scene()->addChild(LayerColor::create(Color4B(0, 128, 255, 255), 10, 10));
    const std::string path = screenshot("software-renderer-layer");
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path, artefactsFolder() + "software-renderer-layer.png");
    Texture2D* back = nullptr;
    {
        // The image ends with this block while the texture's bytes are read after it, so the
        // texture may not depend on the image's memory.
        engine::Image image;
        ASSERT_TRUE(image.initWithImageFile(path));
        EXPECT_EQ(image.getWidth(), kWidth);
        EXPECT_EQ(image.getHeight(), kHeight);
        back = Texture2D::createWithImage(&image);
    }
    ASSERT_NE(back, nullptr);
    // Four bytes a pixel, rows from the top: row 43 and column 5 start at byte (43 * 64 + 5) * 4 =
    // 11028. The layer fills rows 38 to 47, so a picture saved upside down would show the clear
    // colour here.
    const unsigned char* p = back->getData().data() + ((kHeight - 5) * kWidth + 5) * 4;
    EXPECT_EQ(Color4B(p[0], p[1], p[2], p[3]), Color4B(0, 128, 255, 255));
}

}  // namespace
