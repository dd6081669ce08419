// The result screen's capped transfer: what fits under the limit is shown,
// the rest is handed back before the call returns.
#include "quizscreens/QSResultScreenCtrl.h"

#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using zv::QuizBonusModel;

// Joins points and text so that a failed check prints which bonus differs; an empty list gives an
// empty string.
std::string listed(const std::vector<QuizBonusModel>& bonuses) {
    std::string text;
    for (const QuizBonusModel& bonus : bonuses) text += "(" + std::to_string(bonus.points) + " " + bonus.text + ")";
    return text;
}

class QSResultScreenCtrlTest : public testing_support::EngineFixture {};

TEST_F(QSResultScreenCtrlTest, CappedTransferKeepsTheTotalAtTheLimit) {
    const std::vector<QuizBonusModel> abc{{30, "A"}, {40, "B"}, {25, "C"}};
    // The room is the limit less the total: 9999 - 9900 = 99 in the second case. Its 50 points
    // leave 49, A takes 30 and B shows 19 of its 40, so 21 of B and the whole of C are handed
    // back. A total already over the limit leaves no room and its excess joins the overflow: 10 +
    // 6 = 16 for 10005. A bonus of 0 points, like Z, is not handed back.
    const struct {
        int points, total;
        std::vector<QuizBonusModel> bonuses;
        int overflowPoints;
        const char* overflowBonuses;
        const char* shown;  // the journal line
    } cases[] = {
        {120, 9950, abc, 71, "(30 A)(40 B)(25 C)", "transferResultPointsAndShowBonusesLimited(49)"},
        {50, 9900, abc, 0, "(21 B)(25 C)", "transferResultPointsAndShowBonusesLimited(50,+30 A,+19 B)"},
        // A bonus that ends exactly at the limit fits whole; the next shows +0.
        {49, 9900, {{50, "A"}, {10, "B"}}, 0, "(10 B)", "transferResultPointsAndShowBonusesLimited(49,+50 A,+0 B)"},
        {0, 9999, {{0, "Z"}, {5, "A"}, {7, "B"}}, 0, "(5 A)(7 B)", "transferResultPointsAndShowBonusesLimited(0)"},
        {10, 10005, abc, 16, "(30 A)(40 B)(25 C)", "transferResultPointsAndShowBonusesLimited(0)"},
        {10, 100, abc, 0, "", "transferResultPointsAndShowBonusesLimited(10,+30 A,+40 B,+25 C)"},
    };
    for (const auto& c : cases) {
        // A new controller for each case, so the journal holds this transfer's line alone.
        zv::QSResultScreenCtrl screen;
        // Both outputs start with values no case expects, so a call that leaves them unwritten or
        // appends to the old list fails.
        int overflowPoints = -1;
        std::vector<QuizBonusModel> overflowBonuses{{1, "stale"}};
        int done = 0;
        screen.transferResultPointsAndShowBonusesLimited(c.points, c.total, 9999, c.bonuses, overflowPoints,
                                                         overflowBonuses, [&done](void*) { ++done; });
        EXPECT_EQ(overflowPoints, c.overflowPoints) << c.shown;
        EXPECT_EQ(listed(overflowBonuses), c.overflowBonuses) << c.shown;
        EXPECT_EQ(screen.getJournal(), std::vector<std::string>{c.shown});
        EXPECT_EQ(done, 0);  // never inside the call
        step();
        EXPECT_EQ(done, 1);
    }
}

}  // namespace
