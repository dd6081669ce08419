/*
 * Formats printf-style messages and hands finished lines to one replaceable sink. The log
 * functions first test an atomic flag, so a silenced log skips formatting, and then pass through
 * logLine, which calls the sink under the mutex.
 */
#include "engine/base/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {

void writeToStderr(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
}

struct LogState {
    std::mutex mutex;
    LogSink sink = writeToStderr;
    // Read without the lock so that a silenced log costs no formatting.
    std::atomic<bool> hasSink{true};
};

LogState& state() {
    static LogState instance;
    return instance;
}

}  // namespace

LogSink setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(state().mutex);
    LogSink previous = std::move(state().sink);
    state().sink = std::move(sink);
    // Updated under the same lock as the sink, so the two change together for other holders of the
    // lock.
    state().hasSink = static_cast<bool>(state().sink);
    return previous;
}

void resetLogSink() { setLogSink(writeToStderr); }

void logLine(const std::string& line) {
    std::lock_guard<std::mutex> lock(state().mutex);
    // The sink runs with the mutex held, which keeps lines from different threads apart; it must
    // not log or replace the sink itself, as the mutex is not recursive.
    if (state().sink) state().sink(line);
}

std::string formatv(const char* fmt, va_list args) {
    va_list measure;
    // Measuring uses up a va_list, so it works on a copy and leaves args for the writing pass.
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, fmt, measure);
    va_end(measure);
    // Covers both an empty result and the negative value vsnprintf returns on an error.
    if (length <= 0) return std::string();
    std::string text(static_cast<size_t>(length), '\0');
    // The extra one makes room for the terminator: "%d" with 42 measures 2 and writes with a bound
    // of 3.
    std::vsnprintf(text.data(), text.size() + 1, fmt, args);
    return text;
}

std::string format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string text = formatv(fmt, args);
    va_end(args);
    return text;
}

bool isLogEnabled() { return state().hasSink.load(std::memory_order_relaxed); }

void logv(const char* fmt, va_list args) {
    if (!isLogEnabled()) return;
    logLine(formatv(fmt, args));
}

void log(const char* fmt, ...) {
    if (!isLogEnabled()) return;
    va_list args;
    va_start(args, fmt);
    logv(fmt, args);
    va_end(args);
}

}  // namespace engine
