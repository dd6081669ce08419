/*
 * Stands in for the Facebook plug-in during a test: calls from the game are logged with their
 * arguments and thread, and the getters answer from values the test has set. The constructor
 * registers the object with the service and the destructor takes it out again. One mutex guards
 * the log and the scripted answers, so game threads and the test may use them at the same time.
 */
#include "support/FakeFacebook.h"

#include <memory>

namespace testing_support {

// Installed without ownership: the test owns the fake.
FakeFacebook::FakeFacebook() {
    platform::FacebookService::install(std::shared_ptr<platform::FacebookPlugin>(this, [](platform::FacebookPlugin*) {}));
}

// Clears the service's pointer, which owns nothing and would otherwise outlast this object.
FakeFacebook::~FakeFacebook() { platform::FacebookService::install(nullptr); }

// Takes the mutex itself and frees it on return. The mutex is not recursive, so callers must
// record before they lock; the other order would deadlock.
void FakeFacebook::record(std::string method, std::vector<std::string> args) const {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back({std::move(method), std::move(args), std::this_thread::get_id()});
}

void FakeFacebook::init() { record("init"); }
void FakeFacebook::login(const std::vector<std::string>& readPermissions) { record("login", readPermissions); }
void FakeFacebook::invite(const std::string& appLinkUrl, const std::string& previewImageUrl) {
    record("invite", {appLinkUrl, previewImageUrl});
}

void FakeFacebook::logout() {
    record("logout");
    std::lock_guard<std::mutex> lock(mutex_);
    loggedIn_ = false;
}

bool FakeFacebook::isLoggedIn() const {
    record("isLoggedIn");
    std::lock_guard<std::mutex> lock(mutex_);
    return loggedIn_;
}

std::string FakeFacebook::getAccessToken() const {
    record("getAccessToken");
    std::lock_guard<std::mutex> lock(mutex_);
    return accessToken_;
}

std::vector<platform::FacebookUser> FakeFacebook::getFriends() const {
    record("getFriends");
    std::lock_guard<std::mutex> lock(mutex_);
    return friends_;
}

void FakeFacebook::setLoggedIn(bool loggedIn) {
    std::lock_guard<std::mutex> lock(mutex_);
    loggedIn_ = loggedIn;
}

void FakeFacebook::setAccessToken(std::string token) {
    std::lock_guard<std::mutex> lock(mutex_);
    accessToken_ = std::move(token);
}

void FakeFacebook::setFriends(std::vector<platform::FacebookUser> friends) {
    std::lock_guard<std::mutex> lock(mutex_);
    friends_ = std::move(friends);
}

void FakeFacebook::notify(std::function<void(platform::FacebookObserver&)> notification) {
    platform::FacebookService::notify(std::move(notification));
}

std::vector<FakeFacebook::Call> FakeFacebook::calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
}

// Filters a copy taken by calls(), so the lock is not held while comparing.
std::vector<FakeFacebook::Call> FakeFacebook::calls(const std::string& method) const {
    std::vector<Call> found;
    for (auto& call : calls())
        if (call.method == method) found.push_back(call);
    return found;
}

void FakeFacebook::clearCalls() {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
}

}  // namespace testing_support
