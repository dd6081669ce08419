#pragma once

#include "engine/base/AffineTransform.h"
#include "engine/renderer/BlendFunc.h"
#include "engine/base/Color4B.h"
#include "engine/base/Rect.h"
#include "engine/base/Size.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Node;
class Texture2D;

// One thing to draw, emitted by a node's draw() during the visit.
struct DrawCommand {
    enum class Kind {
        Rect,    // a filled rectangle of `size` at `origin` in the node's space, in `color`
        Quad,    // `textureRect` of `texture` drawn over the rectangle (`origin`, `size`), tinted by `color`
        Text,    // `text` in the font `fontPath` at `fontSize`, its block of (`origin`, `size`), in `color`
        Custom,  // `callback` run when the renderer reaches it; without one, drawn by whoever understands `node`
        Scissor, // the view's scissor test changed while the frame was drawn: `scissorEnabled`, the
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

    // Custom: run in drawing order, after everything drawn before it.
    std::function<void()> callback;
    // Scissor: the state after the change.
    bool scissorEnabled = false;

    // Text: the laid-out lines, joined by '\n'.
    std::string text;
    std::string fontPath;
    float fontSize = 0;
};

}  // namespace engine
