/*
 * Keeps the run's data models behind one atomic pointer: getInstance gives the installed set or,
 * when that is null, a function-local static built over the process-wide Api. Scenario::models()
 * uses the same lookup, so an installed set reaches the scenarios too.
 */
#include "core/app/ModelsCtrl.h"

#include "api/Api.h"
#include "core/flow/Scenario.h"

#include <atomic>

namespace zv {

namespace {

std::atomic<ModelsCtrl*>& installed() {
    static std::atomic<ModelsCtrl*> models{nullptr};
    return models;
}

}  // namespace

// The friends keep the games' address only: adding a friend reloads them.
ModelsCtrl::ModelsCtrl(Api& api)
    : session(api), playerProfile(api), opponentProfile(api), friends(api, &games), games(api), tips(api),
      singleGame(api) {}

ModelsCtrl::ModelsCtrl() : ModelsCtrl(*Api::getInstance()) {}

ModelsCtrl* ModelsCtrl::getInstance() {
    if (ModelsCtrl* models = installed().load()) return models;
    static ModelsCtrl run;
    return &run;
}

void ModelsCtrl::install(ModelsCtrl* models) { installed().store(models); }

ModelsCtrl* Scenario::models() { return ModelsCtrl::getInstance(); }

}  // namespace zv
