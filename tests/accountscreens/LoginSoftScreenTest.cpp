// The optional sign-up prompt after a guest's quiz, driven through its
// controller on the root screen: the five-step entrance, the three choices
// and their one-tap guard, the Facebook failure, the total, and the morph
// from the result screen through the root screen's own transition.
#include "PromptsFixture.h"

#include "accountscreens/LoginSoftScreenScenario.h"
#include "quizscreens/QSResultScreenCtrl.h"
#include "screens/states/ScreenStateAdd.h"
#include "screens/states/ScreenStateMain.h"
#include "screens/transitions/AppScreenTransitionCtrl.h"
#include "ui/CommonButton.h"
#include "ui/buttons/CommonButtonWithLogo.h"
#include "ui/score/FlipScore.h"

#include "engine/menu/Menu.h"
#include "engine/menu/MenuItemLabel.h"
#include "engine/text/Label.h"
#include "app/root/AppScreenView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Soft = zv::LoginSoftScreenScenario;

// Shows the prompt before each test and offers taps on its three choices. Most tests call enter
// first, because the choices start away from their shown places and taps are aimed at where the
// widgets stand.
class LoginSoftScreenTest : public prompts_test::PromptsFixture {
protected:
    void SetUp() override {
        PromptsFixture::SetUp();
        showSoft();
    }
    void TearDown() override {
        // The state holds pointers to a view and a controller of the root screen, so it is
        // released before the base class takes its own set-up down.
        current.reset();
        PromptsFixture::TearDown();
    }
public:
    // Public: the cases' table names them.
    void tapFacebook() { tap(prompts_test::centreOf(softView().getFacebookButton()->getButton())); }
    void tapEmail() { tap(prompts_test::centreOf(softView().getEmailButton()->getButton())); }
    // Play again is a menu item and not a button with a logo, so it is tapped directly instead of
    // through getButton.
    void tapPlayAgain() { tap(prompts_test::centreOf(softView().getPlayAgainItem())); }
protected:
    // The entrance run to its end.
    void enter() {
        // The empty callback is enough here, since the end is reached by time: the entrance takes
        // about a second and 1.5 seconds leave room.
        softView().transformFromResultScreenToNextActionScreenLoginSoft(zv::Callback());
        advance(1.5);
    }
    // The order is fixed and a disabled choice reads "-", so a failed comparison shows which
    // choice is in the wrong state.
    std::vector<std::string> choicesEnabled() {
        return {softView().getFacebookButton()->isEnabled() ? "facebook" : "-",
                softView().getEmailButton()->isEnabled() ? "email" : "-",
                softView().getPlayAgainItem()->isEnabled() ? "again" : "-"};
    }

    // The root screen is handed only a raw pointer to this state, so the fixture has to keep it
    // alive while a transition uses it.
    std::unique_ptr<zv::ScreenStateMain> current;
};

