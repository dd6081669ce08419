/*
 * Delivers named events on the publishing thread, on a worker thread, or with the publisher
 * waiting for a reply. Each name has an immutable list of observers: append() and unsubscribe()
 * put a new list in its place under observersMutex and advance the generation. dispatch() takes
 * the list from the thread's cache and turns to listFor(), and so to the mutex, only when the
 * entry is missing or stale. Async events and sequence() tasks go through one queue to the
 * workers, which are joined before the members they use are destroyed.
 */
#include "core/events/EventBus.h"

#include "core/log/LogScrubber.h"
#include "core/events/UniqueId.h"
#include "core/log/ZVLog.h"

#include <array>
#include <cstring>
#include <exception>
#include <utility>

namespace zv {

// The lists one thread looked up, each with the generation it was current
// in. A list replaced while a dispatch of this thread runs is kept until the
// thread's outermost dispatch has ended.
struct EventBus::CachedList {
    // Serial of the bus the list belongs to. 0 marks a free entry, as serials start at 1.
    uint64_t bus = 0;
    uint64_t generation = 0;
    std::string name;
    ObserverListPtr list;
};

// The lists one thread has looked up. Being thread_local it needs no lock, and its shared pointers
// keep a list alive while dispatch() walks it through a raw pointer.
struct EventBus::ThreadCache {
    using Entry = CachedList;

    // The list last used first: a publish is often followed by another of
    // the same name.
    Entry* find(uint64_t bus, const std::string& name) {
        Entry& recent = entries[last];
        // The serial is compared too, so a list left from a destroyed bus is not found under the
        // same name.
        if (recent.bus == bus && sameText(recent.name, name)) return &recent;
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].bus == bus && sameText(entries[i].name, name)) {
                last = i;
                return &entries[i];
            }
        }
        return nullptr;
    }

    // Event names are short: compared word by word in line.
    static bool sameText(const std::string& a, const std::string& b) {
        const size_t size = a.size();
        if (size != b.size()) return false;
        const char* x = a.data();
        const char* y = b.data();
        size_t i = 0;
        // For two names of 19 characters this compares bytes 0 to 15 in two steps, and the loop
        // below compares bytes 16 to 18.
        for (; i + sizeof(uint64_t) <= size; i += sizeof(uint64_t)) {
            uint64_t u = 0;
            uint64_t v = 0;
            // Copied, because the characters need not be aligned for a 64-bit read.
            std::memcpy(&u, x + i, sizeof u);
            std::memcpy(&v, y + i, sizeof v);
            if (u != v) return false;
        }
        for (; i < size; ++i) {
            if (x[i] != y[i]) return false;
        }
        return true;
    }

    // Lets go of a list; kept aside while a dispatch may still walk it.
    void drop(Entry& entry) {
        // Once the map holds a newer list, this entry may be the last owner of the one being
        // walked, so the list moves to retired instead of being freed.
        if (depth > 0 && entry.list) retired.push_back(std::move(entry.list));
        entry.list.reset();
        // Enough to free the entry: find() is called with a serial above 0, so the name left
        // behind no longer matches.
        entry.bus = 0;
    }

    std::array<Entry, 16> entries;
    size_t last = 0;
    size_t next = 0;
    int depth = 0;
    std::vector<ObserverListPtr> retired;
};

namespace {

std::atomic<uint64_t> busSerials{0};

}  // namespace

EventBus::ThreadCache& EventBus::threadCache() {
    thread_local ThreadCache cache;
    return cache;
}

std::atomic<EventBus*> EventBus::instance_{nullptr};

// The acquire load pairs with the release store, so a thread that sees the pointer also sees a
// fully built bus. The second load, under the lock, stops two threads that both found null from
// building two.
EventBus* EventBus::instance() {
    EventBus* bus = instance_.load(std::memory_order_acquire);
    if (bus) return bus;
    static std::mutex creation;
    std::lock_guard<std::mutex> lock(creation);
    bus = instance_.load(std::memory_order_acquire);
    if (!bus) {
        bus = new EventBus();
        instance_.store(bus, std::memory_order_release);
    }
    return bus;
}

