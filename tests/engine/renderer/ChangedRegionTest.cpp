/*
 * Checks that redrawing just the changed part of a frame gives the same pixels as drawing it
 * whole. The tests change nodes, render, and compare renderer.frame() with drawnWhole(1);
 * lastRedrawn() and lastPixelsWritten() then tell how much work the frame took. Frames build on
 * the one before, so a first render has to come before the small changes, and the order of steps
 * matters. The later tests deal with what lies under opaque nodes: leaving out too much shows as a
 * wrong pixel, leaving out too little as a high pixel count.
 */
#include "support/EngineFixture.h"

#include "renderer/RendererScenes.h"

#include "engine/app/Director.h"
#include "engine/app/GLView.h"
#include "engine/renderer/SoftwareRenderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using engine::Color4B;
using engine::FrameBuffer;
using engine::SoftwareRenderer;
using engine::Vec2;
using renderer_scenes::kHeight;
using renderer_scenes::kWidth;
using renderer_scenes::layer;
using renderer_scenes::picture;
using renderer_scenes::sameFrame;
using testing_support::EngineFixture;

using PixelBox = SoftwareRenderer::PixelBox;

// Shared edges count as inside, so a box is inside itself.
bool inside(const PixelBox& inner, const PixelBox& outer) {
    return inner.x0 >= outer.x0 && inner.y0 >= outer.y0 && inner.x1 <= outer.x1 && inner.y1 <= outer.y1;
}

// The brackets show that x1 and y1 are one past the last pixel, as the size checks in these tests
// assume.
std::string describe(const PixelBox& box) {
    return "[" + std::to_string(box.x0) + ", " + std::to_string(box.x1) + ") x [" + std::to_string(box.y0) + ", " +
           std::to_string(box.y1) + ")";
}

class ChangedRegionTest : public EngineFixture {
protected:
    ChangedRegionTest() : EngineFixture(engine::Size(kWidth, kHeight)) {}
};

