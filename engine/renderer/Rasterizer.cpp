/*
 * Fills quads in a FrameBuffer on the CPU, with texture filtering, colour, blending and stencil.
 * drawQuad() drops what cannot show, clips, and chooses a path: drawSeparable() for upright
 * rectangles whose texture is not turned, drawGeneral() for everything else. Both sample texels,
 * apply the colour and blend, a row at a time where they can. Target, scissor, limit and stencil
 * state must be set before the draw they affect. The row buffers are members reused between draws,
 * so one Rasterizer cannot draw on two threads at once.
 */
#include "engine/renderer/Rasterizer.h"

#include "engine/base/Log.h"

#include <emmintrin.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

// x / 255 rounded to nearest, exact for every x up to 65662; larger sums
// come out at 257 or more and are clamped by the caller.
inline uint32_t div255(uint32_t x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }
// Two bytes multiply to at most 65025, inside the exact range of div255: 128 * 255 = 32640 gives
// 128 again.
inline uint8_t mul255(uint32_t a, uint32_t b) { return static_cast<uint8_t>(div255(a * b)); }

// The blends met nearly always, done without the factor table.
enum class BlendMode { Replace, Alpha, Premultiplied, Table };

// Anything that matches none of the three named blends falls to Table, which is slower but handles
// each factor separately.
BlendMode blendModeOf(const BlendFunc& blend) {
    if (blend == BlendFunc::disable()) return BlendMode::Replace;
    if (blend == BlendFunc::alphaNonPremultiplied()) return BlendMode::Alpha;
    if (blend == BlendFunc::alphaPremultiplied()) return BlendMode::Premultiplied;
    return BlendMode::Table;
}

// Gives the factor as 0 to 255 for one channel. Both pixels must still hold their values from
// before the blend, as a factor may read the alpha of either.
uint32_t blendFactor(unsigned factor, int channel, const uint8_t* s, const uint8_t* d) {
    switch (factor) {
    case BlendFunc::kZero: return 0;
    case BlendFunc::kOne: return 255;
    case BlendFunc::kSrcColor: return s[channel];
    case BlendFunc::kOneMinusSrcColor: return 255u - s[channel];
    case BlendFunc::kSrcAlpha: return s[3];
    case BlendFunc::kOneMinusSrcAlpha: return 255u - s[3];
    case BlendFunc::kDstAlpha: return d[3];
    case BlendFunc::kOneMinusDstAlpha: return 255u - d[3];
    case BlendFunc::kDstColor: return d[channel];
    case BlendFunc::kOneMinusDstColor: return 255u - d[channel];
    case BlendFunc::kSrcAlphaSaturate: return channel == 3 ? 255u : std::min<uint32_t>(s[3], 255u - d[3]);
    default: {
        // Shared by all rasterizers and threads; exchange() lets a single caller log, so a bad
        // factor does not flood the log for every pixel.
        static std::atomic<bool> logged{false};
        if (!logged.exchange(true)) engine::log("Rasterizer: blend factor 0x%04x unknown, drawn as one", factor);
        return 255;
    }
    }
}

inline void blendFast(uint8_t* d, const uint8_t* s, BlendMode mode, const BlendFunc& blend) {
    switch (mode) {
    case BlendMode::Replace: std::memcpy(d, s, 4); return;
    case BlendMode::Alpha: {
        const uint32_t sa = s[3];
        // The two shortcuts agree with the formula: alpha 255 yields the source exactly and alpha
        // 0 leaves the destination as it was.
        if (sa == 255) {
            std::memcpy(d, s, 4);
        } else if (sa != 0) {
            const uint32_t da = 255 - sa;
            // The weights add up to 255, so the sum stays within 65025 and needs no clamp. Alpha
            // is mixed like the colours.
            for (int c = 0; c < 4; ++c) d[c] = static_cast<uint8_t>(div255(s[c] * sa + d[c] * da));
        }
        return;
    }
    case BlendMode::Premultiplied: {
        const uint32_t keep = 255u - s[3];
        if (keep == 0) {
            std::memcpy(d, s, 4);
        } else {
            // A source colour can exceed its own alpha, hence the clamp: 200 with alpha 100 over
            // 255 is 200 + 155 = 355, stored as 255.
            for (int c = 0; c < 4; ++c) d[c] = static_cast<uint8_t>(std::min<uint32_t>(255, s[c] + mul255(d[c], keep)));
        }
        return;
    }
    case BlendMode::Table: Rasterizer::blendPixel(d, s, blend); return;
    }
}

// The sample times the colour, then grey when asked.
struct Shader {
    Color4B color;
    // When set, the colour is not looked at, so it may hold anything.
    bool white = false;
    bool grey = false;

    inline void operator()(uint8_t* out, const uint8_t* texel) const {
        if (white) {
            std::memcpy(out, texel, 4);
        } else {
            out[0] = mul255(texel[0], color.r);
            out[1] = mul255(texel[1], color.g);
            out[2] = mul255(texel[2], color.b);
            out[3] = mul255(texel[3], color.a);
        }
        if (grey) {
            // The weights sum to 256, so white stays 255: (255 * 256 + 128) >> 8. Grey is taken
            // after the colour is applied, and alpha is left alone.
            const uint8_t g = static_cast<uint8_t>((out[0] * 77u + out[1] * 150u + out[2] * 29u + 128u) >> 8);
            out[0] = out[1] = out[2] = g;
        }
    }
};

