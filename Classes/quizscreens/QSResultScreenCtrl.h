#pragma once

#include "core/flow/Callback.h"
#include "game/quiz/QuizBonusModel.h"
#include "screens/framework/ScreenCtrl.h"

#include <string>
#include <vector>

namespace zv {

// The controller of QSResultScreenView. Until its widgets are built each
// operation writes one line, "name(arguments)", to a journal, and a
// transfer's `done` runs on the next frame, never inside the call.
class QSResultScreenCtrl : public ScreenCtrl {
public:
    void setEnabled(bool enabled) override;

    void setLeftPlayerScore(const std::string& text);
    void setLeftPlayerAvatar(const std::string& path);
    void setLeftPlayerNickname(const std::string& text);
    void setLeftPlayerLevel(const std::string& text);
    void setTotalPoints(const std::string& text);

    // Counts `points` from the player's panel into the total, then shows
    // each bonus and adds it.
    void transferResultPointsAndShowBonuses(int points, const std::vector<QuizBonusModel>& bonuses,
                                            const Callback& done);
    // The same with the total, `total` when called, kept at or below
    // `limit`; what does not fit is in the two out-parameters on return.
    void transferResultPointsAndShowBonusesLimited(int points, int total, int limit,
                                                   const std::vector<QuizBonusModel>& bonuses, int& overflowPoints,
                                                   std::vector<QuizBonusModel>& overflowBonuses,
                                                   const Callback& done);

    const std::vector<std::string>& getJournal() const { return journal; }
    void clearJournal() { journal.clear(); }

private:
    void record(const std::string& line) { journal.push_back(line); }
    static std::string describe(int points, const std::vector<QuizBonusModel>& bonuses);

    std::vector<std::string> journal;
};

}  // namespace zv
