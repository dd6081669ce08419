/*
 * Exercises the glowing answer line in a rendered scene, through its uniforms, its sprite's
 * texture and the pixels on screen. A call to pointTo sizes the line to the distance from its
 * position to the target and turns the sprite. The PointTo action then lowers the uniform begPos
 * from 1 to 0 to reveal the line, and ClearPointLine lowers endPos the same way to withdraw it.
 * Colour has to be set before pointTo, since a drawn line keeps the one it was drawn with.
 */
#include "quizscreens/question/PointLineGlow.h"

#include "support/EngineFixture.h"

#include "engine/actions/Ease.h"
#include "engine/base/Assert.h"
#include "engine/renderer/ProgramState.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/Texture2D.h"
#include "quizscreens/question/ClearPointLine.h"
#include "quizscreens/question/PointTo.h"
#include "ui/shaders/ShaderLoader.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;
using zv::ClearPointLine;
using zv::PointLineGlow;
using zv::PointTo;

// A line of 54 points' width standing at (540, 400) in a 1080 x 1920 scene.
class PointLineGlowTest : public testing_support::EngineFixture {
protected:
    PointLineGlowTest() {
        line = PointLineGlow::create();
        line->setColor(engine::Color4B(254, 214, 107, 160));
        line->setLineWidth(54);
        line->setPosition(540, 400);
        scene()->addChild(line);
    }
    // The switch is static and outlives the fixture. Resetting it here also covers a test that an
    // ASSERT ends early; left on, it would reach the next test's line.
    ~PointLineGlowTest() override { zv::ShaderLoader::setBuildsFailForTesting(false); }

    // A missing uniform reads as -1, outside the 0 to 1 the tests expect, so a comparison fails
    // instead of passing by chance. The program state itself must exist.
    float uniform(const char* name) const {
        const engine::UniformValue* value = line->getLineProgramState()->findUniformValue(name);
        return value ? value->asFloat() : -1;
    }
    engine::Size textureSize() const { return line->getLineSprite()->getTexture()->getContentSize(); }
    void pointUp(float length) {
        line->pointTo(Vec2(540, 400 + length), engine::Ease::create(engine::Easing::QuadraticOut, PointTo::create(0.3f)));
    }
    // The red of the frame's pixel at a design point: the line's yellow on the empty scene's black.
    int alphaAt(float x, float y) const { return pixel(static_cast<int>(x), 1920 - static_cast<int>(y)).r; }

    PointLineGlow* line = nullptr;
};

TEST_F(PointLineGlowTest, PointToDrawsTheLineHiddenThenRevealsItFromTheOrigin) {
    EXPECT_EQ(textureSize(), engine::Size(1, 1));
    EXPECT_EQ(line->getAnchorPoint(), Vec2(0, 0));
    ASSERT_NE(line->getLineProgramState(), nullptr);

    pointUp(1000);
    EXPECT_EQ(line->getContentSize(), engine::Size(54, 1000));
    EXPECT_EQ(textureSize(), engine::Size(54, 1000));
    EXPECT_FLOAT_EQ(uniform("begPos"), 1);
    EXPECT_FLOAT_EQ(uniform("endPos"), 1);
    // The expected share is 67.2 points over the line's length: 67.2 / 1000 = 0.0672.
    EXPECT_FLOAT_EQ(uniform("endPart"), 0.035f * 1920 / 1000);
    const engine::Vec4 colour = line->getLineProgramState()->findUniformValue("color")->asVec4();
    EXPECT_FLOAT_EQ(colour.x, 254 / 255.0f);
    EXPECT_FLOAT_EQ(colour.w, 160 / 255.0f);
    render();
    EXPECT_EQ(alphaAt(540, 900), 0);

    // Quadratic ease-out at half time: 0.75 of the way.
    advance(0.15);
    // begPos counts down, so three quarters done leaves 1 - 0.75 = 0.25, and the line is visible
    // up to 400 + 750 = 1150.
    EXPECT_NEAR(uniform("begPos"), 0.25f, 1e-4);
    render();
    EXPECT_GT(alphaAt(540, 500), 100);    // near the origin
    EXPECT_EQ(alphaAt(540, 1350), 0);     // the last quarter towards the target is still hidden
    // Half the width of 54 is 27, so 30 to the side lies just outside.
    EXPECT_EQ(alphaAt(540 + 30, 500), 0);  // beyond the line's width
    advance(0.2);
    EXPECT_FLOAT_EQ(uniform("begPos"), 0);
    EXPECT_FALSE(screenshot("answer-line-shown").empty());
    EXPECT_GT(alphaAt(540, 1350), 100);
    EXPECT_EQ(alphaAt(540, 1420), 0);
    EXPECT_LT(alphaAt(540 + 20, 900), alphaAt(540, 900));  // softer towards the edges

    // Withdrawing moves the end position towards the target.
    line->hidePointTo(ClearPointLine::create(0.3f));
    advance(0.15);
    // No easing wraps this action, so half the time gives half the way.
    EXPECT_NEAR(uniform("endPos"), 0.5f, 0.03);
    advance(0.2);
    EXPECT_FLOAT_EQ(uniform("endPos"), 0);
    render();
    EXPECT_EQ(alphaAt(540, 900), 0);
}

