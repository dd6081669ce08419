#pragma once

#include "core/flow/Callback.h"
#include "game/quiz/QuizBonusModel.h"
#include "screens/framework/ScreenCtrl.h"

#include <string>
#include <vector>

namespace zv {

class FlipScore;
class PlayerPanel;
class QSResultScreenView;

// The controller of QSResultScreenView: counts a quiz's points from the
// player's panel into the total and shows the bonuses one after another.
// Each operation writes one line, "name(arguments)", to a journal. While no
// screen is bound (before init, after deinit) the operations touch nothing,
// log, and a completion runs on the next frame, never inside the call; so
// does one that finds nothing to move. Once an animation runs, `done` comes
// from its last step. Main thread only.
class QSResultScreenCtrl : public ScreenCtrl {
public:
    static constexpr float kTransferInterval = 0.16f;
    static constexpr const char* kTransferKey = "transferResultPoints";

    void init(ScreenView* view) override;
    void deinit() override;
    void setEnabled(bool enabled) override;

    void setLeftPlayerScore(const std::string& text);
    void setLeftPlayerAvatar(const std::string& path);
    void setLeftPlayerNickname(const std::string& text);
    void setLeftPlayerLevel(const std::string& text);
    void setTotalPoints(const std::string& text);

    // Counts `points` from the player's panel into the total in steps of
    // hundreds, tens and units together, one step each 0.16 s, then `done`.
    // A new transfer stops the running one, whose `done` never comes.
    void transferResultPoints(int points, const Callback& done);
    // The transfer, then each bonus shown and added to the total.
    void transferResultPointsAndShowBonuses(int points, const std::vector<QuizBonusModel>& bonuses,
                                            const Callback& done);
    // The same with the total, `total` when called, kept at or below
    // `limit`; what does not fit is in the two out-parameters on return.
    void transferResultPointsAndShowBonusesLimited(int points, int total, int limit,
                                                   const std::vector<QuizBonusModel>& bonuses, int& overflowPoints,
                                                   std::vector<QuizBonusModel>& overflowBonuses,
                                                   const Callback& done);
    // The bonuses in turn; one chain at a time, a new one silences the old.
    void showBonuses(const std::vector<QuizBonusModel>& bonuses, const Callback& done);
    // "+" and the points (a negative bonus keeps only its minus) with the
    // text fade in, the total flips by the points, both lines fade out.
    void showBonus(const QuizBonusModel& bonus, const Callback& done);

    const std::vector<std::string>& getJournal() const { return journal; }
    void clearJournal() { journal.clear(); }

private:
    void record(const std::string& line) { journal.push_back(line); }
    static std::string describe(int points, const std::vector<QuizBonusModel>& bonuses);
    // The bound view with its widgets, else null (logged with `operation`).
    QSResultScreenView* bound(const char* operation) const;
    PlayerPanel* leftPanel() const;
    FlipScore* total() const;

    // The animations; `direct` when called by the flows, so that an end
    // found at once waits for the next frame.
    void runTransfer(int points, const Callback& done, bool direct);
    void runTransferAndBonuses(int points, const std::vector<QuizBonusModel>& bonuses, const Callback& done,
                               bool direct);
    void runBonuses(const std::vector<QuizBonusModel>& bonuses, const Callback& done, bool direct);
    void runBonus(const QuizBonusModel& bonus, const Callback& done);
    static void finish(const Callback& done, bool direct);

    QSResultScreenView* view = nullptr;
    // The step that shows the next bonus of the running chain.
    Callback nextBonusStep;
    // Raised by each chain and each bonus, so that a silenced one's late
    // steps find themselves stale.
    int chainGeneration = 0;
    int bonusGeneration = 0;
    std::vector<std::string> journal;
};

}  // namespace zv
