#include "engine/renderer/Rasterizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::BlendFunc;
using engine::Color4B;
using engine::PixelFragment;
using engine::PixelStage;
using engine::FrameBuffer;
using engine::Rasterizer;
using engine::RasterQuad;
using engine::StencilState;
using engine::TextureView;

const Color4B kClear(0, 0, 0, 255);
const Color4B kRed(255, 0, 0, 255);
const Color4B kGreen(0, 255, 0, 255);

RasterQuad box(double x0, double y0, double x1, double y1, const Color4B& color) {
    RasterQuad quad;
    const double xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
    for (int i = 0; i < 4; ++i) quad.x[i] = xs[i], quad.y[i] = ys[i];
    quad.color = color;
    return quad;
}

// A picture drawn 1:1 with its top-left texel at (x0, y0).
RasterQuad picture(const TextureView& view, int x0, int y0) {
    RasterQuad quad = box(x0, y0, x0 + view.width, y0 + view.height, Color4B(255, 255, 255, 255));
    quad.texture = &view;
    quad.pixelToTexel.tx = -x0;
    quad.pixelToTexel.ty = -y0;
    quad.clampX1 = view.width;
    quad.clampY1 = view.height;
    return quad;
}

// Which pixels of a row have the colour, as "#" and ".".
std::string rowOf(const FrameBuffer& frame, int y, const Color4B& color) {
    std::string text;
    for (int x = 0; x < frame.width(); ++x) text += frame.pixel(x, y) == color ? '#' : '.';
    return text;
}

class RasterizerTest : public ::testing::Test {
protected:
    RasterizerTest() : frame(16, 4) {
        frame.clear(kClear);
        frame.clearStencil(0);
        raster.setTarget(&frame);
    }

    // The stencil steps a clipping node takes: its shape raises the level
    // where the level is the parent's, its children draw at the new level
    // (inverted: at the parent's, outside the shape), the end lowers it again.
    void beginClip(const RasterQuad& shape, uint8_t parentLevel, float threshold = 1) {
        StencilState state;
        state.enabled = true;
        state.compare = StencilState::Compare::Equal;
        state.reference = parentLevel;
        state.passOp = StencilState::Op::Increment;
        state.alphaThreshold = threshold;
        state.colorWrite = false;
        raster.setStencil(state);
        raster.drawQuad(shape);
    }
    void drawAtLevel(const RasterQuad& content, uint8_t level) {
        StencilState state;
        state.enabled = true;
        state.compare = StencilState::Compare::Equal;
        state.reference = level;
        raster.setStencil(state);
        raster.drawQuad(content);
    }
    void endClip(const RasterQuad& shape, uint8_t level, float threshold = 1) {
        StencilState state;
        state.enabled = true;
        state.compare = StencilState::Compare::Equal;
        state.reference = level;
        state.passOp = StencilState::Op::Decrement;
        state.alphaThreshold = threshold;
        state.colorWrite = false;
        raster.setStencil(state);
        raster.drawQuad(shape);
        raster.setStencil(StencilState());
    }

    FrameBuffer frame;
    Rasterizer raster;
};

TEST_F(RasterizerTest, PixelCentresDecideCoverageLeftAndTopEdgesIncluded) {
    struct Case {
        double x0, x1;
        const char* covered;
    } cases[] = {
        {2, 5, "..###..........."},
        {2.5, 5.5, "..###..........."},  // centres 2.5 and 4.5 in, 5.5 out
        {2.6, 5.4, "...##..........."},
        {2.4, 2.6, "..#............."},
        {2.6, 3.4, "................"},
    };
    for (const Case& c : cases) {
        frame.clear(kClear);
        raster.drawQuad(box(c.x0, 1, c.x1, 2, kRed));
        EXPECT_EQ(rowOf(frame, 1, kRed), c.covered) << c.x0 << " " << c.x1;
        EXPECT_EQ(rowOf(frame, 0, kRed), "................");
    }
}

