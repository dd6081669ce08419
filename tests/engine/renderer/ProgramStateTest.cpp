/*
 * Checks that uniform values set on a sprite's program state travel with the draws made from it.
 * The fixture builds sprites that use a small test program, renders a frame and finds the command
 * a given node caused; the tests then compare that command's program and values with what was set.
 * Further tests cover draws into a render texture, refused names and types, and a fragment stage
 * written in C++ that reads a command's values.
 */
#include "support/EngineFixture.h"

#include "engine/app/Director.h"
#include "engine/base/Ref.h"
#include "engine/renderer/ProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/ShaderProgram.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using engine::DrawCommand;
using engine::FragmentInput;
using engine::ProgramState;
using engine::Rect;
using engine::RefPtr;
using engine::ShaderProgram;
using engine::Sprite;
using engine::UniformType;
using engine::UniformValue;
using engine::Vec2;
using engine::Vec4;

const char* const kVertex =
    "attribute vec4 a_position;\nattribute vec2 a_texCoord;\nvarying mediump vec2 v_texCoord;\n"
    "void main() { gl_Position = u_projection * a_position; v_texCoord = a_texCoord; }\n";
// The main function reads neither pixelSize nor unused, yet one test expects a value for pixelSize
// to be kept and another expects unused to be refused for its type. A declaration must therefore
// count even without a use.
const char* const kFragment =
    "precision mediump float;\nvarying vec2 v_texCoord;\nuniform vec4 color;\nuniform float begPos;\n"
    "uniform float endPos;\nuniform vec2 pixelSize;\nuniform vec3 unused;\n"
    "void main() { if (v_texCoord.y < begPos || v_texCoord.y > endPos) discard; gl_FragColor = color; }\n";

// Components that the type doesn't need are 0, so a Float of 0.25 becomes {0.25, 0, 0, 0}.
UniformValue value(const std::string& name, UniformType type, float a, float b = 0, float c = 0, float d = 0) {
    return UniformValue{name, type, {a, b, c, d}};
}

class ProgramStateTest : public testing_support::EngineFixture {
protected:
    // Base classes are constructed first and destroyed last, so the engine fixture is there before
    // the program is created and until program_ has been released.
    ProgramStateTest() : program_(ShaderProgram::createWithSources(kVertex, kFragment)) {}

    Sprite* line() {
        Sprite* sprite = Sprite::create();
        sprite->setTextureRect(Rect(0, 0, 4, 100));
        sprite->setShaderProgram(program_.get());
        return sprite;
    }
    // Runs one frame and returns the first command that names the node, or null if it drew
    // nothing. The pointer leads into the renderer's list for that frame, so callers take what
    // they need before they draw again.
    const DrawCommand* drawnBy(const engine::Node* node) {
        frames(1);
        for (const DrawCommand& c : director().getRenderer()->lastFrameCommands())
            if (c.node == node) return &c;
        return nullptr;
    }

    RefPtr<ShaderProgram> program_;
};

TEST_F(ProgramStateTest, EachDrawCarriesTheProgramAndTheValuesOfItsMoment) {
    Sprite* sprite = line();
    ProgramState* state = sprite->getProgramState();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(sprite->getShaderProgram(), program_.get());
    scene()->addChild(sprite);

    struct Step {
        std::function<void()> change;
        std::vector<UniformValue> expected;
    };
    const std::vector<Step> steps = {
        {[] {}, {}},
        {[&] {
             state->setUniformVec4("color", Vec4(1, 0.5f, 0, 1));
             state->setUniformFloat("begPos", 1);
         },
         {value("color", UniformType::Vec4, 1, 0.5f, 0, 1), value("begPos", UniformType::Float, 1)}},
        {[&] {
             // Setting begPos again replaces its value in place: the expected list still has color
             // first and begPos second, and the new pixelSize goes to the end.
             state->setUniformFloat("begPos", 0.25f);
             state->setUniformVec2("pixelSize", Vec2(0.5f, 0.125f));
         },
         {value("color", UniformType::Vec4, 1, 0.5f, 0, 1), value("begPos", UniformType::Float, 0.25f),
          value("pixelSize", UniformType::Vec2, 0.5f, 0.125f)}},
    };
    std::vector<std::vector<UniformValue>> seen;
    for (const Step& step : steps) {
        step.change();
        const DrawCommand* command = drawnBy(sprite);
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->program.get(), program_.get());
        // The values are copied now and compared after the last step, so a later change that
        // reached back into an earlier frame's copy would be noticed.
        seen.push_back(command->uniforms);
    }
    for (size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(seen[i], steps[i].expected) << "frame " << i;

    // Without a program state a draw names no program: the built-in of its kind.
    sprite->setShaderProgram(nullptr);
    const DrawCommand* plain = drawnBy(sprite);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->program.get(), nullptr);
    EXPECT_TRUE(plain->uniforms.empty());
}

