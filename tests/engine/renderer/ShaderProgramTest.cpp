/*
 * Checks shader programs from three sides: the GLSL text they hand back, the attributes and
 * uniforms read out of that text, and the CPU stages of the built-in programs. Most tests build a
 * program with createWithSources from the shared texts below, then pass its getVertexSource and
 * getFragmentSource to an external GLSL ES 1.0 validator through the fixture's validate. The
 * shared texts use u_projection and u_texture without declaring them, so they pass only if the
 * program's returned sources supply those declarations. Nothing is drawn here; the CPU stages are
 * called directly with a hand-made input.
 */
#include "support/EngineFixture.h"
#include "support/GlslValidator.h"

#include "engine/base/Ref.h"
#include "engine/renderer/ShaderProgram.h"
#include "engine/storage/FileUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::RefPtr;
using engine::ShaderProgram;
using engine::UniformType;

// Shaped as the game's glow-line and motion-blur programs: one vertex text
// for both, two fragment texts.
const char* const kVertex = R"(attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
#ifdef GL_ES
varying mediump vec2 v_texCoord;
#else
varying vec2 v_texCoord;
#endif
void main() {
    gl_Position = u_projection * a_position;
    v_texCoord = a_texCoord;
}
)";

// The cap factor runs from 0 at an end to 1 where the cap stops: cap(0, d) is 0 through the square
// root, and cap(1, d) is ((0.1 - 0.1) * d + 0.05) / 0.05 = 1, so the line has no step there. The
// uniforms stand in the order in which the declaration test expects them back.
const char* const kGlowFragment = R"(#ifdef GL_ES
precision mediump float;
#endif
varying vec2 v_texCoord;
uniform vec4 color;
uniform float begPos;
uniform float endPos;
uniform float endPart;
float cap(float s, float d) {
    return (((s / 10.0 - 0.1) * d + 0.05) / 0.05) * sqrt(s);
}
void main() {
    float u = v_texCoord.x;
    float v = v_texCoord.y;
    if (v < begPos || v > endPos) discard;
    vec4 c = color;
    if (u < 0.45) c.a *= 1.4 * u;
    else if (u > 0.55) c.a *= 1.4 * (1.0 - u);
    float d = abs(u - 0.5);
    if (v < begPos + endPart) c.a *= cap((v - begPos) / endPart, d);
    if (v > endPos - endPart) c.a *= cap((endPos - v) / endPart, d);
    gl_FragColor = c;
}
)";

// Main never uses circleCenter, yet the declaration test expects it in the list, because the
// uniforms are those declared and not those used. The three weights of a third add up to 1, so an
// even area keeps its colour. The loop has constant bounds, as GLSL ES 1.0 demands.
const char* const kBlurFragment = R"(#ifdef GL_ES
precision mediump float;
#endif
varying vec2 v_texCoord;
uniform vec2 pixelSize;
uniform float blurWidth;
uniform vec2 circleCenter;
void main() {
    vec4 c0 = texture2D(u_texture, v_texCoord);
    if (blurWidth < 1.0) {
        gl_FragColor = c0;
        return;
    }
    if (c0.a < 0.1) discard;
    vec4 sum = c0 / 3.0;
    vec2 offset = vec2(pixelSize.x * blurWidth, 0.0);
    for (int i = 1; i <= 2; ++i) {
        vec4 c = texture2D(u_texture, v_texCoord - float(i) * offset);
        sum += (c.a >= 0.5 ? c : c0) / 3.0;
    }
    gl_FragColor = sum;
}
)";

class ShaderProgramTest : public testing_support::EngineFixture {
protected:
    // Compiles both stages as GLSL ES 1.0 and links them; the validator's
    // exit status, its messages in `output`.
    int validate(const ShaderProgram& program, std::string* output = nullptr) {
        // Takes the sources from the program and not the texts given to createWithSources, so
        // whatever the program adds to them is compiled too.
        return validate(program.getVertexSource(), program.getFragmentSource(), output);
    }
    int validate(const std::string& vertex, const std::string& fragment, std::string* output = nullptr) {
        const int status = testing_support::validateGlslEs100(vertex, fragment, writablePath(), output);
        // A negative status means that the validator did not run. It is reported here because a
        // test that expects a non-zero status would otherwise count it as the rejection it is
        // looking for.
        if (status < 0) ADD_FAILURE() << (output ? *output : std::string("cannot run the validator"));
        return status;
    }
};

