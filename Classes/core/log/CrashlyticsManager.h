#pragma once

#include <atomic>
#include <cstdarg>
#include <string>

// The crash-report service of the app's Java part: the log every step of the
// game is written to, the user identity attached to reports, and forced
// crashes for testing. Nothing here reports failure to its caller: a missing
// Java method makes the call do nothing.
class CrashlyticsManager {
public:
    // Starts crash reports; the log and the test crashes work only after a
    // successful init.
    static void init();
    // Works before init too.
    static void setUserData(const std::string& identifier, const std::string& name);
    static void crash();
    static void throwException();
    // printf-style line for the crash-report log; dropped before init.
    static void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // The same line prefixed by "<function:line> ", as ZV_LOG writes it.
    static void logAt(const char* function, int line, const char* format, va_list args);

    static bool isInitialised() { return initialised_.load(std::memory_order_acquire); }
    // Back to the state at library load, for tests that need it.
    static void resetForTests() { initialised_.store(false, std::memory_order_release); }

private:
    static void send(std::string text);

    static std::atomic<bool> initialised_;
};
