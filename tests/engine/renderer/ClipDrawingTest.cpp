/*
 * Draws small scenes of clips, scroll views and draw-node shapes, then reads single pixels back
 * and compares them with expected colours. A table-driven test empties the fixture's shared scene,
 * builds one case, renders it and probes it; that order matters, because a probe reads the frame
 * rendered last. By default one design unit is one pixel, while two tests install a larger view
 * and map their probes to pixels themselves. The last test combines clips and shapes in one scene
 * that is also written as a screenshot.
 */
#include "support/EngineFixture.h"

#include "renderer/PixelChecks.h"

#include "engine/app/Director.h"
#include "engine/app/GLView.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scroll/ScrollView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using engine::ClippingNode;
using engine::Color4B;
using engine::Color4F;
using engine::DrawNode;
using engine::LayerColor;
using engine::Node;
using engine::Size;
using engine::Sprite;
using engine::Vec2;
using pixel_checks::div255;
using pixel_checks::makeTexture;
using pixel_checks::near;
using testing_support::EngineFixture;

constexpr int kWidth = 64;
constexpr int kHeight = 48;
const Color4B kClear(0, 0, 0, 255);
const Color4B kBlue(0, 0, 255, 255);
const Color4B kGreen(0, 255, 0, 255);
const Color4B kRed(255, 0, 0, 255);

// A point in design units (one a pixel, y up) and the colour expected there.
struct Probe {
    float x, y;
    Color4B expected;
};

class ClipDrawingTest : public EngineFixture {
protected:
    ClipDrawingTest() : EngineFixture(Size(kWidth, kHeight)) {}

    // A colour layer of the square [from, to)².
    static LayerColor* square(const Color4B& color, float from, float to) {
        LayerColor* layer = LayerColor::create(color, to - from, to - from);
        layer->setPosition(Vec2(from, from));
        return layer;
    }
    // A clip whose stencil is the square [from, to)²; its child fills the frame in `fill`.
    static ClippingNode* clip(float from, float to, bool inverted, const Color4B& fill) {
        // The stencil is opaque white, so its outline alone decides the clip. The child is as
        // large as the frame and the node stays at the origin, so nested clips keep frame
        // coordinates and an edge seen in the result comes from a stencil.
        ClippingNode* node = ClippingNode::create(square(Color4B(255, 255, 255, 255), from, to));
        node->setInverted(inverted);
        node->addChild(LayerColor::create(fill, kWidth, kHeight));
        return node;
    }
    // The pixel whose centre is nearest above and right of the design point.
    Color4B at(float x, float y) const {
        // Design y grows upwards and pixel rows grow downwards, so the row is flipped: at(20, 10)
        // reads column 20, row 48 - 1 - 10 = 37. The casts drop fractions, and y must stay below
        // 48 or the row turns negative.
        return pixel(static_cast<int>(x), kHeight - 1 - static_cast<int>(y));
    }
    void expectProbes(const std::string& name, const std::vector<Probe>& probes) {
        render();
        for (const Probe& p : probes)
            EXPECT_EQ(at(p.x, p.y), p.expected) << name << " at (" << p.x << ", " << p.y << ")";
    }
};

