// The result screen's counting on its real widgets and the virtual clock:
// points drained from the player's panel into the total, bonuses in turn,
// the capped form, and what a call finds without a screen.
#include "ResultScreensFixture.h"

#include "quizscreens/PlayerPanel.h"
#include "quizscreens/QSResultScreenCtrl.h"
#include "quizscreens/QSResultScreenView.h"
#include "ui/LabelRichTTF.h"
#include "ui/score/FlipScore.h"

#include "engine/text/Label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using zv::QuizBonusModel;

// Joins a list into one string such as "(30 A)(40 B)", so that a failed comparison prints readable
// bonuses.
std::string listed(const std::vector<QuizBonusModel>& bonuses) {
    std::string text;
    for (const QuizBonusModel& bonus : bonuses) text += "(" + std::to_string(bonus.points) + " " + bonus.text + ")";
    return text;
}

class QSResultScreenCtrlOnScreenTest : public quizscreens_test::ResultScreensFixture {
protected:
    QSResultScreenCtrlOnScreenTest() { addScreen(view, ctrl); }
    // One test removes the screen itself, so this can be the second removal for the same pair.
    ~QSResultScreenCtrlOnScreenTest() override { removeScreen(view, ctrl); }

    void show(int panel, int total) {
        // A panel of 0 is set as an empty text, the same form in which the controller leaves a
        // drained panel.
        ctrl.setLeftPlayerScore(panel ? std::to_string(panel) : "");
        ctrl.setTotalPoints(std::to_string(total));
    }
    std::string panelText() const { return view.getLeftPlayerPanel()->getScore()->getValueStr(); }
    int totalValue() const { return view.getTotalPoints()->getValueInt(); }
    zv::Callback counting() {
        // The callback writes to the fixture, so it must not run after the fixture is gone. A test
        // that counts again has to reset `done` first.
        return [this](void*) { ++done; };
    }
    // Frames until `done` has come or `seconds` passed; each change of the
    // bonus lines is noted as "points text".
    void watchBonuses(double seconds) {
        // The loop does not run at all if `done` is already set from an earlier count.
        for (double t = 0; t < seconds && done == 0; t += kFrame) {
            step();
            const std::string seen =
                view.getBonusPointsLabel()->getString() + " " + view.getBonusTextLabel()->getString();
            // Fully transparent labels are skipped, since they may already hold the next text.
            // Comparing with the last note keeps a bonus that stands for many frames to one entry;
            // two equal bonuses in a row would also merge into one.
            if (view.getBonusPointsLabel()->getOpacity() > 0 && (bonuses.empty() || bonuses.back() != seen))
                bonuses.push_back(seen);
        }
    }

    zv::QSResultScreenView view;
    zv::QSResultScreenCtrl ctrl;
    int done = 0;
    std::vector<std::string> bonuses;
};

TEST_F(QSResultScreenCtrlOnScreenTest, PointsDrainInStepsOfHundredsTensAndUnitsTogether) {
    show(253, 1000);
    ctrl.transferResultPoints(253, counting());
    // Each tick moves one unit of every decimal place that still has some left. For 253 that is
    // 111, 111, 11, 10 and 10, so the panel goes 142, 31, 20, 10 and blank.
    const struct {
        int total;
        const char* panel;
    } ticks[] = {{1111, "142"}, {1222, "31"}, {1233, "20"}, {1243, "10"}, {1253, ""}};
    // A tick is due after more than 0.15 s and at most 0.16 s. These two frames enclose the first
    // one, and from then on a frame of 0.16 s brings one tick.
    step(0.15);
    EXPECT_EQ(totalValue(), 1000);
    step(0.01);
    for (const auto& tick : ticks) {
        EXPECT_EQ(totalValue(), tick.total);
        EXPECT_EQ(panelText(), tick.panel);
        // Comparing addresses picks out the last row: the callback comes with the tick that
        // empties the panel, not one interval later.
        EXPECT_EQ(done, &tick == &ticks[4] ? 1 : 0) << tick.total;
        step(0.16);
    }
    step(1.0);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(totalValue(), 1253);
}

// However many points: one tick per hundred at most, and the transfer ends.
TEST_F(QSResultScreenCtrlOnScreenTest, ATransferEndsOnItsLastTickHoweverLarge) {
    // The tick count is the largest of hundreds, tens digit and units digit. Hundreds are not
    // split further, so 10199 has 101 of them and takes 101 ticks, while 9 takes nine ticks of one
    // point.
    const struct {
        int points;
        int ticks;
    } cases[] = {{10199, 101}, {12345, 123}, {9, 9}, {1000, 10}};
    for (const auto& c : cases) {
        done = 0;
        show(c.points, 0);
        ctrl.transferResultPoints(c.points, counting());
        for (int i = 0; i < c.ticks - 1; ++i) step(0.16);
        EXPECT_EQ(done, 0) << c.points;
        step(0.16);
        EXPECT_EQ(done, 1) << c.points;
        EXPECT_EQ(view.getTotalPoints()->getValueStr(), std::to_string(c.points));
        EXPECT_EQ(panelText(), "") << c.points;
        // Time passes after the end to show that no further tick moves points or calls back again.
        step(1.0);
        EXPECT_EQ(done, 1) << c.points;
    }
}

