/*
 * Checks what the home screen shows once the screen framework reports an arrival. A test sets the
 * player's profile, sends the "begun" and "ended" events through arrive() or transition(), lets
 * time pass and reads the mode, the background, the header, the feed and the alerts. The profile
 * drives the outcome: an active level-up gives mode 2 and a notice, a plain profile gives mode 1,
 * and one without an id leaves the screen as it was.
 */
#include "HomeAppFixture.h"

#include "core/config/Config.h"
#include "screens/frame/BottomMenuCtrl.h"
#include "screens/frame/FooterCtrl.h"
#include "screens/frame/HeaderCtrl.h"

#include "engine/text/Label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Arrivals on the home screen as the screen framework reports them, with
// the models as the start-up chain leaves them.
class HomeScreenArrivalTest : public home_test::HomeAppFixture {
protected:
    void transition(const char* phase, const std::string& from = "LoadingScreenState") {
        zv::ApiObject data;
        data["from"] = from;
        data["to"] = "HomeScreenState";
        recorder->sendEvent(std::string("screens.makeTransition.") + phase, data);
    }
    // Sends the phases in their usual order and then lets a second pass, so that what the arrival
    // puts off is done before the checks.
    void arrive(const std::string& from = "LoadingScreenState") {
        transition("begun", from);
        transition("ended", from);
        advance(1.0);
    }
    void profile(const std::string& json) { models->playerProfile.set(json); }
    // An alert is recorded as title, message and up to three buttons joined by bars, so a lone Ok
    // leaves the last two places empty.
    static constexpr const char* kNotice =
        "Info|Congratulations on earning 10k points. You now have the opportunity to level-up!\n"
        "For this level, you have 3 chances each 24-hours to beat the Zevolant. If you win, you will advance to "
        "the next level.|Ok||";
};

TEST_F(HomeScreenArrivalTest, ArrivingHomeShowsThePlayerAndTheFeedFromTheModels) {
    profile(R"({"id":"p1","nickname":"Cleo","authLevel":1,"level":4})");
    // Another button is selected first, so that the 0 below shows the arrival moved the selection.
    ctrls().footerCtrl.getBottomMenuCtrl().setButtonSelected(3);
    arrive();
    EXPECT_EQ(home().getMode(), 1);
    EXPECT_EQ(root->getBackgroundMode(), zv::AppScreen::NormalBackground);
    EXPECT_EQ(view().getNicknameLabel()->getString(), "Cleo");
    EXPECT_EQ(ctrls().footerCtrl.getBottomMenuCtrl().getSelectedIndex(), 0);
    EXPECT_EQ(feed()->itemIndexByType(zv::FeedType::EmailVerification), 1);
    // The verification row that an authLevel of 1 brings takes position 1 and pushes the no-games
    // row to 2.
    EXPECT_EQ(feed()->itemIndexByType(zv::FeedType::NoGames), 2);
    EXPECT_TRUE(alerts.empty());
    screenshot("home-arrived-mode-1");
}

TEST_F(HomeScreenArrivalTest, TheLevelUpNoticeComesOncePerProfileUntilLevelUpEnds) {
    // Begins with a comma and closes the object, so it only fits after a text such as {"id":"p7"
    // that is left open.
    const std::string levelUp = R"(,"isLevelUpActive":true,"tries":"3","hours":"24"})";
    profile(R"({"id":"p7")" + levelUp);
    arrive();
    EXPECT_EQ(home().getMode(), 2);
    EXPECT_EQ(root->getBackgroundMode(), zv::AppScreen::DarkBackground);
    EXPECT_EQ(lastAlert(), kNotice);
    // Closes the notice, so that the next arrival does not meet one still open.
    answerAlert(-1);
    screenshot("home-arrived-mode-2");

    arrive("StatScreenState");
    EXPECT_EQ(alerts.size(), 1u) << "the same profile again";

    profile(R"({"id":"p8")" + levelUp);
    arrive("StatScreenState");
    EXPECT_EQ(alerts.size(), 2u) << "another profile";
    answerAlert(-1);

    // Level-up over and begun again: the notice comes back.
    profile(R"({"id":"p7"})");
    // Without isLevelUpActive this arrival ends level-up for the player, which is what lets p7 be
    // told a second time below.
    arrive("StatScreenState");
    EXPECT_EQ(home().getMode(), 1);
    EXPECT_EQ(root->getBackgroundMode(), zv::AppScreen::NormalBackground);
    profile(R"({"id":"p7")" + levelUp);
    arrive("StatScreenState");
    EXPECT_EQ(alerts.size(), 3u);
    EXPECT_EQ(lastAlert(), kNotice);
    answerAlert(-1);
}

