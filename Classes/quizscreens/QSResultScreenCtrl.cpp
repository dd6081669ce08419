#include "quizscreens/QSResultScreenCtrl.h"

#include "core/flow/Scenario.h"

namespace zv {
namespace {

void later(const Callback& done) {
    if (done) Scenario::runOnMainThreadUnowned([done] { done(nullptr); });
}

// Splits `bonuses` at the limit: the ones that fit, and the rest in
// `overflow` (the bonus that crosses the limit in both, split).
std::vector<QuizBonusModel> walkBonuses(int start, int limit, const std::vector<QuizBonusModel>& bonuses,
                                        std::vector<QuizBonusModel>& overflow) {
    std::vector<QuizBonusModel> fitting;
    long long sum = start;
    bool crossed = false;
    for (const QuizBonusModel& bonus : bonuses) {
        if (crossed) {
            overflow.push_back(bonus);
            continue;
        }
        sum += bonus.points;
        if (sum <= limit) {
            fitting.push_back(bonus);
            continue;
        }
        crossed = true;
        const int over = static_cast<int>(sum - limit);
        fitting.emplace_back(bonus.points - over, bonus.text);
        overflow.emplace_back(over, bonus.text);
    }
    return fitting;
}

}  // namespace

void QSResultScreenCtrl::setEnabled(bool) {}

void QSResultScreenCtrl::setLeftPlayerScore(const std::string& text) { record("setLeftPlayerScore(" + text + ")"); }

void QSResultScreenCtrl::setLeftPlayerAvatar(const std::string& path) { record("setLeftPlayerAvatar(" + path + ")"); }

void QSResultScreenCtrl::setLeftPlayerNickname(const std::string& text) {
    record("setLeftPlayerNickname(" + text + ")");
}

void QSResultScreenCtrl::setLeftPlayerLevel(const std::string& text) { record("setLeftPlayerLevel(" + text + ")"); }

void QSResultScreenCtrl::setTotalPoints(const std::string& text) { record("setTotalPoints(" + text + ")"); }

std::string QSResultScreenCtrl::describe(int points, const std::vector<QuizBonusModel>& bonuses) {
    std::string text = std::to_string(points);
    for (const QuizBonusModel& bonus : bonuses) text += ",+" + std::to_string(bonus.points) + " " + bonus.text;
    return text;
}

void QSResultScreenCtrl::transferResultPointsAndShowBonuses(int points, const std::vector<QuizBonusModel>& bonuses,
                                                            const Callback& done) {
    record("transferResultPointsAndShowBonuses(" + describe(points, bonuses) + ")");
    later(done);
}

void QSResultScreenCtrl::transferResultPointsAndShowBonusesLimited(int points, int total, int limit,
                                                                   const std::vector<QuizBonusModel>& bonuses,
                                                                   int& overflowPoints,
                                                                   std::vector<QuizBonusModel>& overflowBonuses,
                                                                   const Callback& done) {
    overflowBonuses.clear();
    const long long reached = static_cast<long long>(points) + total;
    overflowPoints = reached > limit ? static_cast<int>(reached - limit) : 0;
    int moved = 0;
    std::vector<QuizBonusModel> shown;
    if (reached > limit) {
        // Whatever the total, no bonus fits above the limit.
        overflowBonuses = bonuses;
        if (total < limit) moved = points - overflowPoints;
    } else {
        std::vector<QuizBonusModel> fitting = walkBonuses(static_cast<int>(reached), limit, bonuses, overflowBonuses);
        if (total < limit) {
            moved = points;
            shown = std::move(fitting);
        }
    }
    record("transferResultPointsAndShowBonusesLimited(" + describe(moved, shown) + ")");
    later(done);
}

}  // namespace zv