// A coordinate in texel space (centres at whole numbers) as the first texel
// and the weight of the next in 1/256, clamped to [lo, hi).
inline void splitCoordinate(double u, int lo, int hi, int& index, int& weight) {
    // Keeps the conversion to int below in range, however far out the coordinate lies. As an
    // example, 2.75 splits into texel 2 and weight 192, a quarter of texel 2 and three quarters of
    // texel 3.
    u = std::clamp(u, -1e7, 1e7);
    const double whole = std::floor(u);
    index = static_cast<int>(whole);
    weight = static_cast<int>(roundHalfAway((u - whole) * 256));
    // A fraction such as 0.999 rounds up to 256, which is the next texel at weight 0.
    if (weight == 256) {
        ++index;
        weight = 0;
    }
    // Outside the range the edge texel repeats. Weight 0 tells the samplers that no neighbour is
    // needed.
    if (index < lo) {
        index = lo;
        weight = 0;
    } else if (index >= hi - 1) {
        // The last texel has no right neighbour within the range, so its weight must be 0 or a
        // reader would mix in a texel from outside.
        index = hi - 1;
        weight = 0;
    }
}

// w runs from 0 to 256 and the two weights add up to 256, so equal texels come out unchanged.
inline void lerpTexels(uint8_t* out, const uint8_t* a, const uint8_t* b, uint32_t w) {
    const uint32_t k = 256 - w;
    for (int c = 0; c < 4; ++c) out[c] = static_cast<uint8_t>((a[c] * k + b[c] * w + 128) >> 8);
}

// Weights for the SSE2 horizontal step: lanes 0–3 for the left texel,
// 4–7 for the right one.
struct WeightTable {
    // 257 entries, because weight 256 occurs: drawSeparable() uses it to take the right texel of a
    // pair alone.
    __m128i w[257];
    WeightTable() {
        for (int f = 0; f <= 256; ++f) {
            const short k = static_cast<short>(256 - f);
            const short g = static_cast<short>(f);
            w[f] = _mm_set_epi16(g, g, g, g, k, k, k, k);
        }
    }
};
// Built on first use. Callers fetch the reference once before their loops, which keeps the
// initialization check out of them.
const WeightTable& weights() {
    static const WeightTable table;
    return table;
}

// Reads 8 bytes, so both texels of the pair must be readable even when one has weight 0.
inline void lerpPairSse2(uint8_t* out, const uint8_t* pair, int w, const WeightTable& table) {
    const __m128i zero = _mm_setzero_si128();
    __m128i p = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(pair)), zero);
    p = _mm_mullo_epi16(p, table.w[w]);
    // Moving the upper half down puts the weighted right texel under the left one. The sum is at
    // most 255 * 256, and with 128 added 65408, which fits an unsigned 16-bit lane; the shift is
    // therefore the logical one.
    __m128i sum = _mm_add_epi16(p, _mm_srli_si128(p, 8));
    sum = _mm_srli_epi16(_mm_add_epi16(sum, _mm_set1_epi16(128)), 8);
    const int packed = _mm_cvtsi128_si32(_mm_packus_epi16(sum, sum));
    std::memcpy(out, &packed, 4);
}

// Two texture rows mixed by the weight of the second, over `bytes` bytes.
void lerpRowsSse2(uint8_t* out, const uint8_t* a, const uint8_t* b, size_t bytes, int w) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i wa = _mm_set1_epi16(static_cast<short>(256 - w));
    const __m128i wb = _mm_set1_epi16(static_cast<short>(w));
    const __m128i half = _mm_set1_epi16(128);
    size_t i = 0;
    // Four pixels a turn, widened to 16 bits in two halves. Loads and stores are unaligned because
    // rows start at any texel.
    for (; i + 16 <= bytes; i += 16) {
        const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(va, zero), wa),
                                   _mm_mullo_epi16(_mm_unpacklo_epi8(vb, zero), wb));
        __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(va, zero), wa),
                                   _mm_mullo_epi16(_mm_unpackhi_epi8(vb, zero), wb));
        lo = _mm_srli_epi16(_mm_add_epi16(lo, half), 8);
        hi = _mm_srli_epi16(_mm_add_epi16(hi, half), 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
    const uint32_t k = static_cast<uint32_t>(256 - w);
    // The same rounding as the vector loop, so a byte does not depend on which loop reaches it.
    for (; i < bytes; ++i) out[i] = static_cast<uint8_t>((a[i] * k + b[i] * static_cast<uint32_t>(w) + 128) >> 8);
}


// x / 255 rounded to nearest on 16-bit lanes (x at most 65025).
inline __m128i div255Sse2(__m128i x) {
    // The largest input grows to 65153 here and to 65407 with the second term, so the lanes do not
    // wrap.
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Each pixel's alpha on its four lanes.
inline __m128i alphaLanes(__m128i pixels16) {
    // 0xFF selects lane 3 four times, once in the lower and once in the upper pixel.
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(pixels16, 0xFF), 0xFF);
}

