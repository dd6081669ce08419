/*
 * Exercises the bottom menu through the root screen: its place, its slide in and out, its clicks
 * and its dealings with the touch lock. Tests call showFooter() to build the menu, act through
 * click() or a controller, and then look at the `clicks` list and at the selected index. The menu
 * and its controller each hold such an index, and the two can differ.
 */
#include "screens/frame/FooterCtrl.h"

#include "FooterFixture.h"
#include "screens/states/ScreenStateMain.h"
#include "ui/ImageButton.h"

#include "engine/scene/Sprite.h"
#include "app/root/AppScreenView.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using zv::BottomMenu;

// Counts what a screen's controller is told.
class CountingCtrl : public zv::ScreenCtrl {
public:
    // Keeping every value, not just the last, lets a test check how often the screen was told as
    // well as what.
    void setEnabled(bool enabled) override { calls.push_back(enabled); }
    std::vector<bool> calls;
};

// A view with nothing to build, for a current state with a controller.
class PlainView : public zv::ScreenView {
public:
    std::string getId() const override { return "PlainScreen"; }
    void initWidgets() override {}
};

class FooterTest : public screens_testing::FooterFixture {};

TEST_F(FooterTest, TheMenuSpansTheWidthAtTheBottom) {
    showFooter();
    ASSERT_NE(menu(), nullptr);
    EXPECT_EQ(menu()->getPosition(), engine::Vec2(0, 0));
    // The content size is taken before scaling, so it is multiplied by the scale to give the 1080
    // seen on screen.
    EXPECT_FLOAT_EQ(menu()->getContentSize().width * menu()->getScale(), 1080);
    EXPECT_EQ(menu()->getLocalZOrder(), 20);
    EXPECT_EQ(menu()->getGlobalZOrder(), 20.0f);
    EXPECT_TRUE(root->getViews().footerView.getScreenWidgets().getScales().empty());
}

TEST_F(FooterTest, HideSlidesTheMenuBelowTheScreenAndShowBringsItBack) {
    showFooter();
    footer().hide();
    advance(0.6);
    const engine::Rect box = menu()->getBoundingBox();
    // The top edge of the box is at or under y = 0, so no part of the menu is left in view.
    EXPECT_LE(box.origin.y + box.size.height, 0.0f);
    footer().show();
    advance(0.6);
    EXPECT_EQ(menu()->getPosition(), engine::Vec2(0, 0));

    // The same slide, started from the menu's own controller: y goes from 0 to -180 and back.
    menuCtrl().hide();
    advance(0.6);
    EXPECT_FLOAT_EQ(menu()->getPosition().y, -180);
    menuCtrl().show();
    advance(0.6);
    EXPECT_EQ(menu()->getPosition(), engine::Vec2(0, 0));
}

TEST_F(FooterTest, AClickDisablesTheCurrentScreenAndReachesTheListener) {
    showFooter();
    PlainView plainView;
    CountingCtrl screenCtrl;
    zv::ScreenStateMain current(&plainView, &screenCtrl);
    root->setCurrentState(&current);

    click(2);
    EXPECT_EQ(clicks, std::vector<int32_t>{2});
    EXPECT_EQ(screenCtrl.calls, std::vector<bool>{false});
    EXPECT_EQ(menuCtrl().getSelectedIndex(), 2);

    click(2);  // the pressed button
    EXPECT_EQ(clicks, std::vector<int32_t>{2});
    EXPECT_EQ(screenCtrl.calls.size(), 1u);
}

TEST_F(FooterTest, AClickOnTheRootScreensOwnStateHasNoControllerToDisable) {
    showFooter();
    // This state carries no controller, so the step that disables the current screen has nothing
    // to call, and the click must still reach the listener.
    ASSERT_EQ(root->getCurrentState()->getId(), "EmptyState");
    click(3);
    EXPECT_EQ(clicks, std::vector<int32_t>{3});
    EXPECT_EQ(menuCtrl().getSelectedIndex(), 3);
}

TEST_F(FooterTest, WithoutAListenerAClickOnlyPressesTheButton) {
    showFooter();
    menuCtrl().setSelectedListener(nullptr);
    click(4);
    EXPECT_EQ(menu()->getSelectedIndex(), 4);
    // The menu marks button 4 by itself, while the controller's index stays at -1 because no
    // listener is set.
    EXPECT_EQ(menuCtrl().getSelectedIndex(), -1);
}

TEST_F(FooterTest, TheLockTakesFooterTapsAndATouchBegunBeforeTheLockUnlocksOnRelease) {
    showFooter();
    lock().setLocked(true);
    // The whole tap starts under the lock, so it is taken before the menu gets it and leaves the
    // lock on.
    click(1);
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(lock().isLocked());
    // A touch the menu took before the lock went up releases it when it ends.
    lock().setLocked(false);
    touchBegan(buttonCentre(2));
    lock().setLocked(true);
    touchEnded(buttonCentre(2));
    EXPECT_FALSE(lock().isLocked());
}

TEST_F(FooterTest, TheControllerForwardsToTheMenu) {
    showFooter();
    menuCtrl().setButtonSelected(4);
    EXPECT_EQ(menu()->getSelectedIndex(), 4);
    EXPECT_EQ(menuCtrl().getSelectedIndex(), 4);
    menuCtrl().setNotificationExclamationMark(0);
    menuCtrl().setNotificationExclamationMark(9);
    EXPECT_TRUE(menu()->hasNotificationExclamationMark(0));
    menuCtrl().unsetNotificationExclamationMark(0);
    EXPECT_FALSE(menu()->hasNotificationExclamationMark(0));

    menuCtrl().setPowerUpButtonDisable();
    EXPECT_FALSE(menu()->getButton(BottomMenu::PowerUps)->isEnabled());
    click(1);
    EXPECT_TRUE(clicks.empty());
    menuCtrl().setEnabled(false);
    click(0);
    EXPECT_TRUE(clicks.empty());
    menuCtrl().setEnabled(true);
    click(0);
    EXPECT_EQ(clicks, std::vector<int32_t>{0});
}

TEST_F(FooterTest, AnUnboundControllerDoesNothing) {
    zv::BottomMenuCtrl unbound;
    unbound.setEnabled(false);
    unbound.setPowerUpButtonDisable();
    unbound.setNotificationExclamationMark(1);
    unbound.setButtonSelected(2);
    // The controller keeps the index even with no menu to pass it to.
    EXPECT_EQ(unbound.getSelectedIndex(), 2);

    showFooter();
    root->removeScreenView(root->getViews().footerView);
    menuCtrl().setButtonSelected(1);  // its menu is gone
    menuCtrl().setEnabled(true);
    EXPECT_EQ(menu(), nullptr);
}

}  // namespace