// Every change a screen goes through, each frame drawn over the last one
// and compared with the same commands drawn whole on one thread.
TEST_F(ChangedRegionTest, FramesDrawnOverTheLastOneEqualWholeFrames) {
    SoftwareRenderer& renderer = useSoftwareRenderer();
    // Bands of four rows on three threads make changed regions cross band borders, so the partial
    // drawing is tested together with the banding.
    renderer.setWorkers(3);
    renderer.setBandRows(4);
    engine::Scene* s = scene();
    s->addChild(layer(Color4B(40, 40, 60, 255), 0, 0, kWidth, kHeight));
    engine::LayerColor* mover = layer(Color4B(255, 128, 0, 255), 5, 5, 10, 8);
    s->addChild(mover);
    engine::Sprite* sprite = picture(6, 5, 70, 50);
    sprite->setScale(2);
    s->addChild(sprite);
    engine::Label* label = renderer_scenes::text("Level 1", 12, 30, 62);
    label->enableOutline(Color4B(0, 0, 0, 255), 1);
    s->addChild(label);
    // The stencil lets a 20 by 20 square of the screen-sized green layer through. Once inverted,
    // the green shows everywhere but in that square, so the change reaches all four edges of the
    // frame and the step expects a whole redraw.
    engine::ClippingNode* clip = engine::ClippingNode::create(layer(Color4B(255, 255, 255, 255), 40, 20, 20, 20));
    clip->addChild(layer(Color4B(0, 200, 0, 255), 0, 0, kWidth, kHeight));
    s->addChild(clip);
    engine::Layer* container = engine::Layer::create();
    engine::ScrollView* scroll = engine::ScrollView::create(engine::Size(20, 30), container);
    scroll->setPosition(Vec2(70, 5));
    container->addChild(layer(Color4B(200, 0, 200, 255), 0, 0, 20, 10));
    container->addChild(layer(Color4B(0, 200, 200, 255), 0, 12, 20, 10));
    s->addChild(scroll);
    renderer_scenes::RedrawnTarget* target = renderer_scenes::RedrawnTarget::create(16, 12);
    target->everyVisit = false;
    target->setPosition(Vec2(20, 40));
    s->addChild(target);
    engine::Sprite* staged = picture(8, 8, 50, 50);
    staged->setShaderProgram(renderer_scenes::stripesProgram());
    staged->getProgramState()->setUniformFloat("blue", 0.2f);
    s->addChild(staged);

    struct Step {
        const char* name;
        std::function<void()> change;
        // None means an empty box and no pixels written, Whole a box with the area of the frame,
        // and Some a box that is neither empty nor that large.
        enum { Some, None, Whole } redraws;
    };
    // The steps add up: each one starts from the scene and the frame the last one left. A new step
    // in the middle therefore alters what the later ones start from, and none after the removal
    // may use the sprite.
    const std::vector<Step> steps = {
        {"the first frame", [] {}, Step::Whole},
        {"nothing changed", [] {}, Step::None},
        {"a layer moved", [&] { mover->setPosition(Vec2(9, 7)); }, Step::Some},
        {"a layer tinted", [&] { mover->setColor(engine::Color3B(0, 0, 255)); }, Step::Some},
        {"a label's text", [&] { label->setString("Level 22"); }, Step::Some},
        {"a list scrolled", [&] { scroll->setContentOffset(Vec2(0, -7)); }, Step::Some},
        {"a clip inverted", [&] { clip->setInverted(true); }, Step::Whole},
        {"a texture replaced",
         [&] {
             // The new texture has the size of the old one, 6 by 5, so the sprite's outline stays
             // and just its content differs.
             sprite->setTexture(pixel_checks::makeTexture(6, 5, [](int i, int j) { return Color4B(9, 9 * i, 40 * j, 255); }));
         },
         Step::Some},
        {"a render texture drawn again", [&] { target->paint = Color4B(0, 255, 0, 255); }, Step::Some},
        {"a uniform changed", [&] { staged->getProgramState()->setUniformFloat("blue", 0.9f); }, Step::Some},
        {"a node turned", [&] { sprite->setRotation(30); }, Step::Some},
        // The glyph pictures kept for the label go with the caches.
        {"the caches purged, a layer moved onto the label",
         [&] {
             director().purgeCachedData();
             // The 10 by 8 layer now covers x 26 to 36 and y 58 to 66, which takes in the point
             // (30, 62) where the label was placed. The label lies above it and must be drawn
             // again although its glyph pictures are gone.
             mover->setPosition(Vec2(26, 58));
         },
         Step::Some},
        {"the order changed", [&] { target->setLocalZOrder(1); }, Step::Some},
        // The clips between take their stencils elsewhere.
        {"a node brought over a clip", [&] { mover->setLocalZOrder(10); }, Step::Whole},
        {"a node removed", [&] { sprite->removeFromParent(); }, Step::Some},
        {"a node added", [&] { s->addChild(layer(Color4B(255, 255, 255, 120), 30, 10, 12, 12)); }, Step::Some},
        {"another clear colour", [&] { renderer.setClearColor(Color4B(20, 0, 0, 255)); }, Step::Whole},
        {"a resized frame", [&] { director().setVisibleSize(engine::Size(kWidth + 9, kHeight - 4)); }, Step::Whole},
        {"nothing changed again", [] {}, Step::None},
    };
    for (const Step& step : steps) {
        step.change();
        render();
        const FrameBuffer& frame = renderer.frame();
        // The comparison draws the same commands again. The box and the pixel count are read after
        // it, so the checks below rely on drawnWhole leaving both as render() set them.
        EXPECT_TRUE(sameFrame(frame, renderer.drawnWhole(1))) << step.name;
        const PixelBox& redrawn = renderer.lastRedrawn();
        const PixelBox whole{0, 0, frame.width(), frame.height()};
        switch (step.redraws) {
        case Step::None:
            EXPECT_TRUE(redrawn.empty()) << step.name << ": " << describe(redrawn);
            EXPECT_EQ(renderer.lastPixelsWritten(), 0u) << step.name;
            break;
        case Step::Whole: EXPECT_EQ(redrawn.area(), whole.area()) << step.name << ": " << describe(redrawn); break;
        case Step::Some:
            EXPECT_FALSE(redrawn.empty()) << step.name;
            EXPECT_LT(redrawn.area(), whole.area()) << step.name << ": " << describe(redrawn);
            break;
        }
    }
}