TEST_F(LoginSoftScreenTest, TheEntranceRunsFiveStepsAndEndsOnceAfterTheLast) {
    zv::QSLoginSoftScreenView& view = softView();
    EXPECT_EQ(view.getPlayAgainMenu()->getPosition(), view.getMenuHiddenPosition());
    EXPECT_EQ(view.getFacebookButton()->getPosition(), view.getFacebookHiddenPosition());
    int done = 0;
    double doneAt = -1;
    double now = 0;
    // The callback reads the shared clock, which is advanced after each step, so doneAt is the
    // time at the start of the frame that ended the entrance.
    view.transformFromResultScreenToNextActionScreenLoginSoft([&](void* argument) {
        EXPECT_EQ(argument, nullptr);
        ++done;
        doneAt = now;
    });
    // The step of each tick, seen just after it.
    const struct {
        // The steps fall about a tenth of a second apart and the samples lie midway between them,
        // so a frame of rounding cannot change a result. For example, "Save your" is absent at
        // 0.05 and present at 0.15.
        double at;
        // Both labels hold a single space, not an empty string, until their step comes.
        const char* save;
        const char* progress;
        bool facebookMoving;
        bool emailMoving;
        bool menuMoving;
    } ticks[] = {
        {0.05, " ", " ", false, false, false},      {0.15, "Save your", " ", false, false, false},
        {0.25, "Save your", "progress:", false, false, false}, {0.35, "Save your", "progress:", true, false, false},
        {0.45, "Save your", "progress:", true, true, false},   {0.55, "Save your", "progress:", true, true, true},
    };
    for (const auto& tick : ticks) {
        // The clock runs on from row to row and never goes back, so the rows must stay in
        // ascending order of time.
        for (; now < tick.at; now += kFrame) step();
        SCOPED_TRACE(tick.at);
        EXPECT_EQ(view.getSaveLabel()->getString(), tick.save);
        EXPECT_EQ(view.getProgressLabel()->getString(), tick.progress);
        EXPECT_EQ(view.getFacebookButton()->getPosition() != view.getFacebookHiddenPosition(), tick.facebookMoving);
        // The e-mail button is measured against the Facebook button's hidden height and counts as
        // moving once it is above that.
        EXPECT_EQ(view.getEmailButton()->getPositionY() > view.getFacebookHiddenPosition().y, tick.emailMoving);
        EXPECT_EQ(view.getPlayAgainMenu()->getPosition() != view.getMenuHiddenPosition(), tick.menuMoving);
    }
    EXPECT_EQ(done, 0);
    // Running on to 2 seconds, well past the end, would expose a callback that fires twice.
    for (; now < 2.0; now += kFrame) step();
    EXPECT_EQ(done, 1);
    // The menu sets off last, between 0.45 and 0.55, and the end is due only after its movement,
    // at about 1 second.
    EXPECT_GE(doneAt, 0.95);
    EXPECT_LE(doneAt, 1.1);
    EXPECT_EQ(view.getFacebookButton()->getPosition(), view.getFacebookShownPosition());
    EXPECT_EQ(view.getEmailButton()->getPosition(), view.getEmailShownPosition());
    EXPECT_EQ(view.getPlayAgainMenu()->getPosition(), view.getMenuShownPosition());
    EXPECT_EQ(view.getSaveLabel()->getOpacity(), 255);
    EXPECT_EQ(view.getProgressLabel()->getOpacity(), 255);
}

