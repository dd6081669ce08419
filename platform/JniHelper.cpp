/*
 * Runs calls from the engine into methods of the Java part, with the JNI signature text as the
 * contract for both arguments and result. A lookup fills a JniMethodInfo, and callStaticMethod
 * then clears a leftover exception, checks the arguments, runs the method, looks for a new
 * exception and checks the result. The pending exception lives in JavaRegistry rather than here,
 * so the order of those steps decides which call it is blamed on. The typed calls go through
 * callStaticMethod and narrow what it returns.
 */
#include "platform/JniHelper.h"

#include "engine/base/Log.h"


namespace platform {
namespace {

constexpr std::string_view kStringType = "Ljava/lang/String;";
constexpr std::string_view kHashMapType = "Ljava/util/HashMap;";

// The "%.*s" format takes an int length, and a view's data need not end in a zero byte, so views
// are logged with their length.
int length(std::string_view text) { return static_cast<int>(text.size()); }

// Reads one type code at sig[pos]; returns its length, 0 when malformed.
size_t typeLength(std::string_view sig, size_t pos) {
    if (pos >= sig.size()) return 0;
    switch (sig[pos]) {
    case 'Z': case 'I': case 'V': return 1;
    case 'L': {
        // The length covers both the 'L' and the ';': "Ljava/lang/String;" at pos 0 ends at index
        // 17 and gives 18.
        const size_t end = sig.find(';', pos);
        return end == std::string_view::npos ? 0 : end - pos + 1;
    }
    default: return 0;  // arrays and other primitives are not used across this boundary
    }
}

// Null fits object types but not "Z" or "I", as a Java primitive cannot be null. "V" fits nothing
// here, so callers must deal with void first.
bool valueFits(std::string_view type, const JavaValue& value) {
    if (type == "Z") return value.isBool();
    if (type == "I") return value.isInt();
    if (type == kStringType) return value.isString() || value.isNull();
    if (type == kHashMapType) return value.isStringMap() || value.isNull();
    // A JavaValue carries no class name, so for other classes the check can only rule out the
    // primitives.
    if (!type.empty() && type[0] == 'L') return !value.isBool() && !value.isInt();
    return false;
}

// Walks the signature and the arguments in step. For "(Ljava/lang/String;II)V" pos goes 1, 19, 20,
// 21 and stops at ')' with index 3, so exactly three arguments fit.
bool argumentsFit(std::string_view sig, const JavaArgs& args) {
    if (sig.empty() || sig[0] != '(') return false;
    size_t pos = 1;
    size_t index = 0;
    while (pos < sig.size() && sig[pos] != ')') {
        const size_t len = typeLength(sig, pos);
        if (len == 0 || sig[pos] == 'V') return false;
        if (index >= args.size() || !valueFits(sig.substr(pos, len), args[index])) return false;
        pos += len;
        ++index;
    }
    // The first test fails when the ')' is missing, the second when arguments are left over.
    return pos < sig.size() && index == args.size();
}

// Gives an empty view when the type is malformed or has text after it; valueFits refuses that, so
// the call ends as a failure.
std::string_view returnType(std::string_view sig) {
    const size_t close = sig.find(')');
    if (close == std::string_view::npos) return std::string_view();
    std::string_view type = sig.substr(close + 1);
    return typeLength(type, 0) == type.size() ? type : std::string_view();
}

}  // namespace

bool JniHelper::findClass(std::string_view classPath) {
    if (JavaRegistry::hasClass(classPath)) return true;
    engine::log("JniHelper: class not found: %.*s", length(classPath), classPath.data());
    return false;
}

bool JniHelper::getStaticMethodInfo(JniMethodInfo& info, std::string_view classPath,
                                    std::string_view methodName, std::string_view signature) {
    // Reset first, so a reused info does not keep an earlier method when this lookup fails.
    info = JniMethodInfo{};
    if (!findClass(classPath)) return false;
    auto method = JavaRegistry::find(classPath, methodName, signature);
    if (!method) {
        engine::log("JniHelper: static method not found: %.*s.%.*s %.*s", length(classPath),
                    classPath.data(), length(methodName), methodName.data(), length(signature),
                    signature.data());
        return false;
    }
    info = JniMethodInfo{classPath, methodName, signature, std::move(method)};
    return true;
}

std::optional<JavaValue> JniHelper::callStaticMethod(const JniMethodInfo& info, JavaArgs args) {
    const auto where = [&] {
        return engine::format("%.*s.%.*s %.*s", length(info.classPath), info.classPath.data(),
                              length(info.methodName), info.methodName.data(),
                              length(info.signature), info.signature.data());
    };
    if (!info.method || !*info.method) {
        engine::log("JniHelper: call without a method");
        return std::nullopt;
    }
    // Must come before the call: the check after it would otherwise blame this method for an older
    // exception.
    if (JavaRegistry::exceptionCheck()) {
        const JavaException stale = JavaRegistry::exceptionClear();
        engine::log("JniHelper: cleared a Java exception left pending before %s: %s",
                    where().c_str(), stale.className.c_str());
    }
    if (!argumentsFit(info.signature, args)) {
        engine::log("JniHelper: arguments do not match %s", where().c_str());
        return std::nullopt;
    }

    JavaValue result;
    try {
        result = (*info.method)(args);
    } catch (...) {
        // An exception must not unwind through the Java part; it becomes a
        // Java exception like any other.
        JavaRegistry::throwException("java/lang/RuntimeException", "native exception");
    }
    // Catches both cases: a C++ exception converted above and a Java exception the method raised
    // before returning normally. A result it returned is dropped.
    if (JavaRegistry::exceptionCheck()) {
        // Only the class is logged: a message may carry an argument.
        const JavaException exception = JavaRegistry::exceptionClear();
        engine::log("JniHelper: Java exception in %s: %s", where().c_str(),
                    exception.className.c_str());
        return std::nullopt;
    }

    const std::string_view type = returnType(info.signature);
    // A void method yields a null value whatever it returned, so success stays distinct from
    // nullopt.
    if (type == "V") return JavaValue();
    if (!valueFits(type, result)) {
        engine::log("JniHelper: result does not match %s", where().c_str());
        return std::nullopt;
    }
    return result;
}

bool JniHelper::callStaticVoidMethod(const JniMethodInfo& info, JavaArgs args) {
    return callStaticMethod(info, args).has_value();
}

std::optional<std::string> JniHelper::callStaticStringMethod(const JniMethodInfo& info, JavaArgs args) {
    auto result = callStaticMethod(info, args);
    if (!result) return std::nullopt;
    // Needed because the signature may name another return type. A null string passes and becomes
    // "", while nullopt is kept for failures.
    if (!result->isString() && !result->isNull()) {
        engine::log("JniHelper: %.*s.%.*s does not return a string", length(info.classPath),
                    info.classPath.data(), length(info.methodName), info.methodName.data());
        return std::nullopt;
    }
    return jstring2string(*result);
}

std::optional<bool> JniHelper::callStaticBooleanMethod(const JniMethodInfo& info, JavaArgs args) {
    auto result = callStaticMethod(info, args);
    if (!result) return std::nullopt;
    if (!result->isBool()) {
        engine::log("JniHelper: %.*s.%.*s does not return a boolean", length(info.classPath),
                    info.classPath.data(), length(info.methodName), info.methodName.data());
        return std::nullopt;
    }
    return result->asBool();
}

}  // namespace platform
