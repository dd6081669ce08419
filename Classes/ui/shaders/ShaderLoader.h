#pragma once

#include "engine/base/Color4F.h"
#include "engine/renderer/ShaderProgram.h"

#include <optional>

namespace zv {

// The game's own GPU programs (GLSL ES 1.0), kept here as texts: the
// vertex text is the same for both.
extern const char* const zvShaderGlowLine_vert;
extern const char* const zvShaderGlowLine_frag;
extern const char* const zvShaderMotionBlurCircle_vert;
extern const char* const zvShaderMotionBlurCircle_frag;

// Builds the glow-line program of the answer lines (uniforms "color" vec4,
// "begPos", "endPos", "endPart" floats) and the motion-blur program of the
// matching wheel ("pixelSize" vec2, "blurWidth" float, "circleCenter" vec2
// unused). Each create makes a fresh program, autoreleased, carrying the
// CPU fragment stage the software renderer draws with; a program that
// cannot be built is logged and null, and its users leave their uniforms
// alone. Main thread only.
class ShaderLoader {
public:
    static engine::ShaderProgram* createGlowLine();
    static engine::ShaderProgram* createBlurCircle();

    // The CPU fragment stages of both programs.
    static std::optional<engine::Color4F> glowLineFragment(const engine::FragmentInput& in);
    static std::optional<engine::Color4F> blurCircleFragment(const engine::FragmentInput& in);

    // While set, every create fails as a program that does not build.
    static void setBuildsFailForTesting(bool fail);
};

}  // namespace zv