// A panel showing fewer points than are moved goes blank, never below zero.
TEST_F(QSResultScreenCtrlOnScreenTest, ThePanelNeverShowsANegativeScore) {
    show(5, 100);
    // The 30 points move in three ticks of 10. The first already exceeds the 5 on the panel, but
    // the total still receives the full amount: 100 + 30 = 130.
    ctrl.transferResultPoints(30, counting());
    for (int i = 0; i < 3; ++i) {
        step(0.16);
        EXPECT_EQ(panelText(), "") << i;
    }
    EXPECT_EQ(done, 1);
    EXPECT_EQ(totalValue(), 130);
}

TEST_F(QSResultScreenCtrlOnScreenTest, NothingToMoveCallsBackOnTheNextFrame) {
    const struct {
        // An empty panel, zero points and a negative amount each count as nothing to move. The
        // total stays as it was.
        int panel, points;
    } cases[] = {{0, 40}, {40, 0}, {40, -3}};
    for (const auto& c : cases) {
        done = 0;
        show(c.panel, 500);
        ctrl.transferResultPoints(c.points, counting());
        // The callback must not run inside the call, so a caller can finish its own work before it
        // arrives.
        EXPECT_EQ(done, 0);
        step();
        EXPECT_EQ(done, 1) << c.panel << " " << c.points;
        EXPECT_EQ(totalValue(), 500);
    }
}

TEST_F(QSResultScreenCtrlOnScreenTest, ANewTransferSilencesTheRunningOne) {
    show(50, 0);
    int first = 0;
    ctrl.transferResultPoints(50, [&first](void*) { ++first; });
    // One tick has moved 10 of the 50. The new transfer drops the remaining 40 along with the
    // first callback, which gives a total of 10 + 20.
    step(0.16);
    ctrl.transferResultPoints(20, counting());
    advance(3.0);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(totalValue(), 10 + 20);
}

// Zero points start the bonuses at once; 30, -5 and 0 show one after
// another with their signs, the total follows, `done` once at the end.
TEST_F(QSResultScreenCtrlOnScreenTest, BonusesShowStrictlyInTurnAfterTheTransfer) {
    const std::vector<QuizBonusModel> chain{{30, "Fast"}, {-5, "Slow"}, {0, "Even"}};
    show(0, 1000);
    ctrl.transferResultPointsAndShowBonuses(0, chain, counting());
    // No frame has passed yet: with zero points the first bonus is set up inside the call.
    EXPECT_EQ(view.getBonusPointsLabel()->getString(), "+30");
    watchBonuses(20);
    EXPECT_EQ(bonuses, (std::vector<std::string>{"+30 Fast", "-5 Slow", "+0 Even"}));
    EXPECT_EQ(done, 1);
    EXPECT_EQ(totalValue(), 1025);
    advance(3);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(view.getBonusPointsLabel()->getOpacity(), 0);
}

TEST_F(QSResultScreenCtrlOnScreenTest, BonusesFollowTheLastTickAndAnEmptyListEndsWithIt) {
    show(12, 100);
    // Twelve points take two ticks, 11 and then 1, and the bonus must be set up in the same frame
    // as the second.
    ctrl.transferResultPointsAndShowBonuses(12, {{7, "Seven"}}, counting());
    step(0.16);
    step(0.16);
    EXPECT_EQ(totalValue(), 112);
    EXPECT_EQ(view.getBonusPointsLabel()->getString(), "+7");
    watchBonuses(10);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(totalValue(), 119);

    done = 0;
    show(3, 100);
    ctrl.transferResultPointsAndShowBonuses(3, {}, counting());
    for (int i = 0; i < 3; ++i) step(0.16);
    EXPECT_EQ(done, 1);  // on the last tick itself
}

TEST_F(QSResultScreenCtrlOnScreenTest, ANewChainSilencesTheOldOne) {
    show(0, 0);
    int first = 0;
    ctrl.showBonuses({{10, "A"}, {20, "B"}}, [&first](void*) { ++first; });
    // The first bonus is still in progress and its 10 points have not reached the total, so
    // replacing the chain leaves nothing of it: the end value is 5.
    step(0.7);
    ctrl.showBonuses({{5, "C"}}, counting());
    watchBonuses(10);
    advance(5);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(totalValue(), 5);
}

