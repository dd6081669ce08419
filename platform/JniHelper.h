#pragma once

#include "platform/JavaRegistry.h"
#include "platform/JavaValue.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A static method found by getStaticMethodInfo. The views refer to the
// caller's strings, which must outlive the info (literals as a rule).
struct JniMethodInfo {
    std::string_view classPath;
    std::string_view methodName;
    std::string_view signature;
    std::shared_ptr<const JavaMethod> method;
};

// The JNI utilities the game calls to reach the app's Java part: find a
// static method, call it, convert strings, build a java.util.HashMap.
// Failed lookups and failed calls are reported in the engine's log (never
// with argument values) and come back as failures for the caller's fallback.
class JniHelper {
public:
    // True when the class exists (has any method registered).
    static bool findClass(std::string_view classPath);
    // Looks up a static method; false when its class or the method is missing.
    static bool getStaticMethodInfo(JniMethodInfo& info, std::string_view classPath,
                                    std::string_view methodName, std::string_view signature);

    // Calls the method with arguments in the order of its signature. Fails
    // (nullopt) when the arguments or the result do not match the signature
    // or when the call left a Java exception pending; the exception is
    // cleared, so the next call starts clean.
    static std::optional<JavaValue> callStaticMethod(const JniMethodInfo& info, JavaArgs args = {});
    static bool callStaticVoidMethod(const JniMethodInfo& info, JavaArgs args = {});
    // A Java null string comes back as "".
    static std::optional<std::string> callStaticStringMethod(const JniMethodInfo& info,
                                                             JavaArgs args = {});
    static std::optional<bool> callStaticBooleanMethod(const JniMethodInfo& info, JavaArgs args = {});

    // A new Java string made from UTF-8 bytes.
    static JavaValue newStringUTF(std::string utf8) { return JavaValue::string(std::move(utf8)); }
    // The UTF-8 text of a Java string; "" for null.
    static std::string jstring2string(const JavaValue& string) { return string.asString(); }
    // A new, empty java.util.HashMap; fill it with JavaValue::put.
    static JavaValue newHashMap() { return JavaValue::stringMap(); }
};

}  // namespace platform
