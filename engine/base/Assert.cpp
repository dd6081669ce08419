/*
 * Logs each failed assertion, then records it under a mutex and passes it to a replaceable hook.
 */
#include "engine/base/Assert.h"

#include "engine/base/Log.h"

#include <mutex>
#include <utility>

namespace engine {
namespace {

struct AssertionState {
    std::mutex mutex;
    AssertionHook hook;
    std::vector<std::string> recorded;
};

// Built on first use, so an assertion that fails during static initialisation still finds a
// constructed state.
AssertionState& state() {
    static AssertionState instance;
    return instance;
}

}  // namespace

AssertionHook setAssertionHook(AssertionHook hook) {
    std::lock_guard<std::mutex> lock(state().mutex);
    return std::exchange(state().hook, std::move(hook));
}

void assertionFailed(const std::string& text) {
    logLine("Assert failed: " + text);
    AssertionHook hook;
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        state().recorded.push_back(text);
        // Copied so that the hook runs unlocked: it may replace itself or read the records without
        // deadlocking on this mutex.
        hook = state().hook;
    }
    if (hook) hook(text);
}

std::vector<std::string> recordedAssertions() {
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().recorded;
}

void clearRecordedAssertions() {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().recorded.clear();
}

}  // namespace engine
