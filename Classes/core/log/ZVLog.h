#pragma once

namespace zv {

// Writes one step of the game: "<function:line> " and the message to the
// crash-report log (once crash reports are initialised), the message alone to
// the engine's log. The arguments are evaluated once.
void logStep(const char* function, int line, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// Whether a step written now would reach either log: hot paths may skip
// building the arguments of their line while nothing listens.
bool isLogListening();

}  // namespace zv

// The game's logging step: ZV_LOG("--- api call: %s", method.c_str()).
// Never pass a password, token, session id or auth key.
#define ZV_LOG(format, ...) ::zv::logStep(__PRETTY_FUNCTION__, __LINE__, format, ##__VA_ARGS__)
