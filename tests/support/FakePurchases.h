#pragma once

#include "platform/purchases/PurchasePlugin.h"
#include "platform/purchases/PurchaseService.h"

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// A scripted purchase plug-in, installed while alive: records each call with
// its arguments and does nothing else; the test sends any notification,
// asked for or not, and it reaches the observer at the main thread's next
// turn (pump or frame).
class FakePurchases : public platform::PurchasePlugin {
public:
    struct Call {
        std::string method;
        std::vector<std::string> args;  // "true"/"false" for switches
        std::thread::id thread;
    };

    FakePurchases();
    ~FakePurchases() override;
    FakePurchases(const FakePurchases&) = delete;
    FakePurchases& operator=(const FakePurchases&) = delete;

    void init(const std::string& configuration) override;
    void setUserSideVerification(bool on) override;
    void setDebug(bool on) override;
    void purchase(const std::string& name) override;
    void restore() override;

    void notify(std::function<void(platform::PurchaseObserver&)> notification);

    std::vector<Call> calls() const;
    // Calls of one method, in order.
    std::vector<Call> calls(const std::string& method) const;
    size_t count(const std::string& method) const { return calls(method).size(); }
    void clearCalls();

private:
    void record(std::string method, std::vector<std::string> args);

    mutable std::mutex mutex_;
    std::vector<Call> calls_;
};

}  // namespace testing_support