// Two turned quads sharing an edge: with additive blending a pixel drawn
// twice would show it.
TEST_F(RasterizerTest, TurnedQuadsSharingAnEdgeMeetWithoutGapsOrOverlap) {
    FrameBuffer big(40, 40);
    big.clear(Color4B(0, 0, 0, 0));
    raster.setTarget(&big);
    const double angle = 0.3, cx = 20, cy = 20;
    auto at = [&](double u, double v, double& x, double& y) {
        x = cx + u * std::cos(angle) - v * std::sin(angle);
        y = cy + u * std::sin(angle) + v * std::cos(angle);
    };
    for (int half = 0; half < 2; ++half) {
        RasterQuad quad;
        const double us[4] = {-12.0 + 12 * half, 0.0 + 12 * half, 0.0 + 12 * half, -12.0 + 12 * half};
        const double vs[4] = {-9, -9, 9, 9};
        for (int i = 0; i < 4; ++i) at(us[i], vs[i], quad.x[i], quad.y[i]);
        quad.color = Color4B(100, 0, 0, 255);
        quad.blend = BlendFunc(BlendFunc::kOne, BlendFunc::kOne);
        raster.drawQuad(quad);
    }
    int covered = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            const Color4B p = big.pixel(x, y);
            EXPECT_TRUE(p.r == 0 || p.r == 100) << x << "," << y << " drawn " << p.r / 100 << " times";
            // Inside the whole 24 x 18 rectangle, away from its outer edges: drawn once.
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            const double u = dx * std::cos(angle) + dy * std::sin(angle), v = -dx * std::sin(angle) + dy * std::cos(angle);
            if (std::fabs(u) < 11.5 && std::fabs(v) < 8.5) {
                EXPECT_EQ(p.r, 100) << x << "," << y;
            }
            covered += p.r == 100;
        }
    }
    EXPECT_NEAR(covered, 24 * 18, 24);
}

TEST_F(RasterizerTest, AClipDrawsItsChildrenOnlyInsideItsShapeAndItsEndRestoresTheStencil) {
    const RasterQuad shape = box(4, 0, 10, 4, kRed);
    beginClip(shape, 0);
    EXPECT_EQ(rowOf(frame, 0, kRed), "................");  // the shape itself is not drawn
    drawAtLevel(box(0, 0, 16, 4, kGreen), 1);
    EXPECT_EQ(rowOf(frame, 2, kGreen), "....######......");
    // Inverted: the children at the parent's level, outside the shape.
    frame.clear(kClear);
    drawAtLevel(box(0, 0, 16, 4, kGreen), 0);
    EXPECT_EQ(rowOf(frame, 2, kGreen), "####......######");
    endClip(shape, 1);
    for (int x = 0; x < 16; ++x) EXPECT_EQ(frame.stencil(x, 2), 0) << x;
}

TEST_F(RasterizerTest, NestedClipsIntersectAndUnwind) {
    const RasterQuad outer = box(2, 0, 10, 4, kRed);
    const RasterQuad inner = box(6, 0, 14, 4, kRed);
    beginClip(outer, 0);
    beginClip(inner, 1);
    drawAtLevel(box(0, 0, 16, 4, kGreen), 2);
    EXPECT_EQ(rowOf(frame, 1, kGreen), "......####......");
    // The inner one inverted: inside the outer, outside the inner.
    frame.clear(kClear);
    drawAtLevel(box(0, 0, 16, 4, kGreen), 1);
    EXPECT_EQ(rowOf(frame, 1, kGreen), "..####..........");
    endClip(inner, 2);
    frame.clear(kClear);
    drawAtLevel(box(0, 0, 16, 4, kGreen), 1);
    EXPECT_EQ(rowOf(frame, 1, kGreen), "..########......");
    endClip(outer, 1);
    for (int x = 0; x < 16; ++x) EXPECT_EQ(frame.stencil(x, 1), 0) << x;
}

// A picture as the stencil: only its texels with alpha above the
// threshold count, unless the threshold is 1 (the whole shape).
TEST_F(RasterizerTest, TheAlphaThresholdPicksTheStencilTexels) {
    std::vector<uint8_t> texels;
    for (int i = 0; i < 8; ++i) texels.insert(texels.end(), {255, 255, 255, static_cast<uint8_t>(i * 32)});
    TextureView view{texels.data(), 8, 1, false};
    struct Case {
        float threshold;
        const char* drawn;
    } cases[] = {
        {1, "....########...."},
        {0.5f, "........####...."},  // alphas 128 to 224 pass 127.5
        {0, ".....#######...."},     // every alpha above 0
    };
    for (const Case& c : cases) {
        frame.clear(kClear);
        frame.clearStencil(0);
        const RasterQuad shape = picture(view, 4, 1);
        beginClip(shape, 0, c.threshold);
        drawAtLevel(box(0, 0, 16, 4, kGreen), 1);
        EXPECT_EQ(rowOf(frame, 1, kGreen), c.drawn) << c.threshold;
        endClip(shape, 1, c.threshold);
        EXPECT_EQ(frame.stencil(10, 1), 0);
    }
}