// A bilinear sample of the texels at p (its right and lower neighbours
// only when their weights are not 0).
inline void bilinearSse2(uint8_t* out, const uint8_t* p, size_t stride, int fx, int fy, const WeightTable& table) {
    const __m128i zero = _mm_setzero_si128();
    if (fx && fy) {  // the usual case inside a turned or scaled picture
        const __m128i a = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), zero);
        const __m128i b = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + stride)), zero);
        // Rows are mixed first and rounded back to 8 bits; only then are the two columns mixed.
        // Without the rounding in between, the second product would not fit 16 bits.
        __m128i v = _mm_add_epi16(_mm_mullo_epi16(a, _mm_set1_epi16(static_cast<short>(256 - fy))),
                                  _mm_mullo_epi16(b, _mm_set1_epi16(static_cast<short>(fy))));
        v = _mm_srli_epi16(_mm_add_epi16(v, _mm_set1_epi16(128)), 8);
        v = _mm_mullo_epi16(v, table.w[fx]);
        __m128i sum = _mm_add_epi16(v, _mm_srli_si128(v, 8));
        sum = _mm_srli_epi16(_mm_add_epi16(sum, _mm_set1_epi16(128)), 8);
        const int packed = _mm_cvtsi128_si32(_mm_packus_epi16(sum, sum));
        std::memcpy(out, &packed, 4);
        return;
    }
    // With no horizontal weight just 4 bytes are read, since the right neighbour may lie past the
    // end of the texture. The texel is doubled to fill the pair, and weight 0 then returns it
    // unchanged: (t * 256 + 128) >> 8 = t.
    auto pair = [fx](const uint8_t* at) {
        if (fx) return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(at));
        int one;
        std::memcpy(&one, at, 4);
        const __m128i v = _mm_cvtsi32_si128(one);
        return _mm_unpacklo_epi32(v, v);
    };
    __m128i top = _mm_unpacklo_epi8(pair(p), zero);
    // The row below is touched only when it counts; under the last row there may be none.
    if (fy) {
        const __m128i bottom = _mm_unpacklo_epi8(pair(p + stride), zero);
        top = _mm_add_epi16(_mm_mullo_epi16(top, _mm_set1_epi16(static_cast<short>(256 - fy))),
                            _mm_mullo_epi16(bottom, _mm_set1_epi16(static_cast<short>(fy))));
        top = _mm_srli_epi16(_mm_add_epi16(top, _mm_set1_epi16(128)), 8);
    }
    top = _mm_mullo_epi16(top, table.w[fx]);
    __m128i sum = _mm_add_epi16(top, _mm_srli_si128(top, 8));
    sum = _mm_srli_epi16(_mm_add_epi16(sum, _mm_set1_epi16(128)), 8);
    const int packed = _mm_cvtsi128_si32(_mm_packus_epi16(sum, sum));
    std::memcpy(out, &packed, 4);
}

// Source pixels times the colour, blended over `count` destination pixels.
void blendRow(uint8_t* d, const uint8_t* s, int count, const Shader& shade, BlendMode mode, const BlendFunc& blend,
              bool opaqueSource) {
    // opaqueSource is the caller's word that every source alpha is 255 and that the blend then
    // replaces the pixel. It does not cover the colour or grey, so those are tested here.
    if (opaqueSource && shade.white && !shade.grey) {
        std::memcpy(d, s, static_cast<size_t>(count) * 4);
        return;
    }
    int x = 0;
    // Locals, so that the loop does not read them back after every store.
    const bool white = shade.white;
    const bool alphaMode = mode == BlendMode::Alpha;
    // Replace, Table and grey skip the vector loop and go through the single-pixel loop for the
    // whole row.
    if (!shade.grey && (alphaMode || mode == BlendMode::Premultiplied)) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i full = _mm_set1_epi16(255);
        // _mm_set_epi16 names the highest lane first, so this order puts red in lane 0, where
        // unpacking puts the red byte.
        const __m128i color = _mm_set_epi16(shade.color.a, shade.color.b, shade.color.g, shade.color.r, shade.color.a,
                                            shade.color.b, shade.color.g, shade.color.r);
        for (; x + 4 <= count; x += 4) {
            const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x * 4));
            const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x * 4));
            __m128i halves[2] = {_mm_unpacklo_epi8(src, zero), _mm_unpackhi_epi8(src, zero)};
            const __m128i under[2] = {_mm_unpacklo_epi8(dst, zero), _mm_unpackhi_epi8(dst, zero)};
            __m128i result[2];
            // Each half holds two pixels in eight lanes.
            for (int k = 0; k < 2; ++k) {
                // The colour must be applied before the alpha is taken, because it scales the
                // alpha as well.
                if (!white) halves[k] = div255Sse2(_mm_mullo_epi16(halves[k], color));
                const __m128i alpha = alphaLanes(halves[k]);
                const __m128i keep = _mm_sub_epi16(full, alpha);
                if (alphaMode)
                    result[k] = div255Sse2(_mm_add_epi16(_mm_mullo_epi16(halves[k], alpha), _mm_mullo_epi16(under[k], keep)));
                else
                    result[k] = div255Sse2(_mm_mullo_epi16(under[k], keep));
            }
            __m128i packed = _mm_packus_epi16(result[0], result[1]);
            // The saturating add does what the clamp in blendFast() does: a sum above 255 stays at
            // 255.
            if (!alphaMode) packed = _mm_adds_epu8(packed, _mm_packus_epi16(halves[0], halves[1]));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x * 4), packed);
        }
    }
    uint8_t out[4];
    // Finishes the up to three pixels left by the vector loop, or the full row when that loop did
    // not run.
    for (; x < count; ++x) {
        shade(out, s + x * 4);
        blendFast(d + x * 4, out, mode, blend);
    }
}

}  // namespace

// The product applies `o` first and this one after it. Scaling by 2 times a shift of 3 gives tx =
// 2 * 3 = 6, so x lands on 2x + 6.
PixelTransform PixelTransform::operator*(const PixelTransform& o) const {
    PixelTransform r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    return r;
}

// `out` has to be another object than this one, since its fields are written while ours are still
// read.
bool PixelTransform::inverse(PixelTransform& out) const {
    const double det = a * d - b * c;
    // A transform that flattens the plane has no way back. A determinant that overflowed or is NaN
    // is refused the same way, and `out` gets a default transform.
    if (det == 0 || !std::isfinite(det)) {
        out = PixelTransform();
        return false;
    }
    out.a = d / det;
    out.b = -b / det;
    out.c = -c / det;
    out.d = a / det;
    out.tx = (c * ty - d * tx) / det;
    out.ty = (b * tx - a * ty) / det;
    return true;
}

// Null is accepted here and makes drawQuad() do nothing.
void Rasterizer::setTarget(FrameBuffer* target) { target_ = target; }

