#pragma once

#include "core/json/ApiObject.h"
#include "core/events/AsyncEvent.h"
#include "core/events/BlockingEvent.h"
#include "core/events/DispatchInterface.h"
#include "core/events/EventSequence.h"
#include "core/events/Observer.h"
#include "core/events/SyncEvent.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace zv {

// The process-wide bus of named events. Handlers are called in subscription
// order with no lock held, so a handler may publish (the nested dispatch
// ends before the next handler of the outer one), subscribe and unsubscribe.
// While the subscriptions stay unchanged a publish takes no lock: each
// thread keeps the lists it looked up, checked against a generation that
// every subscribe and unsubscribe advances.
// A dispatch calls the handlers that were subscribed when it began: one
// added meanwhile waits for the next event, one removed meanwhile is still
// called for this one. An exception from a handler is logged with the
// event's name and passes on to the publisher; the handlers after it are not
// called.
class EventBus : public DispatchInterface {
public:
    using Handler = Observer::Handler;
    using JsHook = std::function<void(std::string*)>;

    // Built on first use (at launch, on the main thread), then the same bus.
    static EventBus* instance();
    // Stops the workers (a running task finishes first), drops the queued
    // tasks and every subscription, and deletes the bus; the next instance()
    // builds a new one. No flow of the game calls it.
    static void destroyInstance();
    // destroyInstance() and the id counter back to its start, so that each
    // test begins as a fresh run does. Never called by the game.
    static void resetForTesting();

    // A new subscription number; the handler is appended to `name`'s list.
    int64_t subscribe(const std::string& name, Handler handler);
    // Appends under a number chosen by the caller; draws no number.
    void subscribe(const std::string& name, Handler handler, int64_t id);
    void subscribe(const std::string& name, std::shared_ptr<Observer> observer);
    // Removes every record of `name` with this number. False when `name` was
    // never subscribed, true otherwise, also when nothing matched.
    bool unsubscribe(int64_t id, const std::string& name);

    // Synchronous: the handlers have run on this thread when it returns.
    void publish(const std::string& name);
    void publish(const std::string& name, const ApiObject& data);
    // The payload is parsed from JSON text.
    void publish(const std::string& name, const std::string& json);
    // Returns at once; the handlers run on a worker thread.
    void publish_async_event(const std::string& name);
    void publish_async_event(const std::string& name, const ApiObject& data);
    // Dispatches on this thread, then waits without a time limit until
    // `replyName` has been published (during the dispatch or by another
    // thread).
    void publish_blocking_event(const std::string& name, const std::string& replyName);
    void publish_blocking_event(const std::string& name, const std::string& replyName, const ApiObject& data);
    // Queues a task for a worker thread. Tasks start in queue order; up to
    // poolSize run at once.
    void sequence(std::function<void()> task);
    // Stored for scripts; the bus never calls it.
    void subscribe_js(JsHook hook);

    void dispatch(const Event& event) override;

    // How each kind of event is delivered.
    template <class E>
    void _publish(const std::shared_ptr<E>& event);

    // Number of handlers subscribed to `name` now.
    size_t subscriberCount(const std::string& name) const;

    static constexpr uint64_t poolSize = 10;

    using ObserverList = std::vector<std::shared_ptr<Observer>>;
    // Lists are replaced, never changed in place: a dispatch keeps the list
    // it started with (the thread's cache holds it until the thread's
    // outermost dispatch has ended).
    using ObserverListPtr = std::shared_ptr<const ObserverList>;

private:
    struct CachedList;
    struct ThreadCache;
    static ThreadCache& threadCache();

    EventBus();
    ~EventBus() override;

    void append(const std::string& name, std::shared_ptr<Observer> observer);
    // Looks the name's list up again for the calling thread (its kept one,
    // if any, is `entry`) when the subscriptions changed since it was kept.
    const ObserverList* listFor(ThreadCache& cache, CachedList* entry, const std::string& name);
    // Subscriptions changed: every thread's kept lists are out of date, and
    // this thread lets go of its list of the name at once.
    void changed(const std::string& name);
    void enqueue(std::shared_ptr<EventSequence> sequence);
    void workerLoop();
    void stopWorkers();

    static std::atomic<EventBus*> instance_;

    // Tells this bus's kept lists apart from those of a bus destroyed before.
    const uint64_t serial;
    mutable std::mutex observersMutex;
    std::unordered_map<std::string, ObserverListPtr> observers;
    // Advanced under observersMutex by every change of `observers`.
    std::atomic<uint64_t> generation{1};
    std::mutex jsHookMutex;
    JsHook jsHook;
    std::mutex queueMutex;
    std::condition_variable queueCondition;
    std::deque<std::shared_ptr<EventSequence>> queue;
    std::vector<std::thread> workers;
    bool stopping = false;
};

template <class E>
void EventBus::_publish(const std::shared_ptr<E>& event) {
    static_assert(std::is_base_of_v<Event, E>, "only events are published");
    if constexpr (std::is_base_of_v<AsyncEvent, E>) {
        enqueue(std::make_shared<EventSequence>(std::shared_ptr<Event>(event)));
    } else if constexpr (std::is_base_of_v<BlockingEvent, E>) {
        dispatch(*event);
        event->process();
    } else {
        dispatch(*event);
    }
}

}  // namespace zv
