/*
 * Passes log lines, user identity and test crashes to static methods of the app's Java activity
 * through JNI. init sets an atomic flag once its Java method is found; log, logAt, crash and
 * throwException return at once while that flag is unset, whereas setUserData does not look at it.
 * Both log forms build the complete text first and hand it to send.
 */
#include "core/log/CrashlyticsManager.h"

#include "platform/JavaClasses.h"
#include "platform/JniHelper.h"

#include <cstdio>

using platform::JavaValue;
using platform::JniHelper;
using platform::JniMethodInfo;

std::atomic<bool> CrashlyticsManager::initialised_{false};

namespace {

// True means only that the Java method was found, not that it ran without raising.
bool callActivity(const char* method, const char* signature, platform::JavaArgs args = {}) {
    JniMethodInfo info;
    if (!JniHelper::getStaticMethodInfo(info, platform::java::kActivityClass, method, signature))
        return false;
    JniHelper::callStaticVoidMethod(info, args);
    return true;
}

}  // namespace

void CrashlyticsManager::init() {
    // The flag follows the lookup: a method that exists but raises still
    // means the service is there.
    if (callActivity("intiCrashlytic", "()V")) initialised_.store(true, std::memory_order_release);
}

void CrashlyticsManager::setUserData(const std::string& identifier, const std::string& name) {
    const JavaValue args[] = {JniHelper::newStringUTF(identifier), JniHelper::newStringUTF(name)};
    callActivity("setCrashlyticUserData", "(Ljava/lang/String;Ljava/lang/String;)V", args);
}

void CrashlyticsManager::crash() {
    if (isInitialised()) callActivity("crashliticCrash", "()V");
}

void CrashlyticsManager::throwException() {
    if (isInitialised()) callActivity("crashliticThrowException", "()V");
}

void CrashlyticsManager::log(const char* format, ...) {
    if (!isInitialised()) return;
    va_list args;
    va_start(args, format);
    va_list measure;
    va_copy(measure, args);
    // The first pass only measures, on a copy, because formatting uses up a va_list. "hp %d" with
    // 42 measures 5; the second pass is given 6 bytes, the last being the string's own terminator.
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length < 0) {
        va_end(args);
        return;
    }
    std::string text(static_cast<size_t>(length), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);
    send(std::move(text));
}

// `args` still belongs to the caller, who must end it; only the copy is ended here.
void CrashlyticsManager::logAt(const char* function, int line, const char* format, va_list args) {
    if (!isInitialised()) return;
    const int prefix = std::snprintf(nullptr, 0, "<%s:%d> ", function, line);
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (prefix < 0 || length < 0) return;
    // One allocation for prefix and message together.
    std::string text(static_cast<size_t>(prefix) + static_cast<size_t>(length), '\0');
    std::snprintf(text.data(), static_cast<size_t>(prefix) + 1, "<%s:%d> ", function, line);
    // Starts on the terminator that the prefix just wrote: "<run:7> " takes 8 characters, so the
    // message begins at index 8.
    std::vsnprintf(text.data() + prefix, static_cast<size_t>(length) + 1, format, args);
    send(std::move(text));
}

// Does not test the flag itself; log and logAt have done so. The Java string is made only once the
// method is found.
void CrashlyticsManager::send(std::string text) {
    JniMethodInfo info;
    if (!JniHelper::getStaticMethodInfo(info, platform::java::kActivityClass, "crashlyticLog",
                                        "(Ljava/lang/String;)V"))
        return;
    const JavaValue args[] = {JniHelper::newStringUTF(std::move(text))};
    JniHelper::callStaticVoidMethod(info, args);
}
