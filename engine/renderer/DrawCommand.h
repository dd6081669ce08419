#pragma once

#include "engine/base/AffineTransform.h"
#include "engine/renderer/BlendFunc.h"
#include "engine/base/Color4B.h"
#include "engine/base/Color4F.h"
#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/renderer/ShaderProgram.h"
#include "engine/renderer/UniformValue.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Node;
class Texture2D;

// One letter of a Text command: its character and the pen on the baseline,
// in the node's space.
struct TextGlyph {
    char32_t codePoint = 0;
    Vec2 pen;
};

// One thing to draw, emitted by a node's draw() during the visit.
struct DrawCommand {
    enum class Kind {
        Rect,    // a filled rectangle of `size` at `origin` in the node's space, in `color`
        Quad,    // `textureRect` of `texture` drawn over the rectangle (`origin`, `size`), tinted by `color`
        Text,    // `text` in the font `fontPath` at `fontSize`, its block of (`origin`, `size`), in `color`
        Polygon,      // `vertices` filled in `color`, with a border of `borderWidth` in `borderColor`
        Segment,      // from `vertices[0]` to `vertices[1]`, `lineWidth` wide, in `color`
        ClipBegin,    // a clip of `alphaThreshold` and `inverted`; the stencil's commands follow
        ClipEnd,      // the end of the clip begun last
        TargetBegin,  // the commands drawn into `renderTarget` follow, after clearing when `targetClear`
        TargetEnd,    // the end of a render-target group
        Custom,       // `callback` run when the renderer reaches it; without one, drawn by whoever understands `node`
        Scissor,      // the view's scissor test changed while the frame was drawn: `scissorEnabled`, the
                      // rectangle (`origin`, `size`) in points
    };

    Kind kind = Kind::Custom;
    const Node* node = nullptr;
    float globalZOrder = 0;
    AffineTransform transform;  // node to world
    Vec2 origin;                // bottom-left corner in the node's space
    Size size;
    Color4B color;
    uint64_t sequence = 0;  // emission order within the frame, set by the renderer

    // Quad: the picture. The texture is only valid during the frame; the key
    // (the texture cache's, empty for textures it does not hold) stays.
    const Texture2D* texture = nullptr;
    std::shared_ptr<const std::string> textureKey;
    Rect textureRect;  // in texels, origin at the top-left of the texture
    bool textureRotated = false;
    bool flippedX = false;
    bool flippedY = false;
    BlendFunc blend;
    // Quad: the texels turn grey (after the colour), for a disabled look.
    bool grey = false;

    // Custom: run in drawing order, after everything drawn before it.
    std::function<void()> callback;
    // Scissor: the state after the change.
    bool scissorEnabled = false;

    // Polygon and Segment: points in the node's space.
    std::vector<Vec2> vertices;
    Color4B borderColor;
    float borderWidth = 0;
    float lineWidth = 0;
    bool roundCaps = false;  // a segment's ends are half circles

    // Clipping. Between a ClipBegin and its ClipEnd come the stencil's
    // commands (`stencilOnly`: they shape the clip and are not shown), then
    // the clipped ones. A stencil pixel counts when its alpha is above
    // `alphaThreshold`, except that 1 (the default) counts the whole shape;
    // an inverted clip shows what lies outside the stencil. The ClipBegin's
    // transform and size are the clipping node's.
    // `clipDepth` is the number of clips the command lies in (a ClipBegin or
    // ClipEnd counts its own); nested clips intersect.
    float alphaThreshold = 1;
    bool inverted = false;
    bool stencilOnly = false;
    int clipDepth = 0;

    // Render targets: set on a group's TargetBegin, its commands and its
    // TargetEnd. Inside a group world points are the target's texels, (0, 0)
    // at its bottom-left; the texture stores rows bottom first, as a GPU
    // target does.
    const Texture2D* renderTarget = nullptr;
    bool targetClear = false;
    Color4F clearColor = Color4F(0, 0, 0, 0);

    // The node's program and its uniform values as they were when it drew;
    // no program means the built-in one of the command's kind.
    RefPtr<ShaderProgram> program;
    std::vector<UniformValue> uniforms;
    // Text: the laid-out lines, joined by '\n', and each visible letter with
    // its pen from the label's layout, drawn at `fontSize` (TrueType only).
    std::string text;
    std::string fontPath;
    float fontSize = 0;
    std::vector<TextGlyph> glyphs;
    // Effects, their colours already with the node's opacity: the outline's
    // width in the node's units (0: none), the shadow's offset in the node's
    // space. A shadow blur is not drawn.
    float outlineSize = 0;
    Color4B outlineColor;
    bool shadow = false;
    Color4B shadowColor;
    Vec2 shadowOffset;
    int shadowBlur = 0;
};

}  // namespace engine
