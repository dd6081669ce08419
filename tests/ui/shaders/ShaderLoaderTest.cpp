/*
 * Checks the glow-line and motion-blur shader programs in two ways. Their GLSL text goes through a
 * validator, and their fragment stages run on the CPU, where a test can compare colours with
 * worked values. A stage takes a texture coordinate, a list of uniforms and, for the blur, a
 * sampling function; it returns a colour, or no value for a fragment that is not drawn. A switch
 * in ShaderLoader makes builds fail, so that the error path can be tested as well.
 */
#include "ui/shaders/ShaderLoader.h"

#include "support/EngineFixture.h"
#include "support/GlslValidator.h"

#include "engine/base/Ref.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::Color4F;
using engine::FragmentInput;
using engine::RefPtr;
using engine::ShaderProgram;
using engine::UniformType;
using engine::UniformValue;
using engine::Vec2;
using zv::ShaderLoader;

// Fills the four value slots of a uniform. A float uses only the first and a Vec2 the first two;
// the rest stay 0.
UniformValue uniform(const std::string& name, UniformType type, float a, float b = 0, float c = 0, float d = 0) {
    UniformValue u;
    u.name = name;
    u.type = type;
    u.values = {a, b, c, d};
    return u;
}

class ShaderLoaderTest : public testing_support::EngineFixture {
protected:
    // The switch is static and would carry over into later tests, so it is turned off even when a
    // test stops early on a failed assertion.
    ~ShaderLoaderTest() override { ShaderLoader::setBuildsFailForTesting(false); }

    // Runs the glow stage for one point, with u across the line and v along it. It reads the
    // fixture's uniforms, so these have to be set first.
    std::optional<Color4F> glow(float u, float v) {
        FragmentInput in;
        in.texCoord = Vec2(u, v);
        in.uniforms = &uniforms;
        return ShaderLoader::glowLineFragment(in);
    }
    // The colour's alpha of 0.8 is the full strength in the core of the line. endPart is the
    // length of each tapered end, in the same units as the positions.
    void setGlow(float begPos, float endPos, float endPart) {
        uniforms = {uniform("color", UniformType::Vec4, 1, 0.5f, 0.25f, 0.8f), uniform("begPos", UniformType::Float, begPos),
                    uniform("endPos", UniformType::Float, endPos), uniform("endPart", UniformType::Float, endPart)};
    }

    std::vector<UniformValue> uniforms;
};

