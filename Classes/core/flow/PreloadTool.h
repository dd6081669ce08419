#pragma once

#include "core/flow/Callback.h"

#include <cstdint>
#include <functional>
#include <mutex>

namespace zv {

// Starts a slow load early and hands its result to the one caller that asks
// for it later. The load function stores the data in the owner and calls its
// success or failure callback; the tool only passes on that the data is
// there. One preload serves one load(). Callbacks and the load function are
// called with the tool's lock released, so they may use the tool again (a
// callback that preloads the next result, for example).
class PreloadTool {
public:
    using LoadFunction = std::function<void(const Callback& success, const Callback& failure)>;

    enum State : int32_t { Idle = 0, Waiting = 1, Loaded = 2 };

    void setLoadFunction(LoadFunction fn);
    void setLoadFailedListener(Callback cb);
    // Told with null when the running preload succeeds; unlike a caller
    // waiting in load(), it leaves the result loaded for the next load().
    void setLoadListener(Callback cb);

    // Starts a load ahead of need; a callback still waiting for an earlier
    // preload is dropped.
    void preload();
    // `cb` gets null at once when a preload has ended, when the running
    // preload ends, or after a load of its own when nothing was preloaded.
    // A failed load never calls `cb`; the failed listener hears of it (for
    // a preload, only when a caller was waiting).
    void load(Callback cb);

    void reset();
    void loadFailed();
    void startWaiting();
    void endWaiting();
    bool isWaiting();
    bool isWaitingEnded();
    void notifyListeners();

private:
    void onPreloadSucceeded();
    void onPreloadFailed();
    void onOwnLoadFailed();
    Callback waitingCaller(Callback cb);

    std::mutex mutex;
    int32_t state = Idle;
    LoadFunction loadFunction;
    Callback listener;
    Callback failedListener;
};

}  // namespace zv