// One small node moving over a busy screen: each frame writes only the
// pixels around where it was and where it is.
TEST_F(ChangedRegionTest, OneMovingNodeWritesOnlyItsRegion) {
    // The larger screen leaves room for still nodes well away from the moving one, so a region
    // that grows too far shows up clearly.
    director().setVisibleSize(engine::Size(240, 160));
    SoftwareRenderer& renderer = useSoftwareRenderer();
    scene()->addChild(layer(Color4B(40, 40, 60, 255), 0, 0, 240, 160));
    // Ten columns and three rows: i = 29 lands at x = 8 + 9 * 22 = 206 and y = 110 + 2 * 16 = 142.
    // The rows start at y = 110, far above the moving node at 40 to 50, so no sprite has to be
    // redrawn later.
    for (int i = 0; i < 30; ++i) {
        engine::Sprite* sprite = picture(5, 5, 8.0f + (i % 10) * 22, 110.0f + (i / 10) * 16);
        sprite->setRotation(i * 13.0f);
        scene()->addChild(sprite);
    }
    engine::LayerColor* mover = layer(Color4B(255, 255, 0, 255), 100, 40, 10, 10);
    scene()->addChild(mover);
    render();
    const uint64_t wholeFrame = renderer.lastPixelsWritten();
    // The background alone covers 240 * 160 = 38400 pixels, which gives the scale for the small
    // counts below.
    EXPECT_GE(wholeFrame, 240u * 160u);

    for (int step = 1; step <= 5; ++step) {
        // The box must take in the old place and the new one: in step 1 the node goes from 100 to
        // 103, so columns [100, 113) change. Leaving out the old place would leave a trail.
        const int before = 100 + 3 * (step - 1), after = before + 3;
        mover->setPositionX(static_cast<float>(after));
        render();
        // Frame rows run down from the top: the node covers rows [110, 120).
        const PixelBox moved{before, 110, after + 10, 120};
        // Two pixels of slack on each side are accepted, for step 1 columns [98, 115) and rows
        // [108, 122).
        const PixelBox spare{moved.x0 - 2, moved.y0 - 2, moved.x1 + 2, moved.y1 + 2};
        const PixelBox& redrawn = renderer.lastRedrawn();
        EXPECT_TRUE(inside(moved, redrawn)) << "step " << step << ": " << describe(redrawn);
        EXPECT_TRUE(inside(redrawn, spare)) << "step " << step << ": " << describe(redrawn);
        // Cleared, the background and the node itself.
        EXPECT_LE(renderer.lastPixelsWritten(), static_cast<uint64_t>(2 * redrawn.area() + 100)) << "step " << step;
        EXPECT_TRUE(sameFrame(renderer.frame(), renderer.drawnWhole(1))) << "step " << step;
    }
    render();
    EXPECT_EQ(renderer.lastPixelsWritten(), 0u);
}

// Where an opaque node lies the commands under it are left out. Each node
// moves over each scene, frame after frame, over a layer that changes as
// well, and every frame must be the one the same commands give drawn whole
// on one thread.
struct MovingNode {
    const char* name;
    // Puts the node into the scene (built already) and returns it.
    std::function<engine::Node*(engine::Scene*)> place;
};