// The last pair already begins with a version line, which must be kept as the only one; the shared
// texts have none and must gain one.
TEST_F(ShaderProgramTest, BuiltinAndGamePairsPassAsLinkedGlslEs100) {
    struct Case {
        const char* label;
        ShaderProgram* program;
    };
    const std::vector<Case> cases = {
        {"texture colour", ShaderProgram::getBuiltin(ShaderProgram::Builtin::PositionTextureColor)},
        {"colour", ShaderProgram::getBuiltin(ShaderProgram::Builtin::PositionColor)},
        {"glow line", ShaderProgram::createWithSources(kVertex, kGlowFragment)},
        {"motion blur", ShaderProgram::createWithSources(kVertex, kBlurFragment)},
        {"own version line", ShaderProgram::createWithSources(std::string("#version 100\n") + kVertex, kBlurFragment)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Ends the whole test, not just this case, since the lines below dereference the pointer.
        ASSERT_NE(c.program, nullptr);
        std::string output;
        EXPECT_EQ(validate(*c.program, &output), 0) << output;
        // Searching backwards from position 0 makes this a prefix test: the result is 0 if the
        // text starts with the line and npos otherwise.
        EXPECT_EQ(c.program->getVertexSource().rfind("#version 100\n", 0), 0u);
        // Starting at 1 skips the leading directive. A second one put in front of a text that had
        // its own would be found at 13, the length of the first line.
        EXPECT_EQ(c.program->getVertexSource().find("#version", 1), std::string::npos);
    }
}

// Creation does not check the language: each broken pair still gives a program, and only the
// validator turns it down.
TEST_F(ShaderProgramTest, BrokenTextsFailTheValidator) {
    struct Case {
        const char* label;
        std::string vertex;
        std::string fragment;
        // Part of the validator's output that must appear, which ties the failure to the intended
        // mistake and not to some other one.
        const char* message;
    };
    // Each case breaks one stage and leaves the other valid. The second fails because GLSL ES 1.0
    // gives fragment shaders no default precision for floats; the last because that language has
    // no global "in" variables.
    const std::vector<Case> cases = {
        {"missing semicolon", kVertex, "precision mediump float;\nvoid main() { gl_FragColor = vec4(1.0) }\n",
         "syntax error"},
        {"no float precision in the fragment text", kVertex, "void main() { float a = 1.0; gl_FragColor = vec4(a); }\n",
         "precision"},
        {"undeclared name", "attribute vec4 a_position;\nvoid main() { gl_Position = u_missing * a_position; }\n",
         kBlurFragment, "u_missing"},
        {"a newer language's inputs", "in vec4 a_position;\nvoid main() { gl_Position = a_position; }\n",
         kBlurFragment, "ERROR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RefPtr<ShaderProgram> program(ShaderProgram::createWithSources(c.vertex, c.fragment));
        ASSERT_NE(program, nullptr);
        std::string output;
        EXPECT_NE(validate(*program, &output), 0);
        EXPECT_NE(output.find(c.message), std::string::npos) << output;
    }
}

TEST_F(ShaderProgramTest, EmptyTextsFail) {
    // Either stage alone is enough to refuse the pair, and a text of nothing but white space
    // counts as empty.
    for (const auto& [vertex, fragment] : std::vector<std::pair<std::string, std::string>>{
             {"", kGlowFragment}, {kVertex, ""}, {" \n\t", kGlowFragment}}) {
        // Without this, the message logged by an earlier pair would satisfy the check for a later
        // one.
        log().clear();
        EXPECT_EQ(ShaderProgram::createWithSources(vertex, fragment), nullptr);
        EXPECT_TRUE(log().contains("ShaderProgram: empty")) << vertex << "|" << fragment;
    }
}

// The lists must follow the order of declaration, since names and types are compared index by
// index.
TEST_F(ShaderProgramTest, DeclaredAttributesAndUniformsAreRead) {
    struct Expected {
        const char* name;
        UniformType type;
    };
    struct Case {
        const char* label;
        const char* fragment;
        std::vector<Expected> uniforms;
    };
    // The third text gathers the harder forms: commented-out uniforms are left out, precision
    // words are skipped, both names of a comma list get the shared type, and shade[2] is one entry
    // called "shade" with its element type.
    const std::vector<Case> cases = {
        {"glow line", kGlowFragment,
         {{"color", UniformType::Vec4}, {"begPos", UniformType::Float}, {"endPos", UniformType::Float},
          {"endPart", UniformType::Float}}},
        {"motion blur", kBlurFragment,
         {{"pixelSize", UniformType::Vec2}, {"blurWidth", UniformType::Float}, {"circleCenter", UniformType::Vec2}}},
        {"lists, arrays and comments",
         "precision mediump float;\n// uniform float commented;\n/* uniform vec2 also; */\n"
         "uniform lowp vec4 tint, shade[2];\nuniform highp mat4 extra;\nuniform sampler2D second;\n"
         "void main() { gl_FragColor = tint + shade[1] + texture2D(second, vec2(0.0)) + extra[0]; }\n",
         {{"tint", UniformType::Vec4}, {"shade", UniformType::Vec4}, {"extra", UniformType::Mat4},
          {"second", UniformType::Sampler2D}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ShaderProgram* program = ShaderProgram::createWithSources(kVertex, c.fragment);
        ASSERT_NE(program, nullptr);
        std::vector<std::string> attributes;
        for (const auto& a : program->getAttributes()) attributes.push_back(a.name);
        EXPECT_EQ(attributes, (std::vector<std::string>{"a_position", "a_texCoord", "a_color"}));
        // Stops on a wrong count, because the loop indexes both lists by the expected size.
        ASSERT_EQ(program->getUniforms().size(), c.uniforms.size());
        for (size_t i = 0; i < c.uniforms.size(); ++i) {
            EXPECT_EQ(program->getUniforms()[i].name, c.uniforms[i].name);
            EXPECT_EQ(program->getUniforms()[i].type, c.uniforms[i].type);
        }
        // Names the program deals with itself stay out of the lists, which hold what the given
        // texts declare.
        EXPECT_EQ(program->findUniform(ShaderProgram::kProjectionUniform), nullptr);
        EXPECT_EQ(program->findUniform(ShaderProgram::kSamplerUniform), nullptr);
        std::string output;
        EXPECT_EQ(validate(*program, &output), 0) << output;
    }
}

// Equal texts are not shared between calls, so state set on one program cannot reach another; the
// built-in ones are shared, and repeated calls give the same pointer.
TEST_F(ShaderProgramTest, EveryCreateMakesANewProgram) {
    RefPtr<ShaderProgram> first(ShaderProgram::createWithSources(kVertex, kGlowFragment));
    RefPtr<ShaderProgram> second(ShaderProgram::createWithSources(kVertex, kGlowFragment));
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(ShaderProgram::getBuiltin(ShaderProgram::Builtin::PositionColor),
              ShaderProgram::getBuiltin(ShaderProgram::Builtin::PositionColor));
}

TEST_F(ShaderProgramTest, BuiltinCpuStagesTintAndColour) {
    using engine::Color4F;
    using engine::FragmentInput;
    FragmentInput in;
    in.texCoord = engine::Vec2(0.25f, 0.75f);
    in.vertexColor = Color4F(0.5f, 1, 1, 0.5f);
    engine::Vec2 sampledAt;
    // Stands in for the texture: it returns a fixed colour and records the coordinate asked for,
    // so the test sees both where the stage sampled and what it made of the result.
    in.sample = [&sampledAt](const engine::Vec2& t) {
        sampledAt = t;
        return Color4F(1, 0.5f, 0, 1);
    };
    const auto& textured = ShaderProgram::getBuiltin(ShaderProgram::Builtin::PositionTextureColor)->getFragmentStage();
    const auto& plain = ShaderProgram::getBuiltin(ShaderProgram::Builtin::PositionColor)->getFragmentStage();
    ASSERT_TRUE(textured && plain);
    // Texel times vertex colour, channel by channel: 1 * 0.5, 0.5 * 1, 0 * 1 and 1 * 0.5. The
    // factors are exact in binary, so plain equality holds.
    EXPECT_EQ(textured(in), Color4F(0.5f, 0.5f, 0, 0.5f));
    EXPECT_EQ(sampledAt, in.texCoord);
    EXPECT_EQ(plain(in), in.vertexColor);
    // A program made from texts has no CPU stage of its own, as the GLSL is not turned into one.
    EXPECT_FALSE(ShaderProgram::createWithSources(kVertex, kGlowFragment)->hasFragmentStage());
}

}  // namespace
