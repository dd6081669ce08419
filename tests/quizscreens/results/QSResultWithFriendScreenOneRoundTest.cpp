// The one-round result of a game with a friend on the scene and the
// virtual clock: the verdict and counters from the first round, the bonuses
// strictly one after another, `done` once, and "Play Again".
#include "quizscreens/QSResultWithFriendScreenOneRoundCtrl.h"

#include "ViewOnSceneFixture.h"

#include "account/friends/FriendModel.h"
#include "account/profile/Profile.h"
#include "game/results/GameWithFriendResultModel.h"
#include "quizscreens/QSResultWithFriendScreenOneRoundView.h"
#include "ui/AvatarFrame.h"
#include "ui/CommonButton.h"
#include "ui/LabelRichTTF.h"
#include "ui/score/FlipScore.h"

#include "engine/text/Label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

zv::GameWithFriendResultModel results(const std::string& json) {
    // The result of parsing is not checked, so that replies such as "null" reach the model too.
    zv::ApiObject reply;
    reply.parseJSON(json);
    zv::GameWithFriendResultModel model;
    model.set(reply);
    return model;
}

class QSResultWithFriendScreenOneRoundTest : public quizscreens_test::ViewOnSceneFixture {
protected:
    QSResultWithFriendScreenOneRoundTest() {
        addView(screen);
        // The controller is bound after the view is on the scene; the tests that rebuild the view
        // keep this order.
        ctrl.init(&screen);
    }
    // Frames until `done` has come, at most `seconds`; the seconds it took.
    double until(const int& done, double seconds) {
        const double start = elapsed();
        // The time limit becomes a number of frames at 60 per second, so a callback that never
        // comes ends the wait instead of hanging the test.
        for (int i = 0; i < static_cast<int>(seconds * 60) && done == 0; ++i) step();
        return elapsed() - start;
    }
    std::string verdict() const { return screen.getResultLabel()->getString(); }

    zv::QSResultWithFriendScreenOneRoundView screen;
    zv::QSResultWithFriendScreenOneRoundCtrl ctrl;
};

TEST_F(QSResultWithFriendScreenOneRoundTest, TheVerdictAndCountersFollowTheFirstRound) {
    // The verdict compares the two point counts of the first round: 120 to 80 wins, 80 to 80 ties,
    // 60 to 80 loses. In the last case the text "40" is read as a number and beats a missing
    // opponent value, although the second round would be lost.
    const struct {
        const char* reply;
        const char* verdict;
        const char* left;
        const char* right;
    } cases[] = {
        {R"({"rounds":[{"questionsPoints":120,"opponentQuestionsPoints":80}]})", "You Won!", "120", "80"},
        {R"({"rounds":[{"questionsPoints":80,"opponentQuestionsPoints":80}]})", "You tied", "80", "80"},
        {R"({"rounds":[{"questionsPoints":60,"opponentQuestionsPoints":80}]})", "You lost", "60", "80"},
        // A later round is not this screen's; a missing value counts 0.
        {R"({"rounds":[{"questionsPoints":"40"},{"questionsPoints":1,"opponentQuestionsPoints":99}]})", "You Won!",
         "40", "0"},
    };
    for (const auto& c : cases) {
        // The view is rebuilt for each case, so the label's opacity and the counters start afresh
        // and not from the previous result.
        removeView();
        addView(screen);
        ctrl.init(&screen);
        int done = 0;
        ctrl.showResults(results(c.reply), [&done](void* argument) {
            EXPECT_EQ(argument, nullptr);
            ++done;
        });
        EXPECT_EQ(verdict(), c.verdict) << c.reply;
        advance(0.5);  // fading in over 1 s
        EXPECT_GT(screen.getResultLabel()->getOpacity(), 0);
        EXPECT_LT(screen.getResultLabel()->getOpacity(), 255);
        until(done, 10);
        EXPECT_EQ(done, 1) << c.reply;
        EXPECT_EQ(screen.getLeftScore()->getValueStr(), c.left);
        EXPECT_EQ(screen.getRightScore()->getValueStr(), c.right);
        // The verdict must stay visible after the end, and the callback must not come a second
        // time.
        advance(3);
        EXPECT_EQ(screen.getResultLabel()->getOpacity(), 255);
        EXPECT_EQ(done, 1);
    }
}

