/*
 * Exercises the event bus through its public calls: numbering, dispatch order, unsubscribing,
 * payload sharing, log lines, worker threads and blocking events. There is one bus instance for
 * the process, so the fixture resets it around each test and numbering starts again from 1.
 * Dispatch order is checked by a table whose rows subscribe handlers, publish names and compare
 * what the handlers wrote to a locked call log. Where a test needs another thread to reach a
 * certain point, it waits on a one-way flag with a time limit and checks the result.
 */
#include "core/events/EventBus.h"

#include "core/events/UniqueId.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using testing_support::LogCapture;
using zv::ApiObject;
using zv::Event;
using zv::EventBus;

constexpr auto kWaitLimit = 5s;

// A flag another thread raises; waits are bounded.
class Signal {
public:
    // Wakes under the lock: the waiter may destroy the signal once it wakes.
    void raise() {
        std::lock_guard<std::mutex> lock(mutex_);
        raised_ = true;
        condition_.notify_all();
    }
    // Returns the flag as it stands when the wait ends: true at once if raise() came first,
    // because the flag stays up, and false once kWaitLimit has passed. The predicate also absorbs
    // spurious wake-ups.
    bool wait() {
        std::unique_lock<std::mutex> lock(mutex_);
        return condition_.wait_for(lock, kWaitLimit, [this] { return raised_; });
    }
    // A bounded wait for a flag nobody may raise.
    bool waitFor(std::chrono::milliseconds limit) {
        std::unique_lock<std::mutex> lock(mutex_);
        return condition_.wait_for(lock, limit, [this] { return raised_; });
    }
    bool raised() {
        std::lock_guard<std::mutex> lock(mutex_);
        return raised_;
    }

private:
    std::mutex mutex_;
    std::condition_variable condition_;
    bool raised_ = false;
};

// The names handlers write, in call order, from any thread.
class CallLog {
public:
    void add(const std::string& entry) {
        std::lock_guard<std::mutex> lock(mutex_);
        entries_.push_back(entry);
    }
    std::vector<std::string> entries() {
        std::lock_guard<std::mutex> lock(mutex_);
        return entries_;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> entries_;
};

class EventBusTest : public ::testing::Test {
protected:
    // The bus outlives a single test, so it is reset on both sides. The reset in TearDown() also
    // has to work when the test has already destroyed the instance, as
    // DestroyingTheBusDropsQueuedTasks does.
    void SetUp() override { EventBus::resetForTesting(); }
    void TearDown() override { EventBus::resetForTesting(); }

    EventBus& bus() { return *EventBus::instance(); }

