#pragma once

#include <cstdarg>
#include <functional>
#include <string>

namespace engine {

// The engine's debug log. Every line goes to one sink; the default sink
// writes to standard error. Tests capture it, benchmarks silence it.
using LogSink = std::function<void(const std::string& line)>;

// Replaces the sink and returns the previous one. A null sink drops lines.
LogSink setLogSink(LogSink sink);
// Restores the default standard-error sink.
void resetLogSink();

// False while the sink is null: callers may skip building a line.
bool isLogEnabled();

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logv(const char* format, va_list args);
// Writes an already formatted line.
void logLine(const std::string& line);

// printf-style formatting into a std::string (one pass to measure, one to write).
std::string format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string formatv(const char* format, va_list args);

}  // namespace engine
