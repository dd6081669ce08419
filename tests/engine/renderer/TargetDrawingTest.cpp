#include "support/EngineFixture.h"

#include "renderer/PixelChecks.h"

#include "engine/app/Director.h"
#include "engine/renderer/ProgramState.h"
#include "engine/scene/ClippingNode.h"
#include "engine/renderer/ShaderProgram.h"
#include "engine/renderer/SoftwareRenderer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/Texture2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace {

using engine::Color3B;
using engine::Color4B;
using engine::Color4F;
using engine::LayerColor;
using engine::Node;
using engine::RenderTexture;
using engine::ShaderProgram;
using engine::Size;
using engine::Sprite;
using engine::Texture2D;
using engine::Vec2;
using pixel_checks::makeTexture;
using pixel_checks::texelAt;
using testing_support::EngineFixture;

constexpr int kWidth = 64;
constexpr int kHeight = 48;
const Color4B kClear(0, 0, 0, 255);
const Color4B kBlue(0, 0, 255, 255);
const Color4B kRed(255, 0, 0, 255);

// A texel of a render texture: row 0 is the bottom one, as stored.
Color4B storedTexel(const Texture2D* texture, int x, int rowFromBottom) {
    const unsigned char* p =
        texture->getData().data() + (static_cast<size_t>(rowFromBottom) * texture->getPixelsWide() + x) * 4;
    return Color4B(p[0], p[1], p[2], p[3]);
}

class TargetDrawingTest : public EngineFixture {
protected:
    TargetDrawingTest() : EngineFixture(Size(kWidth, kHeight)) { useSoftwareRenderer(); }

    static LayerColor* layer(const Color4B& color, float x, float y, float width, float height) {
        LayerColor* node = LayerColor::create(color, width, height);
        node->setPosition(Vec2(x, y));
        return node;
    }
    // A panel of `width` x 4: red above, blue below.
    static Node* panel(float width) {
        Node* node = Node::create();
        node->addChild(layer(kRed, 0, 2, width, 2));
        node->addChild(layer(kBlue, 0, 0, width, 2));
        return node;
    }
    // The sprite's picture, its bottom-left corner at `corner`.
    Sprite* show(Texture2D* texture, bool flippedY, const Vec2& corner) {
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setFlippedY(flippedY);
        sprite->setAnchorPoint(Vec2(0, 0));
        sprite->setPosition(corner);
        scene()->addChild(sprite);
        return sprite;
    }
    // The design point's pixel (one pixel a point, y up).
    Color4B at(int x, int y) const { return pixel(x, kHeight - 1 - y); }
};

TEST_F(TargetDrawingTest, TwoDrawsWithoutClearingAreBothKept) {
    RenderTexture* target = RenderTexture::create(8, 4);
    target->beginWithClear(0, 0, 0, 0);
    layer(kRed, 0, 0, 4, 4)->visit();
    target->end();
    target->begin();
    layer(kBlue, 4, 0, 4, 4)->visit();
    target->end();
    const Texture2D* texture = target->getSprite()->getTexture();
    for (int y = 0; y < 4; ++y) {
        EXPECT_EQ(storedTexel(texture, 1, y), kRed) << "row " << y;
        EXPECT_EQ(storedTexel(texture, 6, y), kBlue) << "row " << y;
    }
    // Shown in the frame; the group's commands are not drawn there again.
    target->setPosition(Vec2(34, 22));  // its middle
    scene()->addChild(target);
    render();
    EXPECT_EQ(at(31, 21), kRed);
    EXPECT_EQ(at(36, 23), kBlue);
    EXPECT_EQ(at(29, 21), kClear);
    EXPECT_EQ(at(36, 21), kBlue);
    EXPECT_EQ(at(1, 1), kClear);
    EXPECT_EQ(at(5, 1), kClear);

    // A clear drops both.
    target->beginWithClear(0, 1, 0, 1);
    target->end();
    EXPECT_EQ(storedTexel(texture, 1, 0), Color4B(0, 255, 0, 255));
    EXPECT_EQ(storedTexel(texture, 6, 3), Color4B(0, 255, 0, 255));
}

