/*
 * Connects a flow object to the event bus, the engine's main-thread queue and the screens.
 * Handlers, worker tasks, timers and work queued with `runOnMainThread` are wrapped in lambdas
 * that copy the `alive` pointer, so the flag outlives the object and `retire` silences them by
 * clearing it. Timers take two steps: a function queued for the main thread, then a callback on
 * the running scene. The transition hooks are plain subscriptions made through `on` that filter by
 * the names in the event's data.
 */
#include "core/flow/Scenario.h"

#include "core/events/EventBus.h"
#include "core/log/ZVLog.h"
#include "engine/app/Director.h"
#include "engine/scene/Scene.h"
#include "core/flow/ZVScreens.h"

#include <utility>

namespace zv {
namespace {

// The node that holds the scenario timers: the one running scene, which
// holds the root screen for the whole run.
engine::Node* timerNode() { return engine::Director::getInstance()->getRunningScene(); }

// Tags the scenarios' functions in the engine's main-thread queue: they run
// in one order with the engine's own, and removeAllRunOnMainThread drops
// them alone, never the engine's deliveries (HTTP replies, the native
// alert's hops, socket reports).
const char kScenarioWork = 0;

// A payload member read as a string without adding it when it is missing.
std::string readName(const ApiObject& data, const char* key) {
    return data.isKeySet(key) ? data[key].getString() : std::string();
}

}  // namespace

namespace {
std::atomic<long> liveScenarios{0};
}  // namespace

Scenario::Scenario() : alive(std::make_shared<std::atomic<bool>>(true)) { ++liveScenarios; }

Scenario::~Scenario() {
    // The owner may have retired it earlier; the second pass then finds no subscriptions left.
    retire();
    --liveScenarios;
}

// A retired scenario still counts until it is destroyed.
long Scenario::liveCount() { return liveScenarios.load(); }

void Scenario::retire() {
    // Cleared before unsubscribing, because a dispatch under way can still reach a handler just
    // removed; its wrapper then finds the flag down.
    alive->store(false, std::memory_order_release);
    EventBus* bus = EventBus::instance();
    for (const auto& subscription : subscriptions) bus->unsubscribe(subscription.first, subscription.second);
    subscriptions.clear();
}

void Scenario::on(const std::string& name, Handler handler) {
    const int64_t id = EventBus::instance()->subscribe(
        name, [alive = alive, handler = std::move(handler)](const Event& event) {
            if (alive->load(std::memory_order_acquire)) handler(event);
        });
    // Number and name are kept together since `unsubscribe` takes both.
    subscriptions.emplace_back(id, name);
}

void Scenario::sendEvent(const std::string& name) { EventBus::instance()->publish(name); }

void Scenario::sendEvent(const std::string& name, const ApiObject& data) { EventBus::instance()->publish(name, data); }

void Scenario::sendEventAndWait(const std::string& name, const std::string& replyName) {
    EventBus::instance()->publish_blocking_event(name, replyName);
}

void Scenario::sendEventAndWait(const std::string& name, const std::string& replyName, const ApiObject& data) {
    EventBus::instance()->publish_blocking_event(name, replyName, data);
}

void Scenario::subScenario(std::function<void()> task) {
    // The flag is read when the worker reaches the task, so one queued before `retire` and reached
    // after it is skipped.
    EventBus::instance()->sequence([alive = alive, task = std::move(task)] {
        if (alive->load(std::memory_order_acquire)) task();
    });
}

void Scenario::startTimer(TimerFunction fn, float seconds, const std::string& key) {
    // Queued ahead of the start below, so the old timer under the key is gone before the new one
    // is placed. If the scenario retires in between, the stop is still carried out and the start
    // is not.
    stopTimer(key);
    runOnMainThreadUnowned([alive = alive, fn = std::move(fn), seconds, key] {
        if (!alive->load(std::memory_order_acquire)) return;
        // Logged when the timer is being set, before it has run.
        ZV_LOG("--- endTimer: %s", key.c_str());
        engine::Node* node = timerNode();
        // Without a scene the timer is dropped, not retried.
        if (!node) {
            ZV_LOG("--- no running scene for timer %s", key.c_str());
            return;
        }
        node->scheduleOnce(
            [alive, fn](float dt) {
                if (alive->load(std::memory_order_acquire)) fn(dt);
            },
            seconds, key);
    });
}

void Scenario::stopTimer(const std::string& key) {
    // Touches only the engine, so it is carried out also when the scenario
    // is gone by then: the key may belong to another scenario's timer.
    runOnMainThreadUnowned([key] {
        engine::Node* node = timerNode();
        if (node && node->isScheduled(key)) node->unschedule(key);
    });
}

void Scenario::stopAllTimers() {
    runOnMainThreadUnowned([] {
        // Clears whatever callbacks are scheduled on the scene node, without looking at keys.
        // Being queued as well, it also ends timers whose start was queued before it; a start
        // queued later survives.
        if (engine::Node* node = timerNode()) node->unscheduleAllCallbacks();
    });
}

void Scenario::runOnMainThread(std::function<void()> fn) {
    runOnMainThreadUnowned([alive = alive, fn = std::move(fn)] {
        if (alive->load(std::memory_order_acquire)) fn();
    });
}

void Scenario::runOnMainThreadUnowned(std::function<void()> fn) {
    // The address of `kScenarioWork` is the tag, so removal must pass the same one.
    engine::Director::getInstance()->runOnMainThread(std::move(fn), &kScenarioWork);
}

void Scenario::removeAllRunOnMainThread() { engine::Director::getInstance()->removeRunOnMainThreadOf(&kScenarioWork); }

void Scenario::detectTransitionBefore(const std::string& from, const std::string& to, Callback cb) {
    on("screens.makeTransition.before", [from, to, cb = std::move(cb)](const Event& event) {
        const ApiObject& data = event.getData();
        // A missing name reads as empty and so matches only an empty argument.
        if (readName(data, "from") == from && readName(data, "to") == to) cb(nullptr);
    });
}

void Scenario::detectTransitionBegun(const std::string& from, const std::string& to, Callback cb) {
    on("screens.makeTransition.begun", [from, to, cb = std::move(cb)](const Event& event) {
        const ApiObject& data = event.getData();
        if (readName(data, "from") == from && readName(data, "to") == to) cb(nullptr);
    });
}

void Scenario::detectTransitionEnd(const std::string& from, const std::string& to, Callback cb) {
    on("screens.makeTransition.ended", [from, to, cb = std::move(cb)](const Event& event) {
        const ApiObject& data = event.getData();
        if (readName(data, "from") == from && readName(data, "to") == to) cb(nullptr);
    });
}

void Scenario::detectTransitionToBegun(const std::string& to, Callback cb) {
    on("screens.makeTransition.begun", [to, cb = std::move(cb)](const Event& event) {
        if (readName(event.getData(), "to") == to) cb(nullptr);
    });
}

void Scenario::detectTransitionToEnd(const std::string& to, Callback cb) {
    on("screens.makeTransition.ended", [to, cb = std::move(cb)](const Event& event) {
        if (readName(event.getData(), "to") != to) return;
        // For {"from": "map", "to": "shop"}, a hook on "shop" gets a pointer to "map". The string
        // is a local, so a callback that needs the name later must copy it.
        std::string from = readName(event.getData(), "from");
        cb(&from);
    });
}

void Scenario::detectTransitionFromBegun(const std::string& from, Callback cb) {
    // Listens to the end of the transition, not its begin.
    on("screens.makeTransition.ended", [from, cb = std::move(cb)](const Event& event) {
        if (readName(event.getData(), "from") != from) return;
        std::string to = readName(event.getData(), "to");
        cb(&to);
    });
}

void Scenario::makeTransition(const std::string& to) {
    ApiObject data;
    data["to"] = to;
    sendEvent("screens.makeTransition", data);
}

void Scenario::makeTransitionBack() {
    ZVScreens* screens = ZVScreens::getInstance();
    if (!screens) {
        ZV_LOG("--- makeTransitionBack: no screens yet");
        return;
    }
    screens->makeTransitionBack(Callback());
}

std::string Scenario::getCurrentScreenName() {
    ZVScreens* screens = ZVScreens::getInstance();
    // Empty while there are no screens, so a comparison with a state name simply fails.
    return screens ? screens->getCurrentScreenStateName() : std::string();
}

}  // namespace zv
