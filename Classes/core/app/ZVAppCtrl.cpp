/*
 * Holds the process-wide app controller and forwards stop, cancel and busy-overlay requests to the
 * engine, the HTTP client and the current app screen. getInstance prefers an installed controller;
 * otherwise it constructs one and builds its scenarios in the same static initialiser, so callers
 * get it complete. Scenario::scenarios() uses the same lookup.
 */
#include "core/app/ZVAppCtrl.h"

#include "api/Api.h"
#include "api/HttpClient.h"
#include "core/app/ModelsCtrl.h"
#include "core/app/Scenarios.h"
#include "core/flow/Scenario.h"
#include "screens/root/AppScreen.h"
#include "screens/root/AppScreenCtrl.h"

#include "engine/actions/ActionManager.h"
#include "engine/app/Director.h"

#include <atomic>

namespace zv {

namespace {

std::atomic<ZVAppCtrl*>& installed() {
    static std::atomic<ZVAppCtrl*> app{nullptr};
    return app;
}

// Null while there is no app screen, which turns showBusy and hideBusy into no-ops.
BusyScreenCtrl* busy() {
    AppScreen* screen = AppScreenCtrl::getInstance()->get();
    return screen ? &screen->getCtrls().busyScreenCtrl : nullptr;
}

}  // namespace

ZVAppCtrl* ZVAppCtrl::getInstance() {
    if (ZVAppCtrl* app = installed().load()) return app;
    static ZVAppCtrl* run = [] {
        // Lives to the end of the process: scenarios may be called from its exit.
        auto* app = new ZVAppCtrl(*ModelsCtrl::getInstance(), *Api::getInstance());
        app->buildScenarios();
        return app;
    }();
    return run;
}

void ZVAppCtrl::install(ZVAppCtrl* app) { installed().store(app); }

ZVAppCtrl::ZVAppCtrl(ModelsCtrl& models, Api& api) : models(models), api(api) {}

ZVAppCtrl::~ZVAppCtrl() = default;

void ZVAppCtrl::buildScenarios() {
    // A repeated call keeps the scenarios already built, so pointers from getScenarios stay valid.
    if (!scenarios) scenarios = std::make_unique<Scenarios>(models, api);
}

void ZVAppCtrl::stopAllActions() { engine::Director::getInstance()->getActionManager()->removeAllActions(); }

void ZVAppCtrl::cancelAllRequests() { network::newclass::HttpClient::getInstance()->cancelAllRunningRequests(); }

void ZVAppCtrl::showBusy() {
    if (BusyScreenCtrl* overlay = busy()) overlay->show();
}

void ZVAppCtrl::hideBusy() {
    if (BusyScreenCtrl* overlay = busy()) overlay->hide();
}

ZVAppCtrl* Scenario::scenarios() { return ZVAppCtrl::getInstance(); }

}  // namespace zv
