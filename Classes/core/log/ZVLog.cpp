/*
 * Sends one formatted line to the crash-report log, when that is initialised, and then to the
 * engine's log.
 */
#include "core/log/ZVLog.h"

#include "core/log/CrashlyticsManager.h"
#include "engine/base/Log.h"

#include <cstdarg>

namespace zv {

void logStep(const char* function, int line, const char* format, ...) {
    va_list args;
    va_start(args, format);
    if (CrashlyticsManager::isInitialised()) {
        va_list crashArgs;
        // Reading a va_list uses it up, so the crash log reads a copy and the engine's log the
        // original.
        va_copy(crashArgs, args);
        CrashlyticsManager::logAt(function, line, format, crashArgs);
        va_end(crashArgs);
    }
    engine::logv(format, args);
    va_end(args);
}

bool isLogListening() { return CrashlyticsManager::isInitialised() || engine::isLogEnabled(); }

}  // namespace zv
