#pragma once

#include "engine/base/Color4F.h"
#include "engine/renderer/DrawCommand.h"
#include "engine/scene/Node.h"

#include <vector>

namespace engine {

class Renderer;
class Sprite;
class Texture2D;

// An off-screen picture of whole points that nodes are drawn into.
//
//   rt->begin();  // or beginWithClear(r, g, b, a)
//   node->visit();
//   rt->end();
//
// begin() keeps what was drawn before; beginWithClear() starts from one
// colour. The nodes visited in between are drawn into the texture at end(),
// at once. The texture is made with the render texture, transparent, and
// stays the same object for its whole life. As a GPU target's, its rows are
// stored bottom first: a sprite of the texture that is not flipped shows it
// upside down. The render texture's own sprite (a child, centred in the
// node, anchor (0.5, 0.5)) is flipped, so it shows the picture upright.
//
// Every draw command drawn into the texture since its last clear is kept
// here; the renderer also puts each begin/end as a render-target group into
// its stream.
class RenderTexture : public Node {
public:
    static constexpr int kMaxSize = 8192;

    // Null with a log line for a side of 0, below or above kMaxSize.
    static RenderTexture* create(int width, int height);
    virtual bool initWithWidthAndHeight(int width, int height);

    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void beginWithClear(const Color4F& color) { beginWithClear(color.r, color.g, color.b, color.a); }
    void end();
    // beginWithClear() and end() with nothing drawn.
    void clear(float r, float g, float b, float a);
    bool isBegun() const { return renderer_ != nullptr; }

    Sprite* getSprite() const { return sprite_; }
    Texture2D* getTexture() const { return texture_; }
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }

    // What the texture holds: the commands drawn into it since it was last
    // cleared, oldest first, each as the renderer recorded it (textures
    // valid while their owners keep them).
    const std::vector<DrawCommand>& getDrawnCommands() const { return drawn_; }
    // The colour of the last clear; transparent before any.
    const Color4F& getClearColor() const { return clearColor_; }
    // begin/end pairs since creation.
    int getRenderCount() const { return renderCount_; }

    std::string getDescription() const override;

protected:
    RenderTexture() = default;
    ~RenderTexture() override;

private:
    void start(bool clear, const Color4F& color);

    int width_ = 0;
    int height_ = 0;
    Texture2D* texture_ = nullptr;
    Sprite* sprite_ = nullptr;
    Renderer* renderer_ = nullptr;  // while begun
    bool clearing_ = false;
    Color4F clearColor_ = Color4F(0, 0, 0, 0);
    std::vector<DrawCommand> drawn_;
    int renderCount_ = 0;
};

}  // namespace engine
