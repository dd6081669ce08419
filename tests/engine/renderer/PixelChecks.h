#pragma once

// Helpers of the pixel tests: small textures and colour comparisons.

#include "engine/base/Color4B.h"
#include "engine/textures/Texture2D.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

namespace pixel_checks {

// A texel no other texel of the test pictures has.
inline engine::Color4B texelAt(int i, int j) {
    return engine::Color4B(static_cast<uint8_t>(i * 40 + 10), static_cast<uint8_t>(j * 60 + 20),
                           static_cast<uint8_t>(100 + i + j * 8), 255);
}

// An autoreleased RGBA texture, rows from the top.
inline engine::Texture2D* makeTexture(int width, int height,
                                      const std::function<engine::Color4B(int, int)>& texel = texelAt) {
    std::vector<unsigned char> data;
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i) {
            const engine::Color4B c = texel(i, j);
            data.insert(data.end(), {c.r, c.g, c.b, c.a});
        }
    auto* texture = new engine::Texture2D();
    EXPECT_TRUE(texture->initWithData(data.data(), static_cast<ssize_t>(data.size()), engine::PixelFormat::RGBA8888,
                                      width, height));
    texture->autorelease();
    return texture;
}

// The one rounding of the blend: x / 255 to the nearest.
inline uint8_t div255(int x) { return static_cast<uint8_t>((x * 2 + 255) / 510); }

inline ::testing::AssertionResult near(const engine::Color4B& actual, const engine::Color4B& expected, int tolerance) {
    const int d[4] = {actual.r - expected.r, actual.g - expected.g, actual.b - expected.b, actual.a - expected.a};
    for (int v : d)
        if (std::abs(v) > tolerance)
            return ::testing::AssertionFailure()
                   << "(" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b) << "," << int(actual.a)
                   << ") is not within " << tolerance << " of (" << int(expected.r) << "," << int(expected.g) << ","
                   << int(expected.b) << "," << int(expected.a) << ")";
    return ::testing::AssertionSuccess();
}

}  // namespace pixel_checks