TEST_F(ClipDrawingTest, ClipsShowTheirChildrenOnlyWhereTheStencilAllows) {
    struct Case {
        const char* name;
        std::function<void(Node*)> build;
        std::vector<Probe> probes;
    } cases[] = {
        {"plain", [](Node* scene) { scene->addChild(clip(10, 30, false, kBlue)); },
         {{20, 20, kBlue}, {10, 10, kBlue}, {29, 29, kBlue}, {9, 20, kClear}, {30, 20, kClear}, {50, 40, kClear}}},
        {"inverted", [](Node* scene) { scene->addChild(clip(10, 30, true, kBlue)); },
         {{20, 20, kClear}, {10, 10, kClear}, {9, 20, kBlue}, {30, 20, kBlue}, {50, 40, kBlue}}},
        {"nested: the clips intersect",
         [](Node* scene) {
             // The squares [10, 40) and [25, 60) share [25, 40), so blue ends at 39. Point 45 lies
             // in the inner stencil only and must stay clear: the inner clip narrows the outer one
             // and doesn't replace it.
             ClippingNode* outer = clip(10, 40, false, kGreen);
             outer->addChild(clip(25, 60, false, kBlue));
             scene->addChild(outer);
         },
         {{30, 30, kBlue}, {39, 39, kBlue}, {15, 15, kGreen}, {30, 12, kGreen}, {45, 45, kClear}, {5, 5, kClear}}},
        {"inverted inside a plain clip",
         [](Node* scene) {
             // The inner clip lets through what is outside [25, 60), but still only within [10,
             // 40). So (30, 12) is blue because its y is below 25, (30, 30) keeps the outer green,
             // and (5, 5) stays clear.
             ClippingNode* outer = clip(10, 40, false, kGreen);
             outer->addChild(clip(25, 60, true, kBlue));
             scene->addChild(outer);
         },
         {{15, 15, kBlue}, {30, 12, kBlue}, {30, 30, kGreen}, {45, 45, kClear}, {5, 5, kClear}}},
        {"the clip's end lets later nodes draw everywhere",
         [](Node* scene) {
             // The red square overlaps the clip's corner and reaches past it. Red at 33 would be
             // lost if the stencil test stayed on after the clip's children.
             scene->addChild(clip(10, 30, false, kBlue));
             scene->addChild(square(kRed, 28, 34));
         },
         {{20, 20, kBlue}, {29, 29, kRed}, {33, 33, kRed}, {40, 40, kClear}}},
        {"two clips side by side do not add up",
         [](Node* scene) {
             // The stencils overlap in [10, 20), where the later clip wins. Green at 25 shows that
             // the second clip is tested against its own stencil and not against what the first
             // one left.
             scene->addChild(clip(0, 20, false, kBlue));
             scene->addChild(clip(10, 30, false, kGreen));
         },
         {{5, 5, kBlue}, {15, 15, kGreen}, {25, 25, kGreen}, {35, 35, kClear}}},
        {"a clip without a stencil shows nothing",
         [](Node* scene) {
             // The child would fill the frame, so blue at either probe would mean that a missing
             // stencil was taken for no clipping.
             ClippingNode* node = ClippingNode::create();
             node->addChild(LayerColor::create(kBlue, kWidth, kHeight));
             scene->addChild(node);
         },
         {{5, 5, kClear}, {40, 40, kClear}}},
    };
    // One scene serves the whole table. Nodes left from the previous case would show wherever the
    // next one expects kClear.
    for (const Case& c : cases) {
        scene()->removeAllChildren();
        c.build(scene());
        expectProbes(c.name, c.probes);
    }
}

// A sprite as the stencil: its columns have alphas 0, 100, 200 and 255.
TEST_F(ClipDrawingTest, ASpriteStencilCountsThePixelsAboveTheAlphaThreshold) {
    const uint8_t alphas[4] = {0, 100, 200, 255};
    // Below 1, only alphas strictly above the threshold count: at 0 the column of alpha 0 drops
    // out, and at 0.5, which is 127.5 of 255, the column of 100 does too. At 1 the whole sprite
    // counts; a strict comparison there would lose even the column of 255.
    struct Case {
        float threshold;
        bool shown[4];
    } cases[] = {
        {1, {true, true, true, true}},
        {0, {false, true, true, true}},
        {0.5f, {false, false, true, true}},
        {0.9f, {false, false, false, true}},
    };
    for (const Case& c : cases) {
        scene()->removeAllChildren();
        Sprite* stencil = Sprite::createWithTexture(
            makeTexture(4, 4, [&](int i, int) { return Color4B(255, 255, 255, alphas[i]); }));
        stencil->setAnchorPoint(Vec2(0, 0));
        stencil->setPosition(Vec2(10, 10));
        ClippingNode* node = ClippingNode::create(stencil);
        node->setAlphaThreshold(c.threshold);
        node->addChild(LayerColor::create(kBlue, kWidth, kHeight));
        scene()->addChild(node);
        render();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(at(10.0f + i, 11), c.shown[i] ? kBlue : kClear) << "threshold " << c.threshold << ", column " << i;
        // Column 14 is just past the sprite, which covers 10 to 13. It stays clear even at
        // threshold 1, where the stencil is the sprite's rectangle and not the whole frame.
        EXPECT_EQ(at(14, 11), kClear);
    }
}

