/*
 * Copies a text to the clipboard through a static Java method and turns each way the attempt can
 * end into its own result code.
 */
#include "core/native/NativeClipboard.h"

#include "platform/JavaClasses.h"
#include "platform/JniHelper.h"

#include <utility>

namespace zv {

int NativeClipboard::copyToClipboard(std::string text) {
    try {
        const std::string& classPath = platform::java::kClipboardClass;
        // Looked up on its own first, so that a missing class (2) can be told from a missing
        // method (4).
        if (!platform::JniHelper::findClass(classPath)) return NoClass;
        platform::JniMethodInfo info;
        if (!platform::JniHelper::getStaticMethodInfo(info, classPath, "copyToClipboard", "(Ljava/lang/String;)Z"))
            return NoMethod;
        const platform::JavaValue args[] = {platform::JniHelper::newStringUTF(std::move(text))};
        const auto copied = platform::JniHelper::callStaticBooleanMethod(info, args);
        // No answer means the call raised a Java exception.
        if (!copied) return Failed;
        return *copied ? Copied : Refused;
    } catch (...) {
        // C++ exceptions end here too, so the caller has only the result code to check.
        return Failed;
    }
}

}  // namespace zv