TEST_F(RasterizerTest, TheScissorClipsUntilItIsLifted) {
    raster.setScissor(3, 0, 4, 2);
    raster.drawQuad(box(0, 0, 16, 4, kRed));
    EXPECT_EQ(rowOf(frame, 0, kRed), "...####.........");
    EXPECT_EQ(rowOf(frame, 2, kRed), "................");
    raster.setScissor(0, 0, 0, 0);
    raster.drawQuad(box(0, 0, 16, 4, kGreen));
    EXPECT_EQ(rowOf(frame, 0, kGreen), "................");
    raster.disableScissor();
    raster.drawQuad(box(0, 3, 16, 4, kGreen));
    EXPECT_EQ(rowOf(frame, 3, kGreen), "################");
}

// A program's CPU stage in place of texel × colour, with the texture
// coordinates at each pixel centre.
TEST_F(RasterizerTest, AFragmentStageGivesEachCoveredPixelItsColour) {
    std::vector<uint8_t> texels = {10, 20, 30, 255, 40, 50, 60, 255, 70, 80, 90, 255, 100, 110, 120, 255};
    TextureView view{texels.data(), 2, 2, true};
    const PixelStage invert = [](const PixelFragment& in) {
        return Color4B(static_cast<uint8_t>(255 - in.texel.r), static_cast<uint8_t>(in.u * 100),
                       static_cast<uint8_t>(in.v * 100), 255);
    };
    RasterQuad quad = picture(view, 5, 1);
    quad.fragment = &invert;
    raster.drawQuad(quad);
    EXPECT_EQ(frame.pixel(5, 1), Color4B(245, 25, 25, 255));
    EXPECT_EQ(frame.pixel(6, 1), Color4B(215, 75, 25, 255));
    EXPECT_EQ(frame.pixel(5, 2), Color4B(185, 25, 75, 255));
    EXPECT_EQ(frame.pixel(6, 2), Color4B(155, 75, 75, 255));
    EXPECT_EQ(frame.pixel(4, 1), kClear);
}

// A triangle given as a quad with a corner twice; its corners on a
// rectangle's must not make it one.
TEST_F(RasterizerTest, ATriangleGivenAsAQuadCoversItsHalfOnly) {
    RasterQuad quad = box(0, 0, 4, 4, kRed);
    quad.x[3] = quad.x[2], quad.y[3] = quad.y[2];  // (0,0) (4,0) (4,4)
    raster.drawQuad(quad);
    // The diagonal is a left edge: pixel centres on it are drawn.
    EXPECT_EQ(rowOf(frame, 0, kRed), "####............");
    EXPECT_EQ(rowOf(frame, 1, kRed), ".###............");
    EXPECT_EQ(rowOf(frame, 2, kRed), "..##............");
    EXPECT_EQ(rowOf(frame, 3, kRed), "...#............");
}

// A stage that gives nothing leaves the pixel and its stencil alone.
TEST_F(RasterizerTest, AFragmentStageDiscardsPixels) {
    const PixelStage everyOther = [](const PixelFragment& in) -> std::optional<Color4B> {
        if (in.x % 2) return std::nullopt;
        return kGreen;
    };
    StencilState mark;
    mark.enabled = true;
    mark.passOp = StencilState::Op::Replace;
    mark.reference = 1;
    raster.setStencil(mark);
    RasterQuad quad = box(0, 0, 6, 1, kRed);
    quad.fragment = &everyOther;
    raster.drawQuad(quad);
    EXPECT_EQ(rowOf(frame, 0, kGreen), "#.#.#...........");
    EXPECT_EQ(rowOf(frame, 0, kClear), ".#.#.###########");
    for (int x = 0; x < 6; ++x) EXPECT_EQ(frame.stencil(x, 0), x % 2 ? 0 : 1) << x;
}

