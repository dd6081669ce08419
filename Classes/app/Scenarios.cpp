/*
 * Keeps the long-lived scenarios and fills two changing slots, one for the game and one for the
 * opponent. Each setup event's handler only picks arguments for setUp, which sends the start
 * event, fills the slots through replace and sets the models' mode last. replace silences the old
 * occupant at once but parks it in the `retired` list, because that occupant may be further up the
 * call stack. A task queued on the engine's main thread then empties the list.
 */
#include "app/Scenarios.h"

#include "account/session/Session.h"
#include "game/models/ModelsCtrl.h"
#include "core/log/ZVLog.h"
#include "game/quiz/QuestionModel.h"
#include "play/OpponentInputFromAnswersDataScenario.h"
#include "play/OpponentInputRandomScenario.h"
#include "play/PlayWithFriendOneRoundScenario.h"
#include "play/SingleGameLevelUpScenario.h"
#include "play/SingleGameScenario.h"

#include "engine/app/Director.h"

#include <memory>
#include <utility>

namespace zv {

namespace {

// The lambdas keep a reference to `models` and look the ids up when called, so a quiz or opponent
// chosen after construction is the one that gets logged.
QuizLogScenario::Sources quizLogSources(ModelsCtrl& models) {
    QuizLogScenario::Sources sources;
    sources.quizId = [&models] { return models.quiz.getId(); };
    sources.playerId = [&models] { return models.playerProfile.getId(); };
    sources.opponentId = [&models] { return models.opponentProfile.getId(); };
    // Read at once by the log, never kept: a pointer that owns nothing.
    sources.currentQuestion = [&models] {
        return std::shared_ptr<QuestionModel>(std::shared_ptr<QuestionModel>(), models.getCurrentQuestion());
    };
    return sources;
}

}  // namespace

// The lambdas in the initialiser list capture the parameter `models`, not the member of that name,
// which is declared after the scenarios and is not yet bound while they are built.
Scenarios::Scenarios(ModelsCtrl& models, Api& api)
    : quizLogScenario(quizLogSources(models)),
      networkScenario(api),
      categoryScreenScenario(api),
      bottomMenuScenario([&models] { return models.playerProfile.isWithoutPowerups(); }),
      facebookScenario(api),
      socketMangerScenario(api),
      easyStartScreenScenario([] { return Session::getSid(); },
                              [&models] { return models.playerProfile.getJSON()["authLevel"].getInt(); }),
      stateLoggerScenario(api),
      models(models) {
    on("game.with.friend.setup",
       [this](const Event&) { setUp(true, Game::kFriendRound, Opponent::kNone, ModelsCtrl::kFriendGame); });
    // `this->models` is spelled out because the constructor's parameter hides the member. The
    // power-ups question is asked at each event, so a changed profile counts from the next game
    // on.
    on("game.single.setup", [this](const Event&) {
        const Opponent opponent =
            this->models.playerProfile.isWithoutPowerups() ? Opponent::kRandomWithoutPowerUps : Opponent::kRandom;
        setUp(true, Game::kSingle, opponent, ModelsCtrl::kSingleGame);
    });
    on("game.single.levelup.setup", [this](const Event&) {
        setUp(true, Game::kLevelUp, Opponent::kRandomWithoutPowerUps, ModelsCtrl::kSingleGame);
    });
    // Only the opponent slot changes here: kUnchanged keeps the current game scenario and kNoGame
    // keeps the models' mode.
    on("game.with.friend.startnew",
       [this](const Event&) { setUp(false, Game::kUnchanged, Opponent::kNone, ModelsCtrl::kNoGame); });
    on("game.with.friend.continue",
       [this](const Event&) { setUp(false, Game::kUnchanged, Opponent::kFromAnswers, ModelsCtrl::kNoGame); });
    on("game.with.friend.continue.first_quiz_in_round",
       [this](const Event&) { setUp(false, Game::kUnchanged, Opponent::kNone, ModelsCtrl::kNoGame); });
}

// Left to member order, the two slots would outlive the scenarios declared after them, from
// screensScenario to stateLoggerScenario.
Scenarios::~Scenarios() {
    // The current game first, then the scenarios retired in this tick; the
    // standing ones follow in reverse order of construction.
    gameScenario.reset();
    opponentInputScenario.reset();
    retired->clear();
}

void Scenarios::setUp(bool startGame, Game game, Opponent opponent, int mode) {
    // Still delivered to the game and opponent being replaced.
    if (startGame) sendEvent("push.button.start.game");

    switch (game) {
        case Game::kFriendRound:
            replace(gameScenario, std::make_shared<PlayWithFriendOneRoundScenario>());
            break;
        case Game::kSingle:
            replace(gameScenario, std::make_shared<SingleGameScenario>());
            break;
        case Game::kLevelUp:
            replace(gameScenario, std::make_shared<SingleGameLevelUpScenario>());
            break;
        case Game::kUnchanged:
            break;
    }

    switch (opponent) {
        case Opponent::kNone:
            // A bare Scenario takes the slot, so the previous opponent is still retired and the
            // slot is not null afterwards.
            replace(opponentInputScenario, std::make_shared<Scenario>());
            break;
        case Opponent::kRandom:
        case Opponent::kRandomWithoutPowerUps: {
            auto random = std::make_shared<OpponentInputRandomScenario>();
            if (opponent == Opponent::kRandomWithoutPowerUps) random->setUsePowerUps(false);
            replace(opponentInputScenario, std::move(random));
            break;
        }
        case Opponent::kFromAnswers:
            replace(opponentInputScenario, std::make_shared<OpponentInputFromAnswersDataScenario>());
            break;
    }

    if (mode != ModelsCtrl::kNoGame) models.setMode(static_cast<ModelsCtrl::Mode>(mode));
}

// `next` is built before this runs, so old and new exist side by side for a moment. An empty slot,
// as on the first setup, has nothing to retire and queues no task.
void Scenarios::replace(std::shared_ptr<Scenario>& slot, std::shared_ptr<Scenario> next) {
    if (slot) {
        slot->retire();
        retired->push_back(std::move(slot));
        // The engine's own queue: a reset that empties the scenarios' work
        // does not keep it from being freed.
        std::weak_ptr<std::vector<std::shared_ptr<Scenario>>> pending = retired;
        // Replacing both game and opponent in one setup queues two tasks: the first frees both
        // scenarios, the second finds the list empty. The weak pointer turns a task that outlives
        // the registry into a no-op.
        engine::Director::getInstance()->runOnMainThread([pending] {
            if (auto list = pending.lock()) list->clear();
        });
    }
    slot = std::move(next);
}

}  // namespace zv
