#pragma once

#include "engine/base/AffineTransform.h"
#include "engine/renderer/BlendFunc.h"
#include "engine/base/Color4B.h"
#include "engine/base/Rect.h"
#include "engine/base/Size.h"

#include <cstdint>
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
        Custom,  // drawn by whoever understands `node`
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
