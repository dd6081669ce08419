#pragma once

#include "engine/base/Color4B.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/renderer/BlendFunc.h"
#include "engine/renderer/FrameBuffer.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace engine {

// std::llround (halves away from zero) without the library call, for the
// steps taken once a row or a letter; NaN and values beyond 2^62 still go
// to the library.
inline long long roundHalfAway(double v) {
    const double a = std::fabs(v);
    if (!(a < 4.6e18)) return std::llround(v);
    const double whole = std::floor(a);  // a - whole is exact
    const long long r = static_cast<long long>(whole) + (a - whole >= 0.5 ? 1 : 0);
    return v < 0 ? -r : r;
}

// An affine map in double precision, x' = a x + c y + tx, y' = b x + d y + ty.
struct PixelTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    double applyX(double x, double y) const { return a * x + c * y + tx; }
    double applyY(double x, double y) const { return b * x + d * y + ty; }
    // this after other.
    PixelTransform operator*(const PixelTransform& o) const;
    // False (and the identity) for a degenerate map.
    bool inverse(PixelTransform& out) const;
};

// RGBA texels, 8 bits a channel, rows in stored order (row 0 = texture
// coordinate t 0). `opaque`: every alpha is 255.
struct TextureView {
    const uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    bool opaque = false;
};

// The stencil stage, as GL's: a pixel the shape covers is tested against the
// stored value (`reference` compare stored); where it passes, `passOp` is
// applied to the stored value when the sample counts for the stencil — its
// alpha above `alphaThreshold` × 255, every covered pixel at a threshold of
// 1 or more — and the colour is drawn unless `colorWrite` is off.
struct StencilState {
    enum class Compare { Always, Never, Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };
    enum class Op { Keep, Zero, Replace, Increment, Decrement };

    bool enabled = false;
    Compare compare = Compare::Always;
    uint8_t reference = 0;
    Op passOp = Op::Keep;
    float alphaThreshold = 1;
    bool colorWrite = true;
};

// What a program's CPU stage sees of one covered pixel.
struct PixelFragment {
    int x = 0;  // frame pixel, row 0 at the top
    int y = 0;
    float u = 0;  // texture coordinates, GL's convention (t 0 = first stored row)
    float v = 0;
    Color4B texel;  // the bilinear sample (white without a texture)
    Color4B color;  // the quad's colour
};
// Returns the source colour that is then blended, or nothing to leave the
// pixel (and its stencil) untouched.
using PixelStage = std::function<std::optional<Color4B>(const PixelFragment&)>;

// One quad to draw: its corners in frame pixels (any order around the
// quad, x right, y down), and for a textured quad the map from a frame
// point to texel coordinates (x right, y along the stored rows, texel
// centres at +0.5) with the texel rectangle the samples keep inside.
struct RasterQuad {
    double x[4] = {0, 0, 0, 0};
    double y[4] = {0, 0, 0, 0};
    const TextureView* texture = nullptr;
    PixelTransform pixelToTexel;
    int clampX0 = 0, clampY0 = 0, clampX1 = 0, clampY1 = 0;  // [x0, x1) × [y0, y1), in the texture
    Color4B color;
    BlendFunc blend = BlendFunc::alphaNonPremultiplied();
    bool grey = false;
    const PixelStage* fragment = nullptr;
};

// The CPU rasterizer. Rules:
//  - a pixel is drawn when its centre lies inside the quad; left and top
//    edges are included, right and bottom ones are not, so quads that share
//    an edge meet without gaps or overlap; no edge anti-aliasing;
//  - textures are sampled bilinearly at the pixel centre, clamped to the
//    quad's texel rectangle; a 1:1 axis-aligned placement on whole texels
//    gives the texels exactly;
//  - the sample is multiplied by the colour per channel (rounded to the
//    nearest of 0–255); a grey quad then turns it grey (weights 77, 150, 29
//    of 256), keeping its alpha; a fragment stage, when set, gives the
//    source colour instead;
//  - the source is blended with the destination by GL's factor table, the
//    same function for red, green, blue and alpha: (s·F + d·G) / 255
//    rounded to nearest, at most 255;
//  - the scissor rectangle and the stencil stage limit what is drawn.
// Fixed-point steps, no division per pixel, SSE2 for the bilinear rows.
class Rasterizer {
public:
    void setTarget(FrameBuffer* target);
    FrameBuffer* target() const { return target_; }

    // In frame pixels, row 0 at the top; drawing stays inside it. An empty
    // rectangle draws nothing; disableScissor() lifts it.
    void setScissor(int x, int y, int width, int height);
    void disableScissor() { scissorOn_ = false; }
    bool scissorEnabled() const { return scissorOn_; }

    // The part of the target this rasterizer may touch (a band of the frame,
    // a changed region), in frame pixels; every pixel it draws is the one a
    // rasterizer without the limit draws there. clearLimit() lifts it.
    void setLimit(int x0, int y0, int x1, int y1);
    void clearLimit() { limitOn_ = false; }

    // Pixels drawn (covered and inside the limits) since the last call.
    uint64_t takePixelsWritten() {
        const uint64_t written = pixelsWritten_;
        pixelsWritten_ = 0;
        return written;
    }

    void setStencil(const StencilState& state) {
        stencil_ = state;
        stencilWritten_ = stencilWritten_ || (state.enabled && state.passOp != StencilState::Op::Keep);
    }
    // Whether a stencil that changes values was set since the last call.
    bool takeStencilWritten() {
        const bool written = stencilWritten_;
        stencilWritten_ = false;
        return written;
    }
    const StencilState& stencil() const { return stencil_; }

    void drawQuad(const RasterQuad& quad);
    // The pixels drawQuad() covers with a quad whose edges run along the
    // axes, [x0, x1) × [y0, y1) before any scissor, limit or stencil; false
    // for any other quad.
    static bool rectanglePixels(const RasterQuad& quad, int& x0, int& y0, int& x1, int& y1);
    // The corners of the rectangle (origin, size) of a node's space mapped
    // to the frame, as every rectangle and picture is drawn.
    static void setCorners(RasterQuad& quad, const PixelTransform& toFrame, const Vec2& origin, const Size& size);

    // One channel of the blend: GL's factor for that channel.
    static void blendPixel(uint8_t* dst, const uint8_t src[4], const BlendFunc& blend);

private:
    struct Bounds {
        int x0, y0, x1, y1;
        // What of this lies inside the other box.
        void narrow(int ox0, int oy0, int ox1, int oy1);
    };
    // The target and the scissor; clipBounds() also the limit.
    Bounds drawBounds() const;
    Bounds clipBounds() const;
    void drawSeparable(const RasterQuad& quad, int xs, int xe, int ys, int ye);
    void drawGeneral(const RasterQuad& quad, const double* px, const double* py, const Bounds& unlimited,
                     const Bounds& bounds);
    bool stencilPasses(uint8_t stored) const;
    void applyStencilOp(uint8_t& stored) const;

    FrameBuffer* target_ = nullptr;
    bool scissorOn_ = false;
    int scissorX0_ = 0, scissorY0_ = 0, scissorX1_ = 0, scissorY1_ = 0;
    bool limitOn_ = false;
    int limitX0_ = 0, limitY0_ = 0, limitX1_ = 0, limitY1_ = 0;
    StencilState stencil_;
    bool stencilWritten_ = false;
    uint64_t pixelsWritten_ = 0;
    std::vector<uint8_t> rowBuffer_;
    std::vector<uint8_t> rowTexels_;
    std::vector<int32_t> columns_;
    std::vector<uint16_t> weights_;
};

}  // namespace engine