    LogCapture log;
};

// ---- numbers -----------------------------------------------------------------

TEST_F(EventBusTest, EventsAndSubscriptionsShareOneCounterFromOne) {
    std::vector<int64_t> eventIds;
    EXPECT_EQ(1, bus().subscribe("a", [&](const Event& e) { eventIds.push_back(e.getId()); }));
    bus().publish("a");                                      // event 2
    EXPECT_EQ(3, bus().subscribe("b", [](const Event&) {}));
    bus().publish("a", ApiObject());                         // event 4
    // An event takes a number even when its name has no subscriber, which is why the next one is
    // 6.
    bus().publish("nobody");                                 // event 5
    // The check itself draws from the counter and uses up 6, so the Event made below gets 7.
    EXPECT_EQ(6, zv::getUniqueId());
    EXPECT_EQ((std::vector<int64_t>{2, 4}), eventIds);

    Event copied = Event("c");
    // Copying keeps the number. If a copy drew one of its own, the subscription below would get 9
    // instead of 8.
    const Event copy = copied;
    EXPECT_EQ(7, copied.getId());
    EXPECT_EQ(copied.getId(), copy.getId());

    // A blocking event takes a number, its reply subscription the next one.
    int64_t askId = 0;
    EXPECT_EQ(8, bus().subscribe("ask", [&](const Event& e) {
        askId = e.getId();
        bus().publish("answer-now");  // event 11
    }));
    // The event is 9, the reply subscription 10 and the handler's nested publish 11, so 12 is the
    // next free number. The reply subscription has to exist before the dispatch starts, or the
    // answer given by event 11 would go unheard.
    bus().publish_blocking_event("ask", "answer-now");
    EXPECT_EQ(9, askId);
    EXPECT_EQ(12, zv::getUniqueId());
}

TEST_F(EventBusTest, ResetStartsTheCounterAgain) {
    bus().subscribe("a", [](const Event&) {});
    bus().publish("a");
    EventBus::resetForTesting();
    EXPECT_EQ(0u, bus().subscriberCount("a"));
    EXPECT_EQ(1, bus().subscribe("a", [](const Event&) {}));
}

// ---- dispatch order ------------------------------------------------------------

struct DispatchCase {
    // Becomes the last part of the gtest name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* id;
    const char* title;
    // Subscribes on the bus; handlers write to the log.
    std::function<void(EventBus&, CallLog&)> setup;
    // Events published one after the other.
    std::vector<std::string> published;
    std::vector<std::string> expected;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DispatchCase. Without it a row would be printed as raw bytes.
void PrintTo(const DispatchCase& c, std::ostream* out) { *out << c.title; }

class DispatchTable : public EventBusTest, public ::testing::WithParamInterface<DispatchCase> {};

TEST_P(DispatchTable, CallsHandlersInOrder) {
    CallLog calls;
    GetParam().setup(bus(), calls);
    for (const auto& name : GetParam().published) bus().publish(name);
    EXPECT_EQ(GetParam().expected, calls.entries()) << GetParam().title;
}

// Makes a handler that logs the entry and the event name, as in "first:x". The entry is copied but
// the log is held by reference, so nothing may publish to the handler once the test body has
// ended.
std::function<void(const Event&)> writes(CallLog& calls, const std::string& entry) {
    return [&calls, entry](const Event& e) { calls.add(entry + ":" + e.getName()); };
}

// A handler of "x" that, on its first two calls, unsubscribes itself,
// subscribes a new one like it and publishes "x" from inside the dispatch.
struct Resubscribing {
    int64_t id = 0;
    int calls = 0;
};

// Each replacement handler gets the same state, so the call count and the current number carry on
// from one to the next. The running handler still uses its captures after unsubscribing itself, so
// the bus must keep it alive until it returns.
std::function<void(const Event&)> resubscriber(EventBus& bus, CallLog& calls, std::shared_ptr<Resubscribing> state) {
    return [&bus, &calls, state](const Event&) {
        // Taken before the nested publish, which raises the count again.
        const int call = state->calls++;
        calls.add("r" + std::to_string(call));
        // Ends the recursion: without it each nested publish would reach the newly added handler,
        // which would publish again.
        if (call >= 2) return;
        bus.unsubscribe(state->id, "x");
        state->id = bus.subscribe("x", resubscriber(bus, calls, state));
        bus.publish("x");
    };
}

const DispatchCase kDispatchCases[] = {
    {"SubscriptionOrder", "subscription order",
     [](EventBus& bus, CallLog& calls) {
         bus.subscribe("x", writes(calls, "first"));
         bus.subscribe("y", writes(calls, "other"));
         bus.subscribe("x", writes(calls, "second"));
         bus.subscribe("x", writes(calls, "third"));
     },
     {"x"},
     {"first:x", "second:x", "third:x"}},
    {"SameHandlerTwice", "the same handler twice is called twice",
     [](EventBus& bus, CallLog& calls) {
         // Two subscriptions of one handler are two entries, each called on its own: two publishes
         // give four lines.
         auto handler = writes(calls, "h");
         bus.subscribe("x", handler);
         bus.subscribe("x", handler);
     },
     {"x", "x"},
     {"h:x", "h:x", "h:x", "h:x"}},
    {"UnsubscribeSelf", "a handler that unsubscribes itself completes and is gone afterwards",
     [](EventBus& bus, CallLog& calls) {
         // The number is known only when subscribe() returns, after the handler has been built, so
         // the handler reads it through a shared cell that is filled before the first publish.
         auto id = std::make_shared<int64_t>(0);
         *id = bus.subscribe("x", [&bus, &calls, id](const Event&) {
             bus.unsubscribe(*id, "x");
             calls.add("self:x");
         });
         bus.subscribe("x", writes(calls, "after"));
     },
     {"x", "x"},
     {"self:x", "after:x", "after:x"}},
    {"UnsubscribedByEarlierHandler", "a handler unsubscribed by an earlier one still sees the current event",
     [](EventBus& bus, CallLog& calls) {
         auto victim = std::make_shared<int64_t>(0);
         // Removes the victim while it is still due in this dispatch. The victim runs for the
         // first "x" but not for the second, so one line is expected.
         bus.subscribe("x", [&bus, victim](const Event&) { bus.unsubscribe(*victim, "x"); });
         *victim = bus.subscribe("x", writes(calls, "victim"));
     },
     {"x", "x"},
     {"victim:x"}},
    {"SubscribedDuringDispatch", "a handler subscribed during a dispatch waits for the next event",
     [](EventBus& bus, CallLog& calls) {
         auto added = std::make_shared<bool>(false);
         bus.subscribe("x", [&bus, &calls, added](const Event&) {
             calls.add("adder:x");
             // exchange() returns the old value, so only the first call subscribes; otherwise the
             // second publish would add yet another handler.
             if (!std::exchange(*added, true)) bus.subscribe("x", writes(calls, "new"));
         });
     },
     {"x", "x"},
     {"adder:x", "adder:x", "new:x"}},
    {"NestedPublish", "a nested publish ends before the next outer handler",
     [](EventBus& bus, CallLog& calls) {
         bus.subscribe("outer", [&bus, &calls](const Event&) {
             calls.add("o1:outer");
             bus.publish("inner");
         });
         bus.subscribe("outer", writes(calls, "o2"));
         bus.subscribe("inner", writes(calls, "i1"));
         // Dispatch goes depth first: "innermost" is finished before this handler returns, and
         // "inner" before "o2" runs.
         bus.subscribe("inner", [&bus, &calls](const Event&) {
             calls.add("i2:inner");
             bus.publish("innermost");
         });
         bus.subscribe("innermost", writes(calls, "m"));
     },
     {"outer"},
     {"o1:outer", "i1:inner", "i2:inner", "m:innermost", "o2:outer"}},
    {"UnsubscribeOneNumber", "unsubscribing one number leaves other subscriptions of the name",
     [](EventBus& bus, CallLog& calls) {
         const int64_t gone = bus.subscribe("x", writes(calls, "gone"));
         bus.subscribe("x", writes(calls, "kept"));
         EXPECT_TRUE(bus.unsubscribe(gone, "x"));
     },
     {"x"},
     {"kept:x"}},
    {"ChosenNumberAndRecord", "subscribing under a chosen number, and a shared record",
     [](EventBus& bus, CallLog& calls) {
         bus.subscribe("x", writes(calls, "chosen"), 500);
         bus.subscribe("x", std::make_shared<zv::Observer>(501, writes(calls, "record")));
         EXPECT_TRUE(bus.unsubscribe(500, "x"));
     },
     {"x"},
     {"record:x"}},
    {"ResubscribedDuringNestedPublishes",
     "a handler that unsubscribes and resubscribes its own name during nested publishes of it",
     [](EventBus& bus, CallLog& calls) {
         // In the first publish, r0 moves itself behind "after" and publishes, giving after and
         // r1; r1 does the same, giving after and r2; r2 stops. The outermost list still owes its
         // own "after". The second publish then walks "after" and the latest handler, giving after
         // and r3.
         auto state = std::make_shared<Resubscribing>();
         state->id = bus.subscribe("x", resubscriber(bus, calls, state));
         bus.subscribe("x", writes(calls, "after"));
     },
     {"x", "x"},
     // Each dispatch walks the list it began with: the outer ones still call
     // "after" once the nested ones have ended.
     {"r0", "after:x", "r1", "after:x", "r2", "after:x", "after:x", "r3"}},
    {"UnsubscribedNameStaysQuiet", "a name whose last handler left calls nothing, also when published often",
     [](EventBus& bus, CallLog& calls) {
         const int64_t id = bus.subscribe("x", writes(calls, "gone"));
         bus.subscribe("y", [&bus, &calls, id](const Event&) {
             calls.add("y");
             bus.unsubscribe(id, "x");
         });
     },
     {"x", "x", "y", "x", "x"},
     {"gone:x", "gone:x", "y"}},
};

INSTANTIATE_TEST_SUITE_P(EventBus, DispatchTable, ::testing::ValuesIn(kDispatchCases),
                         [](const ::testing::TestParamInfo<DispatchCase>& info) { return info.param.id; });

// ---- unsubscribe, payloads, logging --------------------------------------------

TEST_F(EventBusTest, UnsubscribeAnswersWhetherTheNameHasAList) {
    EXPECT_FALSE(bus().unsubscribe(1, "never"));
    const int64_t id = bus().subscribe("known", [](const Event&) {});
    // The answer is about the name, not the number: an unknown number still gives true, and the
    // count of 1 shows that nothing was removed.
    EXPECT_TRUE(bus().unsubscribe(id + 100, "known"));
    EXPECT_EQ(1u, bus().subscriberCount("known"));
    EXPECT_TRUE(bus().unsubscribe(id, "known"));
    EXPECT_EQ(0u, bus().subscriberCount("known"));
    EXPECT_TRUE(bus().unsubscribe(id, "known"));  // the empty list stays
    EXPECT_TRUE(log.contains("--- unsubscribe: " + std::to_string(id) + " ->known<-"));
}

TEST_F(EventBusTest, PublisherAndHandlersShareThePayloadDocument) {
    ApiObject payload;
    payload["score"] = 7;
    int seen = 0;
    // The handler reads the publisher's own document, and what it writes there is visible in
    // payload once publish() has returned. getData() allows the write although the event is const.
    bus().subscribe("p", [&](const Event& e) {
        seen = e.getData()["score"].getInt();
        e.getData()["answer"] = "from handler";
    });
    bus().publish("p", payload);
    EXPECT_EQ(7, seen);
    EXPECT_EQ("from handler", payload["answer"].getString());

    bool empty = false;
    bus().subscribe("e", [&](const Event& e) { empty = e.getData().isObject() && e.getData().size() == 0; });
    bus().publish("e");
    EXPECT_TRUE(empty);
}

TEST_F(EventBusTest, SetDataCopiesThePayload) {
    ApiObject original;
    original["v"] = 1;
    Event event("s");
    // Unlike publish(), this takes a snapshot, so the later change to 2 does not reach the event.
    event.setData(original);
    original["v"] = 2;
    EXPECT_EQ(1, event.getData()["v"].getInt());
}

TEST_F(EventBusTest, JsonPublishParsesAndLogsWithSecretsMasked) {
    std::string to;
    bus().subscribe("screens.makeTransition", [&](const Event& e) { to = e.getData()["to"].getString(); });
    // The payload goes in as JSON text. The handler gets it parsed, and the log shows the value of
    // "to" but not the one under "token".
    bus().publish("screens.makeTransition", std::string(R"({"to":"HomeScreenState","token":"abc123"})"));
    EXPECT_EQ("HomeScreenState", to);
    EXPECT_TRUE(log.contains("--- publishing sync event 'screens.makeTransition' ->"));
    EXPECT_TRUE(log.contains("HomeScreenState"));
    EXPECT_FALSE(log.contains("abc123"));
}

TEST_F(EventBusTest, EveryPublishingFormWritesItsLine) {
    bus().publish("nobody.listens");
    bus().publish("with.data", ApiObject());
    bus().publish_async_event("async.one");
    // Gives the reply from inside the dispatch, since the blocking call below waits for it.
    bus().subscribe("block", [this](const Event&) { bus().publish("block.reply"); });
    bus().publish_blocking_event("block", "block.reply");
    EXPECT_TRUE(log.contains("--- publishing sync event 'nobody.listens'"));
    EXPECT_TRUE(log.contains("--- publishing sync event 'with.data'"));
    EXPECT_TRUE(log.contains("--- publishing async event 'async.one'"));
    EXPECT_TRUE(log.contains("--- publishing blocking event 'block'"));
}

TEST_F(EventBusTest, HandlerExceptionReachesThePublisherAndStopsTheDispatch) {
    CallLog calls;
    bus().subscribe("boom", writes(calls, "before"));
    bus().subscribe("boom", [](const Event&) { throw std::runtime_error("bad payload"); });
    bus().subscribe("boom", writes(calls, "after"));
    // Publishing from inside another handler makes the exception pass through two dispatches
    // before it reaches the test.
    bus().subscribe("outer", [this](const Event&) { bus().publish("boom"); });
    EXPECT_THROW(bus().publish("outer"), std::runtime_error);
    EXPECT_EQ((std::vector<std::string>{"before:boom"}), calls.entries());
    EXPECT_TRUE(log.contains("'boom'"));
    EXPECT_TRUE(log.contains("bad payload"));

    // An empty handler fails like any empty function.
    bus().subscribe("empty", zv::Observer::Handler());
    EXPECT_THROW(bus().publish("empty"), std::bad_function_call);
    // The bus goes on working.
    bus().publish("boom.free");
}

// ---- other threads -------------------------------------------------------------

TEST_F(EventBusTest, AsyncEventIsHandledOnAWorkerAfterPublishReturns) {
    Signal published;
    Signal handled;
    std::thread::id handlerThread;
    std::string name;
    int value = 0;
    bool publisherWasDone = false;
    bus().subscribe("async", [&](const Event& e) {
        // If the handler ran inside the publishing call, published could not have been raised yet,
        // and this wait would give false after kWaitLimit.
        publisherWasDone = published.wait();
        handlerThread = std::this_thread::get_id();
        name = e.getName();
        value = e.getData()["v"].getInt();
        handled.raise();
    });
    ApiObject payload;
    payload["v"] = 42;
    bus().publish_async_event("async", payload);
    published.raise();
    // The handler writes its plain variables before raising handled; the signal's mutex makes
    // those writes visible here.
    ASSERT_TRUE(handled.wait());
    EXPECT_TRUE(publisherWasDone);
    EXPECT_NE(std::this_thread::get_id(), handlerThread);
    EXPECT_EQ("async", name);
    EXPECT_EQ(42, value);
}

TEST_F(EventBusTest, TwoAsyncEventsMayRunAtTheSameTime) {
    // Shared with the handlers: the second one may still be leaving its lock
    // when the test body ends.
    struct Meeting {
        std::mutex mutex;
        std::condition_variable condition;
        int inside = 0;
        int bothInside = 0;
        Signal done;
    };
    auto meeting = std::make_shared<Meeting>();
    bus().subscribe("slow", [meeting](const Event&) {
        bool last = false;
        {
            // wait_for() releases the mutex while it waits, which lets the other handler in. If
            // the two ran one after the other, the first would time out, bothInside would stop at
            // 1 and done would not be raised.
            std::unique_lock<std::mutex> lock(meeting->mutex);
            ++meeting->inside;
            meeting->condition.notify_all();
            // Each handler waits until the other has started too.
            if (meeting->condition.wait_for(lock, kWaitLimit, [&] { return meeting->inside >= 2; }))
                last = ++meeting->bothInside == 2;
        }
        if (last) meeting->done.raise();
    });
    bus().publish_async_event("slow");
    bus().publish_async_event("slow");
    EXPECT_TRUE(meeting->done.wait());
}

TEST_F(EventBusTest, QueuedTasksRunOnWorkersAndAFailingTaskKeepsTheWorker) {
    Signal ran;
    std::set<std::thread::id> threads;
    std::mutex mutex;
    int count = 0;
    // One throwing task for each worker: if an exception ended its worker, there might be none
    // left for the twenty tasks that follow.
    for (size_t i = 0; i < EventBus::poolSize; ++i) bus().sequence([] { throw std::runtime_error("task"); });
    for (int i = 0; i < 20; ++i) {
        bus().sequence([&] {
            std::lock_guard<std::mutex> lock(mutex);
            threads.insert(std::this_thread::get_id());
            if (++count == 20) ran.raise();
        });
    }
    ASSERT_TRUE(ran.wait());
    // The twentieth task raises ran while it still holds this mutex, so taking it here waits until
    // that task has finished with the set.
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(0u, threads.count(std::this_thread::get_id()));
}

TEST_F(EventBusTest, DestroyingTheBusDropsQueuedTasks) {
    Signal started;
    Signal never;
    std::atomic<int> later{0};
    // Every worker is busy for a while, long enough for the teardown to
    // begin; the tasks queued behind them must never start.
    std::atomic<int> busy{0};
    for (size_t i = 0; i < EventBus::poolSize; ++i) {
        bus().sequence([&] {
            // The last worker to start raises the signal. Once it is seen no worker is free, so
            // the tasks added next have to queue.
            if (++busy == static_cast<int>(EventBus::poolSize)) started.raise();
            never.waitFor(500ms);
        });
    }
    ASSERT_TRUE(started.wait());
    for (int i = 0; i < 5; ++i) bus().sequence([&] { ++later; });
    EventBus::destroyInstance();  // waits for the running tasks
    EXPECT_EQ(0, later.load());
}

TEST_F(EventBusTest, BlockingEventAnsweredDuringItsOwnDispatch) {
    bus().subscribe("question", [this](const Event& e) {
        EXPECT_EQ(1, e.getData()["n"].getInt());
        bus().publish("question.answered");
    });
    ApiObject payload;
    payload["n"] = 1;
    // Returns although the answer comes before the dispatch has ended, because the reply handler
    // is subscribed before the question goes out.
    bus().publish_blocking_event("question", "question.answered", payload);
    // The reply handler removed itself.
    EXPECT_EQ(0u, bus().subscriberCount("question.answered"));
}

TEST_F(EventBusTest, BlockingEventAnsweredFromAnotherThread) {
    Signal requested;
    Signal returned;
    bus().subscribe("work", [&](const Event&) { requested.raise(); });
    std::thread publisher([&] {
        bus().publish_blocking_event("work", "work.done");
        returned.raise();
    });
    // Once "work" is being dispatched the reply handler is already in place, so the answer
    // published below cannot come too early.
    ASSERT_TRUE(requested.wait());
    // Gives the publisher time to return wrongly; without the pause, finding it still blocked
    // would prove little.
    std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(returned.raised());
    bus().publish("work.done");
    const bool released = returned.wait();
    // A second answer, so that join() does not wait on a publisher that missed the first one.
    if (!released) bus().publish("work.done");
    publisher.join();
    EXPECT_TRUE(released);
    EXPECT_EQ(0u, bus().subscriberCount("work.done"));
}

TEST_F(EventBusTest, BlockingEventWhoseDispatchThrowsLeavesNoReplyHandler) {
    bus().subscribe("fails", [](const Event&) { throw std::runtime_error("no"); });
    // The reply handler is in place before the dispatch, so it also has to be removed when an
    // exception leaves the call.
    EXPECT_THROW(bus().publish_blocking_event("fails", "fails.reply"), std::runtime_error);
    EXPECT_EQ(0u, bus().subscriberCount("fails.reply"));
}

TEST_F(EventBusTest, ScriptHookIsStoredAndNeverCalled) {
    bool called = false;
    bus().subscribe_js([&](std::string*) { called = true; });
    bus().publish("anything");
    EXPECT_FALSE(called);
}

// ---- threads ------------------------------------------------------------------

// Two threads publish while a third subscribes and unsubscribes, on the
// published name and others: every publish reaches the handler that stays
// subscribed exactly once, and the lists end as they began.
TEST_F(EventBusTest, PublishesOnTwoThreadsWhileAThirdChangesSubscriptions) {
    constexpr int kPublishes = 3000;
    constexpr int kChanges = 600;
    std::atomic<int> stayed{0};
    std::atomic<int> transient{0};
    bus().subscribe("x", [&stayed](const Event& e) {
        if (e.getName() == "x") stayed.fetch_add(1, std::memory_order_relaxed);
    });
    // A start gate: the threads spin until all three exist, so that publishing and changing
    // overlap.
    std::atomic<bool> go{false};
    auto publisher = [&] {
        while (!go.load()) std::this_thread::yield();
        for (int i = 0; i < kPublishes; ++i) bus().publish(i % 3 == 0 ? "y" : "x");
    };
    std::thread first(publisher);
    std::thread second(publisher);
    std::thread changer([&] {
        while (!go.load()) std::this_thread::yield();
        for (int i = 0; i < kChanges; ++i) {
            const std::string name = i % 2 == 0 ? "x" : "y";
            // A dispatch already under way may still call this handler after unsubscribe() has
            // returned, so the test does not predict its count.
            const int64_t id = bus().subscribe(name, [&transient](const Event&) { transient.fetch_add(1); });
            bus().subscribe("other." + std::to_string(i % 7), [](const Event&) {});
            EXPECT_TRUE(bus().unsubscribe(id, name));
        }
    });
    go = true;
    first.join();
    second.join();
    changer.join();
    // Multiples of 3 below 3000 go to "y": (3000 + 2) / 3 = 1000 of them. That leaves 2000
    // publishes of "x" on each thread, 4000 in all.
    const int publishedX = 2 * (kPublishes - (kPublishes + 2) / 3);
    EXPECT_EQ(publishedX, stayed.load());
    EXPECT_EQ(1u, bus().subscriberCount("x"));
    EXPECT_EQ(0u, bus().subscriberCount("y"));
    // A publish after the changes reaches only what is subscribed now.
    const int before = transient.load();
    bus().publish("x");
    bus().publish("y");
    EXPECT_EQ(before, transient.load());
    EXPECT_EQ(publishedX + 1, stayed.load());
}

}  // namespace