// Returns the ways to place a node that the covering test goes through. The opaque ones may hide
// what is under them, while the see-through ones catch a renderer that leaves out too much. The
// caller moves the returned node, which is not always a direct child of the scene.
std::vector<MovingNode> movingNodes() {
    using engine::Node;
    using engine::Scene;
    return {
        {"an opaque layer on top", [](Scene* s) -> Node* {
             engine::LayerColor* node = layer(Color4B(250, 200, 0, 255), 20, 15, 40, 30);
             s->addChild(node);
             return node;
         }},
        {"an opaque layer between the first node and the rest", [](Scene* s) -> Node* {
             // The scene's clips, scissors, stages, text and targets draw over it.
             for (Node* child : s->getChildren()) child->setLocalZOrder(1);
             s->getChildren().front()->setLocalZOrder(-1);
             engine::LayerColor* node = layer(Color4B(0, 90, 250, 255), 15, 10, 50, 40);
             s->addChild(node);
             return node;
         }},
        {"an opaque picture under a label", [](Scene* s) -> Node* {
             engine::Sprite* node = picture(5, 4, 40, 35);
             // The 5 by 4 picture becomes 40 by 28 points. Scale, tint and flip are set together,
             // so covering has to work with a mirrored, coloured picture and not just with plain
             // layers.
             node->setScale(8, 7);
             node->setColor(engine::Color3B(200, 255, 120));
             node->setFlippedX(true);
             s->addChild(node);
             engine::Label* label = renderer_scenes::text("On top", 12, 45, 35);
             label->enableOutline(Color4B(0, 0, 0, 255), 1);
             label->enableShadow(Color4B(0, 0, 0, 200), engine::Size(1, -1));
             s->addChild(label);
             return node;
         }},
        {"grey nine slices under a render texture", [](Scene* s) -> Node* {
             engine::Scale9Sprite* node = engine::Scale9Sprite::createWithSpriteFrame(
                 engine::SpriteFrame::createWithTexture(pixel_checks::makeTexture(6, 6), engine::Rect(0, 0, 6, 6)));
             // The insets split the 6 by 6 picture into 2 by 2 pieces. At 44 by 34 the corners
             // keep their size and the middle stretches to 40 by 30, so several pieces together do
             // the covering.
             node->setCapInsets(engine::Rect(2, 2, 2, 2));
             node->setPreferredSize(engine::Size(44, 34));
             node->setState(engine::Scale9Sprite::State::GRAY);
             node->setPosition(Vec2(40, 36));
             s->addChild(node);
             renderer_scenes::RedrawnTarget* target = renderer_scenes::RedrawnTarget::create(16, 12);
             target->setPosition(Vec2(35, 30));
             s->addChild(target);
             return node;
         }},
        {"an opaque layer in a list, cut by its scissor", [](Scene* s) -> Node* {
             engine::Layer* container = engine::Layer::create();
             engine::ScrollView* scroll = engine::ScrollView::create(engine::Size(30, 24), container);
             scroll->setPosition(Vec2(30, 20));
             // In the container the layer spans x -12 to 38 and y -10 to 30, so it sticks out of
             // the 30 by 24 list on each side. What the scissor cuts off must not count as
             // covered.
             engine::LayerColor* node = layer(Color4B(250, 0, 120, 255), -12, -10, 50, 40);
             container->addChild(node);
             s->addChild(scroll);
             return node;
         }},
        {"an opaque layer in a clip", [](Scene* s) -> Node* {
             engine::ClippingNode* clip =
                 engine::ClippingNode::create(layer(Color4B(255, 255, 255, 255), 30, 20, 25, 20));
             // The stencil spans x 30 to 55 and y 20 to 40, and the layer starts out larger than
             // that. Four moves of 3 bring its left edge from 20 to 32, so in the last step a
             // strip two points wide opens inside the clip.
             engine::LayerColor* node = layer(Color4B(120, 250, 0, 255), 20, 15, 45, 35);
             clip->addChild(node);
             s->addChild(clip);
             return node;
         }},
        {"a see-through layer", [](Scene* s) -> Node* {
             // An alpha of 200 blends with what is below, so nothing under this layer may be left
             // out.
             engine::LayerColor* node = layer(Color4B(250, 250, 250, 200), 20, 15, 40, 30);
             s->addChild(node);
             return node;
         }},
        {"a picture with see-through texels", [](Scene* s) -> Node* {
             // Just the middle column has alpha 90, which becomes a strip 9 points wide in a
             // picture of 45 by 32. Taking the picture as opaque because most texels are would
             // lose what shows through that strip.
             engine::Sprite* node = engine::Sprite::createWithTexture(pixel_checks::makeTexture(
                 5, 4, [](int i, int j) { return Color4B(200, 40 * i, 50 * j, i == 2 ? 90 : 255); }));
             node->setPosition(Vec2(40, 35));
             node->setScale(9, 8);
             s->addChild(node);
             return node;
         }},
        {"a picture drawn by a program's stage", [](Scene* s) -> Node* {
             engine::Sprite* node = picture(8, 8, 40, 35);
             node->setScale(5, 4);
             node->setShaderProgram(renderer_scenes::stripesProgram());
             node->getProgramState()->setUniformFloat("blue", 0.5f);
             s->addChild(node);
             return node;
         }},
    };
}