// GL's factor table, one function for all four channels.
TEST_F(RasterizerTest, BlendFactorsFollowGlsTable) {
    const uint8_t src[4] = {200, 100, 50, 128};
    const uint8_t dst[4] = {20, 40, 60, 80};
    auto blended = [&](unsigned s, unsigned d) {
        uint8_t out[4] = {dst[0], dst[1], dst[2], dst[3]};
        Rasterizer::blendPixel(out, src, BlendFunc(s, d));
        return Color4B(out[0], out[1], out[2], out[3]);
    };
    EXPECT_EQ(blended(BlendFunc::kOne, BlendFunc::kZero), Color4B(200, 100, 50, 128));
    EXPECT_EQ(blended(BlendFunc::kZero, BlendFunc::kOne), Color4B(20, 40, 60, 80));
    EXPECT_EQ(blended(BlendFunc::kOne, BlendFunc::kOne), Color4B(220, 140, 110, 208));
    EXPECT_EQ(blended(BlendFunc::kDstAlpha, BlendFunc::kZero), Color4B(63, 31, 16, 40));
    EXPECT_EQ(blended(BlendFunc::kSrcAlpha, BlendFunc::kOneMinusSrcAlpha), Color4B(110, 70, 55, 104));
    EXPECT_EQ(blended(BlendFunc::kDstColor, BlendFunc::kZero), Color4B(16, 16, 12, 40));
    EXPECT_EQ(blended(BlendFunc::kOneMinusDstColor, BlendFunc::kOne), Color4B(204, 124, 98, 168));
}

// What the renderer reckons a rectangle covers (its changed regions and
// what an opaque one hides) is what drawQuad() draws, pixel for pixel,
// whichever way round the corners come and with a stencil that sends it
// the general way.
TEST_F(RasterizerTest, RectanglePixelsAreThoseDrawn) {
    const struct {
        const char* name;
        double x0, y0, x1, y1;
        bool reversed;
        bool stencil;
    } cases[] = {
        {"whole pixels", 2, 1, 9, 3, false, false},
        {"edges on pixel centres", 2.5, 0.5, 9.5, 2.5, false, false},
        {"just short of the centres", 2.4999999, 0.4999999, 9.4999999, 2.4999999, false, false},
        {"just past the centres", 2.5000001, 0.5000001, 9.5000001, 2.5000001, false, false},
        {"corners the other way round", 1.3, 0.7, 12.6, 3.2, true, false},
        {"partly off the frame", -3.2, -1.5, 5.5, 9, false, false},
        {"drawn the general way (stencil)", 3.7, 0.2, 14.5, 3.5, false, true},
        {"thinner than a pixel", 4.2, 1.1, 4.4, 3.9, false, false},
    };
    for (const auto& c : cases) {
        frame.clear(kClear);
        RasterQuad quad = box(c.x0, c.y0, c.x1, c.y1, kRed);
        if (c.reversed) {
            std::swap(quad.x[1], quad.x[3]);
            std::swap(quad.y[1], quad.y[3]);
        }
        StencilState stencil;
        stencil.enabled = c.stencil;
        raster.setStencil(stencil);
        raster.drawQuad(quad);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        ASSERT_TRUE(Rasterizer::rectanglePixels(quad, x0, y0, x1, y1)) << c.name;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                EXPECT_EQ(frame.pixel(x, y) == kRed, x >= x0 && x < x1 && y >= y0 && y < y1)
                    << c.name << " at (" << x << ", " << y << ")";
    }
    // A turned quad is no rectangle.
    RasterQuad turned = box(2, 1, 9, 3, kRed);
    turned.x[2] += 0.5;
    int x0, y0, x1, y1;
    EXPECT_FALSE(Rasterizer::rectanglePixels(turned, x0, y0, x1, y1));
}

// The rounding the per-row steps use is the library's, halves away from zero.
TEST(RoundHalfAwayTest, RoundsAsTheLibraryDoes) {
    const double values[] = {0,    -0.0, 0.5,  -0.5, 1.5,          2.5,          -2.5, 0.49999999999999994,
                             -0.49999999999999994, 255.5, 65535.49999, 4503599627370495.5, 4503599627370497.0,
                             -1e12, 1e12 + 0.5, 3.7, -3.7, 1e19, -1e19};
    for (double v : values) EXPECT_EQ(engine::roundHalfAway(v), std::llround(v)) << v;
}

}  // namespace