void Rasterizer::setScissor(int x, int y, int width, int height) {
    scissorOn_ = true;
    scissorX0_ = x;
    scissorY0_ = y;
    // Edges are half open: x = 10 and width = 5 admit columns 10 to 14. A width of 0 or less
    // leaves an empty range, so nothing is drawn, which differs from having no scissor.
    scissorX1_ = width > 0 ? x + width : x;
    scissorY1_ = height > 0 ? y + height : y;
}

// Takes corners, not a size, and reversed corners give an empty range. The limit is held apart
// from the scissor because drawGeneral() has to know where a span would start without it.
void Rasterizer::setLimit(int x0, int y0, int x1, int y1) {
    limitOn_ = true;
    limitX0_ = x0;
    limitY0_ = y0;
    limitX1_ = std::max(x0, x1);
    limitY1_ = std::max(y0, y1);
}

// Ranges that do not overlap end with x0 >= x1 or y0 >= y1; drawQuad() tests for that instead of
// correcting it here.
void Rasterizer::Bounds::narrow(int ox0, int oy0, int ox1, int oy1) {
    x0 = std::max(x0, ox0);
    y0 = std::max(y0, oy0);
    x1 = std::min(x1, ox1);
    y1 = std::min(y1, oy1);
}

// Needs a target, which drawQuad() has checked by then.
Rasterizer::Bounds Rasterizer::drawBounds() const {
    Bounds b{0, 0, target_->width(), target_->height()};
    if (scissorOn_) b.narrow(scissorX0_, scissorY0_, scissorX1_, scissorY1_);
    return b;
}

Rasterizer::Bounds Rasterizer::clipBounds() const {
    Bounds b = drawBounds();
    if (limitOn_) b.narrow(limitX0_, limitY0_, limitX1_, limitY1_);
    return b;
}

void Rasterizer::blendPixel(uint8_t* dst, const uint8_t src[4], const BlendFunc& blend) {
    uint8_t out[4];
    for (int c = 0; c < 4; ++c) {
        // The sum is rounded once, not per product. With both factors at one it can reach 130050,
        // which div255 turns into 510 and the clamp into 255.
        const uint32_t sum = src[c] * blendFactor(blend.src, c, src, dst) + dst[c] * blendFactor(blend.dst, c, src, dst);
        out[c] = static_cast<uint8_t>(std::min<uint32_t>(255, div255(sum)));
    }
    std::memcpy(dst, out, 4);
}

bool Rasterizer::stencilPasses(uint8_t stored) const {
    // The reference is the left operand: with reference 1 and stored value 2, Less passes and
    // Greater fails.
    const uint8_t ref = stencil_.reference;
    switch (stencil_.compare) {
    case StencilState::Compare::Always: return true;
    case StencilState::Compare::Never: return false;
    case StencilState::Compare::Equal: return ref == stored;
    case StencilState::Compare::NotEqual: return ref != stored;
    case StencilState::Compare::Less: return ref < stored;
    case StencilState::Compare::LessEqual: return ref <= stored;
    case StencilState::Compare::Greater: return ref > stored;
    case StencilState::Compare::GreaterEqual: return ref >= stored;
    }
    return true;
}

void Rasterizer::applyStencilOp(uint8_t& stored) const {
    switch (stencil_.passOp) {
    case StencilState::Op::Keep: break;
    case StencilState::Op::Zero: stored = 0; break;
    case StencilState::Op::Replace: stored = stencil_.reference; break;
    // Counting stops at 255, and below at 0, instead of wrapping around, so deep nesting cannot
    // turn into an unmarked pixel.
    case StencilState::Op::Increment: stored = stored == 255 ? 255 : static_cast<uint8_t>(stored + 1); break;
    case StencilState::Op::Decrement: stored = stored == 0 ? 0 : static_cast<uint8_t>(stored - 1); break;
    }
}

void Rasterizer::setCorners(RasterQuad& quad, const PixelTransform& toFrame, const Vec2& origin, const Size& size) {
    // The corners go round the rectangle, so that i and i + 1 always form an edge, as drawQuad()
    // expects. A transform that mirrors reverses the turn, which drawQuad() evens out.
    const float xs[4] = {origin.x, origin.x + size.width, origin.x + size.width, origin.x};
    const float ys[4] = {origin.y, origin.y, origin.y + size.height, origin.y + size.height};
    for (int i = 0; i < 4; ++i) {
        quad.x[i] = toFrame.applyX(xs[i], ys[i]);
        quad.y[i] = toFrame.applyY(xs[i], ys[i]);
    }
}

// Tells which pixels an upright rectangle covers, before any clipping; x1 and y1 are exclusive. On
// false the four outputs are not written.
bool Rasterizer::rectanglePixels(const RasterQuad& quad, int& x0, int& y0, int& x1, int& y1) {
    for (int i = 0; i < 4; ++i)
        if (!std::isfinite(quad.x[i]) || !std::isfinite(quad.y[i])) return false;
    const double minX = std::min({quad.x[0], quad.x[1], quad.x[2], quad.x[3]});
    const double maxX = std::max({quad.x[0], quad.x[1], quad.x[2], quad.x[3]});
    const double minY = std::min({quad.y[0], quad.y[1], quad.y[2], quad.y[3]});
    const double maxY = std::max({quad.y[0], quad.y[1], quad.y[2], quad.y[3]});
    // As drawQuad() tells a rectangle: every edge along exactly one axis.
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) & 3;
        // The inequality demands that exactly one coordinate stays the same along an edge. Slanted
        // edges fail it, and so do edges of no length, so a rectangle without area is refused too.
        if (!((quad.x[i] == minX || quad.x[i] == maxX) && (quad.y[i] == minY || quad.y[i] == maxY) &&
              ((quad.x[i] == quad.x[j]) != (quad.y[i] == quad.y[j]))))
            return false;
    }
    // The first pixel whose centre is at or past v: 2.5 gives 2 and 2.6 gives 3. As the same rule
    // sets start and end, rectangles that touch at 2.5 neither share a column nor leave a gap. The
    // clamp keeps the cast in range.
    auto edge = [](double v) { return static_cast<int>(std::ceil(std::clamp(v, -1e8, 1e8) - 0.5)); };
    x0 = edge(minX);
    x1 = edge(maxX);
    y0 = edge(minY);
    y1 = edge(maxY);
    return true;
}

