/*
 * Builds two shader programs from the GLSL texts below and pairs each with a C++ function that
 * computes the same pixel on the CPU. Both creates go through build, which attaches that function
 * once the program exists. Each effect is thus written twice: a formula or threshold changed in
 * the GLSL must be changed in its fragment function too, or the two renderers draw differently. An
 * empty optional is the CPU form of discard.
 */
#include "ui/shaders/ShaderLoader.h"

#include "core/log/ZVLog.h"

#include <cmath>
#include <string>

namespace zv {

namespace {

// One vertex text for both programs.
constexpr char kVertex[] = R"(attribute vec4 a_position;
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

}  // namespace

const char* const zvShaderGlowLine_vert = kVertex;

const char* const zvShaderGlowLine_frag = R"(#ifdef GL_ES
precision mediump float;
#endif
varying vec2 v_texCoord;
uniform vec4 color;
uniform float begPos;
uniform float endPos;
uniform float endPart;
// Tapers an end: 0 at the very end, 1 at the cap's inner edge, narrower
// towards the end.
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

const char* const zvShaderMotionBlurCircle_vert = kVertex;

const char* const zvShaderMotionBlurCircle_frag = R"(#ifdef GL_ES
precision mediump float;
#endif
varying vec2 v_texCoord;
uniform vec2 pixelSize;
uniform float blurWidth;
uniform vec2 circleCenter;
// The texel averaged with the ones blurWidth and twice that to its left;
// a sample on a transparent part counts as the centre.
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

namespace {

// Read at every build and kept until switched off; programs made earlier are not touched.
bool buildsFail = false;

// The C++ twin of cap in the glow-line text, for s from 0 to 1. At s = 0.5 it gives about 0.71 on
// the centre line (d = 0) but 0.35 at the side edge (d = 0.5), which narrows the tip.
float cap(float s, float d) { return (((s / 10.0f - 0.1f) * d + 0.05f) / 0.05f) * std::sqrt(s); }

engine::ShaderProgram* build(const char* name, const char* vertex, const char* fragment, engine::FragmentStage stage) {
    engine::ShaderProgram* program =
        buildsFail ? nullptr : engine::ShaderProgram::createWithSources(vertex, fragment);
    if (!program) {
        ZV_LOG("--- ShaderLoader: the %s program could not be built", name);
        return nullptr;
    }
    program->setFragmentStage(std::move(stage));
    return program;
}

}  // namespace

engine::ShaderProgram* ShaderLoader::createGlowLine() {
    return build("glow-line", zvShaderGlowLine_vert, zvShaderGlowLine_frag, &ShaderLoader::glowLineFragment);
}

engine::ShaderProgram* ShaderLoader::createBlurCircle() {
    return build("motion-blur", zvShaderMotionBlurCircle_vert, zvShaderMotionBlurCircle_frag,
                 &ShaderLoader::blurCircleFragment);
}

std::optional<engine::Color4F> ShaderLoader::glowLineFragment(const engine::FragmentInput& in) {
    const float u = in.texCoord.x;
    const float v = in.texCoord.y;
    const float begPos = in.uniformFloat("begPos");
    const float endPos = in.uniformFloat("endPos");
    const float endPart = in.uniformFloat("endPart");
    if (v < begPos || v > endPos) return std::nullopt;
    const engine::Vec4 color = in.uniformVec4("color");
    engine::Color4F c(color.x, color.y, color.z, color.w);
    // Alpha fades towards both sides: u = 0.2 multiplies it by 0.28, while the band from 0.45 to
    // 0.55 keeps it whole.
    if (u < 0.45f) {
        c.a *= 1.4f * u;
    } else if (u > 0.55f) {
        c.a *= 1.4f * (1 - u);
    }
    const float d = std::fabs(u - 0.5f);
    // The early return keeps v between begPos and endPos, so with endPart 0 neither test passes
    // and nothing is divided by zero. On a line shorter than two caps both factors can apply.
    if (v < begPos + endPart) c.a *= cap((v - begPos) / endPart, d);
    if (v > endPos - endPart) c.a *= cap((endPos - v) / endPart, d);
    return c;
}

std::optional<engine::Color4F> ShaderLoader::blurCircleFragment(const engine::FragmentInput& in) {
    const engine::Color4F c0 = in.texel(in.texCoord);
    const float blurWidth = in.uniformFloat("blurWidth");
    // Tested before the alpha, so without blur even a transparent texel comes back as it is.
    if (blurWidth < 1) return c0;
    if (c0.a < 0.1f) return std::nullopt;
    engine::Color4F sum(c0.r / 3, c0.g / 3, c0.b / 3, c0.a / 3);
    // In texture coordinates: pixelSize.x 0.01 and blurWidth 4 sample 0.04 and 0.08 to the left.
    const float offset = in.uniformVec2("pixelSize").x * blurWidth;
    for (int i = 1; i <= 2; ++i) {
        engine::Color4F c = in.texel(engine::Vec2(in.texCoord.x - i * offset, in.texCoord.y));
        // Falling back to the centre keeps the three thirds adding up to full weight, so
        // transparent surroundings do not thin the edge.
        if (c.a < 0.5f) c = c0;
        sum.r += c.r / 3;
        sum.g += c.g / 3;
        sum.b += c.b / 3;
        sum.a += c.a / 3;
    }
    return sum;
}

void ShaderLoader::setBuildsFailForTesting(bool fail) { buildsFail = fail; }

}  // namespace zv
