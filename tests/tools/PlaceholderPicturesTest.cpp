// The shapes of the placeholder pictures the build generates into res/: the
// screens draw players' pictures under the avatar borders and the digits
// of the split-flap scores under their pins, so those must stay see-through
// where the drawing under them shows.
#include "support/EngineFixture.h"

#include "engine/base/Value.h"
#include "engine/storage/FileUtils.h"
#include "engine/textures/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <vector>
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
    int alphaOfPixel(int x, int y) const { return channel(x, y, 3); }
    int channel(int x, int y, int c) const {
        if (x >= width()) x = width() - 1;
        if (y >= height()) y = height() - 1;
        return image->getData()[(static_cast<size_t>(y) * width() + x) * 4 + c];
    }
    // The share of the box's pixels that are mostly opaque.
    double opaqueShare(int x0, int y0, int w, int h) const {
        int opaque = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) opaque += alphaOfPixel(x, y) > 128;
        return static_cast<double>(opaque) / (w * h);
    }
};

// A frame's rectangle in a sheet's property list.
bool frameRect(const std::string& plist, const std::string& frameName, int& x, int& y, int& w, int& h) {
    const engine::ValueMap sheet = engine::FileUtils::getInstance()->getValueMapFromFile(
        engine::FileUtils::getInstance()->fullPathForFilename(plist));
    if (!sheet.count("frames")) return false;
    const engine::ValueMap& frames = sheet.at("frames").asValueMap();
    if (!frames.count(frameName)) return false;
    const std::string rect = frames.at(frameName).asValueMap().at("frame").asString();
    return std::sscanf(rect.c_str(), "{{%d,%d},{%d,%d}}", &x, &y, &w, &h) == 4;
}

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

// The header's plaque fills its upper part only: the nickname and the score
// title under it on home stay readable through its lower part.
TEST_F(PlaceholderPicturesTest, TheHeaderIsSeeThroughBelowItsPlaque) {
    for (const char* device : kDevices) {
        SCOPED_TRACE(device);
        Picture header;
        ASSERT_TRUE(load(std::string("res/") + device + "/common-images/header-logo.png", header));
        for (double fx : {0.05, 0.3, 0.5, 0.7, 0.95}) {
            EXPECT_EQ(header.alphaAt(fx, 0.05), 255) << fx;
            EXPECT_EQ(header.alphaAt(fx, 0.8), 0) << fx;
            EXPECT_EQ(header.alphaAt(fx, 0.97), 0) << fx;
        }
    }
}

// Every split-flap card, at rest or turning, single or in a sheet, is of
// one card colour: the digits alone tell the cards apart.
TEST_F(PlaceholderPicturesTest, SplitFlapCardsShareOneCardColour) {
    const std::string sides[] = {"left", "middle", "right"};
    const std::string halves[] = {"-upper", "-lower", "-upper-shadow", "-lower-shadow"};
    for (const char* device : kDevices) {
        SCOPED_TRACE(device);
        const std::string folder = std::string("res/") + device + "/common-images/";
        std::vector<std::array<int, 3>> colours;
        std::vector<std::string> names;
        auto sample = [&](const Picture& picture, int x, int y, int w, int h, const std::string& name) {
            EXPECT_EQ(picture.alphaOfPixel(x + w / 2, y + h / 2), 255) << name;
            colours.push_back({picture.channel(x + w / 2, y + h / 2, 0), picture.channel(x + w / 2, y + h / 2, 1),
                               picture.channel(x + w / 2, y + h / 2, 2)});
            names.push_back(name);
        };
        Picture sheet;
        ASSERT_TRUE(load(folder + "flipscore.png", sheet));
        for (const std::string& side : sides) {
            for (const std::string& half : halves) {
                for (const std::string set : {"flipscore/flipscore-", "flipscore-ms/flipscore-ms-"}) {
                    const std::string name = set + side + half + ".png";
                    Picture card;
                    ASSERT_TRUE(load(folder + name, card)) << name;
                    sample(card, 0, 0, card.width(), card.height(), name);
                }
                const std::string frameName = "flipscore-" + side + half + ".png";
                int x = 0, y = 0, w = 0, h = 0;
                ASSERT_TRUE(frameRect(folder + "flipscore.plist", frameName, x, y, w, h)) << frameName;
                sample(sheet, x, y, w, h, "sheet " + frameName);
            }
        }
        for (size_t i = 1; i < colours.size(); ++i)
            for (int c = 0; c < 3; ++c) EXPECT_NEAR(colours[i][c], colours[0][c], 24) << names[i] << " vs " << names[0];
    }
}

