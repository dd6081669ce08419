/*
 * Drives the network-failed overlay through the real root screen, from show() through the entry
 * animation, taps and hide() to the removal of its nodes. The tests move time forward by hand and
 * then read node state, touch counters and the reconnect count kept by the fixture. Timing matters
 * throughout: show() builds the nodes at once but at their starting values, and hide() leaves them
 * in place until the exit animation has run.
 */
#include "screens/overlays/NetworkFailedScreenCtrl.h"
#include "screens/overlays/NetworkFailedScreenView.h"

#include "OverlayFixture.h"

#include "engine/scene/LayerColor.h"
#include "screens/overlays/BusyScreenCtrl.h"
#include "ui/UIHelper.h"
#include "ui/CommonButton.h"
#include "ui/LabelRichTTF.h"
#include "app/root/AppScreenView.h"
#include "app/root/AppScreenViewCtrls.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;

constexpr double kFrame = testing_support::EngineHarness::kFrame;
// Seconds that the entry and the exit take. Waits for a finished animation add two frames, so that
// its closing step has run too.
constexpr double kShowTime = 0.5;

// Installs a counting reconnect listener before each test. The member initializers below run
// before the constructor body, so `failed` is already bound when the listener is set.
class NetworkFailedScreenTest : public screens_testing::OverlayFixture {
protected:
    NetworkFailedScreenTest() {
        failed.setReconnectListener([this](void* arg) {
            EXPECT_EQ(nullptr, arg);
            ++reconnects;
        });
    }

    // The centre of the Reconnect button.
    Vec2 button() const { return Vec2(540, UIHelper::getInstance()->layoutLines.at(3)); }
    // Returns with the entry animation finished, so the button has its full size and can be
    // tapped.
    void shown(const std::string& message = "No connection") {
        failed.show(message);
        advance(kShowTime + 2 * kFrame);
    }

    // The view outlives each rebuild but its nodes do not, so tests fetch the nodes again after
    // another show().
    zv::NetworkFailedScreenView& view = root->getViews().networkFailedScreenView;
    zv::NetworkFailedScreenCtrl& failed = root->getCtrls().networkFailedScreenCtrl;
    int reconnects = 0;
};

TEST_F(NetworkFailedScreenTest, ShowBringsInTheMessageAndTheButton) {
    const size_t before = layers();
    failed.show("The server cannot be reached");
    ASSERT_TRUE(failed.isShowing());
    EXPECT_EQ(before + 3, layers());
    const auto& nodes = view.getScreenWidgets().getNodes();
    ASSERT_EQ(3u, nodes.size());
    engine::LayerColor* background = view.getBackground();
    engine::Node* holder = view.getButtonHolder();
    zv::LabelRichTTF* message = view.getMessage();
    EXPECT_EQ(background, nodes[0]);
    EXPECT_EQ(holder, nodes[1]);
    EXPECT_EQ(message, nodes[2]);
    EXPECT_EQ(400, background->getLocalZOrder());
    EXPECT_EQ(401, holder->getLocalZOrder());
    EXPECT_EQ(401, message->getLocalZOrder());
    EXPECT_EQ(engine::Size(1080, 1920), background->getContentSize());
    EXPECT_EQ(button(), holder->getPosition());
    EXPECT_FLOAT_EQ(0.4f * 1920, holder->getPositionY());

    zv::CommonButton* reconnect = view.getButton();
    EXPECT_EQ(holder, reconnect->getParent());
    EXPECT_EQ("Reconnect", reconnect->getAnswerLabel()->getString());
    const float scale = root->getBackgroundScale().x;
    EXPECT_EQ(scale, reconnect->getScale());
    const engine::Size size = reconnect->getContentSize();
    // Shifting the button by half its scaled size puts its middle on the holder's origin, so
    // scaling the holder grows the button from its centre.
    EXPECT_EQ(Vec2(-0.5f * size.width * scale, -0.5f * size.height * scale), reconnect->getPosition());
    EXPECT_EQ(Vec2(540, holder->getPositionY() + 1.5f * size.height * scale), message->getPosition());
    EXPECT_EQ("The server cannot be reached", message->getString());
    EXPECT_EQ(engine::Size(1080 * 0.9f, 2 * size.height * scale), message->getContentSize());
    EXPECT_FLOAT_EQ(0.35f * scale, message->getLettersScale());
    EXPECT_EQ(message->getLettersHeight(), message->getLineHeight());

    // No time has passed since show(), so these are the starting values of the animation.
    EXPECT_EQ(0, background->getOpacity());
    EXPECT_EQ(0.0f, holder->getScale());
    EXPECT_EQ(0.0f, message->getScale());
    advance(kShowTime / 2);
    EXPECT_GT(holder->getScale(), 0.5f);
    EXPECT_LT(message->getScale(), 1.0f);
    advance(kShowTime / 2 + 2 * kFrame);
    EXPECT_EQ(128, background->getOpacity());
    EXPECT_EQ(1.0f, holder->getScale());
    EXPECT_EQ(1.0f, message->getScale());
}