TEST_F(QSResultWithFriendScreenOneRoundTest, BonusesShowStrictlyInTurnThenDone) {
    const std::vector<zv::QuizBonusModel> bonuses{{30, "Quick thinker"}, {-5, "Slow start"}, {0, "Even"}};
    int done = 0;
    ctrl.showBonuses(bonuses, [&done](void*) { ++done; });
    engine::Label* points = screen.getBonusPointsLabel();
    zv::LabelRichTTF* text = screen.getBonusText();
    // A bonus of 0 has no sign here; positive ones get a plus.
    const struct {
        const char* points;
        const char* text;
    } shown[] = {{"+30", "Quick thinker"}, {"-5", "Slow start"}, {"0", "Even"}};
    for (const auto& bonus : shown) {
        // Each bonus: 0.5 s hidden, 0.5 s fading in, 1 s held, 0.5 s fading out.
        EXPECT_EQ(points->getString(), bonus.points);
        EXPECT_EQ(text->getString(), bonus.text);
        advance(0.45);
        EXPECT_EQ(points->getOpacity(), 0) << bonus.points;
        // Now 1.05 s into the bonus, just after the fade-in has ended at 1 s.
        advance(0.6);
        EXPECT_EQ(points->getOpacity(), 255) << bonus.points;
        EXPECT_EQ(text->getOpacity(), 255) << bonus.points;
        // At 1.95 s the hold is nearly over and the text must still be this bonus's own.
        advance(0.9);
        EXPECT_EQ(points->getString(), bonus.points);
        advance(0.5);  // 2.45 s: fading out, the next not begun
        EXPECT_EQ(points->getString(), bonus.points);
        EXPECT_LT(points->getOpacity(), 255);
        EXPECT_EQ(done, 0);
        // This takes the bonus to 2.51 s, just past its end at 2.5 s, so the next one is set up
        // when the loop comes round; after the last one the callback has run.
        advance(0.06);
    }
    EXPECT_EQ(done, 1);
    EXPECT_EQ(points->getOpacity(), 0);
    advance(5);
    EXPECT_EQ(done, 1);

    // An empty list ends at once.
    int empty = 0;
    ctrl.showBonuses({}, [&empty](void*) { ++empty; });
    // No frame is advanced, so the callback of an empty list runs inside the call.
    EXPECT_EQ(empty, 1);
}

TEST_F(QSResultWithFriendScreenOneRoundTest, AnotherBonusListReplacesTheOneShown) {
    int first = 0;
    int second = 0;
    ctrl.showBonuses({{10, "A"}, {20, "B"}}, [&first](void*) { ++first; });
    // One second in, the first bonus has just faded in; the second of that list and its callback
    // must now never come.
    advance(1);
    ctrl.showBonuses({{7, "C"}}, [&second](void*) { ++second; });
    advance(10);
    // The label keeps its text after fading out, so the last bonus shown can still be read here.
    EXPECT_EQ(screen.getBonusPointsLabel()->getString(), "+7");
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 0);
}

TEST_F(QSResultWithFriendScreenOneRoundTest, ResultsWithoutRoundsStillEndWithTheirBonuses) {
    // Rounds may be an empty list, absent, of the wrong type, or the whole reply may be null. The
    // second reply still carries a bonus, which has to run before the callback.
    for (const char* reply : {R"({"rounds":[]})", R"({"bonuses":[{"points":15,"text":"Loyal"}]})",
                              R"({"rounds":"none"})", "null"}) {
        removeView();
        addView(screen);
        ctrl.init(&screen);
        int done = 0;
        ctrl.showResults(results(reply), [&done](void*) { ++done; });
        // Without a round there is no verdict: the label holds a single space, and the counters
        // stay blank instead of showing 0.
        EXPECT_EQ(verdict(), " ") << reply;
        until(done, 10);
        EXPECT_EQ(done, 1) << reply;
        EXPECT_EQ(screen.getLeftScore()->getValueStr(), "") << reply;
        advance(3);
        EXPECT_EQ(done, 1) << reply;
    }
    EXPECT_TRUE(log().contains("no rounds"));
}