// Nested scroll views: the inner one draws inside both rectangles, the
// outer one's later children in its own again, the scene's outside both.
TEST_F(ClipDrawingTest, ScissorRectanglesClipUntilChangedAndComeBackAfterTheChildren) {
    // The view has 128 by 96 pixels for 64 by 48 design units. A scissor rectangle left in design
    // units would then be half its proper size, a mistake that one pixel a unit would hide.
    engine::GLView* glView = engine::GLView::createWithRect("test", engine::Rect(0, 0, 2 * kWidth, 2 * kHeight));
    glView->setDesignResolutionSize(kWidth, kHeight, engine::ResolutionPolicy::SHOW_ALL);
    director().setOpenGLView(glView);
    auto view = [](const Vec2& position, float side) {
        engine::Layer* container = engine::Layer::create();
        engine::ScrollView* scroll = engine::ScrollView::create(Size(side, side), container);
        scroll->setPosition(position);
        container->setPosition(Vec2(0, 0));
        return scroll;
    };
    engine::ScrollView* outer = view(Vec2(0, 0), 40);
    // In the scene outer covers [0, 40) and inner [20, 60) on both axes, so inner's child may show
    // only in [20, 40).
    engine::ScrollView* inner = view(Vec2(20, 20), 40);
    LayerColor* everywhere = LayerColor::create(kBlue, 200, 200);
    everywhere->setPosition(Vec2(-100, -100));
    inner->addChild(everywhere);
    outer->addChild(inner);
    LayerColor* afterInner = LayerColor::create(kGreen, 200, 10);
    // The strip spans y 2 to 12, below inner's rectangle. Green at (5, 5) needs outer's rectangle
    // to be back after inner, and a clear pixel at (40, 5) needs that rectangle to be still
    // clipping.
    afterInner->setPosition(Vec2(-100, 2));
    outer->addChild(afterInner);
    scene()->addChild(outer);
    LayerColor* afterOuter = LayerColor::create(kRed, 10, 10);
    afterOuter->setPosition(Vec2(50, 2));
    scene()->addChild(afterOuter);
    render();
    // Two pixels a point: the rectangles are mapped as the shapes are.
    const std::vector<Probe> probes = {{30, 30, kBlue},  {39.5f, 39.5f, kBlue}, {20, 20, kBlue}, {19.5f, 30, kClear},
                                       {10, 30, kClear}, {40, 30, kClear},      {5, 5, kGreen},  {39.5f, 5, kGreen},
                                       {40, 5, kClear},  {45, 5, kClear},       {55, 5, kRed}};
    // The mapping is written out because at() assumes one pixel a unit. Here (39.5, 39.5) is
    // column 79, row 95 - 79 = 16, the last pixel inside both rectangles.
    for (const Probe& p : probes)
        EXPECT_EQ(pixel(static_cast<int>(p.x * 2), 2 * kHeight - 1 - static_cast<int>(p.y * 2)), p.expected)
            << "at (" << p.x << ", " << p.y << ")";
}

