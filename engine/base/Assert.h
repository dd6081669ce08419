#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// Assertions of the engine and the game: a failed one logs
// "Assert failed: <text>", is recorded and goes to the hook, if any; it
// never aborts, and the caller carries on with its own fallback.
using AssertionHook = std::function<void(const std::string& text)>;

// Replaces the hook and returns the previous one; null for none.
AssertionHook setAssertionHook(AssertionHook hook);

void assertionFailed(const std::string& text);
// The texts of the failed assertions since the last clear, oldest first.
std::vector<std::string> recordedAssertions();
void clearRecordedAssertions();

}  // namespace engine

// Checks `condition`; when false, reports `text` (see assertionFailed).
#define ENGINE_ASSERT(condition, text)                              \
    do {                                                            \
        if (!(condition)) ::engine::assertionFailed(text);          \
    } while (0)