void EventBus::destroyInstance() {
    delete instance_.exchange(nullptr, std::memory_order_acq_rel);
    // Other threads drop theirs at their next dispatch or when they end.
    ThreadCache& cache = threadCache();
    // Cached lists own their observers and so outlive the bus. Dropping them lets this thread
    // release the handlers and what they captured.
    for (ThreadCache::Entry& entry : cache.entries) cache.drop(entry);
}

void EventBus::resetForTesting() {
    destroyInstance();
    resetUniqueIdForTesting();
}

// The first bus gets serial 1, because fetch_add returns the value before the addition. Threads
// start in the body, when the members they use are already built.
EventBus::EventBus() : serial(busSerials.fetch_add(1) + 1) {
    workers.reserve(poolSize);
    try {
        for (uint64_t i = 0; i < poolSize; ++i) workers.emplace_back([this] { workerLoop(); });
    } catch (...) {
        // Threads already started must not outlive the failed bus.
        stopWorkers();
        throw;
    }
}

EventBus::~EventBus() { stopWorkers(); }

void EventBus::stopWorkers() {
    {
        std::lock_guard<std::mutex> lock(queueMutex);
        // Set under the mutex, so that a worker between testing the condition and falling asleep
        // cannot miss the notification.
        stopping = true;
    }
    queueCondition.notify_all();
    // Must not run on a worker, since a thread cannot join itself.
    for (std::thread& worker : workers) {
        if (worker.joinable()) worker.join();
    }
    workers.clear();
    // Declared outside the locked block, so the tasks left over are destroyed with the mutex free,
    // whatever their captures do on destruction.
    std::deque<std::shared_ptr<EventSequence>> dropped;
    {
        std::lock_guard<std::mutex> lock(queueMutex);
        dropped.swap(queue);
    }
}

int64_t EventBus::subscribe(const std::string& name, Handler handler) {
    const int64_t id = getUniqueId();
    append(name, std::make_shared<Observer>(id, std::move(handler)));
    return id;
}

void EventBus::subscribe(const std::string& name, Handler handler, int64_t id) {
    append(name, std::make_shared<Observer>(id, std::move(handler)));
}

void EventBus::subscribe(const std::string& name, std::shared_ptr<Observer> observer) {
    append(name, std::move(observer));
}

void EventBus::append(const std::string& name, std::shared_ptr<Observer> observer) {
    {
        std::lock_guard<std::mutex> lock(observersMutex);
        ObserverListPtr& list = observers[name];
        // A new name starts with a null list, an existing one is copied. A dispatch walking the
        // old list is therefore not disturbed by the push_back.
        auto grown = list ? std::make_shared<ObserverList>(*list) : std::make_shared<ObserverList>();
        grown->push_back(std::move(observer));
        list = std::move(grown);
        // Advanced before the lock is released, so that listFor() reads a list and a generation
        // that belong together. The counter serves all names, so a change to one makes the kept
        // lists of the others stale as well.
        generation.fetch_add(1, std::memory_order_release);
    }
    changed(name);
}

void EventBus::changed(const std::string& name) {
    ThreadCache& cache = threadCache();
    // Otherwise this thread would hold a removed handler and its captures until it next dispatches
    // the name or reuses the entry.
    if (ThreadCache::Entry* entry = cache.find(serial, name)) cache.drop(*entry);
}

