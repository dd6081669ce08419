#include "FooterFixture.h"
#include "TestScreens.h"

#include "screens/overlays/NetworkFailedScreenCtrl.h"
#include "screens/overlays/NetworkFailedScreenView.h"
#include "core/Lib.h"
#include "core/events/EventBus.h"
#include "screens/overlays/BusyScreenCtrl.h"
#include "screens/overlays/BusyScreenView.h"
#include "screens/transitions/AppScreenTransitionCtrl.h"
#include "screens/transitions/heap/Transition.h"

#include "engine/renderer/Renderer.h"
#include "engine/scene/LayerColor.h"
#include "app/root/AppScreenView.h"
#include "app/root/AppScreenViewCtrls.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Vec2;

constexpr double kFrame = testing_support::EngineHarness::kFrame;
constexpr double kShowTime = 0.5;

// The real root screen with its footer: which layer a touch reaches and in
// which order the layers draw.
class AppScreenTouchOrderTest : public screens_testing::FooterFixture {
protected:
    AppScreenTouchOrderTest() { zv::EventBus::resetForTesting(); }
    ~AppScreenTouchOrderTest() override { zv::EventBus::resetForTesting(); }

    // Where the last frame drew `node`: the index of its first draw command,
    // -1 when it drew nothing.
    int drawnAt(const engine::Node* node) const {
        const auto& commands = director().getRenderer()->lastFrameCommands();
        for (size_t i = 0; i < commands.size(); ++i)
            if (commands[i].node == node) return static_cast<int>(i);
        return -1;
    }
    // The last draw command of the footer's nodes.
    int footerDrawnUntil() const {
        const auto& commands = director().getRenderer()->lastFrameCommands();
        int last = -1;
        for (size_t i = 0; i < commands.size(); ++i)
            for (const engine::Node* n = commands[i].node; n; n = n->getParent())
                if (n == root->getViews().footerView.getBottomMenu()) last = static_cast<int>(i);
        return last;
    }
    void tapEveryButton() {
        for (int i = 0; i < 5; ++i) click(i);
    }

    zv::BusyScreenCtrl& busy = root->getCtrls().busyScreenCtrl;
    zv::NetworkFailedScreenCtrl& failed = root->getCtrls().networkFailedScreenCtrl;
};

