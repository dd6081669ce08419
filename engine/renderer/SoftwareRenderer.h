#pragma once

#include "engine/renderer/FrameBuffer.h"
#include "engine/renderer/GlyphCache.h"
#include "engine/renderer/Rasterizer.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/WorkerPool.h"

#include <memory>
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
//  - Custom: handed to drawCustom(), on the calling thread, before the
//    rest of the frame is drawn.
// Glyph pictures are dropped with the cached textures (the director's purge).
//
// Drawing threads: the frame is cut into bands of rows drawn side by side,
// each band walking the frame's commands limited to its rows, so that the
// pixels are those one thread draws. Textures and glyphs are made ready on
// the calling thread first; a program's CPU stage may run on several
// threads at once.
//
// Changed regions: each frame's commands are compared with the last
// frame's in drawing order (what is drawn, where, with which texture
// content, colour, clip and scissor): the same ones at the start and at the
// end are kept, those in between compared one by one when there are as many
// as before, else taken as changed; only the rectangle around what changed
// is drawn again, the rest of the frame is kept. Where an opaque command
// (outside clips, replacing the pixels it covers) hides much of that
// rectangle, the commands before it are not drawn there. A frame of
// another size or mapping, another clear colour or the first one is drawn
// whole.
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

    // Threads a new renderer draws with: the machine's cores less one (at
    // least 1) unless the host set another number.
    static int defaultWorkers();
    static void setDefaultWorkers(int workers);
    // Threads that draw, the calling one included (1 to 64); 1 draws on the
    // calling thread alone.
    void setWorkers(int workers);
    int workers() const { return workers_; }
    // Rows a band has; 0 (the default) picks them from the frame's height.
    void setBandRows(int rows) { bandRows_ = rows > 0 ? rows : 0; }
    // Off: every frame is drawn whole.
    void setPartialRedraw(bool on) { partialRedraw_ = on; }
    bool partialRedraw() const { return partialRedraw_; }
    // Off: frames are recorded but not drawn (the frame keeps its pixels),
    // while render textures are still drawn as they end, so that pictures
    // made off-screen between two drawn frames are there when one is drawn.
    // The first frame drawn after is drawn whole.
    void setDrawsFrames(bool on) { drawsFrames_ = on; }
    bool drawsFrames() const { return drawsFrames_; }

    // A rectangle of frame pixels, [x0, x1) × [y0, y1).
    struct PixelBox {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x0 >= x1 || y0 >= y1; }
        int64_t area() const { return empty() ? 0 : static_cast<int64_t>(x1 - x0) * (y1 - y0); }
    };
    // What the last frame drew again (empty when nothing changed) and the
    // pixels it wrote: cleared, and covered by each command drawn.
    const PixelBox& lastRedrawn() const { return lastRedrawn_; }
    uint64_t lastPixelsWritten() const { return lastPixelsWritten_; }
    // The last frame's commands drawn whole again by a new renderer with
    // `workers` threads, into a buffer of its own; this one is left alone.
    // The textures must still be those of that frame.
    FrameBuffer drawnWhole(int workers) const;

    Rasterizer& rasterizer() { return bands_.front().raster; }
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
    struct OpenClip {
        float alphaThreshold = 1;
        bool inverted = false;
    };
    // One drawing thread's state while it draws a band.
    struct Band {
        Rasterizer raster;
        std::vector<OpenClip> clips;  // outermost first; the stencil holds each pixel's count of clips passed
        PixelBox rows;                // the part of the target it draws
        const PixelTransform* map = nullptr;
    };
    // What a command needs, made ready on the calling thread.
    struct Prepared {
        bool ready = false;
        bool kept = false;                   // box and glyphs taken from the last frame's same command
        PixelBox box;                        // the pixels it may touch
        const TextureView* view = nullptr;   // Quad
        double pixelSize = 0;                // Text: the glyphs' size
        bool upright = false;                // Text: on whole pixels
        std::vector<const GlyphCache::Glyph*> stroked;  // Text: per letter, for shadow and outline
        std::vector<const GlyphCache::Glyph*> plain;    // Text: per letter, the fill

        // Nothing ready, the vectors' storage kept.
        void reset();
        // What the same command had ready in the last frame, if anything.
        void takeFrom(Prepared& before);
    };
    // The list a frame (or render target) draws: commands and what they need.
    struct DrawList {
        std::vector<const DrawCommand*> commands;
        std::vector<Prepared> prepared;
    };
    // The last frame, as the next one is compared with it.
    struct History {
        bool valid = false;
        int width = 0, height = 0;
        PixelTransform map;
        Color4B clearColor;
        std::vector<uint64_t> signatures;
        std::vector<PixelBox> boxes;
        std::vector<bool> scissors;  // which commands changed the scissor
        std::vector<Prepared> prepared;
    };

    bool coversFrame(const DrawCommand& command);
    // Forgets the textures no frame used for a while.
    void dropStaleTextures();
    // Makes `index` of `list` ready to draw; `target` is the frame's size.
    void prepare(DrawList& list, size_t index, const PixelTransform& map, const PixelBox& target);
    void prepareText(const DrawCommand& command, Prepared& prepared, const PixelTransform& map);
    PixelBox boxOf(const DrawCommand& command, const Prepared& prepared, const PixelTransform& map,
                   const PixelBox& target) const;
    // Draws the ready commands of `list` into `target` inside `region`, in
    // bands; the drawn ones before `from` are left out (clips and scissors
    // still count).
    void drawList(FrameBuffer& target, const PixelTransform& map, const DrawList& list, const PixelBox& region,
                  size_t from = 0);
    void drawBand(Band& band, const DrawList& list, size_t from);
    // A command that hides every pixel of `box` whatever lay there before.
    struct Cover {
        size_t index = 0;
        PixelBox box;
    };
    struct Covers {
        size_t all = 0;  // the last command hiding the whole region, plus one (0: none)
        Cover part;      // a later one hiding a good part of it
    };
    // The ready commands of the frame that hide pixels, in drawing order.
    void findCovers(const DrawList& list);
    Covers coversOf(const PixelBox& region) const;
    // The pixels a command replaces whatever lay there, none when it may blend.
    PixelBox hiddenBy(const DrawCommand& command, const Prepared& prepared) const;
    // The pixels a Rect or Quad covers when its edges run along the frame's axes, else none.
    static PixelBox rectanglePixels(const DrawCommand& command, const PixelTransform& toFrame);
    // Clears and draws again a region of the frame, leaving out what a cover hides.
    void redraw(const DrawList& list, const PixelBox& region, bool clear, int depth = 0);
    static PixelBox stencilArea(const Band& band);
    static PixelBox scissorBox(const DrawCommand& command, const PixelTransform& map);
    // The stencil test and operation for a command inside the open clips.
    void applyStencil(Band& band, const DrawCommand& command);
    void beginClip(Band& band, const DrawCommand& command);
    void endClip(Band& band);
    void setScissor(Band& band, const DrawCommand& command);
    void drawRect(Band& band, const DrawCommand& command);
    void drawPolygon(Band& band, const DrawCommand& command);
    void drawSegment(Band& band, const DrawCommand& command);
    // The convex quad (a, b, c, d) in the node's space; a triangle repeats a corner.
    void fillQuad(Band& band, const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d, const PixelTransform& toFrame,
                  const Color4B& color, const BlendFunc& blend);
    void drawQuad(Band& band, const DrawCommand& command, const Prepared& prepared);
    void drawText(Band& band, const DrawCommand& command, const Prepared& prepared);
    // `texels` of `view` over `area` of the node space mapped by `toFrame`.
    void drawTexels(Band& band, const TextureView& view, const Rect& texels, bool rotated, bool flippedX, bool flippedY,
                    const Rect& area, const PixelTransform& toFrame, const Color4B& color, const BlendFunc& blend,
                    bool grey, const PixelStage* stage = nullptr);
    const TextureView* textureView(const Texture2D* texture);

    FrameBuffer frame_;
    GlyphCache glyphs_;
    Color4B clearColor_ = Color4B(0, 0, 0, 255);
    PixelTransform designToFrame_;
    std::unordered_map<uint64_t, CachedTexture> textures_;
    uint64_t frameNumber_ = 0;
    int workers_ = 1;
    int bandRows_ = 0;
    bool partialRedraw_ = true;
    bool drawsFrames_ = true;
    std::unique_ptr<WorkerPool> pool_;
    std::vector<Band> bands_;  // one per drawing thread
    bool stencilWritten_ = false;
    History history_;
    // The frame's list and its signatures and boxes, kept for their storage.
    DrawList frameList_;
    std::vector<uint64_t> signatures_;
    std::vector<PixelBox> boxes_;
    std::vector<Cover> covers_;
    PixelBox lastRedrawn_;
    uint64_t lastPixelsWritten_ = 0;
    int purgeHook_ = 0;
};

}  // namespace engine
