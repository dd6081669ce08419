#include "game/models/ModelsCtrl.h"

#include "account/profile/PlayerProfile.h"
#include "api/Api.h"
#include "core/flow/AsyncTools.h"
#include "core/flow/Scenario.h"

#include <atomic>
#include <utility>

namespace zv {

namespace {

std::atomic<ModelsCtrl*>& installed() {
    static std::atomic<ModelsCtrl*> models{nullptr};
    return models;
}

}  // namespace

// The friends keep the games' address only: adding a friend reloads them.
// It is handed over once the games are built (they come after the friends).
ModelsCtrl::ModelsCtrl(Api& api)
    : session(api), playerProfile(api), opponentProfile(api), friends(api, nullptr), games(api), tips(api),
      singleGame(api), friendGame(api), topicPictures(api), currentQuestion(std::make_shared<QuestionModel>()) {
    friends.setGamesModel(&games);
}

ModelsCtrl::ModelsCtrl() : ModelsCtrl(*Api::getInstance()) {}

ModelsCtrl* ModelsCtrl::getInstance() {
    if (ModelsCtrl* models = installed().load()) return models;
    static ModelsCtrl run;
    return &run;
}

GameModelIFace* ModelsCtrl::getCurrentGame() {
    if (mode == kSingleGame) return &singleGame;
    return &friendGame;
}

void ModelsCtrl::setCurrentQuestion(std::shared_ptr<QuestionModel> question) {
    // Never null: a null question leaves the current one in place.
    if (question) currentQuestion = std::move(question);
}

void ModelsCtrl::loadGamesAndTips(const Callback& cb) {
    const Callback join = AsyncTools::createWaitCallback(
        [cb](void*) {
            if (cb) cb(nullptr);
        },
        2);
    games.load(join, Callback());
    tips.load(join, Callback());
}

void ModelsCtrl::install(ModelsCtrl* models) { installed().store(models); }

ModelsCtrl* Scenario::models() { return ModelsCtrl::getInstance(); }

Profile& playerProfile() { return ModelsCtrl::getInstance()->playerProfile; }

}  // namespace zv