TEST_F(HomeScreenArrivalTest, AnEmptyProfileLeavesTheHeaderAsBuiltYetRecordsTheFirstGameFlag) {
    // Config is one shared instance, so a true left from elsewhere would make the last check pass
    // by itself.
    zv::Config::getInstance()->setFirstGameWasStarted(false);
    // The other arrivals here give mode 1 or 2, so a 7 found afterwards shows that the mode was
    // left alone.
    home().setMode(7);
    profile(R"({"zvModifiers":["firstStartWithGame"]})");
    arrive();
    EXPECT_EQ(home().getMode(), 7);
    EXPECT_EQ(view().getNicknameLabel()->getOpacity(), 0);
    EXPECT_EQ(home().getShowPlayerCount(), 0);
    EXPECT_TRUE(feed()->getItems().size() <= 1u);
    EXPECT_TRUE(zv::Config::getInstance()->isFirstGameWasStarted());
}

// From the empty start state the end comes before the beginning: the lock
// still goes and the screen is still filled.
TEST_F(HomeScreenArrivalTest, AnArrivalWhoseEndComesFirstClearsTheLockAndFillsTheScreen) {
    profile(R"({"id":"p1","nickname":"Cleo","authLevel":2})");
    // Set by hand, so that the check below can tell that the arrival took the lock away.
    standing().homeScreenScenario.setHomeScreenTransitionLocked(true);
    // The timer belongs to a different Scenario and is due after 0.5 seconds, well within the
    // second that passes below. It stays silent only if the arrival stops it.
    zv::Scenario other;
    bool fired = false;
    other.startTimer([&fired](float) { fired = true; }, 0.5f, "answerTimer");
    step();
    transition("ended", "EmptyState");
    transition("begun", "EmptyState");
    advance(1.0);
    EXPECT_FALSE(standing().homeScreenScenario.isHomeScreenTransitionLocked());
    EXPECT_FALSE(fired);
    EXPECT_EQ(view().getNicknameLabel()->getString(), "Cleo");
    // With an authLevel of 2 there is no verification row, and -1 means that the feed has no such
    // item.
    EXPECT_EQ(feed()->itemIndexByType(zv::FeedType::EmailVerification), -1);
}

// The header's reset of the tap code lives on the root node; a series whose
// reset went with the root's callbacks starts over instead of never
// resetting.
TEST_F(HomeScreenArrivalTest, ATapSeriesBegunBeforeTheRootsCallbacksWentStillResets) {
    zv::HeaderCtrl& header = ctrls().headerCtrl;
    header.testModeTapsEnabled = true;
    header.resetTestModeSet();
    header.checkTestMode(1);
    // Takes away the reset that the first tap left on the root node, while the tap itself stays
    // entered.
    root->unscheduleAllCallbacks();
    arrive();
    // Waits one second longer than the reset takes. Were the early tap still there, the taps
    // entered next would not equal the code.
    advance(zv::HeaderCtrl::kTestModeSeconds + 1);
    for (int button : zv::HeaderCtrl::testModeTapCodeSetting()) header.checkTestMode(button);
    EXPECT_EQ(header.getEnteredTaps(), zv::HeaderCtrl::testModeTapCodeSetting());
    header.resetTestModeSet();
    header.testModeTapsEnabled = false;
}

}  // namespace
