#pragma once

#include "engine/renderer/FrameBuffer.h"
#include "engine/renderer/GlyphCache.h"
#include "engine/renderer/Rasterizer.h"
#include "engine/renderer/Renderer.h"

#include <string>
#include <unordered_map>

namespace engine {

class Texture2D;

// A renderer that draws each frame's commands into its own RGBA frame with
// the CPU rasterizer (see Rasterizer for the pixel rules).
//
// The frame has the attached view's frame size (without a view: the
// director's visible size, one pixel a point); design coordinates go
// through the view's scale and viewport, row 0 at the top. Each frame
// starts cleared to the clear colour (opaque black), the stencil at 0 and
// no scissor.
//
// Commands:
//  - Rect: the rectangle in its colour, by its blend;
//  - Quad: the texture rectangle over the quad, rotated sheet frames turned
//    back and flips applied as the sprite says; texture coordinates as GL's
//    (t 0 is the first stored row, so a picture decoded from the top shows
//    upright); the colour's red, green and blue are multiplied by its alpha
//    first for a texture with premultiplied alpha;
//  - Text: each glyph at its pen, rendered by FreeType at the size the
//    label measures with times the scale to the frame, placed on whole
//    pixels when the text is neither turned nor mirrored; the shadows of
//    every letter first (at the offset, in the shadow colour; a blur is
//    drawn as none, logged once), then the outlines (the glyph stroked by
//    the outline's width), the fills last, all with straight alpha;
//  - Polygon: the fill as a fan of triangles from the first point (convex
//    shapes), then the border as a band of its width centred on each edge,
//    the corners closed by triangles; Segment: a band of its width, with
//    half circles at the ends for round caps;
//  - ClipBegin … ClipEnd: the stencil commands count the pixels they cover
//    (above the alpha threshold) in the stencil and are not shown; the
//    clipped commands draw only where every open clip passed (an inverted
//    clip: outside its stencil); the end takes the clip's count back;
//  - Scissor: the rectangle, in design points, limits drawing until the
//    next change;
//  - render-target groups: drawn into the target texture's own pixels as
//    they end (processRenderTarget), rows bottom first, and skipped in the
//    frame's stream;
//  - a Quad with a program other than the built-in ones: the program's CPU
//    fragment stage gives the colour of each covered pixel (nothing: the
//    pixel is left alone); without a stage, drawn as the plain quad (logged
//    once); other kinds draw as they always do;
//  - Custom: handed to drawCustom().
// Glyph pictures are dropped with the cached textures (the director's purge).
class SoftwareRenderer : public Renderer {
public:
    SoftwareRenderer();
    ~SoftwareRenderer() override;

    const FrameBuffer& frame() const { return frame_; }
    Color4B pixel(int x, int y) const { return frame_.pixel(x, y); }
    void setClearColor(const Color4B& color) { clearColor_ = color; }
    // The last frame as a PNG through the safe write; false with a log line.
    bool saveFrame(const std::string& path) const;

    // The frame size and design-to-frame map the next frame will use, from
    // the director's view (or its visible size).
    static PixelTransform frameMapping(int& width, int& height);

    Rasterizer& rasterizer() { return raster_; }
    GlyphCache& glyphCache() { return glyphs_; }
    // Drops the glyph pictures and the converted textures.
    void purgeCaches();

protected:
    void process(const std::vector<DrawCommand>& commands) override;
    // Commands of kind Custom; nothing by default.
    virtual void drawCustom(const DrawCommand& command);

    // The design-to-frame map of the frame being drawn.
    const PixelTransform& designToFrame() const { return designToFrame_; }

    void processRenderTarget(Texture2D* target, bool clear, const Color4F& clearColor,
                             const std::vector<DrawCommand>& commands) override;

private:
    struct CachedTexture {
        std::vector<uint8_t> converted;  // RGBA copy of a texture of another layout
        bool opaque = false;
        uint64_t lastFrame = 0;
        TextureView view;
    };

    // Sizes and clears the frame, unless `first` covers it with opaque texels.
    void beginTarget(const DrawCommand* first);
    bool coversFrame(const DrawCommand& command);
    // Draws `commands` into the rasterizer's target; render-target groups
    // are left out when `skipTargets` (they were drawn as they ended).
    void drawCommands(const std::vector<DrawCommand>& commands, bool skipTargets);
    // The stencil test and operation for a command inside the open clips.
    void applyStencil(const DrawCommand& command);
    void beginClip(const DrawCommand& command);
    void endClip();
    void setScissor(const DrawCommand& command);
    void drawRect(const DrawCommand& command);
    void drawPolygon(const DrawCommand& command);
    void drawSegment(const DrawCommand& command);
    // The convex quad (a, b, c, d) in the node's space; a triangle repeats a corner.
    void fillQuad(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d, const PixelTransform& toFrame,
                  const Color4B& color, const BlendFunc& blend);
    void drawQuad(const DrawCommand& command);
    void drawText(const DrawCommand& command);
    // `texels` of `view` over `area` of the node space mapped by `toFrame`.
    void drawTexels(const TextureView& view, const Rect& texels, bool rotated, bool flippedX, bool flippedY,
                    const Rect& area, const PixelTransform& toFrame, const Color4B& color, const BlendFunc& blend,
                    bool grey, const PixelStage* stage = nullptr);
    const TextureView* textureView(const Texture2D* texture);

    FrameBuffer frame_;
    Rasterizer raster_;
    GlyphCache glyphs_;
    Color4B clearColor_ = Color4B(0, 0, 0, 255);
    PixelTransform designToFrame_;
    std::unordered_map<uint64_t, CachedTexture> textures_;
    uint64_t frameNumber_ = 0;
    struct OpenClip {
        float alphaThreshold = 1;
        bool inverted = false;
    };
    std::vector<OpenClip> clips_;  // outermost first; the stencil holds each pixel's count of clips passed
    int purgeHook_ = 0;
};

}  // namespace engine
