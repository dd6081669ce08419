#pragma once

#include "engine/base/Color4B.h"
#include "engine/textures/Image.h"
#include "engine/textures/TextureCache.h"

#include <algorithm>
#include <string>
#include <vector>

namespace quizscreens_test {

// A picture of one colour with a lighter left half, put into the texture
// cache under `key`, as the quiz loading puts a question's picture.
inline void cachePicture(const std::string& key, int width, int height, const engine::Color4B& colour) {
    std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            unsigned char* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            const int lift = x < width / 2 ? 60 : 0;
            p[0] = static_cast<unsigned char>(std::min(255, colour.r + lift));
            p[1] = static_cast<unsigned char>(std::min(255, colour.g + lift));
            p[2] = static_cast<unsigned char>(std::min(255, colour.b + lift));
            p[3] = 255;
        }
    }
    auto* image = new engine::Image();
    image->initWithRawData(rgba.data(), static_cast<ssize_t>(rgba.size()), width, height);
    engine::TextureCache::getInstance()->addImage(image, key);
    image->release();
}

}  // namespace quizscreens_test

#include "support/EngineHarness.h"

namespace quizscreens_test {

// Whether the last rendered frame of that size is one colour, judged on a
// grid of 12 x 20 pixels.
inline bool isFlat(const testing_support::EngineHarness& harness, int width = 1080, int height = 1920) {
    const engine::Color4B first = harness.pixel(0, 0);
    for (int gy = 0; gy < 20; ++gy)
        for (int gx = 0; gx < 12; ++gx) {
            const engine::Color4B c = harness.pixel(gx * (width - 1) / 11, gy * (height - 1) / 19);
            if (c.r != first.r || c.g != first.g || c.b != first.b) return false;
        }
    return true;
}

}  // namespace quizscreens_test
