/*
 * Drives a five-button menu inside a fixture scene and checks its layout, notification marks,
 * pressed pictures, clicks and touch listeners. The fixture's constructor builds the menu, adds it
 * to the scene and registers a listener that appends each selected index to a shared record. Tests
 * tap button centres or call the menu directly, then compare that record with the pictures the
 * buttons show. The tap positions rest on a button size of 216 x 180, which is confirmed before
 * each test body runs.
 */
#include "ui/BottomMenu.h"

#include "screens/ScreensFixture.h"
#include "ui/ImageButton.h"

#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using zv::BottomMenu;

// A bottom menu at the origin of the scene, unscaled; its button pictures
// are 216 x 180 for the largest device type.
class BottomMenuTest : public screens_testing::ScreensFixture {
protected:
    // A fatal assertion cannot be used in a constructor, so a failed create only skips the wiring
    // here and SetUp reports it.
    BottomMenuTest() {
        menu = BottomMenu::create();
        if (menu) {
            scene()->addChild(menu);
            // The index arrives as a pointer to an int32_t; its value is copied during the call,
            // so the pointer need not stay valid afterwards.
            menu->setSelectedListener([this](void* index) { clicks.push_back(*static_cast<int32_t*>(index)); });
        }
    }
    void SetUp() override {
        ASSERT_NE(menu, nullptr);
        // Every tap and expected position below is worked out from this size; with other pictures
        // the taps would land elsewhere.
        ASSERT_EQ(menu->getButtonSize(), engine::Size(216, 180));
    }

    // Index 2 gives (2.5 * 216, 90) = (540, 90), with 90 being half the button height.
    engine::Vec2 buttonCentre(int index) const { return engine::Vec2((index + 0.5f) * 216, 90); }
    // Steps the engine after the tap, before a test reads the clicks or pictures. Down and up need
    // no step: the touch listener test calls tap alone and finds both recorded.
    void click(int index) {
        tap(buttonCentre(index));
        step();
    }
    // Buttons whose normal picture is the pressed one.
    std::vector<int> pressedLooks() const {
        // Filled in ascending index order, so tests can compare the result with a plain list.
        std::vector<int> pressed;
        for (int i = 0; i < BottomMenu::kButtons; ++i)
            if (shows(menu->getButton(i)->getNormalImage(), "hs-menu-button-pressed.png")) pressed.push_back(i);
        return pressed;
    }

    BottomMenu* menu = nullptr;
    std::vector<int> clicks;
};

TEST_F(BottomMenuTest, IconsAndMarksStandOnTheirButtons) {
    EXPECT_EQ(menu->getContentSize(), engine::Size(5 * 216, 180));
    // Each centre is (i + 0.5) * 216, from 108 for the first button to 972 for the last.
    const float xs[] = {108, 324, 540, 756, 972};
    for (int i = 0; i < BottomMenu::kButtons; ++i) {
        EXPECT_EQ(menu->getIcon(i)->getPosition(), engine::Vec2(xs[i], 90)) << "icon " << i;
        EXPECT_TRUE(shows(menu->getIcon(i), BottomMenu::iconImage(i)));
    }
    menu->setNotificationExclamationMark(1);
    ASSERT_NE(menu->getNotificationMark(1), nullptr);
    // Button 1 starts at x = 216, so 1.82 widths is 82% of the way across it, at 393.12. The
    // position is in the menu's own coordinates because the mark is its direct child.
    EXPECT_FLOAT_EQ(menu->getNotificationMark(1)->getPosition().x, 1.82f * 216);
    EXPECT_FLOAT_EQ(menu->getNotificationMark(1)->getPosition().y, 0.78f * 180);
    EXPECT_EQ(menu->getNotificationMark(1)->getParent(), menu);
}

