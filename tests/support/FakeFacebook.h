#pragma once

#include "platform/facebook/FacebookPlugin.h"
#include "platform/facebook/FacebookService.h"

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// A scripted Facebook plug-in, installed while alive: records each call with
// its arguments, answers the getters with what the test set, and does
// nothing else; the test sends any notification, asked for or not, and it
// reaches the observer at the main thread's next turn (pump or frame).
class FakeFacebook : public platform::FacebookPlugin {
public:
    struct Call {
        std::string method;
        std::vector<std::string> args;  // the permissions of a log-in; the two URLs of an invite
        std::thread::id thread;
    };

    FakeFacebook();
    ~FakeFacebook() override;
    FakeFacebook(const FakeFacebook&) = delete;
    FakeFacebook& operator=(const FakeFacebook&) = delete;

    void init() override;
    void login(const std::vector<std::string>& readPermissions) override;
    bool isLoggedIn() const override;
    std::string getAccessToken() const override;
    std::vector<platform::FacebookUser> getFriends() const override;
    void invite(const std::string& appLinkUrl, const std::string& previewImageUrl) override;
    // Recorded; logs the user out.
    void logout() override;

    void setLoggedIn(bool loggedIn);
    void setAccessToken(std::string token);
    void setFriends(std::vector<platform::FacebookUser> friends);
    void notify(std::function<void(platform::FacebookObserver&)> notification);

    // Every call, getters included, in order.
    std::vector<Call> calls() const;
    std::vector<Call> calls(const std::string& method) const;
    size_t count(const std::string& method) const { return calls(method).size(); }
    void clearCalls();

private:
    void record(std::string method, std::vector<std::string> args = {}) const;

    mutable std::mutex mutex_;
    mutable std::vector<Call> calls_;
    bool loggedIn_ = false;
    std::string accessToken_;
    std::vector<platform::FacebookUser> friends_;
};

}  // namespace testing_support