bool EventBus::unsubscribe(int64_t id, const std::string& name) {
    ZV_LOG("--- unsubscribe: %ld ->%s<-", static_cast<long>(id), name.c_str());
    ObserverListPtr previous;  // released after the lock
    {
        std::lock_guard<std::mutex> lock(observersMutex);
        auto found = observers.find(name);
        if (found == observers.end()) return false;
        ObserverListPtr& list = found->second;
        // The list is null when append() added the name but failed to allocate its list.
        if (!list) return true;
        // Removing number 7 from a list with 5, 7, 9 builds a new one with 5, 9 in the same order.
        auto kept = std::make_shared<ObserverList>();
        kept->reserve(list->size());
        for (const auto& observer : *list) {
            if (observer->id != id) kept->push_back(observer);
        }
        // Nothing matched: the generation stays as it is, which spares every thread a fresh
        // lookup.
        if (kept->size() == list->size()) return true;
        previous = std::move(list);
        // The list may now be empty, but the name stays in the map, so later calls for it still
        // return true.
        list = std::move(kept);
        generation.fetch_add(1, std::memory_order_release);
    }
    changed(name);
    return true;
}

size_t EventBus::subscriberCount(const std::string& name) const {
    std::lock_guard<std::mutex> lock(observersMutex);
    auto found = observers.find(name);
    return found == observers.end() || !found->second ? 0 : found->second->size();
}

const EventBus::ObserverList* EventBus::listFor(ThreadCache& cache, CachedList* entry, const std::string& name) {
    ObserverListPtr list;
    uint64_t current = 0;
    {
        std::lock_guard<std::mutex> lock(observersMutex);
        // Relaxed is enough, because the counter is advanced under this same mutex.
        current = generation.load(std::memory_order_relaxed);
        auto found = observers.find(name);
        if (found != observers.end()) list = found->second;
    }
    if (!entry) {
        // A free place, else one of this thread's lists in turn.
        for (ThreadCache::Entry& candidate : cache.entries) {
            // Entries never used and entries of a destroyed bus both count as free.
            if (candidate.bus != serial) {
                entry = &candidate;
                break;
            }
        }
        // With all 16 entries taken, the first replacement uses entry 0, the next entry 1, and the
        // seventeenth entry 0 again.
        if (!entry) entry = &cache.entries[cache.next++ % cache.entries.size()];
        cache.drop(*entry);
        entry->name = name;
    } else {
        cache.drop(*entry);
    }
    entry->bus = serial;
    entry->generation = current;
    // A name without subscribers is kept too, with a null list, so publishing it again takes no
    // lock until a subscription changes.
    entry->list = std::move(list);
    cache.last = static_cast<size_t>(entry - cache.entries.data());
    return entry->list.get();
}

void EventBus::dispatch(const Event& event) {
    ThreadCache& cache = threadCache();
    const std::string& name = event.getName();
    ThreadCache::Entry* entry = cache.find(serial, name);
    // An entry kept at generation 5 is used without a lock while the counter is 5; after a
    // subscribe makes it 6, the list is looked up again.
    const ObserverList* list = entry && entry->generation == generation.load(std::memory_order_acquire)
                                   ? entry->list.get()
                                   : listFor(cache, entry, name);
    if (!list || list->empty()) return;
    // Lists let go of during this dispatch (by nested ones, or by handlers
    // that subscribe and unsubscribe) live until the outermost one ends.
    struct Depth {
        ThreadCache& cache;
        explicit Depth(ThreadCache& cache) : cache(cache) { ++cache.depth; }
        ~Depth() {
            if (--cache.depth > 0 || cache.retired.empty()) return;
            std::vector<ObserverListPtr> done;
            // Emptied by a swap before the lists are freed, because destroying a handler may run
            // code that uses the bus and changes retired.
            done.swap(cache.retired);
        }
    } depth(cache);
    for (const auto& observer : *list) {
        try {
            observer->handler(event);
        } catch (const std::exception& error) {
            ZV_LOG("--- a handler of event '%s' failed: %s", event.getName().c_str(), error.what());
            throw;
        } catch (...) {
            ZV_LOG("--- a handler of event '%s' failed", event.getName().c_str());
            throw;
        }
    }
}

void EventBus::publish(const std::string& name) {
    if (isLogListening()) ZV_LOG("--- publishing sync event '%s'", name.c_str());
    // Lives on this thread's stack for the length of the dispatch.
    const SyncEvent event(Event::BorrowedName{name});
    dispatch(event);
}

