/*
 * Tests the overlay that dims the screen and shows a turning hourglass while touches are blocked.
 * show() adds a background and a holder with the hourglass, and both animate for half a second.
 * hide() runs the reverse and removes them at its end, so isShowing() stays true and touches stay
 * blocked during the exit. Calls that come out of turn, such as show() during the exit or hide()
 * while hidden, are expected to change nothing. Tests move a virtual clock to points around the
 * animation's end.
 */
#include "screens/overlays/BusyScreenCtrl.h"
#include "screens/overlays/BusyScreenView.h"

#include "OverlayFixture.h"

#include "engine/actions/ActionManager.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "ui/Hourglass.h"
#include "app/root/AppScreenView.h"
#include "app/root/AppScreenViewCtrls.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;

constexpr double kFrame = testing_support::EngineHarness::kFrame;
// Length in seconds of the entry and of the exit. Waits for an end add two frames, so that the
// step which completes the animation has surely run.
constexpr double kShowTime = 0.5;

class BusyScreenTest : public screens_testing::OverlayFixture {
protected:
    bool hourglassTurns() const {
        zv::Hourglass* hourglass = view.getHourglass();
        // A paused sprite still counts its running actions, so the pause has to be checked as
        // well.
        return hourglass && hourglass->getHourglassSprite()->getNumberOfRunningActions() > 0 &&
               !director().getActionManager()->isTargetPaused(hourglass->getHourglassSprite());
    }

    // Both references are bound while the fixture is constructed, so `root` has to exist before
    // SetUp() runs.
    zv::BusyScreenView& view = root->getViews().busyScreenView;
    zv::BusyScreenCtrl& busy = root->getCtrls().busyScreenCtrl;
};

TEST_F(BusyScreenTest, ShowDimsTheScreenAndGrowsTheHourglass) {
    const size_t before = layers();
    busy.show();
    // The second show() must add nothing: the layer count rises by two, not four.
    busy.show();
    ASSERT_TRUE(busy.isShowing());
    EXPECT_EQ(before + 2, layers());
    ASSERT_EQ(2u, view.getScreenWidgets().getNodes().size());

    engine::LayerColor* background = view.getBackground();
    engine::Node* holder = view.getHolder();
    EXPECT_EQ(background, view.getScreenWidgets().getNodes()[0]);
    EXPECT_EQ(holder, view.getScreenWidgets().getNodes()[1]);
    EXPECT_TRUE(onScreen(background));
    EXPECT_TRUE(onScreen(holder));
    EXPECT_EQ(500, background->getLocalZOrder());
    EXPECT_EQ(501, holder->getLocalZOrder());
    EXPECT_EQ(engine::Size(1080, 1920), background->getContentSize());
    EXPECT_EQ(Vec2(0, 0), background->getPosition());
    EXPECT_EQ(engine::Color3B(47, 18, 2), background->getColor());
    EXPECT_EQ(Vec2(540, 960), holder->getPosition());
    EXPECT_EQ(holder, view.getHourglass()->getParent());
    // The hourglass sits at the holder's origin and the holder at the screen's centre, so scaling
    // the holder makes the hourglass grow from the middle.
    EXPECT_EQ(Vec2(0, 0), view.getHourglass()->getPosition());

    EXPECT_EQ(0, background->getOpacity());
    EXPECT_EQ(0.0f, holder->getScale());
    advance(kShowTime / 2);
    EXPECT_GT(holder->getScale(), 0.5f);
    EXPECT_LT(holder->getScale(), 1.0f);
    EXPECT_FALSE(hourglassTurns());
    advance(kShowTime / 2 + 2 * kFrame);
    EXPECT_EQ(1.0f, holder->getScale());
    EXPECT_EQ(128, background->getOpacity());
    EXPECT_TRUE(hourglassTurns());
    advance(20.0);
    EXPECT_TRUE(hourglassTurns());
}

