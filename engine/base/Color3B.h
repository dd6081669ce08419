/*
 * Holds an RGB colour as three bytes, white by default, that can be built and compared in constant
 * expressions.
 */
#pragma once

#include <cstdint>

namespace engine {

// An opaque colour, 8 bits a channel.
struct Color3B {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;

    constexpr Color3B() = default;
    constexpr Color3B(uint8_t red, uint8_t green, uint8_t blue) : r(red), g(green), b(blue) {}

    // Exact match on the three channels; operator!= is derived from it, so the two cannot
    // disagree.
    constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(const Color3B& o) const { return !(*this == o); }

    static constexpr Color3B white() { return Color3B(255, 255, 255); }
    static constexpr Color3B black() { return Color3B(0, 0, 0); }
};

}  // namespace engine