void Rasterizer::drawQuad(const RasterQuad& quad) {
    if (!target_ || target_->empty()) return;
    // An empty clamp range holds no texel to sample, and the clamping further on relies on at
    // least one.
    if (quad.texture && (!quad.texture->pixels || quad.clampX1 <= quad.clampX0 || quad.clampY1 <= quad.clampY0))
        return;
    // NaN or infinity would spoil every comparison and conversion that follows.
    for (int i = 0; i < 4; ++i)
        if (!std::isfinite(quad.x[i]) || !std::isfinite(quad.y[i])) return;
    const Bounds bounds = clipBounds();
    if (bounds.x0 >= bounds.x1 || bounds.y0 >= bounds.y1) return;

    // Clockwise on the screen (y down): a positive signed area.
    double area = 0;
    // Sums to twice the area. The corners (0,0), (2,0), (2,1), (0,1) give 0 + 2 + 2 + 0 = 4, which
    // is positive and so clockwise. Only the sign and zero matter below.
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) & 3;
        area += quad.x[i] * quad.y[j] - quad.x[j] * quad.y[i];
    }
    if (area == 0) return;
    double px[4], py[4];
    for (int i = 0; i < 4; ++i) {
        // Reversing the corners makes every quad clockwise, which drawGeneral() needs to tell left
        // edges from right ones. Sampling is unaffected, because pixelToTexel belongs to the
        // frame's pixels and not to the corners.
        const int k = area > 0 ? i : 3 - i;
        px[i] = quad.x[k];
        py[i] = quad.y[k];
    }

    const double minX = std::min({px[0], px[1], px[2], px[3]});
    const double maxX = std::max({px[0], px[1], px[2], px[3]});
    const double minY = std::min({py[0], py[1], py[2], py[3]});
    const double maxY = std::max({py[0], py[1], py[2], py[3]});
    // A rectangle: every edge runs along exactly one axis (a triangle given
    // as a quad with a corner twice is not one).
    bool axisAligned = true;
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) & 3;
        axisAligned = axisAligned && (px[i] == minX || px[i] == maxX) && (py[i] == minY || py[i] == maxY) &&
                      ((px[i] == px[j]) != (py[i] == py[j]));
    }
    const PixelTransform& m = quad.pixelToTexel;
    // With b and c at 0, the texel column depends on x alone and the texel row on y alone, so one
    // table of columns serves every line.
    const bool separable = axisAligned && (!quad.texture || (m.b == 0 && m.c == 0));
    // Stencil tests and fragment functions work pixel by pixel, which the row path does not do, so
    // even plain rectangles take the general path with them.
    if (separable && !stencil_.enabled && !quad.fragment) {
        auto edge = [](double v) { return static_cast<int>(std::ceil(std::clamp(v, -1e8, 1e8) - 0.5)); };
        const int xs = std::max(bounds.x0, edge(minX));
        const int xe = std::min(bounds.x1, edge(maxX));
        const int ys = std::max(bounds.y0, edge(minY));
        const int ye = std::min(bounds.y1, edge(maxY));
        if (xs < xe && ys < ye) drawSeparable(quad, xs, xe, ys, ye);
        return;
    }
    // Both bounds are passed on: the first fixes where the texel steps begin, the second what may
    // be written.
    drawGeneral(quad, px, py, drawBounds(), bounds);
}