// The texture holds rows bottom first: a plain sprite of it shows the
// picture upside down, the render texture's own (flipped) sprite upright.
TEST_F(TargetDrawingTest, UnflippedTheTargetShowsUpsideDownFlippedUpright) {
    RenderTexture* target = RenderTexture::create(4, 4);
    target->beginWithClear(0, 0, 0, 0);
    panel(4)->visit();
    target->end();
    Texture2D* texture = target->getSprite()->getTexture();
    EXPECT_EQ(storedTexel(texture, 0, 0), kBlue);
    EXPECT_EQ(storedTexel(texture, 0, 3), kRed);
    show(texture, false, Vec2(10, 10));
    show(texture, true, Vec2(20, 10));
    target->setPosition(Vec2(32, 12));
    scene()->addChild(target);
    render();
    struct Case {
        const char* name;
        int x;
        Color4B top, bottom;
    } cases[] = {{"plain sprite", 10, kBlue, kRed}, {"flipped sprite", 20, kRed, kBlue}, {"its own", 30, kRed, kBlue}};
    for (const Case& c : cases) {
        for (int dx = 0; dx < 4; ++dx) {
            EXPECT_EQ(at(c.x + dx, 13), c.top) << c.name;
            EXPECT_EQ(at(c.x + dx, 12), c.top) << c.name;
            EXPECT_EQ(at(c.x + dx, 11), c.bottom) << c.name;
            EXPECT_EQ(at(c.x + dx, 10), c.bottom) << c.name;
        }
        EXPECT_EQ(at(c.x, 14), kClear) << c.name;
        EXPECT_EQ(at(c.x, 9), kClear) << c.name;
    }
}

// A panel rendered into a texture, a flipped sprite of it rendered into a
// second one, and a flipped sprite of that shown: the panel is upright.
TEST_F(TargetDrawingTest, AChainOfTwoTargetsThroughFlippedSpritesShowsThePanelUpright) {
    engine::RefPtr<RenderTexture> first(RenderTexture::create(8, 4));
    engine::RefPtr<RenderTexture> second(RenderTexture::create(8, 4));
    first->beginWithClear(0, 0, 0, 0);
    panel(8)->visit();
    first->end();
    Sprite* copy = Sprite::createWithTexture(first->getSprite()->getTexture());
    copy->setFlippedY(true);
    copy->setPosition(Vec2(4, 2));  // the centre of its own size
    second->beginWithClear(0, 0, 0, 0);
    copy->visit();
    second->end();
    show(second->getSprite()->getTexture(), true, Vec2(10, 10));
    render();
    for (int dx = 0; dx < 8; ++dx) {
        EXPECT_EQ(at(10 + dx, 13), kRed);
        EXPECT_EQ(at(10 + dx, 12), kRed);
        EXPECT_EQ(at(10 + dx, 11), kBlue);
        EXPECT_EQ(at(10 + dx, 10), kBlue);
    }
}

// Inside a target the clip's stencil is the target's own.
TEST_F(TargetDrawingTest, ClipsDrawIntoTargetsToo) {
    RenderTexture* target = RenderTexture::create(8, 8);
    target->beginWithClear(0, 0, 0, 1);
    engine::ClippingNode* clip = engine::ClippingNode::create(layer(Color4B(255, 255, 255, 255), 2, 2, 4, 4));
    clip->addChild(layer(kRed, 0, 0, 8, 8));
    clip->visit();
    target->end();
    const Texture2D* texture = target->getSprite()->getTexture();
    EXPECT_EQ(storedTexel(texture, 3, 3), kRed);
    EXPECT_EQ(storedTexel(texture, 1, 3), kClear);
    EXPECT_EQ(storedTexel(texture, 3, 6), kClear);
}

