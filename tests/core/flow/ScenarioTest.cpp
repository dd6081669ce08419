/*
 * Checks Scenario against the shared EventBus: subscriptions that end with their owner, handlers
 * that disappear in the middle of a dispatch, transition hooks, the screens facade, and work
 * handed to the bus's worker threads. The fixture resets the bus around each test, so no
 * subscription carries over and numbering starts afresh. Probes append "name:event" to one vector
 * owned by the fixture, and the tests compare that vector to prove both who was called and in
 * which order. The thread tests use a mutex and condition variable instead, because their tasks
 * run outside the test's own thread.
 */
#include "core/flow/Scenario.h"

#include "core/events/EventBus.h"
#include "engine/base/AutoreleasePool.h"
#include "screens/root/AppScreenCtrl.h"
#include "core/flow/ZVScreens.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using testing_support::LogCapture;
using zv::ApiObject;
using zv::Event;
using zv::EventBus;
using zv::Scenario;

// A scenario whose handlers read its own members, so that a call after its
// destruction shows under the address sanitizer.
class Probe : public Scenario {
public:
    Probe(std::string name, std::vector<std::string>& calls) : name(std::move(name)), calls(calls) {}

    void record(const std::string& what) { calls.push_back(name + ":" + what); }
    // Each call adds another subscription, even for an event already listened to. The handler
    // copies the event name but reaches name and calls through this, so it may only run while the
    // probe lives.
    void listen(const std::string& event) {
        on(event, [this, event](const Event&) { record(event); });
    }

    std::string name;
    // Held by reference, so the vector must outlive the probe. The fixture's vector does, since
    // probes are locals of the test body.
    std::vector<std::string>& calls;
};

class ScenarioTest : public ::testing::Test {
protected:
    // The reset before the test matters as much as the one after: a test below unsubscribes by the
    // literal number 3, which only fits when its own subscriptions are the first on the bus.
    void SetUp() override { EventBus::resetForTesting(); }
    void TearDown() override { EventBus::resetForTesting(); }

    // Builds the payload of a transition event, with the two state names that the hooks compare.
    static ApiObject fromTo(const std::string& from, const std::string& to) {
        ApiObject data;
        data["from"] = from;
        data["to"] = to;
        return data;
    }

    LogCapture log;
    std::vector<std::string> calls;
};

// Listening to "a" twice must count as 2, so the bus may not merge subscriptions of equal name,
// and destruction has to remove both of them as well as the one for "b".
TEST_F(ScenarioTest, DestroyingRemovesEverySubscription) {
    auto probe = std::make_unique<Probe>("p", calls);
    probe->listen("a");
    probe->listen("a");
    probe->listen("b");
    EXPECT_EQ(2u, EventBus::instance()->subscriberCount("a"));
    probe.reset();
    EXPECT_EQ(0u, EventBus::instance()->subscriberCount("a"));
    EXPECT_EQ(0u, EventBus::instance()->subscriberCount("b"));
    EventBus::instance()->publish("a");
    EXPECT_TRUE(calls.empty());
}

// Removal takes effect from the next dispatch as long as the owner lives. The first publish still
// reaches second and then victim; the second publish reaches only second, which gives the three
// expected entries. The first probe's handler records nothing, and its repeated unsubscribe of 3
// finds nothing left to remove.
TEST_F(ScenarioTest, HandlerUnsubscribedDuringDispatchStillSeesTheEventWhileItsOwnerLives) {
    auto first = std::make_unique<Probe>("first", calls);
    auto second = std::make_unique<Probe>("second", calls);
    auto victim = std::make_unique<Probe>("victim", calls);
    first->on("x", [&](const Event&) {
        // Another scenario's subscriptions go, the scenario itself stays.
        EventBus::instance()->unsubscribe(3, "x");  // the victim's
    });
    second->listen("x");  // subscription 2
    victim->listen("x");  // subscription 3
    EventBus::instance()->publish("x");
    EventBus::instance()->publish("x");
    EXPECT_EQ((std::vector<std::string>{"second:x", "victim:x", "second:x"}), calls);
}

// The registry's way: a handler replaces the game scenario.
struct Registry : Scenario {
    std::unique_ptr<Probe> game;
};