// Pictures that say what a button does are drawn symbols on a see-through
// ground, each of its own shape: the bottom menu's five buttons, the sound
// switch, the power-ups, the hourglass.
TEST_F(PlaceholderPicturesTest, SymbolsAreDrawnOnASeeThroughGround) {
    const char* symbols[] = {"home-screen/hs-menu-icon-home.png",     "home-screen/hs-menu-icon-powerups.png",
                             "home-screen/hs-menu-icon-stats.png",    "home-screen/hs-menu-icon-faq.png",
                             "home-screen/hs-menu-icon-settings.png", "settings-screen/sound-on.png",
                             "settings-screen/sound-off.png",         "powerups/powerup-remove-2-active.png",
                             "powerups/powerup-copy-cat-active.png",  "powerups/powerup-double-down-active.png"};
    for (const char* device : kDevices) {
        SCOPED_TRACE(device);
        const std::string folder = std::string("res/") + device + "/";
        std::vector<Picture> pictures(std::size(symbols));
        for (size_t i = 0; i < std::size(symbols); ++i) {
            SCOPED_TRACE(symbols[i]);
            Picture& picture = pictures[i];
            ASSERT_TRUE(load(folder + symbols[i], picture));
            for (double fx : {0.0, 0.999})
                for (double fy : {0.0, 0.999}) EXPECT_EQ(picture.alphaAt(fx, fy), 0) << fx << "," << fy;
            const double drawn = picture.opaqueShare(0, 0, picture.width(), picture.height());
            EXPECT_GT(drawn, 0.12);
            EXPECT_LT(drawn, 0.9);
        }
        // The menu's symbols differ from one another in shape, not only in colour.
        for (size_t a = 0; a < 5; ++a) {
            for (size_t b = a + 1; b < 5; ++b) {
                const Picture& one = pictures[a];
                const Picture& other = pictures[b];
                ASSERT_EQ(one.width(), other.width());
                int differing = 0;
                for (int y = 0; y < one.height(); ++y)
                    for (int x = 0; x < one.width(); ++x)
                        differing += (one.alphaOfPixel(x, y) > 128) != (other.alphaOfPixel(x, y) > 128);
                EXPECT_GT(differing, one.width() * one.height() / 10) << symbols[a] << " vs " << symbols[b];
            }
        }
        // Every hourglass frame: the glass on a see-through ground.
        Picture sheet;
        ASSERT_TRUE(load(folder + "common-images/hourglass-sprite.png", sheet));
        for (const char* frameName : {"Hourglass-1.png", "Hourglass-50.png", "Hourglass-98.png", "Hourglass-Flip-7.png"}) {
            SCOPED_TRACE(frameName);
            int x = 0, y = 0, w = 0, h = 0;
            ASSERT_TRUE(frameRect(folder + "common-images/hourglass-sprite.plist", frameName, x, y, w, h));
            EXPECT_EQ(sheet.alphaOfPixel(x, y), 0);
            EXPECT_EQ(sheet.alphaOfPixel(x + w - 1, y + h / 2), 0);
            const double drawn = sheet.opaqueShare(x, y, w, h);
            EXPECT_GT(drawn, 0.1);
            EXPECT_LT(drawn, 0.9);
        }
    }
}

// Each device class's frame, as the launch sizes it.
struct DeviceFrame {
    const char* device;
    float width, height;
    bool adapted;  // the question screen scales its panels to the frame
};
constexpr DeviceFrame kFrames[] = {
    {"iphone4s", 640, 960, false}, {"iphone5", 640, 1136, true}, {"iphone6", 750, 1334, true}, {"iphone6plus", 1080, 1920, true}};

// The logo button stretches its logo by the button's own stretch: 0.9 of
// the frame wide over the standard button's width, as tall as a standard
// button over the answer button's height. The drawn mark is narrower by
// about as much, so it looks square, and it ends well before the centred
// caption.
TEST_F(PlaceholderPicturesTest, TheFacebookLogoLooksSquareInItsButton) {
    for (const DeviceFrame& frame : kFrames) {
        SCOPED_TRACE(frame.device);
        const std::string folder = std::string("res/") + frame.device + "/";
        Picture logo, button, answer;
        ASSERT_TRUE(load(folder + "common-images/fb-logo.png", logo));
        ASSERT_TRUE(load(folder + "common-images/hs-button.png", button));
        ASSERT_TRUE(load(folder + "question-screen/ans-button.png", answer));
        int left = logo.width(), right = -1;
        for (int x = 0; x < logo.width(); ++x) {
            if (logo.alphaOfPixel(x, logo.height() / 2) <= 128) continue;
            left = std::min(left, x);
            right = std::max(right, x);
        }
        ASSERT_GE(right, left);
        const double markWidth = right - left + 1;
        // The background is made at each frame's own width: the screen's scale is 1.
        const double screenScale = 1;
        const double stretchX = 0.9 * frame.width / button.width();
        const double stretchY = button.height() * screenScale / answer.height();
        const double drawnAspect = markWidth / logo.height() * stretchX / stretchY;
        EXPECT_NEAR(drawnAspect, 1.0, 0.2) << markWidth << " of " << logo.width() << "x" << logo.height();
        // Drawn 0.7125 of the button's height tall: its share of the
        // button's width leaves the caption the rest.
        const double widthShare = 0.7125 * button.height() * (right + 1) / logo.height() / button.width();
        EXPECT_LT(widthShare, 0.12);
    }
}

