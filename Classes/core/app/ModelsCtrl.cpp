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

ModelsCtrl::ModelsCtrl(Api& api) : session(api) {}

ModelsCtrl::ModelsCtrl() : ModelsCtrl(*Api::getInstance()) {}

ModelsCtrl* ModelsCtrl::getInstance() {
    if (ModelsCtrl* models = installed().load()) return models;
    static ModelsCtrl run;
    return &run;
}

void ModelsCtrl::install(ModelsCtrl* models) { installed().store(models); }

ModelsCtrl* Scenario::models() { return ModelsCtrl::getInstance(); }

}  // namespace zv