// The registry subscribes first, so its handler runs before the old game's turn in the same
// dispatch. Assigning the pointer destroys the old game there and then, and unlike a merely
// unsubscribed handler it must be skipped, as its members are gone. The later probe is unaffected
// and is still called.
TEST_F(ScenarioTest, ScenarioDestroyedByAnEarlierHandlerOfTheSameDispatchIsNotCalled) {
    Registry registry;
    registry.game = std::make_unique<Probe>("old", calls);
    auto later = std::make_unique<Probe>("later", calls);
    registry.on("game.single.setup", [&](const Event&) {
        registry.game = std::make_unique<Probe>("new", calls);
        registry.game->listen("game.single.setup");
        registry.game->listen("game.single.start");
    });
    registry.game->listen("game.single.setup");
    later->listen("game.single.setup");

    EventBus::instance()->publish("game.single.setup");
    EventBus::instance()->publish("game.single.start");
    // The old game never hears the setup that replaced it; the new one only
    // hears what comes after.
    EXPECT_EQ((std::vector<std::string>{"later:game.single.setup", "new:game.single.start"}), calls);
}

// A nested case: the game's own handler publishes the event whose registry handler destroys the
// game, and control then returns into that handler. The registry subscribed to the setup event
// before the game did, so the game is already gone when its own setup handler would be due.
TEST_F(ScenarioTest, ScenarioThatPublishesTheEventReplacingItselfIsNotCalledAgain) {
    Registry registry;
    registry.on("game.with.friend.setup", [&](const Event&) { registry.game.reset(); });
    registry.game = std::make_unique<Probe>("game", calls);
    // A raw pointer, because the handlers below need the game without owning it. It dangles as
    // soon as the nested publish has reset registry.game.
    Probe* game = registry.game.get();
    game->on("round.ended", [game](const Event&) {
        game->record("first");
        game->sendEvent("game.with.friend.setup");
        // Gone now: nothing of the scenario may be touched any more.
    });
    // Neither this handler nor the next may run: "second" is due in the outer dispatch and "setup"
    // in the nested one, both after the game's destruction.
    game->on("round.ended", [game](const Event&) { game->record("second"); });
    game->on("game.with.friend.setup", [game](const Event&) { game->record("setup"); });
    auto bystander = std::make_unique<Probe>("bystander", calls);
    bystander->listen("round.ended");

    EventBus::instance()->publish("round.ended");
    EXPECT_EQ(nullptr, registry.game);
    EXPECT_EQ((std::vector<std::string>{"game:first", "bystander:round.ended"}), calls);
    EventBus::instance()->publish("round.ended");
    // Two entries from the first publish plus one more from the bystander; the game adds nothing.
    EXPECT_EQ(3u, calls.size());
}

TEST_F(ScenarioTest, SendEventIsSynchronousAndCarriesThePayload) {
    Probe sender("s", calls);
    Probe receiver("r", calls);
    int seen = 0;
    // The value is checked right after sendEvent without any waiting, so the test passes only if
    // the handler has run inside that call.
    receiver.on("score", [&](const Event& e) { seen = e.getData()["points"].getInt(); });
    ApiObject data;
    data["points"] = 120;
    sender.sendEvent("score", data);
    EXPECT_EQ(120, seen);
    receiver.listen("ping");
    sender.sendEvent("ping");
    EXPECT_EQ(std::vector<std::string>{"r:ping"}, calls);
}

// The transition is requested by event alone: flow holds no reference to screens, and the target
// name travels under the "to" key.
TEST_F(ScenarioTest, MakeTransitionPublishesTheTargetState) {
    Probe screens("screens", calls);
    std::string to;
    screens.on("screens.makeTransition", [&](const Event& e) { to = e.getData()["to"].getString(); });
    Probe flow("flow", calls);
    flow.makeTransition("HomeScreenState");
    EXPECT_EQ("HomeScreenState", to);
}

// ---- transition hooks ------------------------------------------------------------

struct HookCase {
    const char* id;
    // Installs one hook that appends its argument (or "null") to `fired`.
    std::function<void(Scenario&, zv::Callback)> install;
    // The event that gets this row's from and to names; the other two transition events are
    // published with unrelated names.
    const char* event;
    const char* from;
    const char* to;
    // What the hook saw, or empty when it must not fire.
    const char* expected;
};

// Found by GoogleTest through argument-dependent lookup, so a failing case shows its id instead of
// the raw bytes of the struct.
void PrintTo(const HookCase& c, std::ostream* out) { *out << c.id; }

class TransitionHooks : public ScenarioTest, public ::testing::WithParamInterface<HookCase> {};

