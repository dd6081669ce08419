#pragma once

#include "game/quiz/QuizBonusModel.h"
#include "play/SingleGameScenarioCommon.h"

#include <cstdint>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zv {

// A single game against a matched player's profile whose answers are
// simulated: the matching screen, the choice of the quiz (an asset quiz
// for a guest's first five games, the background stock, or the server), the
// quiz start with the power-ups tutorial when due, and the first-game
// notice. Built by the registry on "game.single.setup". Main thread only.
class SingleGameScenario : public SingleGameScenarioCommon {
public:
    SingleGameScenario();

    // Stored settings.
    static constexpr const char* kAssetGamesKey = "countHardcoreGamePlayed";
    static constexpr const char* kAssetOrderKey = "hardcodeQuizNumberSet";
    static constexpr int kAssetGames = 5;
    // The four-card total never shows 10,000: reaching it opens the level-up.
    static constexpr int kTotalLimit = 9999;

    // The asset quiz file of the `played`-th asset game (0 to 4) in `order`.
    static std::string assetQuizFile(const std::string& order, int played);

private:
    void onStart();
    void onOpponentsReady();
    void loadAssetQuiz();
    void loadStockOrServerQuiz();
    void loadServerQuiz();
    void onStockQuizUpdated(const ApiObject& game);
    void onQuizReady();
    void onQuestionScreenBegun();
    void onQuestionScreenShown();
    void onQuizStart();

    // The result phase.
    void onResultScreenBegun();
    void showResult();
    void recountAfterLevelUp();
    void transferPlain();
    void showNextScreen();
    void onNextActionScreenBegun();

    bool assetQuizUsed = false;

    bool levelUpActiveAtResult = false;
    int32_t totalPointsAtResult = 0;
};

}  // namespace zv