// The CPU stage: red and green swapped, blue from a uniform times the
// colour's, the last column discarded.
TEST_F(TargetDrawingTest, AProgramsCpuStageGivesEachCoveredPixel) {
    ShaderProgram* program = ShaderProgram::createWithSources(
        "attribute vec4 a_position; void main() { gl_Position = u_projection * a_position; }",
        "uniform float u_level; void main() { gl_FragColor = vec4(u_level); }");
    ASSERT_NE(program, nullptr);
    program->setFragmentStage([](const engine::FragmentInput& in) -> std::optional<Color4F> {
        if (in.texCoord.x > 0.75f) return std::nullopt;
        const Color4F t = in.texel(in.texCoord);
        return Color4F(t.g, t.r, in.uniformFloat("u_level") * in.vertexColor.b, 1);
    });
    engine::ProgramState* state = engine::ProgramState::create(program);
    state->setUniformFloat("u_level", 0.5f);
    Sprite* sprite = show(makeTexture(4, 2), false, Vec2(10, 10));
    sprite->setColor(Color3B(255, 255, 128));
    sprite->setProgramState(state);
    render();
    const uint8_t blue = static_cast<uint8_t>(std::lround(0.5 * 128));
    for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 3; ++i) {
            const Color4B t = texelAt(i, j);
            EXPECT_EQ(at(10 + i, 11 - j), Color4B(t.g, t.r, blue, 255)) << i << ", " << j;
        }
        EXPECT_EQ(at(13, 11 - j), kClear) << "discarded, row " << j;
    }
}

TEST_F(TargetDrawingTest, AProgramWithoutACpuStageDrawsAsAPlainSpriteLoggedOnce) {
    ShaderProgram* program = ShaderProgram::createWithSources(
        "attribute vec4 a_position; void main() { gl_Position = u_projection * a_position; }",
        "void main() { gl_FragColor = vec4(1.0); }");
    ASSERT_NE(program, nullptr);
    Sprite* sprite = show(makeTexture(4, 2), false, Vec2(10, 10));
    sprite->setProgramState(engine::ProgramState::create(program));
    render();
    render();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(at(10 + i, 11), texelAt(i, 0));
    int lines = 0;
    for (const std::string& line : log().lines()) lines += line.find("without a CPU stage") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

// A renderer that only records frames still draws render textures as they
// end; the frame keeps its pixels until frames are drawn again, and the
// first one drawn then shows the scene as it is.
TEST_F(TargetDrawingTest, WithFramesOffTargetsAreStillDrawnAndTheFrameWaits) {
    auto* renderer = dynamic_cast<engine::SoftwareRenderer*>(director().getRenderer());
    ASSERT_NE(renderer, nullptr);
    LayerColor* background = layer(kRed, 0, 0, kWidth, kHeight);
    scene()->addChild(background);
    step();
    ASSERT_EQ(at(10, 10), kRed);

    renderer->setDrawsFrames(false);
    background->setColor(Color3B(0, 0, 255));
    RenderTexture* target = RenderTexture::create(8, 4);
    ASSERT_NE(target, nullptr);
    target->retain();
    Node* drawn = panel(8);
    drawn->retain();
    target->beginWithClear(0, 0, 0, 0);
    drawn->visit();
    target->end();
    step();
    EXPECT_EQ(storedTexel(target->getTexture(), 3, 0), kBlue);
    EXPECT_EQ(storedTexel(target->getTexture(), 3, 3), kRed);
    EXPECT_EQ(at(10, 10), kRed);
    EXPECT_EQ(renderer->lastPixelsWritten(), 0u);

    renderer->setDrawsFrames(true);
    step();
    EXPECT_EQ(at(10, 10), kBlue);
    EXPECT_EQ(at(kWidth - 1, kHeight - 1), kBlue);
    drawn->release();
    target->release();
}

}  // namespace
