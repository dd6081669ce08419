#include "core/flow/PreloadTool.h"

#include "core/log/ZVLog.h"

#include <atomic>
#include <memory>
#include <utility>

namespace zv {
namespace {

// A load function answers once; a second answer of the same load is ignored.
using Answered = std::shared_ptr<std::atomic<bool>>;

bool firstAnswer(const Answered& answered) { return !answered->exchange(true); }

}  // namespace

void PreloadTool::setLoadFunction(LoadFunction fn) {
    LoadFunction previous;  // may be the running one: destroyed after the lock, by this caller
    std::lock_guard<std::mutex> lock(mutex);
    previous = std::exchange(loadFunction, std::move(fn));
}

void PreloadTool::setLoadFailedListener(Callback cb) {
    Callback previous;
    std::lock_guard<std::mutex> lock(mutex);
    previous = std::exchange(failedListener, std::move(cb));
}

void PreloadTool::setLoadListener(Callback cb) {
    Callback previous;
    std::lock_guard<std::mutex> lock(mutex);
    previous = std::exchange(listener, std::move(cb));
}

void PreloadTool::preload() {
    Callback dropped;
    LoadFunction fn;
    {
        std::lock_guard<std::mutex> lock(mutex);
        dropped = std::exchange(listener, nullptr);
        state = Waiting;
        fn = loadFunction;
    }
    if (!fn) {
        ZV_LOG("PreloadTool preload failed: no load function");
        reset();
        return;
    }
    auto answered = std::make_shared<std::atomic<bool>>(false);
    fn(
        [this, answered](void*) {
            if (firstAnswer(answered)) onPreloadSucceeded();
        },
        [this, answered](void*) {
            if (firstAnswer(answered)) onPreloadFailed();
        });
}

void PreloadTool::onPreloadSucceeded() {
    // A waiting caller's wrapper sets the tool idle itself; a listener set
    // with setLoadListener is only told, and the tool stays loaded for the
    // next load().
    Callback current;
    {
        std::lock_guard<std::mutex> lock(mutex);
        state = Loaded;
        current = listener;
    }
    if (current) current(nullptr);
}

void PreloadTool::onPreloadFailed() {
    Callback failed;
    bool someoneWaited = false;
    {
        std::lock_guard<std::mutex> lock(mutex);
        someoneWaited = static_cast<bool>(listener);
        failed = failedListener;
    }
    ZV_LOG("PreloadTool preload failed");
    // Told while the failed preload still counts as running: a load() made by
    // the failed listener waits for it and is dropped with it below.
    if (someoneWaited && failed) failed(nullptr);
    reset();
}

void PreloadTool::load(Callback cb) {
    LoadFunction fn;
    {
        std::unique_lock<std::mutex> lock(mutex);
        if (state == Waiting) {
            Callback replaced = std::exchange(listener, waitingCaller(std::move(cb)));
            lock.unlock();
            return;
        }
        if (state == Loaded) {
            Callback dropped = std::exchange(listener, nullptr);
            state = Idle;
            lock.unlock();
            if (cb) cb(nullptr);
            return;
        }
        fn = loadFunction;
    }
    if (!fn) {
        ZV_LOG("PreloadTool load failed: no load function");
        onOwnLoadFailed();
        return;
    }
    // A load of its own leaves the tool idle, and its answer leaves the
    // state alone: a preload started meanwhile keeps its waiting caller.
    auto answered = std::make_shared<std::atomic<bool>>(false);
    fn(
        [cb = std::move(cb), answered](void*) {
            if (firstAnswer(answered) && cb) cb(nullptr);
        },
        [this, answered](void*) {
            if (!firstAnswer(answered)) return;
            ZV_LOG("PreloadTool load failed");
            onOwnLoadFailed();
        });
}

Callback PreloadTool::waitingCaller(Callback cb) {
    // Sets the tool idle before it calls `cb`, so that it is called once (a
    // notifyListeners() before the preload's end included) and a `cb` that
    // preloads again keeps its new preload.
    return [this, cb = std::move(cb)](void*) {
        Callback self;  // this wrapper's stored copy, destroyed after the call
        {
            std::lock_guard<std::mutex> lock(mutex);
            state = Idle;
            self = std::exchange(listener, nullptr);
        }
        if (cb) cb(nullptr);
    };
}

void PreloadTool::onOwnLoadFailed() {
    Callback failed;
    {
        std::lock_guard<std::mutex> lock(mutex);
        failed = failedListener;
    }
    if (failed) failed(nullptr);
}

void PreloadTool::reset() {
    Callback dropped;
    std::lock_guard<std::mutex> lock(mutex);
    state = Idle;
    dropped = std::exchange(listener, nullptr);
}

void PreloadTool::loadFailed() { reset(); }

void PreloadTool::startWaiting() {
    std::lock_guard<std::mutex> lock(mutex);
    state = Waiting;
}

void PreloadTool::endWaiting() {
    std::lock_guard<std::mutex> lock(mutex);
    state = Loaded;
}

bool PreloadTool::isWaiting() {
    std::lock_guard<std::mutex> lock(mutex);
    return state == Waiting;
}

bool PreloadTool::isWaitingEnded() {
    std::lock_guard<std::mutex> lock(mutex);
    return state == Loaded;
}

void PreloadTool::notifyListeners() {
    Callback current;
    {
        std::lock_guard<std::mutex> lock(mutex);
        current = listener;
    }
    if (current) current(nullptr);
}

}  // namespace zv
