#pragma once

#include "core/json/ApiObject.h"
#include "core/flow/Callback.h"
#include "core/events/Event.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zv {

class AppScreenView;
class AppScreenViewCtrls;
class ModelsCtrl;
class ZVAppCtrl;

// The base of every flow object. A scenario subscribes to named events for
// its lifetime, publishes events, starts keyed one-shot timers, queues work
// for the main thread, hooks screen transitions and asks for them, and
// reaches the models, the screens and the other scenarios.
//
// Once a scenario is destroyed none of its handlers, timers or queued
// functions runs again, also when it is destroyed by one of its own handlers
// or by an earlier handler of the same dispatch. While it lives, a handler
// it unsubscribes during a dispatch still sees the event being dispatched.
//
// Timer keys are shared by all scenarios: two scenarios using one key address
// one timer. A timer stays scheduled after its scenario is gone (and then
// does nothing when it fires) until it fires or its key is stopped.
class Scenario {
public:
    using Handler = std::function<void(const Event&)>;
    using TimerFunction = std::function<void(float)>;

    // On the main thread.
    Scenario();
    // Unsubscribes every subscription, in the order they were made. Virtual:
    // the registry deletes game scenarios through this base.
    virtual ~Scenario();
    Scenario(const Scenario&) = delete;
    // Scenarios alive in the process (leak checks in tests).
    static long liveCount();
    Scenario& operator=(const Scenario&) = delete;

    // Ends every subscription, timer and queued function of the scenario at
    // once, as the destructor does, while the object itself stays valid (a
    // handler of it may still be on the stack); its owner frees it later.
    void retire();

    // Subscribes `handler` to `name` until the scenario is destroyed.
    void on(const std::string& name, Handler handler);
    // Synchronous: the handlers have run when it returns.
    void sendEvent(const std::string& name);
    void sendEvent(const std::string& name, const ApiObject& data);
    // Returns when `replyName` has been published.
    void sendEventAndWait(const std::string& name, const std::string& replyName);
    void sendEventAndWait(const std::string& name, const std::string& replyName, const ApiObject& data);
    // Runs `task` on a worker thread of the bus.
    void subScenario(std::function<void()> task);

    // From any thread. At the next frame, replaces the timer under `key`
    // with one that calls `fn` once, `seconds` after that frame.
    void startTimer(TimerFunction fn, float seconds, const std::string& key);
    // From any thread. At the next frame, unschedules the timer under `key`
    // if there is one.
    void stopTimer(const std::string& key);
    // From any thread. At the next frame, unschedules every scenario timer
    // of the application, whichever scenario started it.
    static void stopAllTimers();

    // From any thread: `fn` runs on the main thread at the next frame, after
    // the functions queued before it (by scenarios or by the engine), unless
    // this scenario is destroyed first.
    void runOnMainThread(std::function<void()> fn);
    // The same for code that is not a scenario: nothing ties `fn` to an owner.
    static void runOnMainThreadUnowned(std::function<void()> fn);
    // Drops every function that scenarios queued and that has not run yet,
    // timer starts and stops included; what the engine queued stays.
    static void removeAllRunOnMainThread();

    // Transition hooks: each fires on every matching transition for the
    // scenario's lifetime. Names are screen state names, compared exactly.
    void detectTransitionBefore(const std::string& from, const std::string& to, Callback cb);
    void detectTransitionBegun(const std::string& from, const std::string& to, Callback cb);
    void detectTransitionEnd(const std::string& from, const std::string& to, Callback cb);
    void detectTransitionToBegun(const std::string& to, Callback cb);
    // `cb` gets a pointer to the name of the state left, valid during the call.
    void detectTransitionToEnd(const std::string& to, Callback cb);
    // Fires when the transition away from `from` has ended; `cb` gets a
    // pointer to the name of the state entered, valid during the call.
    void detectTransitionFromBegun(const std::string& from, Callback cb);

    // Publishes "screens.makeTransition" with {"to": to}.
    void makeTransition(const std::string& to);
    void makeTransitionBack();
    std::string getCurrentScreenName();

    // The shared objects. Defined with the app controller and the root
    // screen, which own them.
    ModelsCtrl* models();
    AppScreenViewCtrls* viewCtrls();
    AppScreenView* views();
    ZVAppCtrl* scenarios();

    // The bus subscriptions it holds now (number, event), in the order made;
    // a later number is reached later by the same event.
    const std::vector<std::pair<int64_t, std::string>>& getSubscriptions() const { return subscriptions; }

private:
    using Alive = std::shared_ptr<std::atomic<bool>>;

    std::vector<std::pair<int64_t, std::string>> subscriptions;
    // Cleared first thing in the destructor; every handler, timer and queued
    // function of the scenario checks it before it calls in.
    Alive alive;
};

}  // namespace zv