// The capped transfer on screen: the five kinds of call, what shows and
// where the total ends.
TEST_F(QSResultScreenCtrlOnScreenTest, CappedTransferShowsOnlyWhatFits) {
    const std::vector<QuizBonusModel> abc{{30, "A"}, {40, "B"}, {25, "C"}};
    // Points use up the room below 9999 first, then the bonuses in order. In the second case 9900
    // + 50 leaves 49: A takes 30, B shows the 19 that fit and passes on 21, and C is passed on
    // whole. With no room left, nothing is shown and a bonus of 0 is dropped. In the last case the
    // total already exceeds the cap, so the overflow is 10005 + 10 - 9999 = 16 and the total
    // stays.
    const struct {
        int points, total;
        std::vector<QuizBonusModel> bonuses;
        int overflowPoints;
        const char* overflowBonuses;
        std::vector<std::string> shown;
        int endTotal;
        const char* panel;
    } cases[] = {
        {120, 9950, abc, 71, "(30 A)(40 B)(25 C)", {}, 9999, "71"},
        {50, 9900, abc, 0, "(21 B)(25 C)", {"+30 A", "+19 B"}, 9999, ""},
        {49, 9900, {{50, "A"}, {10, "B"}}, 0, "(10 B)", {"+50 A", "+0 B"}, 9999, ""},
        {0, 9999, {{0, "Z"}, {5, "A"}, {7, "B"}}, 0, "(5 A)(7 B)", {}, 9999, ""},
        {10, 10005, abc, 16, "(30 A)(40 B)(25 C)", {}, 10005, "10"},
    };
    for (const auto& c : cases) {
        done = 0;
        bonuses.clear();
        show(c.points, c.total);
        int overflowPoints = -1;
        // The stale entry shows that the call replaces the list instead of appending to it.
        std::vector<QuizBonusModel> overflowBonuses{{1, "stale"}};
        ctrl.transferResultPointsAndShowBonusesLimited(c.points, c.total, 9999, c.bonuses, overflowPoints,
                                                       overflowBonuses, counting());
        // The overflow is complete when the call returns, before the first tick.
        EXPECT_EQ(overflowPoints, c.overflowPoints) << c.total;
        EXPECT_EQ(listed(overflowBonuses), c.overflowBonuses) << c.total;
        EXPECT_EQ(done, 0);
        watchBonuses(30);
        EXPECT_EQ(done, 1) << c.total;
        EXPECT_EQ(bonuses, c.shown) << c.total;
        EXPECT_EQ(totalValue(), c.endTotal) << c.total;
        // What did not fit remains on the panel: 71 in the first case, the untouched 10 in the
        // last.
        EXPECT_EQ(panelText(), c.panel) << c.total;
    }
}

// Before the widgets exist and after they went every operation is logged,
// touches nothing and still calls back, on the next frame.
TEST_F(QSResultScreenCtrlOnScreenTest, WithoutItsScreenEveryCallLogsAndCallsBackLater) {
    // One controller never had a screen, the other has just lost its own; both must behave alike.
    zv::QSResultScreenCtrl fresh;
    removeScreen(view, ctrl);
    for (zv::QSResultScreenCtrl* screen : {&fresh, &ctrl}) {
        log().clear();
        done = 0;
        int overflow = 0;
        std::vector<QuizBonusModel> rest;
        screen->setLeftPlayerScore("5");
        screen->setTotalPoints("9");
        screen->transferResultPoints(5, counting());
        screen->transferResultPointsAndShowBonuses(5, {{1, "A"}}, counting());
        screen->transferResultPointsAndShowBonusesLimited(5, 9998, 9999, {{1, "A"}}, overflow, rest, counting());
        screen->showBonuses({{1, "A"}}, counting());
        screen->showBonus({1, "A"}, counting());
        // The sum needs no widgets: 9998 + 5 - 9999 = 4.
        EXPECT_EQ(overflow, 4);  // the out-parameters are still filled
        EXPECT_EQ(done, 0);
        step();
        // Five of the calls above take a callback, and each of them fires once, even though they
        // were made in the same frame.
        EXPECT_EQ(done, 5);
        // The trailing spaces end the name, so that "transferResultPoints " is not satisfied by
        // the message of a longer method name.
        for (const char* operation : {"setLeftPlayerScore", "setTotalPoints", "transferResultPoints ",
                                      "transferResultPointsAndShowBonuses ", "showBonuses", "showBonus "})
            EXPECT_TRUE(log().contains(std::string("result screen: ") + operation)) << operation;
    }
}

TEST_F(QSResultScreenCtrlOnScreenTest, ScreenshotsMidTransferAndDuringABonus) {
    ctrl.setLeftPlayerNickname("Rosalind");
    ctrl.setLeftPlayerLevel("7");
    show(480, 2300);
    ctrl.transferResultPointsAndShowBonuses(480, {{120, "Five right answers in a row"}}, counting());
    step(0.16);
    step(0.16);
    // 480 moves in eight ticks, the first four of 110 points; after two of them the total is 2300
    // + 220.
    EXPECT_EQ(totalValue(), 2520);
    advance(0.1);
    EXPECT_TRUE(screenshotWithContent("result-mid-transfer"));
    // The remaining six ticks end the transfer and start the bonus, which is fully visible 1.1 s
    // later.
    for (int i = 0; i < 6; ++i) step(0.16);
    advance(1.1);
    EXPECT_EQ(view.getBonusPointsLabel()->getOpacity(), 255);
    EXPECT_TRUE(screenshotWithContent("result-bonus"));
}

}  // namespace
