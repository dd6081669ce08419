/*
 * Tests a toggle made of adjoining parts of which at most one shows as pressed. make() builds a
 * toggle in the scene, tapPart() touches the middle of one part, pictures() reads back what the
 * parts show, and the listener collects the reported indices in chosen. Pressing by code and
 * pressing by tap are checked apart, since only a tap tells the listener.
 */
#include "ui/buttons/ToggleButton.h"

#include "ui/ImageButton.h"

#include "UiFixture.h"

#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using zv::ToggleButton;

constexpr const char* kLeft = "toggle-selected-left.png";
constexpr const char* kRight = "toggle-selected-right.png";
constexpr const char* kEmpty = "empty.png";

// A toggle at (100, 100); its parts are 280 x 110 on the largest device.
class ToggleButtonTest : public ui_test::UiFixture {
protected:
    ToggleButton* make(int parts, bool withListener = true) {
        ToggleButton* toggle = ToggleButton::create();
        for (int i = 0; i < parts; ++i) toggle->addButton("fb-logo.png");
        toggle->setPosition(engine::Vec2(100, 100));
        // The listener receives a pointer to the index, so the value is read out and stored during
        // the call.
        if (withListener)
            toggle->setSelectedListener([this](void* index) { chosen.push_back(*static_cast<int*>(index)); });
        scene()->addChild(toggle);
        return toggle;
    }
    // The middle of a part: part 1 is tapped at x = 100 + 280 * 1.5 = 520, and y = 100 + 110 / 2 =
    // 155.
    void tapPart(int part) { tap(engine::Vec2(100 + 280 * (part + 0.5f), 155)); }

    // The picture each part shows when not held: its normal image's, and
    // the disabled one must match it.
    static std::vector<std::string> pictures(const ToggleButton* toggle) {
        std::vector<std::string> names;
        for (zv::ImageButton* button : toggle->getButtons()) {
            const auto* normal = dynamic_cast<engine::Sprite*>(button->getNormalImage());
            const auto* disabled = dynamic_cast<engine::Sprite*>(button->getDisabledImage());
            std::string name = "?";
            // A picture may come from a sprite frame or from a file of its own, so either the
            // frame or the texture key may match. If neither does, the name stays "?" and the
            // comparison in the test fails.
            for (const char* candidate : {kLeft, kRight, kEmpty})
                if (showsFrame(normal, candidate) ||
                    (normal && normal->getTextureKey().find(candidate) != std::string::npos))
                    name = candidate;
            // A marker is added to the name instead of failing here, so the test's comparison
            // shows which part has the wrong disabled picture.
            if (!disabled || disabled->getTexture() != normal->getTexture()) name += " (disabled differs)";
            names.push_back(name);
        }
        return names;
    }

    std::vector<int> chosen;
};

