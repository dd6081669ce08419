/*
 * Draws shapes given as distance functions into one box of a borrowed RGBA buffer. The fills and
 * shade turn the distance at each pixel centre into an opacity and pass it to blend, which lays
 * the colour over what is there; cut and fade change alpha alone. Order therefore matters: a cut
 * removes only what was drawn before it.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace assets {
namespace {

// How much of a pixel a shape covers, from its distance at the centre.
float coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

}  // namespace

// The buffer is kept by reference: it must outlive the canvas and cover the whole box. The stride
// is in pixels.
Canvas::Canvas(std::vector<unsigned char>& rgba, int stride, int x0, int y0, int width, int height)
    : rgba_(rgba), stride_(stride), x0_(x0), y0_(y0), width_(width), height_(height) {}

unsigned char* Canvas::pixel(int x, int y) {
    return &rgba_[(static_cast<size_t>(y0_ + y) * stride_ + (x0_ + x)) * 4];
}

// Source over destination, kept straight (not premultiplied) as PNG wants.
void Canvas::blend(int x, int y, Colour colour, float alpha) {
    if (alpha <= 0) return;
    unsigned char* p = pixel(x, y);
    const float under = p[3] / 255.0f;
    const float out = alpha + under * (1 - alpha);
    if (out <= 0) return;
    const float src[3] = {colour.r, colour.g, colour.b};
    for (int c = 0; c < 3; ++c) {
        // Divided by the resulting alpha, so a half-opaque colour on an empty pixel keeps its full
        // colour and is not darkened.
        const float mixed = (src[c] * alpha + p[c] * under * (1 - alpha)) / out;
        p[c] = static_cast<unsigned char>(std::lround(std::clamp(mixed, 0.0f, 255.0f)));
    }
    p[3] = static_cast<unsigned char>(std::lround(out * 255));
}

void Canvas::fill(const Shape& shape, const Paint& paint, float opacity) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const float cx = x + 0.5f;
            const float cy = y + 0.5f;
            // A distance of 0 covers half the pixel, -0.5 or less all of it, 0.5 or more nothing.
            const float alpha = coverage(shape(cx, cy)) * opacity;
            if (alpha > 0) blend(x, y, paint(cx, cy), alpha);
        }
    }
}

void Canvas::fill(const Shape& shape, Colour colour, float opacity) {
    fill(shape, [colour](float, float) { return colour; }, opacity);
}

void Canvas::shade(const Shape& shape, float softness, float opacity) {
    const float soft = std::max(1.0f, softness);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const float d = shape(x + 0.5f, y + 0.5f);
            // Full inside the shape; halfway through the softness t is 0.5 and the square leaves a
            // quarter of the opacity.
            const float t = std::clamp(1 - d / soft, 0.0f, 1.0f);
            if (t > 0) blend(x, y, Colour{0, 0, 0}, opacity * t * t);
        }
    }
}

void Canvas::cut(const Shape& shape) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const float keep = 1 - coverage(shape(x + 0.5f, y + 0.5f));
            unsigned char* p = pixel(x, y);
            p[3] = static_cast<unsigned char>(std::lround(p[3] * keep));
        }
    }
}

void Canvas::fade(float factor) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            unsigned char* p = pixel(x, y);
            p[3] = static_cast<unsigned char>(std::lround(std::clamp(p[3] * factor, 0.0f, 255.0f)));
        }
}

}  // namespace assets