TEST_F(BusyScreenTest, SwallowsEveryTouchFromTheStartUntilGone) {
    int below = 0;
    int overlayBelow = 0;
    addTarget(&below, 0, 0, 0);
    addTarget(&overlayBelow, 300, 600, 401);
    busy.show();
    // Taps are tried at three moments: right after show(), when the overlay is fully shown, and
    // halfway through the exit.
    tap(Vec2(100, 100));
    tap(Vec2(400, 700));
    advance(kShowTime + 2 * kFrame);
    tap(Vec2(100, 100));
    tap(Vec2(400, 700));
    busy.hide();
    advance(kShowTime / 2);
    tap(Vec2(100, 100));
    tap(Vec2(400, 700));
    EXPECT_EQ(0, below);
    EXPECT_EQ(0, overlayBelow);
    advance(kShowTime / 2 + 2 * kFrame);
    ASSERT_FALSE(busy.isShowing());
    tap(Vec2(100, 100));
    tap(Vec2(400, 700));
    EXPECT_EQ(1, below);
    EXPECT_EQ(1, overlayBelow);
}

TEST_F(BusyScreenTest, HideFadesShrinksAndRemoves) {
    const size_t before = layers();
    busy.show();
    advance(kShowTime + 2 * kFrame);
    // These references keep both nodes readable after the view has dropped them.
    engine::RefPtr<engine::LayerColor> background(view.getBackground());
    engine::RefPtr<engine::Node> holder(view.getHolder());
    engine::Sprite* sprite = view.getHourglass()->getHourglassSprite();
    busy.hide();
    EXPECT_FALSE(hourglassTurns());
    // The hourglass stops as soon as hide() is called, so the same sprite frame must still be up
    // halfway through the exit.
    const engine::SpriteFrame* frozen = sprite->getSpriteFrame();
    advance(kShowTime / 2);
    EXPECT_TRUE(busy.isShowing());
    EXPECT_EQ(frozen, sprite->getSpriteFrame());
    EXPECT_LT(background->getOpacity(), 128);
    EXPECT_GT(background->getOpacity(), 0);
    EXPECT_LT(holder->getScale(), 0.5f);
    // This stops two frames short of the 0.5 s exit, and the four frames that follow end two past
    // it.
    advance(kShowTime / 2 - 2 * kFrame);
    EXPECT_TRUE(busy.isShowing());
    advance(4 * kFrame);
    EXPECT_FALSE(busy.isShowing());
    EXPECT_EQ(before, layers());
    EXPECT_EQ(nullptr, holder->getParent());
    EXPECT_EQ(nullptr, background->getParent());
    EXPECT_EQ(0u, holder->getNumberOfRunningActions());
    EXPECT_EQ(nullptr, view.getHolder());
}

TEST_F(BusyScreenTest, SecondHideEndsWithTheFirst) {
    busy.show();
    advance(kShowTime + 2 * kFrame);
    busy.hide();
    advance(kShowTime / 2);
    busy.hide();
    // The exit is timed from the first hide(), so it is over half a second after that call; the
    // second one does not restart it.
    advance(kShowTime / 2 + 2 * kFrame);
    EXPECT_FALSE(busy.isShowing());
    advance(kShowTime);
    EXPECT_FALSE(busy.isShowing());
    // It comes back on the next show.
    busy.show();
    EXPECT_TRUE(busy.isShowing());
    advance(kShowTime + 2 * kFrame);
    EXPECT_EQ(1.0f, view.getHolder()->getScale());
}

TEST_F(BusyScreenTest, ShowDuringTheExitDoesNothing) {
    busy.show();
    advance(kShowTime + 2 * kFrame);
    engine::Node* holder = view.getHolder();
    busy.hide();
    advance(kShowTime / 2);
    busy.show();
    // An unchanged holder shows that nothing was rebuilt. To get the overlay back, show() has to
    // be called after the exit has ended.
    EXPECT_EQ(holder, view.getHolder());
    advance(kShowTime / 2 + 2 * kFrame);
    EXPECT_FALSE(busy.isShowing());
}

TEST_F(BusyScreenTest, HideWhileHiddenDoesNothing) {
    const size_t before = layers();
    busy.hide();
    advance(kShowTime);
    EXPECT_FALSE(busy.isShowing());
    EXPECT_EQ(before, layers());
}

TEST_F(BusyScreenTest, WithoutARootScreenNothingShows) {
    zv::BusyScreenCtrl unbound;
    unbound.show();
    EXPECT_FALSE(unbound.isShowing());
    EXPECT_FALSE(view.isInited());
    unbound.hide();
}

}  // namespace
