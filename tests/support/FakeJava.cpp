/*
 * Registers Java static methods whose behaviour a test scripts, and keeps a log of the calls made
 * to them. Both answer and raise go through handle, which wraps the behaviour in a closure that
 * records the call first and then runs it. The log is guarded by a mutex, so calls may arrive on
 * other threads while a test reads it. The closures hold a plain this pointer; methods_ is the
 * last member and so is destroyed before the log and the mutex they use.
 */
#include "support/FakeJava.h"

#include "platform/JavaClasses.h"
#include "platform/JavaRegistry.h"

namespace testing_support {

using platform::JavaArgs;
using platform::JavaValue;

void FakeJava::record(const std::string& classPath, const std::string& method, const std::string& signature,
                      const JavaArgs& args) {
    // Built before the lock is taken, so copying the strings and arguments does not hold up other
    // threads. The thread id is the caller's, which lets a test check where a call was made.
    Call call{classPath, method, signature, std::vector<JavaValue>(args.begin(), args.end()),
              std::this_thread::get_id()};
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back(std::move(call));
}

void FakeJava::handle(const std::string& classPath, const std::string& method, const std::string& signature,
                      std::function<JavaValue(const JavaArgs&)> behaviour) {
    // The strings and the behaviour are captured by value because the closure outlives this call's
    // reference parameters.
    methods_.add(classPath, method, signature,
                 [this, classPath, method, signature, behaviour](const JavaArgs& args) {
                     record(classPath, method, signature, args);
                     // An empty std::function would throw when called, so it answers with a
                     // default JavaValue instead.
                     return behaviour ? behaviour(args) : JavaValue();
                 });
}

void FakeJava::answer(const std::string& classPath, const std::string& method, const std::string& signature,
                      JavaValue result) {
    handle(classPath, method, signature, [result](const JavaArgs&) { return result; });
}

void FakeJava::raise(const std::string& classPath, const std::string& method, const std::string& signature,
                     const std::string& exceptionClass) {
    handle(classPath, method, signature, [exceptionClass](const JavaArgs&) {
        // The exception is left pending rather than thrown in C++, so control comes back here and
        // the closure still has to return a value.
        platform::JavaRegistry::throwException(exceptionClass, "raised by the fake");
        return JavaValue();
    });
}

void FakeJava::remove(const std::string& classPath, const std::string& method, const std::string& signature) {
    methods_.remove(classPath, method, signature);
}

void FakeJava::answerActivity() {
    const std::string activity = platform::java::kActivityClass;
    // JNI descriptors: parameter types in brackets, then the return type.
    // "(Ljava/lang/String;II)V" below takes a string and two ints and returns nothing.
    const char* const string = "(Ljava/lang/String;)V";
    const char* const twoStrings = "(Ljava/lang/String;Ljava/lang/String;)V";
    answer(activity, "intiCrashlytic", "()V");
    answer(activity, "setCrashlyticUserData", twoStrings);
    answer(activity, "crashliticCrash", "()V");
    answer(activity, "crashliticThrowException", "()V");
    answer(activity, "crashlyticLog", string);
    answer(activity, "initFirebase", "()V");
    answer(activity, "setFirebaseUserId", string);
    answer(activity, "logEventFirebase", "(Ljava/lang/String;Ljava/util/HashMap;)V");
    answer(activity, "logFirebaseScreen", string);
    answer(activity, "setFirebaseUserProperty", twoStrings);
    answer(activity, "showLocalNotification", "(Ljava/lang/String;II)V");
    answer(activity, "cancelLocalNotification", "(I)V");
    answer(activity, "cancelAllNotification", "()V");
}

void FakeJava::answerAppInfo(const std::string& version, const std::string& osVersion, const std::string& model,
                             const std::string& deviceId) {
    const std::string& appInfo = platform::java::kAppInfoClass;
    const char* const getter = "()Ljava/lang/String;";
    answer(appInfo, "getAppVersion", getter, JavaValue::string(version));
    answer(appInfo, "getOSVersion", getter, JavaValue::string(osVersion));
    answer(appInfo, "getDeviceRealType", getter, JavaValue::string(model));
    answer(appInfo, "getDeviceID", getter, JavaValue::string(deviceId));
}

std::vector<FakeJava::Call> FakeJava::calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
}

std::vector<FakeJava::Call> FakeJava::calls(const std::string& method) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Call> matching;
    // Only the method name is compared, so overloads and methods of the same name in other classes
    // are returned together.
    for (const Call& call : calls_)
        if (call.method == method) matching.push_back(call);
    return matching;
}

void FakeJava::clearCalls() {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
}

}  // namespace testing_support