void Rasterizer::drawSeparable(const RasterQuad& quad, int xs, int xe, int ys, int ye) {
    const BlendMode mode = blendModeOf(quad.blend);
    Shader shade{quad.color, quad.color == Color4B(255, 255, 255, 255), quad.grey};
    const bool overwrites = mode != BlendMode::Table;  // an opaque source replaces the pixel
    const int count = xe - xs;
    // Counts the pixels covered, including those of a fully transparent fill that returns early
    // below.
    pixelsWritten_ += static_cast<uint64_t>(count) * static_cast<uint64_t>(ye - ys);

    if (!quad.texture) {
        uint8_t src[4];
        const uint8_t white[4] = {255, 255, 255, 255};
        // Without a texture the source is a white texel, so shading gives the quad's colour, or
        // its grey.
        shade(src, white);
        // At full alpha the three named blends all store the source, so the fill needs no reading
        // of the frame.
        if (overwrites && src[3] == 255) {
            uint32_t value;
            std::memcpy(&value, src, 4);
            for (int y = ys; y < ye; ++y) {
                uint8_t* d = target_->row(y) + xs * 4;
                for (int x = 0; x < count; ++x) std::memcpy(d + x * 4, &value, 4);
            }
            return;
        }
        // True for this blend alone: with Premultiplied, a source of alpha 0 can still add its
        // colour.
        if (mode == BlendMode::Alpha && src[3] == 0) return;
        rowTexels_.resize(static_cast<size_t>(count) * 4);
        for (int x = 0; x < count; ++x) std::memcpy(rowTexels_.data() + x * 4, src, 4);
        // The colour is already in the row, and a second multiplication would darken it.
        const Shader plain{Color4B(), true, false};
        for (int y = ys; y < ye; ++y) blendRow(target_->row(y) + xs * 4, rowTexels_.data(), count, plain, mode, quad.blend, false);
        return;
    }

    const TextureView& tex = *quad.texture;
    const PixelTransform& m = quad.pixelToTexel;
    columns_.resize(static_cast<size_t>(count));
    weights_.resize(static_cast<size_t>(count));
    bool whole = true;       // every column on a whole texel
    bool contiguous = true;  // one texel after the other
    int firstTexel = 0, lastTexel = 0, lastIndex = 0;
    // With two texels or more across, every column reads a pair: the last
    // texel is the right one of its pair at the full weight.
    const bool pairs = quad.clampX1 - quad.clampX0 >= 2;
    for (int i = 0; i < count; ++i) {
        int index, weight;
        // Pixel centres lie at + 0.5, and the final - 0.5 moves texel centres to whole numbers.
        // Unscaled and unshifted, pixel 3 gives 3.5 - 0.5 = 3: texel 3 at weight 0.
        splitCoordinate(m.a * (xs + i + 0.5) + m.tx - 0.5, quad.clampX0, quad.clampX1, index, weight);
        whole = whole && weight == 0;
        if (i > 0) contiguous = contiguous && index == lastIndex + 1;
        lastIndex = index;
        if (i == 0) firstTexel = lastTexel = index;
        firstTexel = std::min(firstTexel, index);
        // The span must include the right neighbour wherever it is mixed in, as only this span is
        // filled when rows are mixed.
        lastTexel = std::max(lastTexel, index + (weight ? 1 : 0));
        // With clampX1 = 8, texel 7 at weight 0 becomes the pair 6 and 7 at weight 256, so loading
        // 8 bytes stays inside the range. Texel 6 may lie before firstTexel and be stale in the
        // row buffer, but its weight is 0. This comes after the span and the flags are updated, so
        // they still describe the real texel.
        if (pairs && weight == 0 && index == quad.clampX1 - 1) index -= 1, weight = 256;
        columns_[static_cast<size_t>(i)] = index;
        weights_[static_cast<size_t>(i)] = static_cast<uint16_t>(weight);
    }
    // The colour's alpha counts too, since an opaque texture drawn with alpha below 255 has to be
    // blended.
    const bool opaqueSource = tex.opaque && quad.color.a == 255 && overwrites;
    const bool copyRows = opaqueSource && shade.white && !quad.grey && whole && contiguous;
    const WeightTable& table = weights();
    const size_t rowBytes = static_cast<size_t>(tex.width) * 4;
    // As wide as the texture, so that a column index means the same in this buffer as in a texture
    // row.
    rowBuffer_.resize(rowBytes);

    for (int y = ys; y < ye; ++y) {
        int row, rowWeight;
        splitCoordinate(m.d * (y + 0.5) + m.ty - 0.5, quad.clampY0, quad.clampY1, row, rowWeight);
        const uint8_t* src = tex.pixels + static_cast<size_t>(row) * rowBytes;
        uint8_t* d = target_->row(y) + xs * 4;
        // Shrinking across: mixing whole texel rows would touch more texels
        // than there are pixels, so each pixel mixes its four texels.
        if (rowWeight != 0 && pairs && (lastTexel - firstTexel + 1) > 2 * count) {
            // The samples are the final pixels here, so they go straight into the frame and the
            // blend is skipped.
            const bool direct = opaqueSource && shade.white && !quad.grey;
            rowTexels_.resize(static_cast<size_t>(count) * 4 + 8);
            uint8_t* out = direct ? d : rowTexels_.data();
            const __m128i zero = _mm_setzero_si128();
            const __m128i half = _mm_set1_epi16(128);
            const __m128i upper = _mm_set1_epi16(static_cast<short>(256 - rowWeight));
            const __m128i lower = _mm_set1_epi16(static_cast<short>(rowWeight));
            // Within the clamp range: a row weight other than 0 is given only when a next row
            // exists.
            const uint8_t* below = src + rowBytes;
            for (int x = 0; x < count; ++x, out += 4) {
                const size_t at = static_cast<size_t>(columns_[static_cast<size_t>(x)]) * 4;
                const __m128i a = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + at)), zero);
                const __m128i b = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(below + at)), zero);
                __m128i v = _mm_add_epi16(_mm_mullo_epi16(a, upper), _mm_mullo_epi16(b, lower));
                v = _mm_srli_epi16(_mm_add_epi16(v, half), 8);
                // Columns are mixed after rows, with rounding in between, in the order
                // bilinearSse2() uses.
                v = _mm_mullo_epi16(v, table.w[weights_[static_cast<size_t>(x)]]);
                __m128i sum = _mm_add_epi16(v, _mm_srli_si128(v, 8));
                sum = _mm_srli_epi16(_mm_add_epi16(sum, half), 8);
                const int packed = _mm_cvtsi128_si32(_mm_packus_epi16(sum, sum));
                std::memcpy(out, &packed, 4);
            }
            if (!direct) blendRow(d, rowTexels_.data(), count, shade, mode, quad.blend, opaqueSource);
            continue;
        }
        if (rowWeight != 0) {
            const size_t from = static_cast<size_t>(firstTexel) * 4;
            // Mixes just the texels that some column reads and stores them at their own offsets,
            // so src can be exchanged for the buffer without changing the indices.
            lerpRowsSse2(rowBuffer_.data() + from, src + from, src + rowBytes + from,
                         static_cast<size_t>(lastTexel - firstTexel + 1) * 4, rowWeight);
            src = rowBuffer_.data();
        }
        if (copyRows) {
            std::memcpy(d, src + static_cast<size_t>(firstTexel) * 4, static_cast<size_t>(count) * 4);
            continue;
        }
        // When the columns are whole and contiguous, the row from the first texel on already holds
        // one texel per pixel and needs no resampling.
        const uint8_t* sampled = src + static_cast<size_t>(firstTexel) * 4;
        const bool direct = opaqueSource && shade.white && !quad.grey;  // the samples are the pixels
        if (!(whole && contiguous)) {
            rowTexels_.resize(static_cast<size_t>(count) * 4 + 8);
            uint8_t* out = direct ? d : rowTexels_.data();
            int x = 0;
            if (pairs) {
                const __m128i zero = _mm_setzero_si128();
                const __m128i half = _mm_set1_epi16(128);
                // Two pixels a turn, each with its own pair of texels and its own weights.
                for (; x + 2 <= count; x += 2, out += 8) {
                    const __m128i a = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + columns_[x] * 4));
                    const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + columns_[x + 1] * 4));
                    const __m128i ab = _mm_unpacklo_epi64(a, b);
                    __m128i lo = _mm_mullo_epi16(_mm_unpacklo_epi8(ab, zero), table.w[weights_[x]]);
                    __m128i hi = _mm_mullo_epi16(_mm_unpackhi_epi8(ab, zero), table.w[weights_[x + 1]]);
                    lo = _mm_add_epi16(lo, _mm_srli_si128(lo, 8));
                    hi = _mm_add_epi16(hi, _mm_srli_si128(hi, 8));
                    // The two results sit in the low halves of lo and hi; joining them rounds and
                    // packs both pixels at once.
                    __m128i both = _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(lo, hi), half), 8);
                    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(both, both));
                }
            }
            // Takes the odd last pixel, or the full row when the range is one texel wide. In that
            // case each weight is 0 and the texel is copied without reading a neighbour.
            for (; x < count; ++x, out += 4) {
                const uint8_t* t = src + static_cast<size_t>(columns_[static_cast<size_t>(x)]) * 4;
                const int weight = weights_[static_cast<size_t>(x)];
                if (weight)
                    lerpPairSse2(out, t, weight, table);
                else
                    std::memcpy(out, t, 4);
            }
            if (direct) continue;
            sampled = rowTexels_.data();
        }
        blendRow(d, sampled, count, shade, mode, quad.blend, opaqueSource);
    }
}

