/*
 * Passes analytics calls on to static methods of the app's Java activity class, with the values
 * turned into Java strings or a hash map. Each public call first checks the default-server flag
 * and returns quietly when it is off. Nothing is stored here, and nothing is reported back to the
 * caller.
 */
#include "core/native/FirebaseManager.h"

#include "core/config/Config.h"
#include "platform/JavaClasses.h"
#include "platform/JniHelper.h"

using platform::JavaValue;
using platform::JniHelper;
using platform::JniMethodInfo;

namespace {

bool enabled() { return zv::Config::getInstance()->isDefaultServer; }

// The signature must match both the Java method and the order of `args`: "(Ljava/lang/String;)V"
// means one string in, nothing out. A method that is not found is skipped without a log line here.
void callActivity(const char* method, const char* signature, platform::JavaArgs args = {}) {
    JniMethodInfo info;
    if (!JniHelper::getStaticMethodInfo(info, platform::java::kActivityClass, method, signature)) return;
    JniHelper::callStaticVoidMethod(info, args);
}

}  // namespace

void FirebaseManager::init() {
    if (enabled()) callActivity("initFirebase", "()V");
}

void FirebaseManager::setUserId(const std::string& id) {
    if (!enabled()) return;
    const JavaValue args[] = {JniHelper::newStringUTF(id)};
    callActivity("setFirebaseUserId", "(Ljava/lang/String;)V", args);
}

void FirebaseManager::logEvent(const std::string& name, const std::map<std::string, std::string>& params) {
    if (!enabled()) return;
    JniMethodInfo info;
    // The lookup comes before the map is built, so no Java objects are made for a method that is
    // not there.
    if (!JniHelper::getStaticMethodInfo(info, platform::java::kActivityClass, "logEventFirebase",
                                        "(Ljava/lang/String;Ljava/util/HashMap;)V"))
        return;
    JavaValue map = JniHelper::newHashMap();
    for (const auto& [key, value] : params) map.put(key, value);
    const JavaValue args[] = {JniHelper::newStringUTF(name), std::move(map)};
    JniHelper::callStaticVoidMethod(info, args);
}

void FirebaseManager::logScreen(const std::string& screen) {
    if (!enabled()) return;
    const JavaValue args[] = {JniHelper::newStringUTF(screen)};
    callActivity("logFirebaseScreen", "(Ljava/lang/String;)V", args);
}

void FirebaseManager::setUserProperty(const std::string& name, const std::string& value) {
    if (!enabled()) return;
    const JavaValue args[] = {JniHelper::newStringUTF(name), JniHelper::newStringUTF(value)};
    callActivity("setFirebaseUserProperty", "(Ljava/lang/String;Ljava/lang/String;)V", args);
}
