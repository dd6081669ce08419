/*
 * Pairs an RGB colour with an alpha byte, opaque white by default, and converts from and to
 * Color3B.
 */
#pragma once

#include "engine/base/Color3B.h"

#include <cstdint>

namespace engine {

// A colour with alpha, 8 bits a channel.
struct Color4B {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;

    constexpr Color4B() = default;
    constexpr Color4B(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
        : r(red), g(green), b(blue), a(alpha) {}
    constexpr Color4B(const Color3B& c, uint8_t alpha) : r(c.r), g(c.g), b(c.b), a(alpha) {}

    // Alpha is dropped, not multiplied in: (200, 100, 50, 128) gives (200, 100, 50).
    constexpr Color3B rgb() const { return Color3B(r, g, b); }
    constexpr bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    constexpr bool operator!=(const Color4B& o) const { return !(*this == o); }
};

}  // namespace engine