// The answer panel holds its four buttons; the iphone4s question screen is
// not scaled to its frame, so there the pictures' own size must leave the
// question two lines between the TV and the panel: the answers take no
// more of the height than the scaled classes give them. Each answer button
// holds two lines of its answer font (0.35 of its height) at the answers'
// line step (0.03 of the frame's height).
TEST_F(PlaceholderPicturesTest, AnswerPicturesLeaveRoomForTwoLinesOfQuestionAndAnswer) {
    for (const DeviceFrame& frame : kFrames) {
        SCOPED_TRACE(frame.device);
        const std::string folder = std::string("res/") + frame.device + "/question-screen/";
        Picture button, panel;
        ASSERT_TRUE(load(folder + "ans-button.png", button));
        ASSERT_TRUE(load(folder + "ans-panel.png", panel));
        const double h = button.height();
        const double stack = 0.005 * frame.height + 3 * (h - 0.004 * frame.height) + h;
        EXPECT_GE(panel.height(), stack);
        EXPECT_LE(panel.height(), stack + 0.02 * frame.height);
        if (!frame.adapted) {
            EXPECT_LE(panel.height(), 0.335 * frame.height);
        }
        const double font = std::floor(0.35 * h);
        EXPECT_LE(0.03 * frame.height + 1.3 * font, 0.95 * h);
    }
}

// The question counter lays its ten markers edge to edge across the whole
// frame: every marker leaves a margin inside its picture, so that the last
// one is not cut at the frame's edge.
TEST_F(PlaceholderPicturesTest, QuestionCounterMarkersKeepAMargin) {
    for (const char* device : kDevices) {
        for (const char* state : {"current", "inactive", "right", "wrong"}) {
            SCOPED_TRACE(std::string(device) + " " + state);
            Picture marker;
            ASSERT_TRUE(load(std::string("res/") + device + "/question-screen/top-q-" + state + ".png", marker));
            const int last = marker.width() - 1;
            const int bottom = marker.height() - 1;
            for (int at : {marker.height() / 2, marker.height() / 2 - 1}) {
                EXPECT_EQ(marker.alphaOfPixel(0, at), 0);
                EXPECT_EQ(marker.alphaOfPixel(last, at), 0);
            }
            EXPECT_EQ(marker.alphaOfPixel(marker.width() / 2, 0), 0);
            EXPECT_EQ(marker.alphaOfPixel(marker.width() / 2, bottom), 0);
            EXPECT_GT(marker.alphaAt(0.5, 0.2), 100);
        }
    }
}

// The relative luminance of a colour (0 to 1), for contrast ratios.
double luminance(double r, double g, double b) {
    auto linear = [](double c) {
        c /= 255;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

// List rows carry the fonts table's tan links ("Dismiss", "Decline" on the
// home feed): each row, where its text sits, is light enough for them to
// read, and the brown list text reads all the more.
TEST_F(PlaceholderPicturesTest, ListRowsAreLightEnoughForTheTanLinks) {
    const double tan = luminance(164, 135, 101);
    const double brown = luminance(77, 29, 8);
    for (const char* device : kDevices) {
        for (const char* row : {"1", "2", "3"}) {
            SCOPED_TRACE(std::string(device) + " row " + row);
            Picture picture;
            ASSERT_TRUE(load(std::string("res/") + device + "/common-images/table-scroll-view/table-scroll-view-item-" +
                                 row + ".png",
                             picture));
            double lowest = 1;
            for (double fy : {0.2, 0.5, 0.8}) {
                const int x = picture.width() / 2, y = static_cast<int>(fy * picture.height());
                lowest = std::min(lowest, luminance(picture.channel(x, y, 0), picture.channel(x, y, 1),
                                                    picture.channel(x, y, 2)));
            }
            EXPECT_GE((lowest + 0.05) / (tan + 0.05), 3.0);
            EXPECT_GE((lowest + 0.05) / (brown + 0.05), 10.0);
        }
    }
}

}  // namespace