TEST_F(LoginSoftScreenTest, ASecondTapOnAnyChoiceDoesNothing) {
    const struct {
        const char* name;
        // A pointer to a member function lets each row name its own first tap.
        void (LoginSoftScreenTest::*tapIt)();
        std::vector<std::string> events;
        std::vector<std::string> transitions;
    } cases[] = {
        {"facebook", &LoginSoftScreenTest::tapFacebook, {"facebook.login"}, {}},
        {"email", &LoginSoftScreenTest::tapEmail, {}, {"SignUpScreenState"}},
        // The new game's start opens the matching screen.
        {"play again", &LoginSoftScreenTest::tapPlayAgain, {"game.single.setup", "game.single.start"},
         {"OpponentMatchingScreenState"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous row left all the choices switched off, so each row starts from a prompt
        // shown and entered again.
        showSoft();
        enter();
        recorder->events.clear();
        (this->*c.tapIt)();
        // One tap switches off the controller and all three widgets, not just the choice that was
        // tapped.
        EXPECT_FALSE(soft().isEnabled());
        EXPECT_EQ(choicesEnabled(), (std::vector<std::string>{"-", "-", "-"}));
        // Again, and the other two choices.
        tapFacebook();
        tapEmail();
        tapPlayAgain();
        // Direct calls go round the disabled widgets, so these three lines test the controller's
        // own guard.
        soft().signupFacebookPressed();
        soft().signupEmailPressed();
        soft().playAgainPressed();
        // Each choice has been tried three times in its own row, by the first tap, a second tap
        // and a direct call, yet its outcome may appear only once.
        EXPECT_EQ(named(), c.events);
        EXPECT_EQ(transitions(), c.transitions);
    }
    screenshot("login-soft-chosen");
}

TEST_F(LoginSoftScreenTest, AFailedFacebookLogInEnablesTheChoicesOnceBuilt) {
    hide(softView());
    // The prompt has no widgets at this point, so the event must pass without touching any.
    publish("facebook.end.login.failed");  // nothing to enable yet
    showSoft();
    enter();
    tapFacebook();
    EXPECT_EQ(choicesEnabled(), (std::vector<std::string>{"-", "-", "-"}));
    publish("facebook.end.login.failed");
    EXPECT_EQ(choicesEnabled(), (std::vector<std::string>{"facebook", "email", "again"}));
    EXPECT_TRUE(soft().isEnabled());
    recorder->events.clear();
    // Another choice works after the failure, which shows that the guard itself was lifted and not
    // only the look of the buttons.
    tapEmail();
    EXPECT_EQ(transitions(), std::vector<std::string>{"SignUpScreenState"});
}

TEST_F(LoginSoftScreenTest, ArrivalShowsTheProfilesTotalWithoutFlipping) {
    loadProfile(R"("totalPoints":1234)");
    transitionBegun("QSResultScreenState", Soft::kState);
    frames(2);
    // Only two frames have passed, so the whole number must be set at once and not reached by
    // flipping.
    EXPECT_EQ(softView().getTotalScore()->getValueStr(), "1234");
    enter();
    screenshot("login-soft");
}

TEST_F(LoginSoftScreenTest, TheMorphFromTheResultScreenEndsWithTheEntrance) {
    loadProfile(R"("totalPoints":980)");
    // The prompt is taken away first, so that the transition has to build its widgets itself.
    hide(softView());
    zv::AppScreenView& views = root->getViews();
    zv::AppScreenViewCtrls& all = ctrls();
    // The result screen is put on the root by hand: this state adds its widgets, and the main
    // state below then places them. The order matters, as the transition sets out from that main
    // state.
    zv::ScreenStateAdd add(&views.qsResultScreenView, &all.qsResultScreenCtrl);
    add.setScreen(root);
    add.set();
    current = std::make_unique<zv::ScreenStateMain>(&views.qsResultScreenView, &all.qsResultScreenCtrl);
    current->set();
    root->setCurrentState(current.get());
    // The same total as in the profile, so the number matches on both sides of the change of
    // screens.
    all.qsResultScreenCtrl.setTotalPoints("980");

    ASSERT_TRUE(root->makeTransition(Soft::kState));
    zv::AppScreenTransitionCtrl& transitions = root->getTransitionCtrl();
    zv::QSLoginSoftScreenView& view = softView();
    double took = 0;
    // The limit of 3 seconds turns a transition that never ends into a failed check below instead
    // of an endless loop.
    for (; took < 3 && transitions.isTransitionPerforming(); took += kFrame) {
        step();
        // The window keeps clear of both ends of the roughly one-second morph, and the widgets are
        // asked for first because they may not be built yet.
        if (took > 0.2 && took < 0.8 && view.hasWidgets()) {
            // The total stays hidden under the result screen's; the choices rise.
            EXPECT_FALSE(view.getTotalScore()->isVisible());
            EXPECT_TRUE(view.getPlayAgainMenu()->isVisible());
            EXPECT_TRUE(view.getSaveLabel()->isVisible());
        }
    }
    pump();
    ASSERT_FALSE(transitions.isTransitionPerforming());
    // The same lower bound as for the entrance on its own, so the transition may not finish ahead
    // of it.
    EXPECT_GE(took, 0.95);
    ASSERT_TRUE(view.hasWidgets());
    EXPECT_TRUE(view.getTotalScore()->isVisible());
    EXPECT_EQ(view.getTotalScore()->getValueStr(), "980");
    EXPECT_EQ(view.getPlayAgainMenu()->getPosition(), view.getMenuShownPosition());
    EXPECT_EQ(view.getSaveLabel()->getString(), "Save your");
    EXPECT_TRUE(soft().isEnabled());
    screenshot("login-soft-after-the-result-screen");
    // The root is cleared while the state it was given still exists; TearDown releases that state
    // afterwards.
    root->clear();
}

}  // namespace
