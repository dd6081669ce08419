/*
 * Keeps colour and stencil as two tightly packed arrays sized together by resize(), so one pair of
 * coordinates finds both; the bulk writes go through row pointers, while single reads check their
 * range.
 */
#include "engine/renderer/FrameBuffer.h"

#include <algorithm>
#include <cstring>

namespace engine {

void FrameBuffer::resize(int width, int height) {
    // One bad side empties both, so -1 by 5 becomes 0 by 0 and the product below cannot come from
    // a negative number.
    if (width <= 0 || height <= 0) width = height = 0;
    width_ = width;
    height_ = height;
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    pixels_.resize(count * 4);
    stencil_.resize(count);
}

void FrameBuffer::clear(const Color4B& color) {
    if (empty()) return;
    const uint8_t value[4] = {color.r, color.g, color.b, color.a};
    uint8_t* first = row(0);
    for (int x = 0; x < width_; ++x) std::memcpy(first + x * 4, value, 4);
    // Row 0 is already filled, so it serves as the pattern for the others.
    for (int y = 1; y < height_; ++y) std::memcpy(row(y), first, static_cast<size_t>(width_) * 4);
}

void FrameBuffer::clearStencil(uint8_t value) { std::fill(stencil_.begin(), stencil_.end(), value); }

Color4B FrameBuffer::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color4B(0, 0, 0, 0);
    const uint8_t* p = row(y) + x * 4;
    return Color4B(p[0], p[1], p[2], p[3]);
}

uint8_t FrameBuffer::stencil(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return stencilRow(y)[x];
}

}  // namespace engine