TEST_F(ClipDrawingTest, DrawNodeShapesFollowThePixelRules) {
    struct Case {
        const char* name;
        std::function<void(DrawNode*)> draw;
        std::vector<Probe> probes;
    } cases[] = {
        {"polygon: fill and a border centred on its edges",
         [](DrawNode* node) {
             // A border of 4 reaches 2 units to either side of an edge. On the left edge at 10 it
             // covers pixels 8 to 11, so 7 is clear and 12 is fill. The corners belong to it too,
             // as (9, 9) shows.
             node->drawPolygon({Vec2(10, 10), Vec2(30, 10), Vec2(30, 30), Vec2(10, 30)}, Color4F(0, 1, 0, 1), 4,
                               Color4F(0, 0, 1, 1));
         },
         {{20, 20, kGreen}, {12, 20, kGreen}, {11, 20, kBlue}, {8, 20, kBlue}, {7, 20, kClear}, {31, 20, kBlue},
          {32, 20, kClear}, {20, 31, kBlue}, {20, 32, kClear}, {9, 9, kBlue}, {29, 29, kBlue}}},
        {"polygon given clockwise: the border still grows outwards",
         [](DrawNode* node) {
             node->drawPolygon({Vec2(10, 10), Vec2(10, 30), Vec2(30, 30), Vec2(30, 10)}, Color4F(0, 1, 0, 1), 4,
                               Color4F(0, 0, 1, 1));
         },
         {{20, 20, kGreen}, {8, 20, kBlue}, {7, 20, kClear}, {20, 8, kBlue}, {20, 7, kClear}}},
        {"triangle", [](DrawNode* node) {
             // The slanted edge is x + y = 50. The centre of pixel (20, 20) sums to 41 and is
             // inside; that of (26, 26) sums to 53 and is outside.
             node->drawPolygon({Vec2(10, 10), Vec2(40, 10), Vec2(10, 40)}, Color4F(1, 0, 0, 1), 0, Color4F());
         },
         {{11, 11, kRed}, {20, 20, kRed}, {26, 26, kClear}, {9, 11, kClear}}},
        {"segment with round caps",
         [](DrawNode* node) { node->drawSegment(Vec2(10, 20), Vec2(40, 20), 3, Color4F(1, 0, 0, 1)); },
         {{25, 20, kRed}, {25, 22, kRed}, {25, 23, kClear}, {25, 17, kRed}, {25, 16, kClear}, {8, 19, kRed},
          {7, 19, kRed}, {6, 19, kClear}, {42, 20, kRed}, {43, 19, kClear}}},
        {"line with square ends",
         [](DrawNode* node) {
             // The width must be set before the line is drawn, as drawLine takes none. A width of
             // 4 covers rows 18 to 21, and without caps the line stops at exactly 10 and 40.
             node->setLineWidth(4);
             node->drawLine(Vec2(10, 20), Vec2(40, 20), Color4F(1, 0, 0, 1));
         },
         {{10, 20, kRed}, {39, 20, kRed}, {9, 20, kClear}, {40, 20, kClear}, {25, 21, kRed}, {25, 22, kClear},
          {25, 18, kRed}, {25, 17, kClear}}},
    };
    for (const Case& c : cases) {
        scene()->removeAllChildren();
        DrawNode* node = DrawNode::create();
        c.draw(node);
        scene()->addChild(node);
        expectProbes(c.name, c.probes);
    }
}

// Half transparent: the caps and the band meet without covering a pixel twice.
TEST_F(ClipDrawingTest, AHalfTransparentSegmentBlendsEachPixelOnce) {
    DrawNode* node = DrawNode::create();
    node->drawSegment(Vec2(10, 20), Vec2(40, 20), 4, Color4F(1, 1, 1, 0.5f));
    scene()->addChild(node);
    render();
    // White at half alpha over black gives about 128. A pixel blended twice would come out near
    // 191, so the samples around both joints must show either this value or untouched black.
    const uint8_t value = at(25, 20).r;
    EXPECT_TRUE(near(Color4B(value, 0, 0, 0), Color4B(div255(255 * 128), 0, 0, 0), 1));
    for (float x : {6.5f, 8.0f, 9.0f, 10.0f, 11.0f, 39.0f, 40.0f, 41.0f, 43.0f})
        for (float y : {17.0f, 19.0f, 20.0f, 22.0f}) {
            const Color4B c = at(x, y);
            EXPECT_TRUE(c.r == value || c.r == 0) << x << ", " << y << ": " << int(c.r);
        }
}

// Drawn into the stencil, a draw node shapes the clip as it would draw.
TEST_F(ClipDrawingTest, ADrawNodeStencil) {
    DrawNode* shape = DrawNode::create();
    // Point (26, 26) is inside the triangle's bounding box but beyond its slanted edge, so a clip
    // that used only the box would show blue there.
    shape->drawPolygon({Vec2(10, 10), Vec2(40, 10), Vec2(10, 40)}, Color4F(1, 1, 1, 1), 0, Color4F());
    ClippingNode* node = ClippingNode::create(shape);
    node->addChild(LayerColor::create(kBlue, kWidth, kHeight));
    scene()->addChild(node);
    expectProbes("triangle stencil", {{11, 11, kBlue}, {20, 20, kBlue}, {26, 26, kClear}, {9, 11, kClear}});
}