TEST_F(ProgramStateTest, ARenderTextureKeepsTheValuesOfEachDrawIntoIt) {
    RefPtr<engine::RenderTexture> target(engine::RenderTexture::create(8, 8));
    // The sprite is never added to a scene but visited by hand between begin and end, so this
    // RefPtr is what keeps it alive.
    RefPtr<Sprite> blur(line());
    for (float width : {35.0f, 0.0f}) {
        blur->getProgramState()->setUniformFloat("endPos", width);
        target->begin();
        blur->visit();
        target->end();
    }
    const std::vector<DrawCommand>& drawn = target->getDrawnCommands();
    ASSERT_EQ(drawn.size(), 2u);
    // Both draws come from one state, which holds 0 by now. The first command must still say 35,
    // so a draw has to take its own copy of the values. The 0 is listed too, as a value that was
    // set.
    EXPECT_EQ(drawn[0].uniforms, (std::vector<UniformValue>{value("endPos", UniformType::Float, 35)}));
    EXPECT_EQ(drawn[1].uniforms, (std::vector<UniformValue>{value("endPos", UniformType::Float, 0)}));
}

TEST_F(ProgramStateTest, UndeclaredOrMistypedNamesAreLoggedOnceAndIgnored) {
    struct Case {
        const char* label;
        std::function<void(ProgramState&)> set;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"undeclared", [](ProgramState& s) { s.setUniformFloat("blurWidth", 2); },
         "declares no uniform blurWidth"},
        {"float as vec2", [](ProgramState& s) { s.setUniformVec2("begPos", Vec2(1, 2)); },
         "uniform begPos is a float, not a vec2"},
        {"vec4 as float", [](ProgramState& s) { s.setUniformFloat("color", 1); }, "uniform color is a vec4, not a float"},
        {"vec3 takes no values", [](ProgramState& s) { s.setUniformVec4("unused", Vec4()); },
         "uniform unused is a vec3, not a vec4"},
        {"the engine's own", [](ProgramState& s) { s.setUniformVec4(ShaderProgram::kProjectionUniform, Vec4()); },
         "declares no uniform u_projection"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh state for each case keeps values from an earlier one out of the check that
        // nothing was stored.
        RefPtr<ProgramState> state(ProgramState::create(program_.get()));
        log().clear();
        c.set(*state);
        // The second, identical call must add no line: the loop below counts the log lines that
        // contain the message and expects exactly one.
        c.set(*state);
        int lines = 0;
        for (const std::string& l : log().lines()) lines += l.find(c.message) != std::string::npos;
        EXPECT_EQ(lines, 1);
        EXPECT_TRUE(state->getUniformValues().empty());
    }
    EXPECT_EQ(ProgramState::create(nullptr), nullptr);
}

TEST_F(ProgramStateTest, AFragmentStageReadsTheDrawsUniforms) {
    // The stage a software renderer runs for the program: discard outside
    // [begPos, endPos], else the colour.
    program_->setFragmentStage([](const FragmentInput& in) -> std::optional<engine::Color4F> {
        // Both comparisons are strict, so the limits themselves are drawn: with 0.25 and 0.75 set,
        // v = 0.25 and v = 0.75 give a colour, while 0.1 and 0.9 return nullopt, which stands for
        // discard.
        if (in.texCoord.y < in.uniformFloat("begPos") || in.texCoord.y > in.uniformFloat("endPos", 1)) return std::nullopt;
        const Vec4 c = in.uniformVec4("color");
        return engine::Color4F(c.x, c.y, c.z, c.w);
    });
    Sprite* sprite = line();
    sprite->getProgramState()->setUniformFloat("begPos", 0.25f);
    sprite->getProgramState()->setUniformFloat("endPos", 0.75f);
    sprite->getProgramState()->setUniformVec4("color", Vec4(1, 0, 0, 1));
    scene()->addChild(sprite);
    const DrawCommand* command = drawnBy(sprite);
    ASSERT_NE(command, nullptr);
    ASSERT_TRUE(command->program && command->program->hasFragmentStage());

    struct Case {
        float v;
        bool drawn;
    };
    for (const Case& c : std::vector<Case>{{0.1f, false}, {0.25f, true}, {0.5f, true}, {0.75f, true}, {0.9f, false}}) {
        FragmentInput in;
        in.texCoord = Vec2(0.5f, c.v);
        // The input only points at the command's values. That holds here because no further frame
        // is drawn while the loop runs.
        in.uniforms = &command->uniforms;
        const auto colour = command->program->getFragmentStage()(in);
        EXPECT_EQ(colour.has_value(), c.drawn) << c.v;
        if (colour) {
            EXPECT_EQ(*colour, engine::Color4F(1, 0, 0, 1));
        }
    }
}

}  // namespace
