/*
 * Holds a sideways blur twice, as shader text and as a CPU function, and create() joins both in
 * one program. The two must give the same result, so a change to the sampling, the thresholds or
 * the weights belongs in both.
 */
#include "quizscreens/matching/MotionBlurProgram.h"

#include "engine/renderer/ShaderProgram.h"

#include <optional>

namespace zv {

const char* const MotionBlurProgram::kVertexText = R"(attribute vec4 a_position;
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

const char* const MotionBlurProgram::kFragmentText = R"(#ifdef GL_ES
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
    vec4 result = c0 / 3.0;
    vec2 offset = vec2(pixelSize.x * blurWidth, 0.0);
    for (int i = 1; i <= 2; i++) {
        vec4 c = texture2D(u_texture, v_texCoord - float(i) * offset);
        result += c.a >= 0.5 ? c / 3.0 : c0 / 3.0;
    }
    gl_FragColor = result;
}
)";

namespace {

engine::Color4F third(const engine::Color4F& c) { return engine::Color4F(c.r / 3, c.g / 3, c.b / 3, c.a / 3); }

engine::Color4F plus(const engine::Color4F& a, const engine::Color4F& b) {
    return engine::Color4F(a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a);
}

// The fragment text's work on the CPU.
std::optional<engine::Color4F> blurFragment(const engine::FragmentInput& in) {
    const engine::Color4F c0 = in.texel(in.texCoord);
    const float width = in.uniformFloat("blurWidth");
    if (width < 1) return c0;
    // An empty result stands for the shader's discard: nothing is drawn for this texel.
    if (c0.a < 0.1f) return std::nullopt;
    engine::Color4F result = third(c0);
    const float dx = in.uniformVec2("pixelSize").x * width;
    for (int i = 1; i <= 2; ++i) {
        // With a texel size of 0.005 and a width of 10, the samples lie 0.05 and 0.1 to the left.
        const engine::Color4F c = in.texel(engine::Vec2(in.texCoord.x - i * dx, in.texCoord.y));
        // The centre colour stands in for a sample that is less than half opaque, so the weights
        // still add up to three thirds and the panel does not fade near its edge.
        result = plus(result, third(c.a >= 0.5f ? c : c0));
    }
    return result;
}

}  // namespace

engine::ShaderProgram* MotionBlurProgram::create() {
    engine::ShaderProgram* program = engine::ShaderProgram::createWithSources(kVertexText, kFragmentText);
    if (program) program->setFragmentStage(blurFragment);
    return program;
}

}  // namespace zv