TEST_F(BottomMenuTest, OneMarkPerButtonAndIndexesOutsideTheFiveIgnored) {
    // Counted before any mark is set, so the checks do not depend on how many children the menu
    // builds for itself.
    const size_t children = menu->getChildrenCount();
    menu->setNotificationExclamationMark(3);
    engine::Sprite* mark = menu->getNotificationMark(3);
    menu->setNotificationExclamationMark(3);
    EXPECT_EQ(menu->getNotificationMark(3), mark);
    EXPECT_EQ(menu->getChildrenCount(), children + 1);

    menu->unsetNotificationExclamationMark(0);  // no mark there
    // -1 and 5 are the nearest indexes outside 0 to 4. Mark 3 is still set, so the count
    // afterwards also shows that none of these calls removed it.
    for (int index : {-1, 5, 100}) {
        menu->setNotificationExclamationMark(index);
        menu->unsetNotificationExclamationMark(index);
    }
    EXPECT_EQ(menu->getChildrenCount(), children + 1);

    menu->unsetNotificationExclamationMark(3);
    EXPECT_FALSE(menu->hasNotificationExclamationMark(3));
    EXPECT_EQ(menu->getChildrenCount(), children);
}

TEST_F(BottomMenuTest, OnlyTheSelectedButtonLooksPressed) {
    EXPECT_TRUE(pressedLooks().empty());
    menu->setButtonPressed(2);
    // The second selection must also take the pressed look away from button 2.
    menu->setButtonPressed(4);
    EXPECT_EQ(pressedLooks(), std::vector<int>{4});
    // Keeping the pointer lets the test tell an untouched picture from one replaced by an equal
    // picture.
    engine::Node* look = menu->getButton(4)->getNormalImage();
    menu->setButtonPressed(4);
    EXPECT_EQ(menu->getButton(4)->getNormalImage(), look) << "the same selection changes nothing";
    EXPECT_TRUE(shows(menu->getButton(4)->getDisabledImage(), "hs-menu-button-pressed.png"));
    menu->setButtonPressed(-1);
    EXPECT_TRUE(pressedLooks().empty());
    // An index without a button is still stored as the selection, but no button looks pressed.
    menu->setButtonPressed(7);
    EXPECT_EQ(menu->getSelectedIndex(), 7);
    EXPECT_TRUE(pressedLooks().empty());
}

TEST_F(BottomMenuTest, AClickSelectsAndClickingThePressedButtonDoesNothing) {
    click(2);
    EXPECT_EQ(clicks, std::vector<int>{2});
    EXPECT_EQ(pressedLooks(), std::vector<int>{2});
    click(2);
    EXPECT_EQ(clicks, std::vector<int>{2});
    click(0);
    EXPECT_EQ(clicks, (std::vector<int>{2, 0}));
    // Selecting from code reports nothing to the listener, and the click that follows hits a
    // button that is already pressed, so the record stays {2, 0}.
    menu->setButtonPressed(3);
    click(3);
    EXPECT_EQ(clicks, (std::vector<int>{2, 0}));
}

TEST_F(BottomMenuTest, DisabledPowerUpButtonDeliversNoClicksAndShowsItsInactiveIcon) {
    menu->setPowerUpButtonDisable();
    click(1);
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(shows(menu->getIcon(1), "hs-menu-icon-powerups-inactive.png"));
    click(4);
    EXPECT_EQ(clicks, std::vector<int>{4});

    // Enabling the menu again lets button 1 deliver clicks but does not bring back its normal
    // icon.
    menu->setEnabled(true);
    click(1);
    EXPECT_EQ(clicks, (std::vector<int>{4, 1}));
    EXPECT_TRUE(shows(menu->getIcon(1), "hs-menu-icon-powerups-inactive.png")) << "the icon stays inactive";
}

TEST_F(BottomMenuTest, TouchesOnTheMenuReportDownAndUp) {
    std::vector<std::string> seen;
    menu->setTouchDownListener([&](void* sender) {
        EXPECT_EQ(sender, menu);
        seen.push_back("down");
    });
    menu->setTouchUpListener([&](void*) { seen.push_back("up"); });
    tap(buttonCentre(2));
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "up"}));
    seen.clear();
    // The menu is 180 high, so y = 1500 lies well outside it.
    tap(engine::Vec2(500, 1500));  // above the menu
    EXPECT_TRUE(seen.empty());
}

}  // namespace
