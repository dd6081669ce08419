#pragma once

namespace engine {
class ShaderProgram;
}  // namespace engine

namespace zv {

// The horizontal motion blur of the wheel's avatar panels: each texel
// averaged with the texels "blurWidth" and twice that to its left, a sample
// on a transparent part replaced by the centre colour. Uniforms:
// "pixelSize" (vec2, one texel), "blurWidth" (float, texels; below 1 the
// texture is drawn as it is), "circleCenter" (vec2, unused).
class MotionBlurProgram {
public:
    // A new program each call (autoreleased), with the same stage for
    // renderers without a GPU; null when it cannot be built.
    static engine::ShaderProgram* create();

    static const char* const kVertexText;
    static const char* const kFragmentText;
};

}  // namespace zv