TEST_P(TransitionHooks, FireOnTheirEventOnly) {
    const HookCase& c = GetParam();
    Scenario scenario;
    std::vector<std::string> fired;
    // A hook passes either null or a pointer to a std::string holding a state name. The text is
    // copied during the call, so the test keeps no pointer into the event's data.
    c.install(scenario, [&](void* arg) { fired.push_back(arg ? *static_cast<std::string*>(arg) : "null"); });
    // Every transition event with the same names: only the hook's own fires.
    for (const char* name : {"screens.makeTransition.before", "screens.makeTransition.begun",
                             "screens.makeTransition.ended"}) {
        if (std::string(name) == c.event) EventBus::instance()->publish(name, fromTo(c.from, c.to));
        else EventBus::instance()->publish(name, fromTo("Other", "Another"));
    }
    if (*c.expected) {
        EXPECT_EQ(std::vector<std::string>{c.expected}, fired);
    } else {
        EXPECT_TRUE(fired.empty());
    }
    // Not once: a second matching transition fires again.
    EventBus::instance()->publish(c.event, fromTo(c.from, c.to));
    // A matching hook has now fired once in the loop and once more here, giving 2. A hook that
    // must stay silent remains at 0 even after its row's event was published twice.
    EXPECT_EQ(*c.expected ? 2u : 0u, fired.size());
}

using zv::Callback;

// Rows pair a hook with names that match and names that don't. The argument depends on the hook:
// those given both names pass null, ToEnd passes the state that was left, and FromBegun the state
// that was reached. For example, Loading to Home gives a ToEnd hook on Home the text
// "LoadingScreenState".
const HookCase kHookCases[] = {
    {"BeforeMatches", [](Scenario& s, Callback cb) { s.detectTransitionBefore("A", "B", cb); },
     "screens.makeTransition.before", "A", "B", "null"},
    {"BeforeOtherTarget", [](Scenario& s, Callback cb) { s.detectTransitionBefore("A", "B", cb); },
     "screens.makeTransition.before", "A", "C", ""},
    {"BegunMatches", [](Scenario& s, Callback cb) { s.detectTransitionBegun("A", "B", cb); },
     "screens.makeTransition.begun", "A", "B", "null"},
    {"BegunOtherSource", [](Scenario& s, Callback cb) { s.detectTransitionBegun("A", "B", cb); },
     "screens.makeTransition.begun", "C", "B", ""},
    {"EndMatches", [](Scenario& s, Callback cb) { s.detectTransitionEnd("A", "B", cb); },
     "screens.makeTransition.ended", "A", "B", "null"},
    {"ToBegunAnySource", [](Scenario& s, Callback cb) { s.detectTransitionToBegun("B", cb); },
     "screens.makeTransition.begun", "Z", "B", "null"},
    {"ToEndGivesTheStateLeft", [](Scenario& s, Callback cb) { s.detectTransitionToEnd("HomeScreenState", cb); },
     "screens.makeTransition.ended", "LoadingScreenState", "HomeScreenState", "LoadingScreenState"},
    {"ToEndOtherTarget", [](Scenario& s, Callback cb) { s.detectTransitionToEnd("HomeScreenState", cb); },
     "screens.makeTransition.ended", "HomeScreenState", "LoadingScreenState", ""},
    // Named for the begin, but it listens to the end of the transition.
    {"FromBegunListensToTheEnd", [](Scenario& s, Callback cb) { s.detectTransitionFromBegun("A", cb); },
     "screens.makeTransition.ended", "A", "QSResultScreenState", "QSResultScreenState"},
    {"FromBegunIgnoresTheBegin", [](Scenario& s, Callback cb) { s.detectTransitionFromBegun("A", cb); },
     "screens.makeTransition.begun", "A", "B", ""},
};

// The id becomes part of the test's name, so ids have to be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Scenario, TransitionHooks, ::testing::ValuesIn(kHookCases),
                         [](const ::testing::TestParamInfo<HookCase>& info) { return info.param.id; });

TEST_F(ScenarioTest, HooksReadMissingNamesAsEmptyWithoutChangingThePayload) {
    Scenario scenario;
    int fired = 0;
    // An empty target matches an event without a "to" entry, since the missing name reads as
    // empty.
    scenario.detectTransitionToEnd("", [&](void*) { ++fired; });
    ApiObject data;
    EventBus::instance()->publish("screens.makeTransition.ended", data);
    EXPECT_EQ(1, fired);
    // Guards against a lookup that inserts the key it asks for.
    EXPECT_EQ(0, data.size());
}

