// The quiz screens handed on through the real transition table: question
// to win/lose to result, and win/lose to the friend result. What the player
// saw on one screen is what the next one starts with.
#include "screens/RootScreenFixture.h"
#include "support/LogCapture.h"

#include "core/config/Config.h"
#include "core/events/EventBus.h"
#include "quizscreens/PlayerPanel.h"
#include "quizscreens/PlayersPanel.h"
#include "quizscreens/QSNextActionLoggedInScreenView.h"
#include "quizscreens/QSResultWithFriendScreenOneRoundView.h"
#include "quizscreens/question/QuestionCounter.h"
#include "quizscreens/question/TV.h"
#include "screens/states/ScreenStateAdd.h"
#include "screens/states/ScreenStateMain.h"
#include "screens/states/ScreenStateMovedDownOneHeight.h"
#include "screens/states/ScreenStateMovedUpOneHeight.h"
#include "screens/transitions/TransitionScript.h"
#include "ui/AvatarFrame.h"
#include "ui/CommonButton.h"
#include "ui/score/FlipScore.h"

#include "engine/text/Label.h"
#include "engine/textures/TextureCache.h"
#include "app/root/AppScreenView.h"
#include "app/root/AppScreenViewCtrls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using screens_testing::RootScreenFixture;

// The length of one harness frame in seconds, used to count simulated time in the loops that wait
// for a transition.
constexpr double kFrame = testing_support::EngineHarness::kFrame;

// What a player panel shows.
std::string shownBy(const zv::PlayerPanel* panel) {
    // Joins nickname, avatar, level and score in that order, for example
    // "Rosalind|zevolant-avatar.png|7|120". One comparison then covers the whole panel, and the
    // string stays valid after the panel is gone.
    return panel->getNicknameLabel()->getString() + "|" + panel->getAvatarFrame()->getAvatar() + "|" +
           panel->getAvatarFrame()->getLevel() + "|" + panel->getScore()->getValueStr();
}

// Fixture for whole chains of transitions. putUp() sets the starting screen without animation,
// seatPlayers() fills its player panels, and runTo() makes a transition and waits for its end, so
// they are called in that order.
class QuizMorphChainTest : public RootScreenFixture {
protected:
    QuizMorphChainTest() {
        // The bus is shared between tests, so it is reset on the way in as well as on the way out.
        zv::EventBus::resetForTesting();
        zv::Config::getInstance()->setDeviceType("iphone6plus");
    }
    ~QuizMorphChainTest() override {
        // The screens are cleared first and the bus is reset after them, so clearing still finds
        // the bus as the test used it.
        root->clear();
        zv::EventBus::resetForTesting();
    }

    zv::AppScreenView& views() { return root->getViews(); }
    zv::AppScreenViewCtrls& ctrls() { return root->getCtrls(); }

