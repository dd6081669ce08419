#pragma once

#include "platform/JavaMethodGroup.h"
#include "platform/JavaValue.h"

#include <functional>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace platform {
// Readable values in test failures.
inline void PrintTo(const JavaValue& value, std::ostream* out) { *out << value.describe(); }
}  // namespace platform

namespace testing_support {

// A scripted Java part for tests: registers static methods that record each
// call with its arguments and answer as told. Everything it registered is
// unregistered when it goes away.
class FakeJava {
public:
    struct Call {
        std::string classPath;
        std::string method;
        std::string signature;
        std::vector<platform::JavaValue> args;
        std::thread::id thread;
    };

    FakeJava() = default;
    ~FakeJava() = default;
    FakeJava(const FakeJava&) = delete;
    FakeJava& operator=(const FakeJava&) = delete;

    // Records calls and returns `result` (null for a void method).
    void answer(const std::string& classPath, const std::string& method, const std::string& signature,
                platform::JavaValue result = {});
    // Records calls and leaves a Java exception pending.
    void raise(const std::string& classPath, const std::string& method, const std::string& signature,
               const std::string& exceptionClass = "java/lang/RuntimeException");
    // Records calls and answers with `behaviour`.
    void handle(const std::string& classPath, const std::string& method, const std::string& signature,
                std::function<platform::JavaValue(const platform::JavaArgs&)> behaviour);
    // Unregisters one method.
    void remove(const std::string& classPath, const std::string& method, const std::string& signature);

    // Every void method of the app's activity class.
    void answerActivity();
    // The four app-information getters.
    void answerAppInfo(const std::string& version, const std::string& osVersion, const std::string& model,
                       const std::string& deviceId);

    std::vector<Call> calls() const;
    // Calls of one method name, in order.
    std::vector<Call> calls(const std::string& method) const;
    size_t count(const std::string& method) const { return calls(method).size(); }
    void clearCalls();

private:
    void record(const std::string& classPath, const std::string& method, const std::string& signature,
                const platform::JavaArgs& args);

    mutable std::mutex mutex_;
    std::vector<Call> calls_;
    platform::JavaMethodGroup methods_;
};

}  // namespace testing_support
