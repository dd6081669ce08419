// Pictures of the matching screen over the root screen's background, drawn
// by the software renderer: the wheel mid-spin and at rest.
#include "MatchingScreenFixture.h"

#include "core/config/Config.h"
#include "engine/renderer/FrameBuffer.h"
#include "screens/root/AppScreen.h"
#include "screens/root/AppScreenCtrl.h"
#include "ui/score/FlipScore.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

class MatchingScreenShotTest : public quizscreens_test::MatchingScreenFixture {
protected:
    // The smallest phone's size keeps the software renderer quick.
    MatchingScreenShotTest() : MatchingScreenFixture(engine::Size(640, 960)) {
        zv::AppScreenCtrl::resetForTesting();
        root = zv::AppScreenCtrl::getInstance()->get();
        if (root) {
            scene()->addChild(root, -1);
            zv::Config::getInstance()->backgroundScale = root->getBackgroundScale();
        }
    }
    ~MatchingScreenShotTest() override {
        removeScreen();
        zv::Config::getInstance()->backgroundScale = engine::Vec2();
        zv::AppScreenCtrl::resetForTesting();
    }
    // Distinct colours in a grid of samples: a flat picture has one.
    size_t colours() {
        const engine::FrameBuffer& frame = render();
        std::set<uint32_t> seen;
        for (int y = 0; y < frame.height(); y += 16)
            for (int x = 0; x < frame.width(); x += 16) {
                const engine::Color4B c = pixel(x, y);
                seen.insert(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b);
            }
        return seen.size();
    }

    zv::AppScreen* root = nullptr;
};

TEST_F(MatchingScreenShotTest, TheWheelMidSpinAndAtRest) {
    ASSERT_NE(root, nullptr);
    useSoftwareRenderer();
    std::vector<zv::WheelSelectItemInfo> items;
    for (int i = 0; i < 6; ++i) {
        const std::string name = "player-" + std::to_string(i) + ".png";
        writePicture(name);
        items.push_back({writablePath() + "/" + name, "Player " + std::to_string(i), std::to_string(3 + i), 70 + i});
    }
    items.back().compatibility = 99;
    addScreen();
    ctrl.setMode(2);
    int calls = 0;
    ctrl.showSearching(items, [&calls](void*) { ++calls; });
    // Frames of 0.1 s: each one is drawn in full, and the spin copes with long frames.
    for (int i = 0; i < 9; ++i) step(0.1);
    EXPECT_EQ(calls, 0);
    EXPECT_GT(colours(), 20u);
    EXPECT_FALSE(screenshot("matching-wheel-mid-spin").empty());
    for (int i = 0; i < 12; ++i) step(0.1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(view.getWheel()->getCompatibilityScore()->getValueStr(), "99%");
    EXPECT_GT(colours(), 20u);
    EXPECT_FALSE(screenshot("matching-wheel-at-rest").empty());
}

}  // namespace