void EventBus::publish(const std::string& name, const ApiObject& data) {
    if (isLogListening()) ZV_LOG("--- publishing sync event '%s'", name.c_str());
    const SyncEvent event(Event::BorrowedName{name}, data);
    dispatch(event);
}

void EventBus::publish(const std::string& name, const std::string& json) {
    // Payloads may carry a session or a token: the log gets them masked.
    ZV_LOG("--- publishing sync event '%s' ->%s<-", name.c_str(), LogScrubber::scrub(json).c_str());
    ApiObject data;
    data.parseJSON(json);
    const SyncEvent event(Event::BorrowedName{name}, data);
    dispatch(event);
}

void EventBus::publish_async_event(const std::string& name) {
    ZV_LOG("--- publishing async event '%s'", name.c_str());
    // The event holds a plain pointer to this bus, which stays valid because the workers are
    // joined before the bus is gone.
    _publish(std::make_shared<AsyncEvent>(name, this));
}

void EventBus::publish_async_event(const std::string& name, const ApiObject& data) {
    ZV_LOG("--- publishing async event '%s'", name.c_str());
    _publish(std::make_shared<AsyncEvent>(name, data, this));
}

void EventBus::publish_blocking_event(const std::string& name, const std::string& replyName) {
    publish_blocking_event(name, replyName, ApiObject());
}

void EventBus::publish_blocking_event(const std::string& name, const std::string& replyName,
                                      const ApiObject& data) {
    ZV_LOG("--- publishing blocking event '%s'", name.c_str());
    auto event = std::make_shared<BlockingEvent>(name, replyName, data);
    // Drawn before subscribing, so that the handler can capture its own number and remove itself.
    const int64_t replyId = getUniqueId();
    // Subscribed before the event is dispatched, so a reply published by one of the event's own
    // handlers is not missed.
    subscribe(
        replyName,
        [this, request = *event, replyId](const Event&) {
            // request is a copy that shares the barrier, so this works even if the publisher wakes
            // and drops its event before this handler ends.
            request.release();
            // Removing itself is possible here, since the running dispatch keeps the old list, and
            // with it this handler, alive.
            unsubscribe(replyId, request.getReplyName());
        },
        replyId);
    try {
        _publish(event);
    } catch (...) {
        // Nobody waits any more: the reply must not find a stale handler.
        unsubscribe(replyId, replyName);
        throw;
    }
}

void EventBus::sequence(std::function<void()> task) {
    enqueue(std::make_shared<EventSequence>(std::move(task)));
}

void EventBus::subscribe_js(JsHook hook) {
    std::lock_guard<std::mutex> lock(jsHookMutex);
    jsHook = std::move(hook);
}

void EventBus::enqueue(std::shared_ptr<EventSequence> sequence) {
    {
        std::lock_guard<std::mutex> lock(queueMutex);
        queue.push_back(std::move(sequence));
    }
    queueCondition.notify_one();
}

void EventBus::workerLoop() {
    for (;;) {
        std::shared_ptr<EventSequence> next;
        {
            std::unique_lock<std::mutex> lock(queueMutex);
            queueCondition.wait(lock, [this] { return stopping || !queue.empty(); });
            // Stopping wins over waiting tasks: they are not run, and stopWorkers() drops them.
            if (stopping) return;
            // Taken out under the lock but run after it, so other workers can fetch tasks
            // meanwhile.
            next = std::move(queue.front());
            queue.pop_front();
        }
        // A failing task must not end the worker (nor the process).
        try {
            next->task();
        } catch (const std::exception& error) {
            // An exception that dispatch() passes on from the handler of an async event ends here,
            // as its publisher has long gone on.
            ZV_LOG("--- a queued task failed: %s", error.what());
        } catch (...) {
            ZV_LOG("--- a queued task failed");
        }
    }
}

}  // namespace zv
