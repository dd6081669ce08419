/*
 * Provides the application controller through which scenarios reach app-wide operations: stopping
 * actions and timers, cancelling requests, showing the busy overlay and setting a few scenario
 * states. getInstance returns an installed controller if there is one and otherwise builds its own
 * on first use, while findInstance looks in the same places without building. Calls that need the
 * scenarios or the root screen do nothing while these are absent.
 */
#include "core/app/ZVAppCtrl.h"

#include "api/Api.h"
#include "api/HttpClient.h"
#include "game/models/ModelsCtrl.h"
#include "app/Scenarios.h"
#include "core/flow/Scenario.h"
#include "screens/root/AppScreen.h"
#include "screens/root/AppScreenCtrl.h"

#include "engine/actions/ActionManager.h"
#include "engine/app/Director.h"
#include "engine/app/Scheduler.h"
#include "app/root/AppScreenViewCtrls.h"

#include <atomic>

namespace zv {

namespace {

std::atomic<ZVAppCtrl*>& installed() {
    static std::atomic<ZVAppCtrl*> app{nullptr};
    return app;
}

BusyScreenCtrl* busy() {
    AppScreen* screen = AppScreenCtrl::getInstance()->get();
    return screen ? &screen->getCtrls().busyScreenCtrl : nullptr;
}

std::atomic<ZVAppCtrl*>& processWide() {
    static std::atomic<ZVAppCtrl*> app{nullptr};
    return app;
}

}  // namespace

ZVAppCtrl* ZVAppCtrl::getInstance() {
    if (ZVAppCtrl* app = installed().load()) return app;
    static ZVAppCtrl* run = [] {
        // Lives to the end of the process: scenarios may be called from its exit.
        auto* app = new ZVAppCtrl(*ModelsCtrl::getInstance(), *Api::getInstance());
        // Published before the scenarios are built, so findInstance already works inside their
        // constructors. getInstance does not, unless a controller is installed: it would re-enter
        // the initialisation of `run`, which is undefined behaviour.
        processWide().store(app);
        app->buildScenarios();
        return app;
    }();
    return run;
}

ZVAppCtrl* ZVAppCtrl::findInstance() {
    if (ZVAppCtrl* app = installed().load()) return app;
    return processWide().load();
}

// Takes no ownership. Null makes getInstance fall back to the process-wide controller.
void ZVAppCtrl::install(ZVAppCtrl* app) { installed().store(app); }

ZVAppCtrl::ZVAppCtrl(ModelsCtrl& models, Api& api)
    : modelSteps(ModelSteps::of(models, api)), models(models), api(api) {}

// The scenarios go first: their destructors may still reach the sounds.
ZVAppCtrl::~ZVAppCtrl() { scenarios.reset(); }

void ZVAppCtrl::buildScenarios() {
    // A second call changes nothing. `scenarios` stays null until the whole registry is
    // constructed, so the setters below ignore calls made during construction.
    if (!scenarios) scenarios = std::make_unique<Scenarios>(models, api);
}

void ZVAppCtrl::stopAllActions() {
    engine::ActionManager* actions = engine::Director::getInstance()->getActionManager();
    // The paused targets are not resumed: the list is dropped at once.
    actions->pauseAllRunningActions();
    actions->removeAllActions();
}

// Pausing keeps the timers registered, whereas unscheduleAll drops them. Both spare timers of a
// priority below kPriorityNonSystemMin, the engine's own.
void ZVAppCtrl::stopAllScheduled() {
    engine::Director::getInstance()->getScheduler()->pauseAllTargetsWithMinPriority(
        engine::Scheduler::kPriorityNonSystemMin);
}

void ZVAppCtrl::unscheduleAll() {
    engine::Director::getInstance()->getScheduler()->unscheduleAllWithMinPriority(
        engine::Scheduler::kPriorityNonSystemMin);
}

void ZVAppCtrl::cancelAllRequests() { network::newclass::HttpClient::getInstance()->cancelAllRunningRequests(); }

void ZVAppCtrl::showBusy() {
    if (BusyScreenCtrl* overlay = busy()) overlay->show();
}

void ZVAppCtrl::hideBusy() {
    if (BusyScreenCtrl* overlay = busy()) overlay->hide();
}

void ZVAppCtrl::lockHomeTransition(bool locked) {
    if (scenarios) scenarios->homeScreenScenario.setHomeScreenTransitionLocked(locked);
}

void ZVAppCtrl::setCategoryOpenedFrom(const std::string& from) {
    if (scenarios) scenarios->categoryScreenScenario.openedFrom = from;
}

// Despite its name this returns the controller, not the Scenarios registry, and may build it on
// first use.
ZVAppCtrl* Scenario::scenarios() { return ZVAppCtrl::getInstance(); }

}  // namespace zv