TEST_F(ToggleButtonTest, TapsPressOtherPartsAndTellTheListener) {
    struct Case {
        const char* name;
        int parts;
        bool listener;
        int pressedFirst;  // by setButtonPressed, before the tap
        int tapped;
        int pressedAfter;
        std::vector<int> told;
        std::vector<std::string> shown;
    };
    // Part 0 uses the left picture and the parts after it the right one, even the middle of three.
    // Without a listener a tap changes nothing: the index stays 0 although part 1 was tapped.
    const Case cases[] = {
        {"tap on the pressed part", 2, true, 0, 0, 0, {}, {kLeft, kEmpty}},
        {"tap on the other part", 2, true, 0, 1, 1, {1}, {kEmpty, kRight}},
        {"back to the first", 2, true, 1, 0, 0, {0}, {kLeft, kEmpty}},
        {"no listener", 2, false, 0, 1, 0, {}, {kLeft, kEmpty}},
        {"index outside, then part 0", 2, true, 5, 0, 0, {0}, {kLeft, kEmpty}},
        {"three parts, the last", 3, true, 0, 2, 2, {2}, {kEmpty, kEmpty, kRight}},
        {"three parts, the middle", 3, true, 0, 1, 1, {1}, {kEmpty, kRight, kEmpty}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so indices told in the previous case must go first.
        chosen.clear();
        ToggleButton* toggle = make(c.parts, c.listener);
        toggle->setButtonPressed(c.pressedFirst);
        // Pressing by code is silent, even with a listener set.
        EXPECT_TRUE(chosen.empty());
        tapPart(c.tapped);
        EXPECT_EQ(toggle->getPressedIndex(), c.pressedAfter);
        EXPECT_EQ(chosen, c.told);
        EXPECT_EQ(pictures(toggle), c.shown);
        // The next toggle is placed at the same spot, and the old one must not take its taps.
        toggle->removeFromParent();
    }
}

TEST_F(ToggleButtonTest, StartsUnpressedAndAnIndexOutsideThePartsIsRemembered) {
    ToggleButton* toggle = make(2);
    EXPECT_EQ(toggle->getPressedIndex(), -1);
    EXPECT_EQ(pictures(toggle), (std::vector<std::string>{kEmpty, kEmpty}));
    toggle->setButtonPressed(1);
    toggle->setButtonPressed(5);
    // The index is stored without being limited to the two parts. No part matches 5, so part 1
    // loses its picture.
    EXPECT_EQ(toggle->getPressedIndex(), 5);
    EXPECT_EQ(pictures(toggle), (std::vector<std::string>{kEmpty, kEmpty}));
    EXPECT_TRUE(chosen.empty());
}

TEST_F(ToggleButtonTest, PartsSitSideBySideOverTheBackground) {
    ToggleButton* toggle = make(2);
    // Two parts of 280 x 110 give 560 x 110. The background is centred at half of that, and the
    // part pictures at 140 and 140 + 280 = 420.
    EXPECT_EQ(toggle->getContentSize(), engine::Size(560, 110));
    EXPECT_EQ(toggle->getBackground()->getPosition(), engine::Vec2(280, 55));
    ASSERT_EQ(toggle->getPartImages().size(), 2u);
    EXPECT_EQ(toggle->getPartImages()[0]->getPosition(), engine::Vec2(140, 55));
    EXPECT_EQ(toggle->getPartImages()[1]->getPosition(), engine::Vec2(420, 55));
    EXPECT_EQ(toggle->getButtons()[1]->getTag(), 1);
    EXPECT_EQ(toggle->getSelectedImage(0), kLeft);
    // The picture depends only on whether the index is 0, so an index beyond the two parts still
    // gives the right one.
    EXPECT_EQ(toggle->getSelectedImage(3), kRight);
}

TEST_F(ToggleButtonTest, DisabledPartsIgnoreTapsUntilEnabledAgain) {
    ToggleButton* toggle = make(2);
    toggle->setButtonPressed(0);
    // Disabled parts show their disabled images, which is why pictures() also requires these to
    // match the normal ones.
    toggle->setEnabled(false);
    tapPart(1);
    EXPECT_EQ(toggle->getPressedIndex(), 0);
    EXPECT_TRUE(chosen.empty());
    EXPECT_EQ(pictures(toggle), (std::vector<std::string>{kLeft, kEmpty}));  // the pressed part still shows
    toggle->setEnabled(true);
    tapPart(1);
    EXPECT_EQ(chosen, std::vector<int>{1});
}

TEST_F(ToggleButtonTest, OpacityReachesBackgroundButtonsAndPicturesButNotTheNode) {
    ToggleButton* toggle = make(2);
    toggle->setOpacity(100);
    // The node itself keeps 255; the value is handed to the children instead.
    EXPECT_EQ(toggle->getOpacity(), 255);
    EXPECT_EQ(toggle->getBackground()->getOpacity(), 100);
    for (zv::ImageButton* button : toggle->getButtons()) EXPECT_EQ(button->getOpacity(), 100);
    for (engine::Sprite* picture : toggle->getPartImages()) EXPECT_EQ(picture->getOpacity(), 100);
}

}  // namespace
