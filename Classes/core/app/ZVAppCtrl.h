#pragma once

#include "core/app/ModelSteps.h"
#include "core/config/SettingsCtrl.h"
#include "core/services/AudioController.h"
#include "core/services/DialogsCtrl.h"

#include <memory>
#include <string>

namespace zv {

class Api;
class ModelsCtrl;
class Scenarios;

// The app controller: the standing scenarios, the models, the sound
// effects, the dialogs and settings controllers and the flags that several
// flows share, with the operations that stop what the game runs. Main
// thread only.
class ZVAppCtrl {
public:
    // The installed controller if any, else the process-wide one, made on
    // first use with its scenarios over the process-wide models.
    static ZVAppCtrl* getInstance();
    // Makes `app` (null: the process-wide one) what getInstance gives; the
    // caller keeps it alive meanwhile.
    static void install(ZVAppCtrl* app);
    // What getInstance gives once it has been made or installed, else null
    // (never builds one): for widgets that may live without the game.
    static ZVAppCtrl* findInstance();

    // Without scenarios until buildScenarios; `models` and `api` outlive it.
    ZVAppCtrl(ModelsCtrl& models, Api& api);
    ~ZVAppCtrl();
    ZVAppCtrl(const ZVAppCtrl&) = delete;
    ZVAppCtrl& operator=(const ZVAppCtrl&) = delete;

    // Builds the standing scenarios once, in their fixed order.
    void buildScenarios();
    // Null before buildScenarios.
    Scenarios* getScenarios() const { return scenarios.get(); }
    ModelsCtrl& getModels() const { return models; }
    Api& getApi() const { return api; }

    // Every running action of the engine paused, then removed.
    void stopAllActions();
    // Every scheduled target paused, the engine's system updates spared.
    void stopAllScheduled();
    // Every timer and update unscheduled but the engine's system ones.
    void unscheduleAll();
    void cancelAllRequests();
    void showBusy();
    void hideBusy();
    // Locks or unlocks the home screen's transitions; nothing without scenarios.
    void lockHomeTransition(bool locked);
    // Where the category screen was opened from, logged when it is left;
    // nothing without scenarios.
    void setCategoryOpenedFrom(const std::string& from);

    // Set on every network failure handled, cleared by a successful Reconnect.
    bool networkFailed = false;
    // This run is the installation's first; set when start-up has ended.
    bool firstRun = false;
    ModelSteps modelSteps;

private:
    ModelsCtrl& models;
    Api& api;

public:
    // Built before the scenarios, which reach them, and freed after them.
    AudioController audio;
    DialogsCtrl dialogs;
    SettingsCtrl settings{audio};

private:
    std::unique_ptr<Scenarios> scenarios;
};

}  // namespace zv