    // The screen up on its main place with the header above and the footer
    // below the display, as after the way into a quiz; current from now on.
    void putUp(const std::string& viewId) {
        zv::TransitionScript script(root);
        // The requested screen comes last on purpose: `current` is replaced on each pass and must
        // end as that screen's state, not the header's or the footer's.
        for (const std::string& id : {views().headerView.getId(), views().footerView.getId(), viewId}) {
            zv::ScreenView* view = nullptr;
            zv::ScreenCtrl* screenCtrl = nullptr;
            // A failed assertion leaves this helper alone, not the test that called it; the id in
            // the message tells which screen was not found.
            ASSERT_TRUE(script.findScreen(id, view, screenCtrl)) << id;
            zv::ScreenStateAdd add(view, screenCtrl);
            add.setScreen(root);
            // The add state goes first and the main state after it, so the widgets are on the root
            // screen before they are placed.
            add.set();
            current = std::make_unique<zv::ScreenStateMain>(view, screenCtrl);
            current->set();
            // The header and the footer are first put on their main places and then moved one
            // height away, up for the header and down for the footer.
            if (view == &views().headerView) zv::ScreenStateMovedUpOneHeight(view, screenCtrl).set();
            if (view == &views().footerView) zv::ScreenStateMovedDownOneHeight(view, screenCtrl).set();
        }
        // The root screen is given a bare pointer, so the state is kept in a member of the fixture
        // and not in a local of this method.
        root->setCurrentState(current.get());
    }
    // Runs the request to its end, a frame at a time.
    bool runTo(const std::string& to) {
        // A refused request returns false at once, without waiting.
        if (!root->makeTransition(to)) return false;
        // Six simulated seconds are the limit. A transition that never ends makes the result false
        // instead of hanging the test.
        for (double t = 0; t < 6.0 && root->getTransitionCtrl().isTransitionPerforming(); t += kFrame) step();
        pump();
        return !root->getTransitionCtrl().isTransitionPerforming();
    }
    void seatPlayers() {
        // The left player is filled through the controller alone. For the right one the avatar and
        // the level are set straight on the panel further down.
        zv::QSQuestionScreenCtrl& question = ctrls().qsQuestionScreenCtrl;
        question.setLeftPlayerAvatar("zevolant-avatar.png");
        question.setLeftPlayerLevel("7");
        question.showLeftPlayerNickname("Rosalind");
        question.setLeftPlayerScore("120");
        question.showRightPlayerNickname("Zevolant");
        question.setRightPlayerScore("80");
        zv::PlayerPanel* right = views().qsQuestionScreenView.getPlayersPanel()->getRightPlayerPanel();
        right->setAvatar("zevolant-avatar.png");
        right->setLevel("9");
        // Lets a second pass, so that the panels are read after the new values have been shown.
        advance(1);
    }

    std::unique_ptr<zv::ScreenStateMain> current;
};

