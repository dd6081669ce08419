/*
 * Checks how shapes stored in a draw node turn into draw commands. Tests add shapes, put the node
 * in the scene and call drawn(), which runs a frame and returns copies of the commands that belong
 * to that node. The tables and constants fix the conversions on the way: float colours to bytes,
 * radius to width, and opacity into alpha.
 */
#include "support/EngineFixture.h"

#include "engine/app/Director.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using engine::Color4B;
using engine::Color4F;
using engine::DrawCommand;
using engine::DrawNode;
using engine::Vec2;
using Kind = DrawCommand::Kind;

const Color4F kWhite(1, 1, 1, 1);
const Color4F kBrown(96 / 255.0f, 40 / 255.0f, 6 / 255.0f, 1);
// Half alpha is 127.5 as a byte and is expected to round up to 128.
const Color4F kHalfRed(1, 0, 0, 0.5f);

class DrawNodeTest : public testing_support::EngineFixture {
protected:
    // Filters by node pointer, so commands of other nodes in the scene do not disturb the counts.
    std::vector<DrawCommand> drawn(const DrawNode* node) {
        frames(1);
        std::vector<DrawCommand> found;
        for (const DrawCommand& c : director().getRenderer()->lastFrameCommands())
            if (c.node == node) found.push_back(c);
        return found;
    }
};

TEST_F(DrawNodeTest, LineWidthIsTwoUnlessGiven) {
    EXPECT_EQ(DrawNode::create()->getLineWidth(), 2);
    EXPECT_EQ(DrawNode::create(5)->getLineWidth(), 5);
}

TEST_F(DrawNodeTest, EachShapeBecomesOneCommandInOrder) {
    struct Expected {
        Kind kind;
        std::vector<Vec2> vertices;
        Color4B color;
        float borderWidth;
        Color4B borderColor;
        float lineWidth;
        bool roundCaps;
    };
    DrawNode* node = DrawNode::create();
    node->drawPolygon({Vec2(0, 0), Vec2(30, 0), Vec2(30, 20), Vec2(0, 20)}, kWhite, 1, kBrown);
    // Two opposite corners become four vertices, starting at (0, -1) and going round by (50, -1),
    // with no border.
    node->drawSolidRect(Vec2(0, -1), Vec2(50, 1), kBrown);
    // The 1.5 is a radius: the command gets line width 3 and round caps, unlike drawLine.
    node->drawSegment(Vec2(1, 2), Vec2(3, 4), 1.5f, kHalfRed);
    node->drawLine(Vec2(0, 0), Vec2(10, 0), kWhite);
    // Applies to lines drawn from here on; the one above keeps width 2.
    node->setLineWidth(4);
    node->drawLine(Vec2(0, 5), Vec2(10, 5), kWhite);
    const Color4B brown(96, 40, 6, 255);
    const Color4B white(255, 255, 255, 255);
    const Color4B halfRed(255, 0, 0, 128);
    const Color4B clear(0, 0, 0, 0);
    const std::vector<Expected> expected = {
        {Kind::Polygon, {Vec2(0, 0), Vec2(30, 0), Vec2(30, 20), Vec2(0, 20)}, white, 1, brown, 0, false},
        {Kind::Polygon, {Vec2(0, -1), Vec2(50, -1), Vec2(50, 1), Vec2(0, 1)}, brown, 0, clear, 0, false},
        {Kind::Segment, {Vec2(1, 2), Vec2(3, 4)}, halfRed, 0, white, 3, true},
        {Kind::Segment, {Vec2(0, 0), Vec2(10, 0)}, white, 0, white, 2, false},
        {Kind::Segment, {Vec2(0, 5), Vec2(10, 5)}, white, 0, white, 4, false},
    };
    scene()->addChild(node);
    const std::vector<DrawCommand> commands = drawn(node);
    ASSERT_EQ(commands.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(commands[i].kind, expected[i].kind);
        EXPECT_EQ(commands[i].vertices, expected[i].vertices);
        EXPECT_EQ(commands[i].color, expected[i].color);
        EXPECT_EQ(commands[i].borderWidth, expected[i].borderWidth);
        // Without a border its colour has no effect, so the values in the table are not compared.
        if (expected[i].borderWidth > 0) {
            EXPECT_EQ(commands[i].borderColor, expected[i].borderColor);
        }
        EXPECT_EQ(commands[i].lineWidth, expected[i].lineWidth);
        EXPECT_EQ(commands[i].roundCaps, expected[i].roundCaps);
    }
}

TEST_F(DrawNodeTest, OpacityFadesTheShapes) {
    DrawNode* node = DrawNode::create();
    node->drawSolidRect(Vec2(0, 0), Vec2(10, 10), kHalfRed);
    node->setOpacity(102);  // 0.4
    scene()->addChild(node);
    const std::vector<DrawCommand> commands = drawn(node);
    ASSERT_EQ(commands.size(), 1u);
    // Alpha 128 scaled by 102 / 255 is 51.2, stored as 51.
    EXPECT_EQ(commands[0].color, Color4B(255, 0, 0, 51));
}

TEST_F(DrawNodeTest, ClearRemovesEveryShapeAndShortPolygonsAreRefused) {
    DrawNode* node = DrawNode::create();
    node->drawPolygon({Vec2(0, 0), Vec2(1, 1)}, kWhite, 0, kWhite);
    EXPECT_TRUE(log().contains("polygon of 2 points"));
    // A null pointer is refused even though the count of 4 would be enough.
    node->drawPolygon(nullptr, 4, kWhite, 0, kWhite);
    EXPECT_TRUE(node->getShapes().empty());
    node->drawSolidRect(Vec2(0, 0), Vec2(10, 10), kWhite);
    node->drawLine(Vec2(0, 0), Vec2(10, 10), kWhite);
    scene()->addChild(node);
    EXPECT_EQ(drawn(node).size(), 2u);
    node->clear();
    EXPECT_TRUE(drawn(node).empty());
    // Clearing leaves the node usable, and new shapes start from an empty list.
    node->drawLine(Vec2(0, 0), Vec2(1, 1), kWhite);
    EXPECT_EQ(drawn(node).size(), 1u);
}

}  // namespace
