#pragma once

#include "engine/base/Color4B.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// The pixels a rasterizer draws into: RGBA, 8 bits a channel, row 0 at the
// top, with an 8-bit stencil value per pixel.
class FrameBuffer {
public:
    FrameBuffer() = default;
    FrameBuffer(int width, int height) { resize(width, height); }

    // Sizes of 0 or less leave an empty buffer. The content is undefined.
    void resize(int width, int height);
    void clear(const Color4B& color);
    void clearStencil(uint8_t value);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }

    uint8_t* row(int y) { return pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_) * 4; }
    const uint8_t* row(int y) const { return pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_) * 4; }
    uint8_t* stencilRow(int y) { return stencil_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_); }
    const uint8_t* stencilRow(int y) const {
        return stencil_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_);
    }
    const std::vector<uint8_t>& pixels() const { return pixels_; }

    // Outside the buffer: transparent black, stencil 0.
    Color4B pixel(int x, int y) const;
    uint8_t stencil(int x, int y) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
    std::vector<uint8_t> stencil_;
};

}  // namespace engine