TEST_F(QuizMorphChainTest, QuestionToWinLoseToResultHandsOnThePlayersAndPoints) {
    putUp("QSQuestionScreen");
    seatPlayers();
    const zv::PlayersPanel* question = views().qsQuestionScreenView.getPlayersPanel();
    // Taken as text before the transition, because the question screen's panels need not outlive
    // it.
    const std::string left = shownBy(question->getLeftPlayerPanel());
    const std::string right = shownBy(question->getRightPlayerPanel());
    EXPECT_EQ(left, "Rosalind|zevolant-avatar.png|7|120");
    zv::QSQuestionScreenCtrl& questionCtrl = ctrls().qsQuestionScreenCtrl;
    // Markers 0, 1 and 9 are set and the rest left alone, so the later check covers both ends of
    // the counter, both verdicts and an untouched place.
    questionCtrl.showQuestionMarker(0, zv::QSQuestionScreenCtrl::kCounterRight);
    questionCtrl.showQuestionMarker(1, zv::QSQuestionScreenCtrl::kCounterWrong);
    questionCtrl.showQuestionMarker(9, zv::QSQuestionScreenCtrl::kCounterRight);
    advance(1);

    // While the question screen slides its answers out, of the win/lose
    // screen only the TV and the first two verdict lines show.
    ASSERT_TRUE(root->makeTransition("QSWinLoseScreenState"));
    // Six frames are enough for the win/lose screen to exist but too few for the transition to
    // end, which is asserted after the visibility check.
    frames(6);
    zv::QSWinLoseScreenView& winLose = views().qsWinLoseScreenView;
    ASSERT_NE(winLose.getPlayersPanel(), nullptr);
    const std::vector<engine::Node*> during{static_cast<engine::Node*>(winLose.getTv()), winLose.getResultLabel(), winLose.getResultLabel2()};
    // Each widget is compared both ways: those in the list must show and all others must be
    // hidden.
    for (engine::Node* node : winLose.getScreenWidgets().getNodes())
        EXPECT_EQ(node->isVisible(), std::find(during.begin(), during.end(), node) != during.end());
    ASSERT_TRUE(root->getTransitionCtrl().isTransitionPerforming());
    // The request has been made already, so this waits in the manner of runTo() without asking for
    // the transition again.
    for (double t = 0; t < 6.0 && root->getTransitionCtrl().isTransitionPerforming(); t += kFrame) step();
    ASSERT_FALSE(root->getTransitionCtrl().isTransitionPerforming());
    EXPECT_EQ(shownBy(winLose.getPlayersPanel()->getLeftPlayerPanel()), left);
    EXPECT_EQ(shownBy(winLose.getPlayersPanel()->getRightPlayerPanel()), right);
    // The counter's markers came along.
    const zv::QuestionCounter* counter = winLose.getQuestionCounter();
    // The win/lose screen has a counter of its own, so equal markers mean that the states were
    // copied over.
    EXPECT_EQ(counter->getQuestionState(0), zv::QSQuestionScreenCtrl::kCounterRight);
    EXPECT_EQ(counter->getQuestionState(1), zv::QSQuestionScreenCtrl::kCounterWrong);
    EXPECT_EQ(counter->getQuestionState(5), 1);  // not played
    EXPECT_EQ(counter->getQuestionState(9), zv::QSQuestionScreenCtrl::kCounterRight);
    for (engine::Node* node : winLose.getScreenWidgets().getNodes()) EXPECT_TRUE(node->isVisible());
    // The input lock must be released once the transition has ended, or the player could not go
    // on.
    EXPECT_FALSE(lock().isLocked());
    // The picture is put into the texture cache under the name that showImage() asks for next.
    engine::TextureCache::getInstance()->addImage("text-in-tv-bg.jpg");
    ctrls().qsWinLoseScreenCtrl.showImage("text-in-tv-bg.jpg");
    ctrls().qsWinLoseScreenCtrl.setQuizResultLabel("You Won!");
    // The left score goes from 120 to 150 while the right one stays at 80. The new value is the
    // one the result screen has to take over.
    ctrls().qsWinLoseScreenCtrl.setPlayersPanelPoints(150, 80);
    ctrls().qsWinLoseScreenCtrl.setTotalPoints("1000");
    advance(1);
    EXPECT_FALSE(screenshot("chain-winlose").empty());
    // Read again because the text taken on the question screen still says 120.
    const std::string won = shownBy(winLose.getPlayersPanel()->getLeftPlayerPanel());
    EXPECT_EQ(won, "Rosalind|zevolant-avatar.png|7|150");

    ASSERT_TRUE(runTo("QSResultScreenState"));
    // The starting total for the counting below.
    ctrls().qsResultScreenCtrl.setTotalPoints("1000");
    zv::QSResultScreenView& result = views().qsResultScreenView;
    ASSERT_NE(result.getLeftPlayerPanel(), nullptr);
    EXPECT_EQ(shownBy(result.getLeftPlayerPanel()), won);
    for (engine::Node* node : result.getScreenWidgets().getNodes()) EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(winLose.getPlayersPanel(), nullptr);  // the win/lose screen went
    EXPECT_FALSE(lock().isLocked());

    int done = 0;
    // The 150 points are added first and the bonus of 25 after them: 1000 + 150 = 1150, then 1150
    // + 25 = 1175. `done` counts the calls, so a callback made twice fails as well.
    ctrls().qsResultScreenCtrl.transferResultPointsAndShowBonuses(150, {{25, "Fast fingers"}},
                                                                  [&done](void*) { ++done; });
    // Five steps of 0.16 make 0.8 seconds: the points have been counted in, but the bonus has not.
    for (int i = 0; i < 5; ++i) step(0.16);
    EXPECT_EQ(result.getTotalPoints()->getValueStr(), "1150");
    // The points have moved to the total, so the player's own score is blank and not "0".
    EXPECT_EQ(result.getLeftPlayerPanel()->getScore()->getValueStr(), "");
    // Two seconds after the start, a moment picked for the picture; the total is not checked again
    // until the bonus is done.
    advance(1.2);
    EXPECT_FALSE(screenshot("chain-result-bonus").empty());
    advance(3);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(result.getTotalPoints()->getValueStr(), "1175");

    // On to the next action: the counted total is the one it shows.
    ASSERT_TRUE(runTo("QSNextActionLoggedInScreenState"));
    zv::QSNextActionLoggedInScreenView& next = views().qsNextActionLoggedInScreenView;
    ASSERT_TRUE(next.hasWidgets());
    // The test gives this screen no total, so 1175 can only have come over from the result screen.
    EXPECT_EQ(next.getTotalScore()->getValueStr(), "1175");
    EXPECT_TRUE(next.getTotalScore()->isVisible());
    EXPECT_TRUE(next.getTotalCaption()->isVisible());
    EXPECT_TRUE(next.getMainButton()->isVisible());
    EXPECT_EQ(result.getLeftPlayerPanel(), nullptr);  // the result screen went
    EXPECT_FALSE(lock().isLocked());
    ctrls().qsNextActionLoggedInScreenCtrl.setMode(1);
    advance(1);
    EXPECT_FALSE(screenshot("chain-next-action").empty());
}