TEST_F(QSResultWithFriendScreenOneRoundTest, PlayersAndPlayAgain) {
    zv::Profile me;
    // The two models are filled differently: the profile from JSON text with "nickname", the
    // friend from a parsed object with "userName". Comparing with the getters below keeps the test
    // independent of how each model formats its values.
    me.set(R"({"nickname":"Ann","level":"7","image":"ann.png"})");
    zv::FriendModel friendly;
    zv::ApiObject record;
    record.parseJSON(R"({"userName":"Bo","level":"9","image":"bo.png"})");
    friendly.set(record);
    ctrl.setLeftPlayer(me);
    ctrl.setRightPlayer(friendly);
    EXPECT_EQ(screen.getLeftNickname()->getString(), me.getNickname());
    EXPECT_EQ(screen.getRightNickname()->getString(), friendly.getNickname());
    EXPECT_EQ(screen.getLeftAvatar()->getLevel(), me.getLevelStr());
    EXPECT_EQ(screen.getRightAvatar()->getLevel(), friendly.getLevelStr());

    // Released before a listener is set: nothing.
    screen.setPositions();
    // The holder starts at scale 0, so the button has no visible size until showPlayAgain enlarges
    // it.
    EXPECT_EQ(screen.getPlayAgainHolder()->getScale(), 0);
    int shown = 0;
    ctrl.showPlayAgain([&shown](void*) { ++shown; });
    advance(0.6);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(screen.getPlayAgainHolder()->getScale(), 1);
    tap(centreOf(screen.getPlayAgainButton()));
    int pressed = 0;
    ctrl.setPlayAgainListener([&pressed](void* argument) {
        EXPECT_EQ(argument, nullptr);
        ++pressed;
    });
    tap(centreOf(screen.getPlayAgainButton()));
    // The count of 1 also shows that the earlier tap was not kept for the listener set after it.
    EXPECT_EQ(pressed, 1);
}

TEST_F(QSResultWithFriendScreenOneRoundTest, CallsWithoutWidgetsTouchNothingButCallBack) {
    // The widgets go first and the controller is released after them, so the calls below find no
    // screen.
    removeView();
    ctrl.deinit();
    int done = 0;
    zv::Profile me;
    ctrl.setLeftPlayer(me);
    ctrl.showResults(results(R"({"rounds":[{"questionsPoints":1}],"bonuses":[{"points":5,"text":"x"}]})"),
                     [&done](void*) { ++done; });
    // There is nothing to animate, so the round and the bonus are passed over and the callback
    // runs once, inside the call.
    EXPECT_EQ(done, 1);
    ctrl.showBonus({5, "x"}, [&done](void*) { ++done; });
    ctrl.showPlayAgain([&done](void*) { ++done; });
    // Both further calls have called back without a frame in between, which makes three.
    EXPECT_EQ(done, 3);
    EXPECT_TRUE(log().contains("the screen's widgets are not built"));
}

TEST_F(QSResultWithFriendScreenOneRoundTest, ScreenshotOfTheResultWithABonus) {
    zv::Profile me;
    me.set(R"({"nickname":"Ann","level":"7"})");
    ctrl.setLeftPlayer(me);
    // The name is put straight into the widget, as the picture needs no friend model.
    screen.getRightNickname()->setString("Bo");
    screen.setPositions();
    int done = 0;
    ctrl.showResults(results(R"({"rounds":[{"questionsPoints":120,"opponentQuestionsPoints":80}],
        "bonuses":[{"points":50,"text":"Winner of the round"}]})"),
                     [&done](void*) { ++done; });
    // Mid-bonus: the counters have stopped and the bonus is held.
    for (int i = 0; i < 600 && screen.getBonusPointsLabel()->getOpacity() < 255; ++i) step();
    // A bonus is held for 1 s, so 0.3 s after reaching full opacity the picture is taken well
    // within the hold.
    advance(0.3);
    EXPECT_FALSE(screenshot("friend-result-one-round-bonus").empty());
    until(done, 10);
    // An empty callback is allowed here; nothing waits for the button to appear except the clock.
    ctrl.showPlayAgain({});
    advance(0.6);
    EXPECT_FALSE(screenshot("friend-result-one-round-play-again").empty());
}

}  // namespace