TEST_F(ShaderLoaderTest, BothProgramsPassAsLinkedGlslEs100AndDeclareTheirUniforms) {
    struct Case {
        const char* label;
        RefPtr<ShaderProgram> program;
        std::vector<std::string> uniforms;
    };
    const std::vector<Case> cases = {
        {"glow line", RefPtr<ShaderProgram>(ShaderLoader::createGlowLine()), {"color", "begPos", "endPos", "endPart"}},
        {"motion blur", RefPtr<ShaderProgram>(ShaderLoader::createBlurCircle()), {"pixelSize", "blurWidth", "circleCenter"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_NE(c.program, nullptr);
        std::string output;
        // The validator returns 0 when it accepts both stages together, and its output is shown
        // otherwise.
        EXPECT_EQ(testing_support::validateGlslEs100(c.program->getVertexSource(), c.program->getFragmentSource(),
                                                     writablePath(), &output),
                  0)
            << output;
        std::vector<std::string> names;
        for (const auto& u : c.program->getUniforms()) names.push_back(u.name);
        // The vectors are compared in order, so the uniforms must also be listed in the sequence
        // given in the case.
        EXPECT_EQ(names, c.uniforms);
        EXPECT_TRUE(c.program->hasAttribute("a_color"));
        EXPECT_TRUE(c.program->hasFragmentStage());
        // A search from position 0 that finds 0 means the text starts with this. GLSL ES gives
        // fragment shaders no default precision for floats, so it must stand before any float is
        // declared.
        EXPECT_EQ(c.program->getFragmentText().rfind("#ifdef GL_ES\nprecision mediump float;", 0), 0u);
    }
    // Compares the text and not the pointers: both programs use the same vertex shader.
    EXPECT_STREQ(zv::zvShaderGlowLine_vert, zv::zvShaderMotionBlurCircle_vert);
    RefPtr<ShaderProgram> again(ShaderLoader::createGlowLine());
    // Each call makes a new program. The first is still held by the cases, so its address cannot
    // have been used again.
    EXPECT_NE(again.get(), cases[0].program.get());
}

TEST_F(ShaderLoaderTest, GlowLineIsVisibleOnlyBetweenItsPositionsWithSoftEdgesAndTaperedEnds) {
    setGlow(0, 1, 0.1f);
    const float core = 0.8f;
    struct Case {
        float u, v;
        float alpha;
    };
    // Near a side, alpha is scaled by 1.4 times the distance to that edge: u = 0.2 gives 0.8 * 1.4
    // * 0.2 = 0.224. In a cap it is scaled by the root of the way into it: v = 0.04 of 0.1 is 0.4,
    // so 0.8 * 0.632 = 0.506.
    const std::vector<Case> cases = {
        {0.5f, 0.5f, core},                                          // the core
        {0.50f, 0.47f, core},                                        // middle band untouched
        {0.2f, 0.5f, core * 1.4f * 0.2f},                            // towards the left edge
        {0.8f, 0.5f, core * 1.4f * 0.2f},                            // and the right one
        {0.5f, 0.04f, core * std::sqrt(0.4f)},                       // start cap's centre line: sqrt(s)
        {0.5f, 0.96f, core * std::sqrt(0.4f)},                       // end cap
        {0.3f, 0.05f, core * 1.4f * 0.3f * (1 - 2 * 0.2f * 0.5f) * std::sqrt(0.5f)},  // narrower in the cap
        {0.5f, 0.0f, 0},                                             // the very end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "u " << c.u << " v " << c.v);
        const std::optional<Color4F> out = glow(c.u, c.v);
        // Even the very end at v = 0 yields a colour with alpha 0, unlike points beyond the line,
        // which yield none.
        ASSERT_TRUE(out.has_value());
        // The colour itself passes through unchanged, and only alpha carries the shape.
        EXPECT_FLOAT_EQ(out->r, 1);
        EXPECT_FLOAT_EQ(out->g, 0.5f);
        EXPECT_FLOAT_EQ(out->b, 0.25f);
        EXPECT_NEAR(out->a, c.alpha, 1e-5);
    }

    setGlow(0.3f, 0.6f, 0.1f);
    // Just outside 0.3 to 0.6, and at both far ends, the fragment is dropped rather than drawn
    // transparent.
    for (float v : {0.0f, 0.29f, 0.61f, 1.0f}) EXPECT_FALSE(glow(0.5f, v).has_value()) << v;
    EXPECT_TRUE(glow(0.5f, 0.45f).has_value());
    // Nothing set: begin = end = 0, nothing is drawn.
    uniforms.clear();
    EXPECT_FALSE(glow(0.5f, 0.5f).has_value());
}

// The wheel draws its blurred panels with the program's own CPU stage.
TEST_F(ShaderLoaderTest, MotionBlurAveragesWithTheTexelsToTheLeftAndKeepsTransparencyClear) {
    RefPtr<ShaderProgram> program(ShaderLoader::createBlurCircle());
    ASSERT_TRUE(program && program->hasFragmentStage());
    const Color4F red(0.9f, 0, 0, 1), blue(0, 0, 0.6f, 1), clear(0, 0, 0, 0);
    // A texture of ten texels across: transparent up to x = 0.1, blue to
    // 0.35, red to 0.85, transparent again.
    auto texture = [&](const Vec2& at) { return at.x < 0.1f || at.x >= 0.85f ? clear : at.x < 0.35f ? blue : red; };
    struct Case {
        const char* label;
        float blurWidth;
        float x;
        std::optional<Color4F> colour;
    };
    // The result is the mean of the centre and two samples, one and two blur widths to the left.
    // At x = 0.5 with width 1 these are red at 0.5 and 0.4 and blue at 0.3: red 2 * 0.9 / 3 = 0.6,
    // blue 0.6 / 3 = 0.2. At x = 0.45 with width 2 the sample at 0.05 is transparent and is
    // replaced by the red centre. A transparent centre is dropped when blurring, but returned as
    // it is when the width is under one texel.
    const Case cases[] = {
        {"no blur", 0, 0.55f, red},
        {"below one texel", 0.9f, 0.55f, red},
        {"below one texel, transparent", 0.99f, 0.05f, clear},
        {"all red", 1, 0.65f, red},
        {"one sample blue", 1, 0.5f, Color4F(0.6f, 0, 0.2f, 1)},
        {"both samples blue", 1, 0.4f, Color4F(0.3f, 0, 0.4f, 1)},
        {"a transparent sample counts as the centre", 2, 0.45f, Color4F(0.6f, 0, 0.2f, 1)},
        {"both samples transparent", 1, 0.15f, blue},
        {"transparent centre", 2, 0.9f, std::nullopt},
        {"transparent centre without blur", 0, 0.9f, clear},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A pixel size of 0.1 matches the ten texels, so blurWidth counts in texels. The
        // circleCenter uniform is left unset here.
        std::vector<UniformValue> values = {uniform("pixelSize", UniformType::Vec2, 0.1f, 0.1f),
                                            uniform("blurWidth", UniformType::Float, c.blurWidth)};
        FragmentInput in;
        in.texCoord = Vec2(c.x, 0.5f);
        in.sample = texture;
        in.uniforms = &values;
        const std::optional<Color4F> out = program->getFragmentStage()(in);
        ASSERT_EQ(out.has_value(), c.colour.has_value());
        // Both sides are empty at this point, so there is no colour to compare.
        if (!out) continue;
        EXPECT_NEAR(out->r, c.colour->r, 1e-5);
        EXPECT_NEAR(out->g, c.colour->g, 1e-5);
        EXPECT_NEAR(out->b, c.colour->b, 1e-5);
        EXPECT_NEAR(out->a, c.colour->a, 1e-5);
    }
}

TEST_F(ShaderLoaderTest, AProgramThatDoesNotBuildIsLoggedAndNull) {
    ShaderLoader::setBuildsFailForTesting(true);
    EXPECT_EQ(ShaderLoader::createGlowLine(), nullptr);
    EXPECT_EQ(ShaderLoader::createBlurCircle(), nullptr);
    EXPECT_TRUE(log().contains("ShaderLoader: the glow-line program could not be built"));
    EXPECT_TRUE(log().contains("ShaderLoader: the motion-blur program could not be built"));
    ShaderLoader::setBuildsFailForTesting(false);
    // Builds work again once the switch is off, so an earlier failure is not remembered.
    EXPECT_NE(RefPtr<ShaderProgram>(ShaderLoader::createGlowLine()), nullptr);
}

}  // namespace