// The strip is raised above the other widgets while the avatars fly to the
// friend result's frames; the transition ends when the right panel has
// shrunk.
TEST_F(QuizMorphChainTest, WinLoseToTheFriendResultRaisesTheStrip) {
    // The chain starts at the question screen because the win/lose screen takes its players from
    // there.
    putUp("QSQuestionScreen");
    seatPlayers();
    ASSERT_TRUE(runTo("QSWinLoseScreenState"));
    const zv::PlayersPanel* strip = views().qsWinLoseScreenView.getPlayersPanel();
    ASSERT_NE(strip, nullptr);
    // Opened before the request, so the check at the end covers the log of the whole transition.
    testing_support::LogCapture log;
    ASSERT_TRUE(root->makeTransition("QSResultWithFriendScreenState"));
    // A single frame, to catch the strip while the avatars are still on their way.
    step();
    pump();
    EXPECT_EQ(strip->getLocalZOrder(), 10);
    EXPECT_FLOAT_EQ(strip->getGlobalZOrder(), 10.0f);
    // The avatars land on the friend result's two avatar frames (entries 5
    // and 8 of what it registers), at their scales.
    const zv::ScreenViewTool& target = views().qsResultWithFriendScreenOneRoundView.getScreenWidgets();
    // Entry 8 is read below, so at least nine positions must be registered.
    ASSERT_GT(target.getPositions().size(), 8u);
    // After 0.6 seconds the avatars have landed, yet the transition must still be running, since
    // it waits for the right panel to shrink.
    advance(0.6);
    ASSERT_TRUE(root->getTransitionCtrl().isTransitionPerforming());
    const struct {
        const zv::PlayerPanel* panel;
        size_t entry;
    } avatars[] = {{strip->getLeftPlayerPanel(), 5}, {strip->getRightPlayerPanel(), 8}};
    for (const auto& a : avatars) {
        const engine::Node* frame = a.panel->getAvatarFrame();
        // The frame's position is relative to its parent, so it goes through the parent into world
        // coordinates before it is compared with the target's place.
        const engine::Vec2 at = frame->getParent()->convertToWorldSpace(frame->getPosition());
        const engine::Vec2 want = target.getPositions()[a.entry];
        // Half a unit is allowed for what the conversions between nested nodes lose.
        EXPECT_NEAR(at.x, want.x, 0.5f) << a.entry;
        EXPECT_NEAR(at.y, want.y, 0.5f) << a.entry;
        EXPECT_FLOAT_EQ(frame->getScale(), target.getScales()[a.entry]) << a.entry;
    }
    for (double t = 0; t < 6.0 && root->getTransitionCtrl().isTransitionPerforming(); t += kFrame) step();
    EXPECT_FALSE(root->getTransitionCtrl().isTransitionPerforming());
    // The opposite of the case where the friend result has too few entries: with the real screen
    // both frames are registered and the message must not appear.
    EXPECT_FALSE(log.contains("avatar frames not registered"));
    EXPECT_FALSE(lock().isLocked());
    const zv::QSResultWithFriendScreenOneRoundView& friendResult = views().qsResultWithFriendScreenOneRoundView;
    ASSERT_TRUE(friendResult.hasWidgets());
    for (engine::Node* node : friendResult.getScreenWidgets().getNodes()) EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(views().qsWinLoseScreenView.getPlayersPanel(), nullptr);  // the win/lose screen went
    EXPECT_FALSE(screenshot("chain-friend-result").empty());
}

}  // namespace
