/*
 * Fetches app and device facts as strings from static Java methods through one shared helper; the
 * OS name alone is a constant and makes no Java call.
 */
#include "core/native/AppInfoPlatformDependent.h"

#include "platform/JavaClasses.h"
#include "platform/JniHelper.h"

namespace {

// `method` must name a static Java method that takes nothing and returns a string.
std::string askAppInfo(const char* method) {
    const std::string& classPath = platform::java::kAppInfoClass;
    platform::JniMethodInfo info;
    if (platform::JniHelper::getStaticMethodInfo(info, classPath, method, "()Ljava/lang/String;")) {
        if (auto answer = platform::JniHelper::callStaticStringMethod(info)) return *answer;
    }
    // Reached both when the lookup fails and when the call gives no string, so the two look alike
    // to the caller.
    return "not found: " + classPath;
}

}  // namespace

std::string AppInfoPlatformDependent::getAppVersion() { return askAppInfo("getAppVersion"); }
std::string AppInfoPlatformDependent::getOS() { return "android"; }
std::string AppInfoPlatformDependent::getOSVersion() { return askAppInfo("getOSVersion"); }
std::string AppInfoPlatformDependent::getDeviceRealType() { return askAppInfo("getDeviceRealType"); }
std::string AppInfoPlatformDependent::getDeviceID() { return askAppInfo("getDeviceID"); }
