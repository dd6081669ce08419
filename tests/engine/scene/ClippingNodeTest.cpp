/*
 * Checks what a clip adds to the stream of draw commands: a begin, the stencil's own commands, the
 * children and an end. Tests build a small tree, stream() runs one frame and turns its commands
 * into lines of text, and command() picks a single command when its geometry matters. In those
 * lines a number such as d1 gives the clip nesting depth, and @rt names the render texture drawn
 * into.
 */
#include "support/EngineFixture.h"

#include "DrawStream.h"

#include "engine/actions/interval/MoveBy.h"
#include "engine/app/Director.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/FileUtils.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using engine::ClippingNode;
using engine::Color4F;
using engine::DrawCommand;
using engine::DrawNode;
using engine::Node;
using engine::Rect;
using engine::Size;
using engine::Sprite;
using engine::Vec2;
using engine_tests::describeStream;
using Lines = std::vector<std::string>;

Node* named(Node* node, const std::string& name) {
    node->setName(name);
    return node;
}

// A sprite with no picture, which the stream shows as "rect", where one with a picture shows as
// "quad".
Sprite* box(const std::string& name, float w, float h) {
    Sprite* sprite = Sprite::create();
    sprite->setTextureRect(Rect(0, 0, w, h));
    sprite->setName(name);
    return sprite;
}

DrawNode* square(const std::string& name, float side) {
    DrawNode* shape = DrawNode::create();
    shape->drawPolygon({Vec2(0, 0), Vec2(side, 0), Vec2(side, side), Vec2(0, side)}, Color4F(1, 1, 1, 1), 1,
                       Color4F(1, 1, 1, 1));
    shape->setName(name);
    return shape;
}

class ClippingNodeTest : public testing_support::EngineFixture {
protected:
    ClippingNodeTest() : EngineFixture(Size(640, 960)) {
        engine::FileUtils::getInstance()->setSearchPaths({"res/iphone6plus/"});
    }

    // targets maps a render texture's texture to the name the lines show after the @.
    Lines stream(const std::map<const void*, std::string>& targets = {}) {
        frames(1);
        return describeStream(director().getRenderer()->lastFrameCommands(), targets);
    }
    // Reads the last frame, so stream() has to run first. When nothing matches, the test is marked
    // as failed and a static default command is returned, so the reference stays valid for the
    // caller.
    const DrawCommand& command(const std::string& nodeName, DrawCommand::Kind kind) {
        for (const DrawCommand& c : director().getRenderer()->lastFrameCommands())
            if (c.node && c.node->getName() == nodeName && c.kind == kind) return c;
        static const DrawCommand none;
        ADD_FAILURE() << "no command of " << nodeName;
        return none;
    }
};

