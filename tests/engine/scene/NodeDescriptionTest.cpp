/*
 * Checks that getDescription(), called through a base pointer, reports the kind of node and its
 * tag, and that a subclass can replace the text.
 */
#include "support/EngineFixture.h"

#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Node.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Node;

// The override returns fixed text, so the tag set in the test does not appear in it.
class Custom : public Node {
public:
    ENGINE_CREATE_FUNC(Custom)
    std::string getDescription() const override { return "Custom"; }
};

class NodeDescriptionTest : public testing_support::EngineFixture {};

TEST_F(NodeDescriptionTest, EachKindDescribesItselfThroughANodePointer) {
    struct Case {
        Node* node;
        const char* expected;
    };
    // No frame runs here, so the nodes stay alive in the autorelease pool.
    const std::vector<Case> cases = {
        {Node::create(), "<Node | tag 7>"},
        {engine::Sprite::create(), "<Sprite | tag 7>"},
        {engine::ClippingNode::create(), "<ClippingNode | tag 7>"},
        {engine::DrawNode::create(), "<DrawNode | tag 7>"},
        {engine::RenderTexture::create(4, 2), "<RenderTexture | tag 7, 4 x 2>"},
        {Custom::create(), "Custom"},
    };
    for (const Case& c : cases) {
        c.node->setTag(7);
        EXPECT_EQ(c.node->getDescription(), c.expected);
    }
}

}  // namespace
