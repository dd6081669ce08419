// The next-action screen brought in from the result screen by the root
// screen's own transition: the entrance runs inside it, the transition ends
// once the friend button has arrived, and the screen is left usable.
#include "quizscreens/QSNextActionLoggedInScreenView.h"

#include "QuizScreensFixture.h"

#include "core/events/EventBus.h"
#include "quizscreens/QSNextActionLoggedInScreenCtrl.h"
#include "screens/root/AppScreen.h"
#include "screens/root/AppScreenCtrl.h"
#include "screens/states/ScreenStateAdd.h"
#include "screens/states/ScreenStateMain.h"
#include "screens/transitions/AppScreenTransitionCtrl.h"
#include "ui/CommonButton.h"
#include "ui/score/FlipScore.h"

#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "app/root/AppScreenView.h"
#include "app/root/AppScreenViewCtrls.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The root screen, the event bus and the configuration are shared objects, so the fixture resets
// them on both sides of a test to keep one run from affecting the next.
class NextActionEntranceOnRootTest : public quizscreens_test::QuizScreensFixture {
protected:
    // The resets come before getInstance(), so the root is fetched after old state is gone. The
    // background scale is read from that root and therefore has to follow it.
    NextActionEntranceOnRootTest() {
        zv::EventBus::resetForTesting();
        zv::AppScreenCtrl::resetForTesting();
        root = zv::AppScreenCtrl::getInstance()->get();
        scene()->addChild(root);
        zv::Config::getInstance()->backgroundScale = root->getBackgroundScale();
    }
    // The root is cleared while its controller and the current state still exist: the controller
    // is reset afterwards, and members are destroyed only after this body ends.
    ~NextActionEntranceOnRootTest() override {
        root->clear();
        zv::Config::getInstance()->backgroundScale = engine::Vec2();
        zv::AppScreenCtrl::resetForTesting();
        zv::EventBus::resetForTesting();
    }

    zv::AppScreen* root = nullptr;
    // The root receives this state as a raw pointer, so the fixture keeps it alive through the
    // transition.
    std::unique_ptr<zv::ScreenStateMain> current;
};

TEST_F(NextActionEntranceOnRootTest, TheTransitionEndsWithTheEntrance) {
    zv::AppScreenView& views = root->getViews();
    zv::AppScreenViewCtrls& ctrls = root->getCtrls();
    // The result screen is first added to the root and then made the current state, which gives
    // the transition a screen to leave.
    zv::ScreenStateAdd add(&views.qsResultScreenView, &ctrls.qsResultScreenCtrl);
    add.setScreen(root);
    add.set();
    current = std::make_unique<zv::ScreenStateMain>(&views.qsResultScreenView, &ctrls.qsResultScreenCtrl);
    current->set();
    root->setCurrentState(current.get());
    // The total is set on the result screen only; the check for "1234" at the end shows that it
    // reaches the next screen.
    ctrls.qsResultScreenCtrl.setTotalPoints("1234");

    ASSERT_TRUE(root->makeTransition("QSNextActionLoggedInScreenState"));
    zv::AppScreenTransitionCtrl& transitions = root->getTransitionCtrl();
    zv::QSNextActionLoggedInScreenView& screen = views.qsNextActionLoggedInScreenView;
    double took = 0;
    // The 3 s limit turns a transition that never ends into a failed assertion below instead of an
    // endless loop.
    for (; took < 3 && transitions.isTransitionPerforming(); took += kFrame) {
        step();
        if (took < 0.5) {
            EXPECT_TRUE(transitions.isTransitionPerforming());
            // The widgets may not exist yet in the first frames, so they are checked only once
            // they do.
            if (screen.hasWidgets()) {
                // The total shows only once the entrance has ended; the main
                // button is there from the start.
                EXPECT_FALSE(screen.getTotalScore()->isVisible());
                EXPECT_FALSE(screen.getTotalCaption()->isVisible());
                EXPECT_TRUE(screen.getMainButton()->isVisible());
            }
        }
    }
    pump();
    ASSERT_FALSE(transitions.isTransitionPerforming());
    // The sum is 2 * 0.1 + 0.5 = 0.7 s; the bound of 0.69 leaves room for rounding in the added
    // frame times.
    EXPECT_GE(took, 0.69);  // two ticks of 0.1 s, then the friend button's 0.5 s
    ASSERT_TRUE(screen.hasWidgets());
    EXPECT_EQ(screen.getMainButton()->getPosition(), screen.getMainButtonPosition());
    EXPECT_EQ(screen.getFriendButton()->getPosition(), screen.getFriendButtonPosition());
    EXPECT_TRUE(screen.getTotalScore()->isVisible());
    EXPECT_TRUE(screen.getTotalCaption()->isVisible());
    EXPECT_EQ(screen.getTotalScore()->getValueStr(), "1234");
    EXPECT_TRUE(screen.getMainButton()->isEnabled());
    ctrls.qsNextActionLoggedInScreenCtrl.setMode(1);
    EXPECT_FALSE(screenshot("next-action-after-the-result-screen").empty());
}

}  // namespace
