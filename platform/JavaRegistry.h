#pragma once

#include "platform/JavaValue.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// A static method of the Java part: takes the call's arguments in the order
// of its signature and returns its result (null for a void method).
using JavaMethod = std::function<JavaValue(const JavaArgs& args)>;

// A Java exception raised during a call and not yet cleared.
struct JavaException {
    std::string className;  // slash-separated, e.g. "java/lang/RuntimeException"
    std::string message;
};

// The process-wide table of static Java methods, keyed by class path, method
// name and JNI signature. Stands in for the classes the app's Java part
// loads: what is not registered does not exist. Registration and lookups may
// happen on any thread.
class JavaRegistry {
public:
    // Adds or replaces a method.
    static void registerMethod(std::string classPath, std::string name, std::string signature,
                               JavaMethod method);
    // Removes a method; true when it was there.
    static bool unregisterMethod(std::string_view classPath, std::string_view name,
                                 std::string_view signature);

    // True when at least one method of the class is registered.
    static bool hasClass(std::string_view classPath);
    // The method, or null when it is not registered.
    static std::shared_ptr<const JavaMethod> find(std::string_view classPath, std::string_view name,
                                                  std::string_view signature);

    // Pending exception of the calling thread, as the JNI environment of a
    // thread keeps one. A registered method raises one with throwException.
    static void throwException(std::string className, std::string message);
    static bool exceptionCheck();
    // Clears the calling thread's pending exception and returns it.
    static JavaException exceptionClear();
};

}  // namespace platform
