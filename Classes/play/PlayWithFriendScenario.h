#pragma once

#include "account/friends/FriendModel.h"
#include "game/quiz/QuizBonusModel.h"
#include "play/PlayScenario.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zv {

// A turn-based game with a friend, one round at a time. The player who
// opens a round plays alone; the second player plays against the first
// one's recorded answers. The scenario starts a new game or continues one,
// puts the friend on the matching wheel, opens the quiz, sends the result,
// shows the waiting text or the win/lose screen, and counts the results
// into the total on the result screen. Only the one-round scenario is ever
// built from it. Main thread only.
class PlayWithFriendScenario : public PlayScenario {
public:
    PlayWithFriendScenario();

    static constexpr float kWinLoseSeconds = 4.0f;
    static constexpr int kTotalLimit = 9999;
    static constexpr const char* kWaitingText = "We'll have the results when your opponent responds";

    // State 5 (being created) or 3 (waiting): the player opens the round.
    bool isFirstGameInRound();

    // Analytics events go to `sink` instead of the analytics service (tests).
    void setAnalytics(std::function<void(const std::string&)> sink) { analytics = std::move(sink); }

protected:
    // `fn` runs only while the scenario lives (the models' callbacks may come later).
    Callback whileAlive(std::function<void()> fn) const {
        return [alive = std::weak_ptr<int>(life), fn = std::move(fn)](void*) {
            if (!alive.expired()) fn();
        };
    }
    void logAnalytics(const std::string& name);

    int winLosePlayerPoints = 0;
    int winLoseOpponentPoints = 0;
    FriendModel opponentFriend;
    bool resultsShown = false;
    bool resultsPreloaded = false;
    Callback resultAnimationGate;
    bool levelUpActiveAtResult = false;
    int totalPointsAtResult = 0;

private:
    std::shared_ptr<int> life = std::make_shared<int>(0);
    std::function<void(const std::string&)> analytics;

    // Entries and the matching screen.
    void startNew(const ApiObject& friendRecord);
    void continueGame(const ApiObject& gameRecord);
    void takeOpponent(const FriendModel& opponent);
    Callback loadedCallback();
    Callback progressCallback();
    void onMatchingScreenBegun();

    // The question screen.
    void onQuestionScreenBegun();
    void countGameAndPrepareTutorial();
    void onQuestionScreenShown();
    bool tutorialDue();
    void onTutorialClosed();

    // The end of the quiz and the win/lose screen.
    void onQuizEnded(const ApiObject& data);
    void reloadGamesAndTips(std::function<void()> done);
    void onNextActionScreenBegun();
    void onWinLoseScreenBegun();
    void onWinLoseScreenShown();
    void showWinLosePicture(bool withPicture);
    void openResultsFromList(const ApiObject& record, bool fromNotification);
    void showBusy(bool shown);
    void lockHomeTransition(bool locked);

    // The result screen.
    void openResults(const ApiObject& record);
    void onResultScreenBegun();
    void refreshChain();
    void callGate();
    void countPoints();
    void transferPlain();
};

}  // namespace zv