TEST_F(ClippingNodeTest, EmitsBeginStencilChildrenEnd) {
    struct Case {
        const char* label;
        // A maker instead of a node, so each stencil is created in its own case and not lost when
        // an earlier case's frame drains the autorelease pool.
        std::function<Node*()> stencil;
        float threshold;
        bool inverted;
        Lines expected;
    };
    const std::vector<Case> cases = {
        {"box stencil, whole shape", [] { return box("stencil", 50, 60); }, 1, false,
         {"clip-begin clip d1 threshold=1", "rect stencil stencil d1", "quad child d1", "clip-end clip d1"}},
        {"picture stencil, threshold 0", [] { return named(Sprite::create("common-images/fb-logo.png"), "stencil"); },
         0, false, {"clip-begin clip d1 threshold=0", "quad stencil stencil d1", "quad child d1", "clip-end clip d1"}},
        {"draw-node stencil, inverted", [] { return square("stencil", 40); }, 0.5f, true,
         {"clip-begin clip d1 threshold=0.5 inverted", "polygon stencil stencil d1", "quad child d1",
          "clip-end clip d1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        scene()->removeAllChildren();
        ClippingNode* clip = ClippingNode::create(c.stencil());
        clip->setName("clip");
        clip->setAlphaThreshold(c.threshold);
        clip->setInverted(c.inverted);
        clip->addChild(named(Sprite::create("common-images/fb-logo.png"), "child"));
        scene()->addChild(clip);
        EXPECT_EQ(stream(), c.expected);
    }
}

TEST_F(ClippingNodeTest, NestedClipsIntersectAndCloseInOrder) {
    ClippingNode* outer = ClippingNode::create(box("outer-stencil", 100, 100));
    outer->setName("outer");
    ClippingNode* inner = ClippingNode::create(square("inner-stencil", 30));
    inner->setName("inner");
    inner->setInverted(true);
    inner->addChild(box("deep", 10, 10));
    // A negative local Z puts the child ahead of its siblings, yet still behind the clip's begin
    // and stencil.
    outer->addChild(box("shallow", 10, 10), -1);
    outer->addChild(inner);
    scene()->addChild(outer);
    scene()->addChild(box("after", 5, 5));
    // A stencil carries the depth of the clip it shapes, and the inner end comes before the outer
    // one. The node after both clips has no depth.
    EXPECT_EQ(stream(), (Lines{"clip-begin outer d1 threshold=1", "rect outer-stencil stencil d1", "rect shallow d1",
                               "clip-begin inner d2 threshold=1 inverted", "polygon inner-stencil stencil d2",
                               "rect deep d2", "clip-end inner d2", "clip-end outer d1", "rect after"}));
}

TEST_F(ClippingNodeTest, WithoutAStencilNothingShowsUnlessInverted) {
    ClippingNode* clip = ClippingNode::create();
    clip->setName("clip");
    clip->addChild(box("child", 10, 10));
    scene()->addChild(clip);
    // With no stencil the clip lets nothing through, so the child is left out altogether;
    // inverted, nothing is cut away and the child is drawn with no clip commands around it.
    EXPECT_EQ(stream(), Lines{});
    clip->setInverted(true);
    EXPECT_EQ(stream(), Lines{"rect child"});
    // A hidden stencil counts as none.
    Sprite* stencil = box("stencil", 10, 10);
    stencil->setVisible(false);
    clip->setStencil(stencil);
    EXPECT_EQ(stream(), Lines{"rect child"});
    clip->setInverted(false);
    EXPECT_EQ(stream(), Lines{});
}

TEST_F(ClippingNodeTest, AStencilThatIsAlsoAChildShapesTheClipAndShows) {
    Sprite* image = box("image", 40, 20);
    ClippingNode* clip = ClippingNode::create(image);
    clip->setName("clip");
    clip->setContentSize(image->getContentSize());
    // Serving as the stencil does not give the sprite a parent, so it can still be added as a
    // child and is drawn in both roles.
    clip->addChild(image);
    scene()->addChild(clip);
    EXPECT_EQ(stream(),
              (Lines{"clip-begin clip d1 threshold=1", "rect image stencil d1", "rect image d1", "clip-end clip d1"}));
}

TEST_F(ClippingNodeTest, ContentSizeAnchorAndPlacementReachTheCommands) {
    Sprite* stencil = box("stencil", 20, 20);
    stencil->setPosition(Vec2(10, 10));  // centred on (10, 10) of the clip
    ClippingNode* clip = ClippingNode::create(stencil);
    clip->setName("clip");
    clip->setContentSize(Size(100, 50));
    clip->setAnchorPoint(Vec2(0.5f, 0.5f));
    clip->setPosition(Vec2(320, 480));
    scene()->addChild(clip);
    stream();
    const DrawCommand& begin = command("clip", DrawCommand::Kind::ClipBegin);
    EXPECT_EQ(begin.size, Size(100, 50));
    // The centre anchor moves the corner by half the size: 320 - 50 = 270 and 480 - 25 = 455.
    EXPECT_EQ(begin.transform.apply(Vec2(0, 0)), Vec2(270, 455));
    const DrawCommand& shape = command("stencil", DrawCommand::Kind::Rect);
    // The 20 by 20 stencil centred on (10, 10) starts at the clip's own corner, hence the same
    // point.
    EXPECT_EQ(shape.transform.apply(shape.origin), Vec2(270, 455));
    EXPECT_EQ(shape.size, Size(20, 20));
}

TEST_F(ClippingNodeTest, AClipDrawsAsOneBlockInItsGlobalZ) {
    ClippingNode* clip = ClippingNode::create(box("stencil", 10, 10));
    clip->setName("clip");
    clip->setGlobalZOrder(20);
    Sprite* raised = box("raised", 10, 10);
    // Sorted by itself, a node at 50 would land after the clip's end and be drawn unclipped;
    // inside the clip its global Z does not move it out of the block.
    raised->setGlobalZOrder(50);
    clip->addChild(raised);
    scene()->addChild(clip);
    scene()->addChild(box("plain", 10, 10));
    EXPECT_EQ(stream(), (Lines{"rect plain", "clip-begin clip d1 threshold=1", "rect stencil stencil d1",
                               "rect raised d1", "clip-end clip d1"}));
    EXPECT_EQ(command("stencil", DrawCommand::Kind::Rect).globalZOrder, 20);
}

TEST_F(ClippingNodeTest, AClipDrawnIntoARenderTextureStaysInItsGroup) {
    // Neither node is in the scene, so the handles keep them alive.
    engine::RefPtr<engine::RenderTexture> target(engine::RenderTexture::create(32, 32));
    engine::RefPtr<ClippingNode> clip(ClippingNode::create(box("stencil", 10, 10)));
    clip->setName("clip");
    clip->addChild(box("child", 10, 10));
    // The group keeps its own clip nesting, apart from the frame's.
    ClippingNode* onScreen = ClippingNode::create(box("screen-stencil", 10, 10));
    onScreen->setName("screen");
    scene()->addChild(onScreen);
    target->begin();
    clip->visit();
    target->end();
    const std::map<const void*, std::string> targets = {{target->getTexture(), "rt"}};
    const Lines group = {"clip-begin clip d1 @rt threshold=1", "rect stencil stencil d1 @rt", "rect child d1 @rt",
                         "clip-end clip d1 @rt"};
    EXPECT_EQ(describeStream(target->getDrawnCommands(), targets), group);
    // The frame plays the recorded group ahead of the scene's own clip, and both start at depth 1.
    Lines expected = {"target-begin @rt keep"};
    expected.insert(expected.end(), group.begin(), group.end());
    expected.insert(expected.end(), {"target-end @rt", "clip-begin screen d1 threshold=1",
                                     "rect screen-stencil stencil d1", "clip-end screen d1"});
    EXPECT_EQ(stream(targets), expected);
}

TEST_F(ClippingNodeTest, AStencilOfItsOwnRunsWithTheClip) {
    Sprite* stencil = box("stencil", 10, 10);
    ClippingNode* clip = ClippingNode::create(stencil);
    // The action waits while the clip is off stage and runs from the moment the clip enters: one
    // second of MoveBy brings the stencil from 0 to 100.
    stencil->runAction(engine::MoveBy::create(1, Vec2(100, 0)));
    EXPECT_FALSE(stencil->isRunning());
    scene()->addChild(clip);
    EXPECT_TRUE(stencil->isRunning());
    advance(1);
    EXPECT_EQ(stencil->getPosition(), Vec2(100, 0));
    // Replacing the stencil of a running clip starts the new one.
    Sprite* next = box("next", 10, 10);
    // A reference of the test's own, so the stencil can still be asked after the removed clip has
    // let go of it.
    next->retain();
    clip->setStencil(next);
    EXPECT_TRUE(next->isRunning());
    clip->removeFromParent();
    EXPECT_FALSE(next->isRunning());
    next->release();
}

}  // namespace