// A scene of clips and shapes at four pixels a point, written for a look:
// an octagon clip over a picture, an inverted clip cut by a thick segment,
// a clip nested in it, and a bordered polygon on top.
TEST_F(ClipDrawingTest, AClippingSceneScreenshot) {
    engine::GLView* glView = engine::GLView::createWithRect("test", engine::Rect(0, 0, 4 * kWidth, 4 * kHeight));
    glView->setDesignResolutionSize(kWidth, kHeight, engine::ResolutionPolicy::SHOW_ALL);
    director().setOpenGLView(glView);
    scene()->addChild(LayerColor::create(Color4B(60, 60, 70, 255), kWidth, kHeight));

    DrawNode* octagon = DrawNode::create();
    std::vector<Vec2> corners;
    for (int i = 0; i < 8; ++i) {
        // Odd multiples of 22.5 degrees give the octagon level and upright sides, about 11.1 from
        // its centre. The picture spans 28 units from (0, 10) and covers it, so the outline seen
        // is the clip's.
        const double angle = 3.14159265358979 / 8 * (2 * i + 1);
        corners.emplace_back(static_cast<float>(14 + 12 * std::cos(angle)), static_cast<float>(24 + 12 * std::sin(angle)));
    }
    octagon->drawPolygon(corners, Color4F(1, 1, 1, 1), 0, Color4F());
    ClippingNode* round = ClippingNode::create(octagon);
    Sprite* picture = Sprite::createWithTexture(makeTexture(8, 8));
    picture->setAnchorPoint(Vec2(0, 0));
    picture->setScale(3.5f);
    picture->setPosition(Vec2(0, 10));
    round->addChild(picture);
    scene()->addChild(round);

    DrawNode* cut = DrawNode::create();
    // The cut follows the diagonal x = y with radius 3. Point (48, 42) is 6 / sqrt(2), about 4.2,
    // away from it and stays visible, while (44, 44) is cut out of the nested clip as well.
    cut->drawSegment(Vec2(26, 26), Vec2(50, 50), 3, Color4F(1, 1, 1, 1));
    ClippingNode* inverted = ClippingNode::create(cut);
    inverted->setInverted(true);
    inverted->addChild(square(Color4B(230, 160, 40, 255), 30, 46));
    ClippingNode* nested = clip(40, 52, false, Color4B(40, 120, 230, 255));
    inverted->addChild(nested);
    scene()->addChild(inverted);

    DrawNode* shape = DrawNode::create();
    shape->drawPolygon({Vec2(4, 4), Vec2(20, 2), Vec2(26, 10), Vec2(10, 12)}, Color4F(0.2f, 0.8f, 0.3f, 0.7f), 1.5f,
                       Color4F(1, 1, 1, 1));
    scene()->addChild(shape);
    // The probes below have no render() of their own and read the frame drawn for the screenshot,
    // so this call must stay ahead of them.
    ASSERT_FALSE(screenshot("clipping-scene").empty());

    auto at4 = [this](float x, float y) {
        return pixel(static_cast<int>(x * 4), 4 * kHeight - 1 - static_cast<int>(y * 4));
    };
    EXPECT_NE(at4(14, 24), Color4B(60, 60, 70, 255));         // the picture inside the octagon
    EXPECT_EQ(at4(2.5f, 35.5f), Color4B(60, 60, 70, 255));     // outside it, in its square's corner
    EXPECT_EQ(at4(32, 42), Color4B(230, 160, 40, 255));        // the inverted clip away from the cut
    EXPECT_EQ(at4(38, 38), Color4B(60, 60, 70, 255));          // on the cut
    EXPECT_EQ(at4(44, 44), Color4B(60, 60, 70, 255));          // on the cut through the nested clip
    EXPECT_EQ(at4(48, 42), Color4B(40, 120, 230, 255));        // the nested clip
    EXPECT_EQ(at4(50, 44), Color4B(40, 120, 230, 255));        // nested: the outer clip is all but the cut
}

}  // namespace
