#pragma once

#include "account/friends/FriendsModel.h"
#include "account/profile/Profile.h"
#include "account/session/Session.h"
#include "account/tips/TipsModel.h"
#include "account/topics/TopicPicturesModel.h"
#include "core/flow/Callback.h"
#include "game/games/GameModel.h"
#include "game/games/GameSingleModel.h"
#include "game/games/GamesModel.h"
#include "game/quiz/QuestionModel.h"
#include "game/quiz/QuizModel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace zv {

class Api;

// The data models of the run: the session, the player's and the current
// opponent's profiles, the friends, the current games, the tips, the two
// games, the topic pictures, the current quiz and question, and the mode
// that says which game is current. Scenarios reach them through
// Scenario::models().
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
    void setFriendsModelDataJSON(const std::string& json) { friends.set(json); }
    void setGameSingleDataJSON(const std::string& json) { singleGame.set(json); }
    void setQuizModelDataJSON(const std::string& json) { quiz.set(json); }
    void setQuestionModelDataJSON(const std::string& json) { currentQuestion->set(json); }

    // Which of the two games is the current one.
    enum Mode : int32_t { kNoGame = 0, kSingleGame = 1, kFriendGame = 2 };
    void setMode(Mode newMode) { mode = newMode; }
    Mode getMode() const { return mode; }
    // The single game in single mode, else the game with a friend.
    GameModelIFace* getCurrentGame();
    // Never null: an empty question stands until the first one is set.
    QuestionModel* getCurrentQuestion() const { return currentQuestion.get(); }
    void setCurrentQuestion(std::shared_ptr<QuestionModel> question);

    // Reloads the current games and the tips; `cb` with null once both have
    // come (never when one of them fails: the server layer reports that).
    void loadGamesAndTips(const Callback& cb);

    Session session;
    Profile playerProfile;
    Profile opponentProfile;
    FriendsModel friends;
    GamesModel games;
    TipsModel tips;
    // Every single and level-up game of the run.
    GameSingleModel singleGame;
    // The game with a friend being played.
    GameModel friendGame;
    TopicPicturesModel topicPictures;
    QuizModel quiz;

private:
    Mode mode = kNoGame;
    std::shared_ptr<QuestionModel> currentQuestion;
};

}  // namespace zv