TEST_F(AppScreenTouchOrderTest, NoFooterButtonAnswersUnderTheLockOrAnOverlay) {
    showFooter();
    menuCtrl().setButtonSelected(0);
    struct Case {
        const char* name;
        std::function<void()> put;
        std::function<engine::Node*()> coverNode;
        std::function<void()> takeAway;
        bool logsLock;
    };
    const Case cases[] = {
        {"lock screen", [&] { lock().setLocked(true); }, [&] { return root->getChildren().back(); },
         [&] { lock().setLocked(false); }, true},
        {"busy overlay", [&] { busy.show(); }, [&] { return root->getViews().busyScreenView.getBackground(); },
         [&] {
             busy.hide();
             advance(kShowTime + 2 * kFrame);
         },
         false},
        {"network-failed overlay", [&] { failed.show("No connection"); },
         [&] { return root->getViews().networkFailedScreenView.getBackground(); },
         [&] {
             failed.hide();
             advance(kShowTime + 2 * kFrame);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicks.clear();
        c.put();
        step();
        const int coverAt = drawnAt(c.coverNode());
        EXPECT_GT(coverAt, footerDrawnUntil());
        log().clear();
        tapEveryButton();
        advance(kShowTime + 2 * kFrame);
        tapEveryButton();
        EXPECT_TRUE(clicks.empty());
        EXPECT_EQ(0, menu()->getSelectedIndex());
        EXPECT_EQ(c.logsLock, lock().isLocked());
        EXPECT_EQ(c.logsLock, log().contains("lock screen touches"));
        c.takeAway();
        // Nothing covers the footer any more: it answers.
        click(2);
        EXPECT_EQ(clicks, std::vector<int32_t>{2});
        menuCtrl().setButtonSelected(0);
    }
}

TEST_F(AppScreenTouchOrderTest, TheLockStaysUpUntilARunningTransitionEnds) {
    using screens_test::TestCtrl;
    using screens_test::TestView;
    showFooter();
    TestView first("FirstScreen", {Vec2(100, 600)});
    TestView second("SecondScreen", {Vec2(300, 600)});
    TestCtrl firstCtrl("first", nullptr);
    TestCtrl secondCtrl("second", nullptr);
    zv::heap::Transition slide;
    slide.setMoveLeft(root, &first, &firstCtrl, &second, &secondCtrl);
    root->getTransitionCtrl().addTransition(slide);
    zv::ScreenStateAdd add(&first, &firstCtrl);
    add.setScreen(root);
    add.set();
    zv::ScreenStateMain shown(&first, &firstCtrl);
    shown.set();
    root->setCurrentState(&shown);

    // Taken as the screens scenario takes it for a request.
    lock().setLocked(true);
    ASSERT_TRUE(root->getTransitionCtrl().makeTransition("FirstScreenState", "SecondScreenState"));
    advance(0.1);
    tapEveryButton();
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(lock().isLocked());
    EXPECT_TRUE(root->getTransitionCtrl().isTransitionPerforming());
    advance(kShowTime + 2 * kFrame);
    EXPECT_FALSE(root->getTransitionCtrl().isTransitionPerforming());
    EXPECT_FALSE(lock().isLocked());
    click(3);
    EXPECT_EQ(clicks, std::vector<int32_t>{3});

    root->setCurrentState(nullptr);
    for (TestView* view : {&first, &second}) {
        root->removeScreenView(*view);
        view->getScreenWidgets().clear();
    }
}

// Nodes with a global Z of their own against the overlays and the layers
// they share the root screen with: each is drawn and touched at its own
// global Z, whatever its local Z and its parent.
TEST_F(AppScreenTouchOrderTest, NodesWithTheirOwnGlobalZ) {
    int raised = 0;
    int sunk = 0;
    int plain = 0;
    // A target inside a holder at local Z 0, raised above the overlays.
    engine::Node* holder = engine::Node::create();
    root->addChild(holder, 0);
    engine::LayerColor* raisedTarget = addTarget(&raised, 0, 1000, 0);
    raisedTarget->retain();
    raisedTarget->removeFromParentAndCleanup(false);  // keeps its listener
    holder->addChild(raisedTarget);
    raisedTarget->release();
    raisedTarget->setGlobalZOrder(1);
    // Added last with the highest local Z, sunk below everything.
    engine::LayerColor* plainTarget = addTarget(&plain, 300, 1000, 0);
    engine::LayerColor* sunkTarget = addTarget(&sunk, 300, 1000, 900);
    sunkTarget->setGlobalZOrder(-1);

    step();
    EXPECT_EQ(0, drawnAt(sunkTarget));
    EXPECT_LT(drawnAt(plainTarget), drawnAt(raisedTarget));
    tap(Vec2(400, 1100));
    EXPECT_EQ(1, plain);
    EXPECT_EQ(0, sunk);

    busy.show();
    advance(kShowTime + 2 * kFrame);
    EXPECT_GT(drawnAt(raisedTarget), drawnAt(root->getViews().busyScreenView.getBackground()));
    tap(Vec2(100, 1100));
    tap(Vec2(400, 1100));
    EXPECT_EQ(1, raised);
    EXPECT_EQ(1, plain);
    EXPECT_EQ(0, sunk);
    busy.hide();
    advance(kShowTime + 2 * kFrame);

    // A subtree raised as a whole rises over the lock with every node of it.
    zv::Lib::setGlobalZOrderRecursive(holder, 2);
    lock().setLocked(true);
    tap(Vec2(100, 1100));
    EXPECT_EQ(2, raised);
    lock().setLocked(false);
}

}  // namespace