TEST_F(NetworkFailedScreenTest, OnlyTheButtonReacts) {
    int below = 0;
    addTarget(&below, 0, 0, 0);
    // The button's centre is (540, 768), which is 100 right of and above this target's corner, so
    // a tap on the button would also hit the target if the overlay let it through.
    addTarget(&below, 440, 668, 0);
    shown();
    tap(Vec2(100, 100));
    EXPECT_EQ(0, below);
    tap(button());
    EXPECT_EQ(1, reconnects);
    EXPECT_EQ(0, below);
}

TEST_F(NetworkFailedScreenTest, ReconnectWithoutAListenerDoesNothing) {
    // Replaces the fixture's listener with an empty callback, which the tap must survive.
    failed.setReconnectListener(zv::Callback());
    shown();
    tap(button());
    EXPECT_TRUE(failed.isShowing());
    EXPECT_EQ(0, reconnects);
}

TEST_F(NetworkFailedScreenTest, TheButtonIsDisabledThroughoutTheExit) {
    int below = 0;
    addTarget(&below, 440, 668, 0);
    shown();
    // Holds a reference, so the node can still be asked for its parent after the overlay has
    // dropped it.
    engine::RefPtr<engine::Node> holder(view.getButtonHolder());
    failed.hide();
    EXPECT_FALSE(view.getButton()->isEnabled());
    tap(button());
    advance(kShowTime / 2);
    EXPECT_TRUE(failed.isShowing());
    tap(button());
    EXPECT_EQ(0, reconnects);
    // The disabled button does not open a hole: the leaving overlay still keeps touches from the
    // target below.
    EXPECT_EQ(0, below);
    EXPECT_LT(holder->getScale(), 0.5f);
    EXPECT_LT(view.getBackground()->getOpacity(), 128);
    advance(kShowTime / 2 + 2 * kFrame);
    EXPECT_FALSE(failed.isShowing());
    EXPECT_EQ(nullptr, holder->getParent());
    tap(button());
    EXPECT_EQ(1, below);
    EXPECT_EQ(0, reconnects);
}

TEST_F(NetworkFailedScreenTest, SecondHideEndsWithTheFirst) {
    shown();
    failed.hide();
    advance(kShowTime / 2);
    // Halfway through the exit. If this call restarted the animation, the overlay would still be
    // showing after the remaining 0.25 seconds and two frames.
    failed.hide();
    advance(kShowTime / 2 + 2 * kFrame);
    EXPECT_FALSE(failed.isShowing());
    failed.hide();
    EXPECT_FALSE(failed.isShowing());
}

TEST_F(NetworkFailedScreenTest, ShowDuringTheExitRebuildsAndKeepsTheNewOverlay) {
    const size_t before = layers();
    shown("first");
    engine::RefPtr<engine::Node> old(view.getButtonHolder());
    failed.hide();
    advance(kShowTime / 2);
    failed.show("second");
    EXPECT_EQ(nullptr, old->getParent());
    EXPECT_EQ(before + 3, layers());
    EXPECT_TRUE(view.getButton()->isEnabled());
    // The interrupted exit had 0.25 seconds left. Waiting 0.5 passes that moment, so a leftover
    // removal step would have taken the new overlay away.
    advance(kShowTime);
    ASSERT_TRUE(failed.isShowing());
    EXPECT_EQ("second", view.getMessage()->getString());
    EXPECT_EQ(1.0f, view.getButtonHolder()->getScale());
    tap(button());
    EXPECT_EQ(1, reconnects);
}

TEST_F(NetworkFailedScreenTest, ShowWhileShownRebuildsWithTheNewMessage) {
    const size_t before = layers();
    shown("first");
    engine::Node* first = view.getMessage();
    failed.show("second");
    EXPECT_NE(first, view.getMessage());
    EXPECT_EQ(before + 3, layers());
    // Back at zero: the rebuilt overlay plays its entry from the start.
    EXPECT_EQ(0.0f, view.getButtonHolder()->getScale());
    EXPECT_EQ("second", view.getMessage()->getString());
}

TEST_F(NetworkFailedScreenTest, SetEnabledSwitchesTheButton) {
    shown();
    failed.setEnabled(false);
    tap(button());
    EXPECT_EQ(0, reconnects);
    failed.setEnabled(true);
    tap(button());
    EXPECT_EQ(1, reconnects);
}

TEST_F(NetworkFailedScreenTest, TheBusyOverlayCoversTheButton) {
    shown();
    zv::BusyScreenCtrl& busy = root->getCtrls().busyScreenCtrl;
    busy.show();
    // Tapped before the busy overlay has animated at all, since it must block from its first
    // moment.
    tap(button());
    advance(kShowTime + 2 * kFrame);
    tap(button());
    EXPECT_EQ(0, reconnects);
    busy.hide();
    advance(kShowTime + 2 * kFrame);
    tap(button());
    EXPECT_EQ(1, reconnects);
}

TEST_F(NetworkFailedScreenTest, HideWhileHiddenDoesNothing) {
    const size_t before = layers();
    // No nodes are built at this point, so both calls must cope with an empty view and create
    // nothing.
    failed.hide();
    failed.setEnabled(true);
    EXPECT_FALSE(failed.isShowing());
    EXPECT_EQ(before, layers());
}

}  // namespace
