// The two-round result of a game with a friend: each round's counters, the
// totals and the verdict on them, `done` once both totals have stopped.
#include "quizscreens/results/QSResultWithFriendScreenCtrl.h"

#include "ViewOnSceneFixture.h"

#include "game/results/GameWithFriendResultModel.h"
#include "quizscreens/results/QSResultWithFriendScreenView.h"
#include "ui/score/FlipScore.h"

#include "engine/text/Label.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Has the model read the parsed text through set(), as it would a reply, so each case can be
// written as plain JSON.
zv::GameWithFriendResultModel results(const std::string& json) {
    zv::ApiObject reply;
    reply.parseJSON(json);
    zv::GameWithFriendResultModel model;
    model.set(reply);
    return model;
}

class QSResultWithFriendScreenTest : public quizscreens_test::ViewOnSceneFixture {
protected:
    // Runs once per case, so the view of the case before is taken off before the same screen is
    // added and bound again.
    void show() {
        removeView();
        addView(screen);
        ctrl.init(&screen);
        screen.setPositions();
    }
    // The six counters: left round 1, round 2, total | the same on the right.
    std::string counters() const {
        // A blank counter adds no characters but keeps its separators: one round gives "70  70",
        // and six blanks leave three spaces on each side of the bar.
        return screen.getLeftRound1Score()->getValueStr() + " " + screen.getLeftRound2Score()->getValueStr() + " " +
               screen.getLeftTotalScore()->getValueStr() + " | " + screen.getRightRound1Score()->getValueStr() +
               " " + screen.getRightRound2Score()->getValueStr() + " " + screen.getRightTotalScore()->getValueStr();
    }

    zv::QSResultWithFriendScreenView screen;
    zv::QSResultWithFriendScreenCtrl ctrl;
};

TEST_F(QSResultWithFriendScreenTest, TotalsOfBothRoundsDecide) {
    // The first case wins round 1 by 50 to 40 yet loses by 80 to 85, so the verdict has to come
    // from the sums. The second swaps its rounds to reach 90 on both sides.
    const struct {
        const char* rounds;
        const char* verdict;
        const char* counters;
    } cases[] = {
        {R"([{"questionsPoints":50,"opponentQuestionsPoints":40},{"questionsPoints":30,"opponentQuestionsPoints":45}])",
         "You Lost", "50 30 80 | 40 45 85"},
        {R"([{"questionsPoints":50,"opponentQuestionsPoints":40},{"questionsPoints":40,"opponentQuestionsPoints":50}])",
         "Draw", "50 40 90 | 40 50 90"},
        // One round: the round-2 counters stay blank.
        {R"([{"questionsPoints":70,"opponentQuestionsPoints":20}])", "You Won!", "70  70 | 20  20"},
    };
    for (const auto& c : cases) {
        show();
        int done = 0;
        ctrl.showResults(results(std::string(R"({"rounds":)") + c.rounds + "}"), [&done](void* argument) {
            EXPECT_EQ(argument, nullptr);
            ++done;
        });
        // The verdict is read before any step, so it has to stand as soon as showResults returns,
        // ahead of the counters.
        EXPECT_EQ(screen.getResultLabel()->getString(), c.verdict) << c.rounds;
        // Stops at the first callback or after 600 steps. The three seconds that follow would
        // bring out a second call.
        for (int i = 0; i < 600 && done == 0; ++i) step();
        EXPECT_EQ(done, 1) << c.rounds;
        advance(3);
        EXPECT_EQ(done, 1) << c.rounds;
        EXPECT_EQ(counters(), c.counters) << c.rounds;
        if (c.verdict == std::string("Draw")) {
            EXPECT_FALSE(screenshot("friend-result-two-rounds").empty());
        }
    }
}

TEST_F(QSResultWithFriendScreenTest, NoRoundsShowNothingAndCallBackOnce) {
    show();
    int done = 0;
    ctrl.showResults(results(R"({"rounds":[]})"), [&done](void*) { ++done; });
    // With nothing to count, the callback comes inside showResults itself, without a frame.
    EXPECT_EQ(done, 1);
    EXPECT_EQ(screen.getResultLabel()->getString(), " ");
    EXPECT_EQ(counters(), "   |   ");
    advance(3);
    EXPECT_EQ(done, 1);
}

TEST_F(QSResultWithFriendScreenTest, BothResultViewsAnswerTheSameId) {
    EXPECT_EQ(screen.getId(), "QSResultWithFriendScreen");
    show();
    EXPECT_EQ(screen.getScreenWidgets().getNodes().size(), zv::QSResultWithFriendScreenView::kWidgetCount);
}

}  // namespace
