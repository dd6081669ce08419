#pragma once

#include "core/flow/Scenario.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace zv {

// The application's flow. On "app.started" it runs the start-up chain:
// loading screen, service descriptions, session, push token and the quiz
// logs earlier runs left, the category log and seven loads in parallel,
// "app.init.ended" and the first screen. It also decides what a return from
// the background does, restarts after Reconnect ("app.reinit") and routes
// the notification that opened the app.
class AppScenario : public Scenario {
public:
    // Ends a chain step that never answers: a failure once a call's every
    // try has had its time-out without any reply coming in.
    static constexpr const char* kStepTimer = "appScenario.stepTimeout";
    static constexpr uint64_t kMatchingGraceMillis = 3999;

    AppScenario();

    // Stops everything the current game state runs and clears it.
    void resetGameState();
    // Routes the payload of the notification that opened the app; true when
    // it started a flow or a transition.
    bool openAppFromNotificationData();

    bool isClearOnMinimization() const { return clearOnMinimization; }
    bool isClearOnFocusLost() const { return clearOnFocusLost; }

private:
    void onStarted();
    void onLoadingBegun();
    void servicesReady(uint64_t run);
    void sessionReady(uint64_t run);
    void logsSent(uint64_t run);
    void profileLoaded(uint64_t run, const Callback& join);
    void onInitEnded();
    void chooseFirstScreen();
    void onBackground();
    void onForeground();
    void onReinit();
    // Timers, actions, requests and sounds stopped, the games' pictures and
    // the matching wheel's avatars released.
    void stopEverything(ZVAppCtrl* app);
    // The step of this run that waits now; the timer restarts with it.
    void watchStep(uint64_t run, const char* step);
    // Fails the step after a window in which the network handed over no
    // reply beyond the `repliesSeen` counted at its start.
    void guardStep(uint64_t run, const std::string& step, uint64_t repliesSeen);
    // A callback that runs `fn` only while `run` is the chain's current run.
    Callback inRun(uint64_t run, std::function<void()> fn);

    bool clearOnMinimization = true;
    bool clearOnFocusLost = true;
    bool pausedOnMatching = false;
    uint64_t pausedAt = 0;
    // Counts the chain's runs: answers of an abandoned run are ignored.
    uint64_t chainRun = 0;
    bool initEnded = false;
    // Answers that come after the scenario is gone find this expired.
    std::shared_ptr<bool> lifetime = std::make_shared<bool>(true);
};

}  // namespace zv
