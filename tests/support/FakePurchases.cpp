/*
 * Takes the place of the purchase plug-in for as long as the object lives, by installing itself in
 * the constructor and installing null in the destructor. The plug-in methods only append to a
 * mutex-guarded log, while notify hands a test's notification to PurchaseService for delivery.
 */
#include "support/FakePurchases.h"

#include <memory>

namespace testing_support {

// Installed without ownership: the test owns the fake.
FakePurchases::FakePurchases() {
    // The empty deleter keeps the last shared_ptr from deleting an object that may be on the
    // test's stack.
    platform::PurchaseService::install(std::shared_ptr<platform::PurchasePlugin>(this, [](platform::PurchasePlugin*) {}));
}

FakePurchases::~FakePurchases() { platform::PurchaseService::install(nullptr); }

void FakePurchases::record(std::string method, std::vector<std::string> args) {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back({std::move(method), std::move(args), std::this_thread::get_id()});
}

void FakePurchases::init(const std::string& configuration) { record("init", {configuration}); }
void FakePurchases::setUserSideVerification(bool on) { record("setUserSideVerification", {on ? "true" : "false"}); }
void FakePurchases::setDebug(bool on) { record("setDebug", {on ? "true" : "false"}); }
void FakePurchases::purchase(const std::string& name) { record("purchase", {name}); }
void FakePurchases::restore() { record("restore", {}); }

void FakePurchases::notify(std::function<void(platform::PurchaseObserver&)> notification) {
    platform::PurchaseService::notify(std::move(notification));
}

std::vector<FakePurchases::Call> FakePurchases::calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
}

std::vector<FakePurchases::Call> FakePurchases::calls(const std::string& method) const {
    std::vector<Call> found;
    // calls() returns a copy made under the lock. Holding mutex_ here as well would lock a
    // non-recursive mutex twice.
    for (auto& call : calls())
        if (call.method == method) found.push_back(call);
    return found;
}

void FakePurchases::clearCalls() {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
}

}  // namespace testing_support
