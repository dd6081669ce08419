#pragma once

#include "play/PlayScenario.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace zv {

class Api;

// What a single game and a level-up game share once the quiz and the
// opponent are known: the question screen dressed with both players, the
// quiz start, the copy-cat alert, the win/lose screen and the way on to the
// result screen, and the level-up request's tries check. It also holds the
// steps both games take alike (the stock quiz's refresh, the tutorial, the
// sending of the result), which each game calls from its own handlers.
// The derived game subscribes after this base, so on a shared event the
// base's handler runs first. Main thread only.
class SingleGameScenarioCommon : public PlayScenario {
public:
    SingleGameScenarioCommon();

    // The wait before the next level-up attempt, as the player reads it.
    static std::string levelUpWaitMessage(int hoursLeft, int minutesLeft);

    static constexpr float kWinLoseSeconds = 4.0f;
    static constexpr const char* kLastStockQuizKey = "last.loaded.cached.quiz.id";

    // Analytics events go to `sink` instead of the analytics service (tests):
    // the name, then " name=value" for each parameter.
    void setAnalytics(std::function<void(const std::string&)> sink) { analytics = std::move(sink); }
    // The game's own server calls go through `facade` (null: the process's).
    void setApi(Api* facade) { api = facade; }

protected:
    // For the models' callbacks, which may come after the scenario is gone:
    // `fn` runs only while it lives.
    Callback whileAlive(std::function<void()> fn) const {
        return [alive = std::weak_ptr<int>(life), fn = std::move(fn)](void*) {
            if (!alive.expired()) fn();
        };
    }

    // Expires with the scenario.
    std::weak_ptr<int> lifetime() const { return life; }

    void logAnalytics(const std::string& name, const std::map<std::string, std::string>& params = {});

    // The facade of the game's own calls.
    Api& serverApi() const;

    // The stock quiz taken by the previous game leaves the stock.
    static void removeLastStockQuiz();
    // Takes the stock's first quiz: its metadata from the server ("isLevelUp"
    // "0" or "1"), progress 1, then the stored copy refreshed; `onUpdated`
    // gets the reply once the copy is up to date.
    void loadStockQuiz(const char* isLevelUp, std::function<void(const ApiObject&)> onUpdated);
    // Whether a refreshed stock quiz is the one awaited; when it is not (the
    // player left or the game was reset meanwhile) the player goes home, at
    // the end of the running transition if there is one.
    bool isAwaitedStockQuiz(const ApiObject& game);

    // The start of the transition from the matching screen to the question
    // screen: the played-games counter, and the answers panel out of sight
    // while the power-ups tutorial is due.
    void countGameAndKeepAnswersForTutorial();
    // The player's power-up buttons slide in unless the profile has none;
    // the tutorial when it is due, whose OK button starts the quiz.
    void showPowerUpsAndTutorial();

    // The result screen's opening: the join of its end and the result's
    // arrival, the screen dressed, the home transition locked while the
    // result is sent.
    void sendResult();
    void lockHomeTransition(bool locked);
    // The player's profile becomes the result's updated one; a result
    // without one (nothing was sent) keeps the profile as it is.
    void takeUpdatedProfile();
    // The "Congratulations" dialog with the player's level; its "Ok" shows
    // the new level on the result screen, then runs `then`.
    void showNewLevelMessage(std::function<void()> then, bool normalBackground);

    // The outcome of the last quiz, written on every "quiz.ended".
    int32_t playerPoints = 0;
    int32_t opponentPoints = 0;
    bool won = false;
    bool tied = false;

    // The quiz of this game was taken from the background stock.
    bool cachedQuizUsed = false;
    // Id of the stock quiz whose refresh is awaited; emptied by the cancels.
    std::string loadingQuizId;
    // Called at the end of the transition to the result screen and on the
    // result's arrival; the second call publishes "show.result.animation".
    Callback resultShownJoin;

private:
    std::shared_ptr<int> life = std::make_shared<int>(0);
    std::function<void(const std::string&)> analytics;
    Api* api = nullptr;
    // A stale stock refresh came while a transition ran: home once the
    // matching screen is in place.
    bool homeAfterMatchingScreen = false;

    void onQuestionScreenBegun();
    void onQuizScreenShown();
    void onQuizEnded(const ApiObject& data);
    void onWinLoseScreenShown();
    void fillWinLoseScreen(bool withPicture);
    void onLevelUpRequest();
};

}  // namespace zv