// ---- screens facade --------------------------------------------------------------

class FakeScreens : public zv::ZVScreens {
public:
    bool makeTransitionBack(const zv::Callback& onEnd) override {
        ++backs;
        hadCallback = static_cast<bool>(onEnd);
        return true;
    }
    std::string getCurrentScreenStateName() override { return "HomeScreenState"; }
    int backs = 0;
    // Starts as true so that a later false proves the override ran and was given an empty
    // callback.
    bool hadCallback = true;
};

TEST_F(ScenarioTest, BackAndCurrentScreenGoThroughTheScreensFacade) {
    Scenario scenario;
    // The root screen's own facade: no screen yet, and no way back from none.
    EXPECT_EQ("EmptyState", scenario.getCurrentScreenName());
    scenario.makeTransitionBack();
    EXPECT_TRUE(log.contains("can not perform transition from  to HomeScreenState"));
    zv::AppScreenCtrl::resetForTesting();
    engine::AutoreleasePool::getInstance().clear();  // no frame drains it here

    FakeScreens screens;
    // The facade now points at a local object, so the instance has to be set back to null before
    // this test returns. The checks in between are EXPECTs, which don't leave the test early.
    zv::ZVScreens::setInstance(&screens);
    scenario.makeTransitionBack();
    EXPECT_EQ(1, screens.backs);
    EXPECT_FALSE(screens.hadCallback);
    EXPECT_EQ("HomeScreenState", scenario.getCurrentScreenName());
    zv::ZVScreens::setInstance(nullptr);
}

// ---- other threads ---------------------------------------------------------------

TEST_F(ScenarioTest, SendEventAndWaitReturnsOnceTheReplyIsPublished) {
    Scenario asker;
    Scenario answerer;
    // The reply is published from inside the request's handler, so the asker must be subscribed to
    // "load.done" before it sends the request, or it would miss the answer.
    answerer.on("load.please", [&](const Event&) { answerer.sendEvent("load.done"); });
    asker.sendEventAndWait("load.please", "load.done");
    // The subscription made for waiting has to be gone again once the call returns.
    EXPECT_EQ(0u, EventBus::instance()->subscriberCount("load.done"));
}

TEST_F(ScenarioTest, SubScenarioRunsOnAWorkerUnlessTheScenarioIsGone) {
    std::mutex mutex;
    std::condition_variable condition;
    bool ran = false;
    bool release = false;
    std::thread::id worker;
    auto scenario = std::make_unique<Scenario>();
    scenario->subScenario([&] {
        std::unique_lock<std::mutex> lock(mutex);
        worker = std::this_thread::get_id();
        ran = true;
        condition.notify_all();
    });
    {
        std::unique_lock<std::mutex> lock(mutex);
        // The predicate covers a task that finished before the wait began, and the five seconds
        // keep a task that never runs from hanging the test.
        ASSERT_TRUE(condition.wait_for(lock, 5s, [&] { return ran; }));
    }
    EXPECT_NE(std::this_thread::get_id(), worker);

    // Occupy every worker, queue a task, destroy its scenario, then let go.
    std::atomic<int> busy{0};
    // One blocking task for each worker keeps the pool full, so the task queued next cannot start
    // before its scenario is destroyed.
    for (size_t i = 0; i < EventBus::poolSize; ++i) {
        EventBus::instance()->sequence([&] {
            ++busy;
            std::unique_lock<std::mutex> lock(mutex);
            condition.wait_for(lock, 5s, [&] { return release; });
        });
    }
    std::atomic<bool> lateRan{false};
    bool after = false;
    scenario->subScenario([&] { lateRan = true; });
    // Starts after the task above has started.
    EventBus::instance()->sequence([&] {
        std::lock_guard<std::mutex> lock(mutex);
        after = true;
        condition.notify_all();
    });
    // Must come before release is set: the late task is still queued here, and this is what should
    // keep it from running.
    scenario.reset();
    {
        std::unique_lock<std::mutex> lock(mutex);
        release = true;
        condition.notify_all();
        ASSERT_TRUE(condition.wait_for(lock, 5s, [&] { return after; }));
    }
    // The marker only shows that the late task had its turn, not that it finished, so the bus is
    // destroyed before the flag is read.
    EventBus::destroyInstance();
    EXPECT_FALSE(lateRan.load());
}

}  // namespace