class CoveredRegionTest : public EngineFixture, public ::testing::WithParamInterface<renderer_scenes::SceneCase> {
protected:
    CoveredRegionTest() : EngineFixture(engine::Size(kWidth, kHeight)) {
        // A view, so that lists cut by their scissors; it scales points to the frame too.
        engine::GLView* view = engine::GLView::createWithRect("test", engine::Rect(0, 0, 2 * kWidth + 7, 2 * kHeight));
        view->setDesignResolutionSize(kWidth, kHeight, engine::ResolutionPolicy::SHOW_ALL);
        director().setOpenGLView(view);
    }
};

TEST_P(CoveredRegionTest, NodesMovingOverTheSceneGiveWholeFrames) {
    for (const MovingNode& moving : movingNodes()) {
        engine::Scene* s = scene();
        // The scene is shared by the nodes of this loop, so it is emptied and built again before
        // the next one is placed.
        s->removeAllChildren();
        GetParam().build(s);
        // Changed in every frame too, so that what lies under the node is drawn again.
        engine::LayerColor* under = layer(Color4B(60, 60, 60, 150), 8, 6, 70, 58);
        s->addChild(under);
        engine::Node* node = moving.place(s);
        SoftwareRenderer& renderer = useSoftwareRenderer();
        renderer.setWorkers(2);
        renderer.setBandRows(5);
        // This frame is the one that step 1 is drawn over.
        render();
        for (int step = 1; step <= 4; ++step) {
            // The y offset switches between 2 and -1.5, so the node goes up and down while moving
            // right and uncovers a different edge from step to step. Over four steps it moves by
            // (12, 1).
            node->setPosition(node->getPosition() + Vec2(3, step % 2 ? 2.0f : -1.5f));
            under->setColor(engine::Color3B(static_cast<uint8_t>(50 * step), 90, static_cast<uint8_t>(250 - 40 * step)));
            render();
            const std::string where = moving.name + std::string(", step ") + std::to_string(step);
            // A wrong frame ends the test for this scene, since later frames would be drawn over
            // the wrong one.
            ASSERT_TRUE(sameFrame(renderer.frame(), renderer.drawnWhole(1))) << where;
            EXPECT_FALSE(renderer.lastRedrawn().empty()) << where;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, CoveredRegionTest, ::testing::ValuesIn(renderer_scenes::allScenes()),
                         [](const ::testing::TestParamInfo<renderer_scenes::SceneCase>& info) {
                             return std::string(info.param.name);
                         });

// Under an opaque node nothing drawn before it is drawn again: moving over
// a stack of see-through layers, a frame writes little more than its region
// once, where drawing every layer there writes it once a layer.
TEST_F(ChangedRegionTest, AnOpaqueNodeOverSeeThroughLayersWritesItsRegionAboutOnce) {
    SoftwareRenderer& renderer = useSoftwareRenderer();
    scene()->addChild(layer(Color4B(40, 40, 60, 255), 0, 0, kWidth, kHeight));
    constexpr int kLayers = 6;
    for (int i = 0; i < kLayers; ++i)
        scene()->addChild(layer(Color4B(static_cast<uint8_t>(40 * i), 200, 90, 100), 0, 0, kWidth, kHeight));
    // Opaque and on top of seven layers, the background and six see-through ones.
    engine::LayerColor* mover = layer(Color4B(255, 255, 0, 255), 20, 10, 40, 40);
    scene()->addChild(mover);
    render();
    for (int step = 1; step <= 4; ++step) {
        // The node moves by 2 and is 40 wide, so most of the region stays under it. In step 1 just
        // the columns from 20 to 22 are uncovered and need the layers below.
        mover->setPositionX(20.0f + 2 * step);
        render();
        const PixelBox& redrawn = renderer.lastRedrawn();
        ASSERT_FALSE(redrawn.empty()) << "step " << step;
        // For step 1 the old and new places span 42 * 40 = 1680 pixels. Drawing the seven layers
        // there would write 11760, well past the limit of three times the box, while the node and
        // the uncovered strip stay below it.
        EXPECT_LE(renderer.lastPixelsWritten(), static_cast<uint64_t>(3 * redrawn.area()))
            << "step " << step << ": " << describe(redrawn);
        EXPECT_TRUE(sameFrame(renderer.frame(), renderer.drawnWhole(1))) << "step " << step;
    }
}

}  // namespace
