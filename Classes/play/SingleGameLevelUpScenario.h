#pragma once

#include "play/SingleGameScenarioCommon.h"

#include <string>

namespace zv {

// A level-up game against the game's own character: the picture wheel on
// the matching screen, a quiz from the stock or the server's level-up
// quiz, the player's empty power-ups disabled, a win (strictly more
// points) leaving level-up mode at once, the result never capped, and the
// next-action screen telling the tries left. Built by the registry on
// "game.single.levelup.setup"; the common flow's tries check publishes
// "game.single.start". Main thread only.
class SingleGameLevelUpScenario : public SingleGameScenarioCommon {
public:
    SingleGameLevelUpScenario();

    // The character's opponent record, at the player's own level.
    ApiObject characterRecord();

    // The next-action screen's text while the profile is in level-up mode.
    static std::string triesText(int triesLeft, const std::string& hoursLeft, const std::string& minutesLeft);

private:
    void onStart();
    void onStockQuizUpdated(const ApiObject& game);
    void onQuizReady(const ApiObject& character);
    void onQuestionScreenShown();
    void onQuizStart();
    void onQuizEnded(const ApiObject& data);
    void showResult();
    void transferThenNextAction();
    void onNextActionScreenBegun();

    ApiObject character;
    bool levelUpActiveAtQuizEnd = false;
};

}  // namespace zv
