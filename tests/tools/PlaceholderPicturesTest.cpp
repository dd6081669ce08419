// The shapes of the placeholder pictures the build generates into res/: the
// screens draw players' pictures under the avatar borders and the digits
// of the split-flap scores under their pins, so those must stay see-through
// where the drawing under them shows.
#include "support/EngineFixture.h"

#include "engine/base/Value.h"
#include "engine/storage/FileUtils.h"
#include "engine/textures/Image.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr const char* kDevices[] = {"iphone4s", "iphone5", "iphone6", "iphone6plus"};

struct Picture {
    std::unique_ptr<engine::Image, void (*)(engine::Image*)> image{nullptr, [](engine::Image* i) { i->release(); }};
    int width() const { return image->getWidth(); }
    int height() const { return image->getHeight(); }
    // The alpha at fractions of the width and height, measured from the top left.
    int alphaAt(double fx, double fy) const {
        return alphaOfPixel(static_cast<int>(fx * width()), static_cast<int>(fy * height()));
    }
    int alphaOfPixel(int x, int y) const {
        if (x >= width()) x = width() - 1;
        if (y >= height()) y = height() - 1;
        return image->getData()[(static_cast<size_t>(y) * width() + x) * 4 + 3];
    }
};

class PlaceholderPicturesTest : public testing_support::EngineFixture {
protected:
    static bool load(const std::string& path, Picture& picture) {
        const std::string full = engine::FileUtils::getInstance()->fullPathForFilename(path);
        if (full.empty()) return false;
        picture.image.reset(new engine::Image());
        return picture.image->initWithImageFile(full) && picture.image->getBitPerPixel() == 32;
    }
};

// Each avatar border: opaque rim, see-through middle; the borders with a
// level panel keep their lower part opaque where the level is written.
TEST_F(PlaceholderPicturesTest, AvatarBordersShowThePictureUnderThem) {
    const struct {
        const char* name;
        bool levelPanel;
    } borders[] = {{"user-border.png", true},
                   {"user-border-leather.png", true},
                   {"user-border-wood.png", true},
                   {"user-border-glow.png", false},
                   {"user-border-without-level-panel.png", false},
                   {"user-border-without-title.png", false}};
    for (const char* device : kDevices) {
        for (const auto& border : borders) {
            SCOPED_TRACE(std::string(device) + " " + border.name);
            Picture picture;
            ASSERT_TRUE(load(std::string("res/") + device + "/common-images/" + border.name, picture));
            EXPECT_EQ(picture.alphaAt(0.5, 0.5), 0);
            EXPECT_EQ(picture.alphaAt(0.5, 0.25), 0);
            EXPECT_EQ(picture.alphaAt(0.2, 0.5), 0);
            const double rim[][2] = {{0.01, 0.5}, {0.99, 0.5}, {0.5, 0.01}, {0.5, 0.99}};
            for (const auto& at : rim) EXPECT_EQ(picture.alphaAt(at[0], at[1]), 255) << at[0] << "," << at[1];
            // The level's label spans 72 to 94 % of the height.
            EXPECT_EQ(picture.alphaAt(0.5, 0.8), border.levelPanel ? 255 : 0);
        }
    }
}

// A pin is a thin rod on the split line, 35 % from its top: above and
// below it the digits show through. The sheet's pin frame is cut the same.
TEST_F(PlaceholderPicturesTest, FlipScorePinsAreThinRodsOnTheSplitLine) {
    auto expectRod = [](const Picture& picture, int x0, int y0, int w, int h) {
        int opaqueRows = 0;
        for (int y = 0; y < h; ++y) {
            const bool opaque = picture.alphaOfPixel(x0 + w / 2, y0 + y) == 255;
            EXPECT_EQ(picture.alphaOfPixel(x0, y0 + y), picture.alphaOfPixel(x0 + w - 1, y0 + y)) << y;
            if (!opaque) continue;
            ++opaqueRows;
            EXPECT_NEAR(y + 0.5, 0.35 * h, 0.1 * h + 1) << y;
        }
        EXPECT_GE(opaqueRows, 1);
        EXPECT_LE(opaqueRows, h / 8 + 2);
    };
    for (const char* device : kDevices) {
        SCOPED_TRACE(device);
        const std::string folder = std::string("res/") + device + "/common-images/";
        for (const char* pin : {"flipscore/flipscore-pin.png", "flipscore-ms/flipscore-ms-pin.png"}) {
            SCOPED_TRACE(pin);
            Picture picture;
            ASSERT_TRUE(load(folder + pin, picture));
            expectRod(picture, 0, 0, picture.width(), picture.height());
        }
        // The sheet's frame, by its rectangle in the property list.
        const engine::ValueMap sheet = engine::FileUtils::getInstance()->getValueMapFromFile(
            engine::FileUtils::getInstance()->fullPathForFilename(folder + "flipscore.plist"));
        ASSERT_TRUE(sheet.count("frames"));
        const engine::ValueMap& frames = sheet.at("frames").asValueMap();
        ASSERT_TRUE(frames.count("flipscore-pin.png"));
        const std::string rect = frames.at("flipscore-pin.png").asValueMap().at("frame").asString();
        int x = 0, y = 0, w = 0, h = 0;
        ASSERT_EQ(std::sscanf(rect.c_str(), "{{%d,%d},{%d,%d}}", &x, &y, &w, &h), 4) << rect;
        Picture texture;
        ASSERT_TRUE(load(folder + "flipscore.png", texture));
        expectRod(texture, x, y, w, h);
        // The cards of the same sheet stay whole.
        const std::string card = frames.at("flipscore-left-upper.png").asValueMap().at("frame").asString();
        ASSERT_EQ(std::sscanf(card.c_str(), "{{%d,%d},{%d,%d}}", &x, &y, &w, &h), 4) << card;
        EXPECT_EQ(texture.alphaOfPixel(x + w / 2, y + h / 10), 255);
    }
}

}  // namespace