void Rasterizer::drawGeneral(const RasterQuad& quad, const double* px, const double* py, const Bounds& unlimited,
                             const Bounds& bounds) {
    const BlendMode mode = blendModeOf(quad.blend);
    const Shader shade{quad.color, quad.color == Color4B(255, 255, 255, 255), quad.grey};
    double minY = py[0], maxY = py[0];
    for (int i = 1; i < 4; ++i) {
        minY = std::min(minY, py[i]);
        maxY = std::max(maxY, py[i]);
    }
    auto edge = [](double v) { return static_cast<int>(std::ceil(std::clamp(v, -1e8, 1e8) - 0.5)); };
    // Only lines whose centre lies between the top and bottom corner are visited, by the same
    // rounding as for rectangles.
    const int ys = std::max(bounds.y0, edge(minY));
    const int ye = std::min(bounds.y1, edge(maxY));
    const TextureView* tex = quad.texture;
    const PixelTransform& m = quad.pixelToTexel;
    // 16.16 fixed point, bounded so that a span of any width cannot overflow
    // (a sliver of a quad may map to absurd texel distances).
    auto fixed = [](double texels) { return roundHalfAway(std::clamp(texels * 65536.0, -1e12, 1e12)); };
    // The texel step for one pixel to the right; a = 0.5 gives 32768. The move from line to line
    // is computed afresh for each line, so errors do not build up down the quad.
    const int64_t du = fixed(m.a);
    const int64_t dv = fixed(m.b);
    const uint8_t white[4] = {255, 255, 255, 255};
    const bool countsAll = stencil_.alphaThreshold >= 1;
    // A threshold of 0.5 becomes 127.5: alpha 128 marks the stencil and 127 does not. At 1 or more
    // the alpha is not asked, and every pixel that passes counts.
    const float thresholdValue = stencil_.alphaThreshold * 255.0f;
    const bool writesStencil = stencil_.enabled && stencil_.passOp != StencilState::Op::Keep;
    const bool writesColor = !stencil_.enabled || stencil_.colorWrite;

    for (int y = ys; y < ye; ++y) {
        const double cy = y + 0.5;
        // Starts wider than any frame; each edge then cuts it down, which leaves the one span
        // inside a convex quad.
        double left = -1e8, right = 1e8;
        for (int i = 0; i < 4; ++i) {
            const int j = (i + 1) & 3;
            const double dy = py[j] - py[i];
            // A level edge has no single crossing and would divide by zero. The range of lines
            // already bounds the quad there.
            if (dy == 0) continue;
            // The crossing from the upper end, so that two quads sharing
            // the edge find the same value.
            const int top = dy > 0 ? i : j;
            const int bottom = dy > 0 ? j : i;
            const double crossing = px[top] + (cy - py[top]) * (px[bottom] - px[top]) / (py[bottom] - py[top]);
            // In clockwise order with y down, an edge that descends has the inside on its left and
            // bounds the span on the right; a rising edge bounds it on the left.
            if (dy > 0)
                right = std::min(right, crossing);
            else
                left = std::max(left, crossing);
        }
        // The steps start where they would without the limit, so that a
        // limited span meets the same texel positions.
        const int from = std::max(unlimited.x0, edge(left));
        const int xs = std::max(bounds.x0, from);
        const int xe = std::min(bounds.x1, edge(right));
        if (xs >= xe) continue;
        pixelsWritten_ += static_cast<uint64_t>(xe - xs);
        int64_t u = 0, v = 0;
        if (tex) {
            // The start is rounded at `from` and then advanced in whole steps. Rounding directly
            // at xs could give another value, and the picture would shift slightly with the limit.
            u = fixed(m.a * (from + 0.5) + m.c * cy + m.tx - 0.5) + du * (xs - from);
            v = fixed(m.b * (from + 0.5) + m.d * cy + m.ty - 0.5) + dv * (xs - from);
        }
        uint8_t* d = target_->row(y) + xs * 4;
        // With no test or function per pixel, the whole span is sampled into a row and handed to
        // blendRow().
        if (!stencil_.enabled && !quad.fragment) {
            const int count = xe - xs;
            rowTexels_.resize(static_cast<size_t>(count) * 4);
            uint8_t* out = rowTexels_.data();
            if (!tex) {
                for (int x = 0; x < count; ++x) std::memcpy(out + x * 4, white, 4);
            } else {
                const size_t stride = static_cast<size_t>(tex->width) * 4;
                const WeightTable& table = weights();
                for (int x = 0; x < count; ++x, out += 4, u += du, v += dv) {
                    // The upper bits are the texel and the next 8 bits the weight: 2.75 is 180224,
                    // which gives texel 2 and weight 192. The shift rounds down for negative
                    // positions too, so they fall below the clamp range.
                    int i = static_cast<int>(u >> 16), fx = static_cast<int>((u >> 8) & 255);
                    int j = static_cast<int>(v >> 16), fy = static_cast<int>((v >> 8) & 255);
                    // As in splitCoordinate(), the edge texel repeats and its weight becomes 0,
                    // which keeps bilinearSse2() from reading beyond the range.
                    if (i < quad.clampX0) i = quad.clampX0, fx = 0;
                    else if (i >= quad.clampX1 - 1) i = quad.clampX1 - 1, fx = 0;
                    if (j < quad.clampY0) j = quad.clampY0, fy = 0;
                    else if (j >= quad.clampY1 - 1) j = quad.clampY1 - 1, fy = 0;
                    bilinearSse2(out, tex->pixels + static_cast<size_t>(j) * stride + static_cast<size_t>(i) * 4, stride,
                                 fx, fy, table);
                }
            }
            blendRow(d, rowTexels_.data(), count, shade, mode, quad.blend,
                     tex && tex->opaque && quad.color.a == 255 && mode != BlendMode::Table);
            continue;
        }
        uint8_t* s = target_->stencilRow(y) + xs;
        // The stepping sits in the loop header so that pixels skipped by continue still advance
        // the frame, stencil and texel positions together.
        for (int x = xs; x < xe; ++x, d += 4, ++s, u += du, v += dv) {
            // A pixel that fails changes neither colour nor stencil.
            if (stencil_.enabled && !stencilPasses(*s)) continue;
            uint8_t texel[4];
            const uint8_t* t = white;
            if (tex) {
                int i = static_cast<int>(u >> 16), fx = static_cast<int>((u >> 8) & 255);
                int j = static_cast<int>(v >> 16), fy = static_cast<int>((v >> 8) & 255);
                if (i < quad.clampX0) i = quad.clampX0, fx = 0;
                else if (i >= quad.clampX1 - 1) i = quad.clampX1 - 1, fx = 0;
                if (j < quad.clampY0) j = quad.clampY0, fy = 0;
                else if (j >= quad.clampY1 - 1) j = quad.clampY1 - 1, fy = 0;
                const size_t stride = static_cast<size_t>(tex->width) * 4;
                const uint8_t* p = tex->pixels + static_cast<size_t>(j) * stride + static_cast<size_t>(i) * 4;
                if (fx == 0 && fy == 0) {
                    // On an exact texel the pointer goes into the texture itself and nothing is
                    // mixed.
                    t = p;
                } else {
                    uint8_t upper[4], lower[4];
                    // A neighbour with weight 0 is replaced by the texel itself, so memory past
                    // the last column or row is not read.
                    lerpTexels(upper, p, fx ? p + 4 : p, static_cast<uint32_t>(fx));
                    const uint8_t* q = fy ? p + stride : p;
                    lerpTexels(lower, q, fx ? q + 4 : q, static_cast<uint32_t>(fx));
                    lerpTexels(texel, upper, lower, static_cast<uint32_t>(fy));
                    t = texel;
                }
            }
            uint8_t out[4];
            if (quad.fragment) {
                PixelFragment input;
                input.x = x;
                input.y = y;
                if (tex) {
                    // Adds back the half texel taken off above and divides by the size: the centre
                    // of the first of 4 texels is 0.5 / 4 = 0.125. The value is not clamped, so it
                    // can leave 0 to 1. Without a texture u and v keep their defaults.
                    input.u = static_cast<float>((static_cast<double>(u) / 65536.0 + 0.5) / tex->width);
                    input.v = static_cast<float>((static_cast<double>(v) / 65536.0 + 0.5) / tex->height);
                }
                input.texel = Color4B(t[0], t[1], t[2], t[3]);
                input.color = quad.color;
                const std::optional<Color4B> c = (*quad.fragment)(input);
                // No colour means the pixel is dropped, and the stencil stays as it was as well.
                if (!c) continue;
                // The function's result is final: the quad's colour is only handed to it as input,
                // and grey is not applied afterwards.
                out[0] = c->r, out[1] = c->g, out[2] = c->b, out[3] = c->a;
            } else {
                shade(out, t);
            }
            // Depends on the source alpha after colour or function, before blending, so the
            // transparent parts of a picture need not mark the stencil.
            if (writesStencil && (countsAll || out[3] > thresholdValue)) applyStencilOp(*s);
            // Tested apart from the stencil write, so a draw can mark the stencil without showing.
            if (writesColor) blendFast(d, out, mode, quad.blend);
        }
    }
}

}  // namespace engine