TEST_F(PointLineGlowTest, TheSpriteTurnsClockwiseTowardsTheTarget) {
    struct Case {
        Vec2 target;
        float rotation;
    };
    // Seen from (540, 400), the third target lies at (-300, -300), which is 135 degrees
    // counterclockwise from straight up.
    const Case cases[] = {{Vec2(540, 900), 0}, {Vec2(840, 400), 90}, {Vec2(240, 100), -135}, {Vec2(640, 500), 45}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        line->pointTo(c.target, nullptr);
        EXPECT_NEAR(line->getLineSprite()->getRotation(), c.rotation, 1e-3);
        EXPECT_NEAR(line->getTarget().length(), line->getContentSize().height, 1e-3);
    }
}

TEST_F(PointLineGlowTest, ATargetAtTheOriginDrawsNothingAndStaysCleared) {
    // A reveal is left running, so that the empty target has both a drawing and an action to
    // remove.
    pointUp(600);
    advance(0.1);
    for (float length : {0.0f, 0.4f}) {
        SCOPED_TRACE(length);
        log().clear();
        pointUp(length);
        EXPECT_EQ(textureSize(), engine::Size(1, 1));
        EXPECT_EQ(line->getNumberOfRunningActions(), 0u);
        EXPECT_TRUE(log().contains("answer line: a target"));
        advance(0.4);
        EXPECT_EQ(textureSize(), engine::Size(1, 1));
    }
    // The next real target draws again.
    pointUp(300);
    EXPECT_EQ(textureSize(), engine::Size(54, 300));
}

TEST_F(PointLineGlowTest, ColourAndClearActOnTheNextDrawingOnly) {
    pointUp(500);
    line->setColor(engine::Color4B(0, 0, 255, 255));
    // The drawn line keeps its yellow, whose blue part is 107; the new colour reaches the uniform
    // with the next pointTo.
    EXPECT_FLOAT_EQ(line->getLineProgramState()->findUniformValue("color")->asVec4().z, 107 / 255.0f);
    // A clear during the reveal empties the sprite; the reveal runs on without effect.
    advance(0.1);
    line->clear();
    EXPECT_EQ(textureSize(), engine::Size(1, 1));
    advance(0.3);
    EXPECT_FLOAT_EQ(uniform("begPos"), 0);
    pointUp(500);
    EXPECT_FLOAT_EQ(line->getLineProgramState()->findUniformValue("color")->asVec4().z, 1);
}

TEST_F(PointLineGlowTest, TheActionsCloneButHaveNoReverse) {
    // The count below is absolute, so assertions recorded earlier must go first; the two expected
    // ones come from the reverse() calls.
    engine::clearRecordedAssertions();
    PointTo* grow = PointTo::create(0.3f);
    ClearPointLine* withdraw = ClearPointLine::create(0.2f);
    EXPECT_FLOAT_EQ(grow->clone()->getDuration(), 0.3f);
    EXPECT_FLOAT_EQ(withdraw->clone()->getDuration(), 0.2f);
    EXPECT_EQ(grow->reverse(), nullptr);
    EXPECT_EQ(withdraw->reverse(), nullptr);
    EXPECT_EQ(engine::recordedAssertions().size(), 2u);
    engine::clearRecordedAssertions();
    // On a node that is no line they do nothing.
    engine::Node* plain = engine::Node::create();
    scene()->addChild(plain);
    plain->runAction(PointTo::create(0.1f));
    advance(0.2);
}

TEST_F(PointLineGlowTest, WithoutItsProgramTheLineDrawsNothingAndSetsNoUniforms) {
    // The fixture's own line already has its program; the switch affects the one created next,
    // which must still come back non-null.
    zv::ShaderLoader::setBuildsFailForTesting(true);
    PointLineGlow* broken = PointLineGlow::create();
    ASSERT_NE(broken, nullptr);
    EXPECT_TRUE(log().contains("ShaderLoader: the glow-line program could not be built"));
    broken->setLineWidth(54);
    broken->setPosition(200, 200);
    scene()->addChild(broken);
    broken->pointTo(Vec2(200, 800), PointTo::create(0.3f));
    EXPECT_EQ(broken->getLineProgramState(), nullptr);
    advance(0.4);
    broken->hidePointTo(ClearPointLine::create(0.1f));
    advance(0.2);
    render();
    EXPECT_EQ(alphaAt(200, 500), 0);
}

}  // namespace
