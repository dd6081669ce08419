/*
 * Shows and cancels notifications by calling static methods of the Java activity class, and writes
 * received push texts to the game's log. The Java calls share one helper that returns quietly when
 * the method is not found, so callers get no sign of a failure.
 */
#include "core/native/LocalNotification.h"

#include "core/log/LogScrubber.h"
#include "core/log/ZVLog.h"
#include "platform/JavaClasses.h"
#include "platform/JniHelper.h"

namespace zv {
namespace {

void callActivity(const char* method, const char* signature, platform::JavaArgs args = {}) {
    platform::JniMethodInfo info;
    if (!platform::JniHelper::getStaticMethodInfo(info, platform::java::kActivityClass, method, signature))
        return;
    platform::JniHelper::callStaticVoidMethod(info, args);
}

}  // namespace

void LocalNotification::show(std::string text, int first, int second) {
    // The order must follow the signature "(Ljava/lang/String;II)V": the text, then the two ints
    // as given.
    const platform::JavaValue args[] = {platform::JniHelper::newStringUTF(std::move(text)),
                                        platform::JavaValue::integer(first),
                                        platform::JavaValue::integer(second)};
    callActivity("showLocalNotification", "(Ljava/lang/String;II)V", args);
}

void LocalNotification::cancel(int id) {
    const platform::JavaValue args[] = {platform::JavaValue::integer(id)};
    callActivity("cancelLocalNotification", "(I)V", args);
}

void LocalNotification::cancelAllNotification() { callActivity("cancelAllNotification", "()V"); }

void LocalNotification::recieveRemoteNotification(const std::string& text) {
    // A push payload may carry tokens.
    ZV_LOG("recieveRemoteNotification: %s", LogScrubber::scrub(text).c_str());
}

}  // namespace zv
