#pragma once

#include "account/friends/FriendsModel.h"
#include "account/profile/Profile.h"
#include "account/session/Session.h"
#include "account/tips/TipsModel.h"
#include "game/games/GameSingleModel.h"
#include "game/games/GamesModel.h"
#include "game/quiz/QuestionModel.h"
#include "game/quiz/QuizModel.h"

#include <memory>
#include <string>
#include <utility>

namespace zv {

class Api;

// The data models of the run: the session, the player's and the current
// opponent's profiles, the friends and the current games. Scenarios reach them through Scenario::models().
class ModelsCtrl {
public:
    // The models' server calls go through `api`; the game gives the
    // process-wide facade.
    explicit ModelsCtrl(Api& api);
    ModelsCtrl();
    ModelsCtrl(const ModelsCtrl&) = delete;
    ModelsCtrl& operator=(const ModelsCtrl&) = delete;

    // The models the game runs with: the installed ones, else ones made on
    // first use for the whole run.
    static ModelsCtrl* getInstance();
    // Makes `models` (null: the ones made on first use) what getInstance
    // gives; the caller keeps them alive meanwhile.
    static void install(ModelsCtrl* models);

    void setSessionDataJSON(const std::string& json) { session.set(json); }
    void setPlayerProfileDataJSON(const std::string& json) { playerProfile.set(json); }
    void setOpponentProfileDataJSON(const std::string& json) { opponentProfile.set(json); }

    Session session;
    Profile playerProfile;
    Profile opponentProfile;
    FriendsModel friends;
    GamesModel games;
    TipsModel tips;
    // Every single and level-up game of the run.
    GameSingleModel singleGame;

    // The quiz being played and its question on screen, which the quiz flow
    // makes current just before the question starts. Never null: an empty
    // question stands until the first one is set.
    QuizModel quiz;
    QuestionModel* getCurrentQuestion() const { return currentQuestion.get(); }
    // A null question leaves the current one in place.
    void setCurrentQuestion(std::shared_ptr<QuestionModel> question) {
        if (question) currentQuestion = std::move(question);
    }

private:
    std::shared_ptr<QuestionModel> currentQuestion = std::make_shared<QuestionModel>();
};

}  // namespace zv
