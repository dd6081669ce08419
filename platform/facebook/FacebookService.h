#pragma once

#include "platform/facebook/FacebookObserver.h"
#include "platform/facebook/FacebookPlugin.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// The Facebook plug-in as the game sees it: the calls go to the installed
// implementation (none installed: each call is logged and does nothing,
// nobody is logged in) and its notifications to the one observer, on the
// main thread.
class FacebookService {
public:
    // The host or a test installs one implementation; null removes it.
    static void install(std::shared_ptr<FacebookPlugin> plugin);
    static std::shared_ptr<FacebookPlugin> installed();

    // The observer of every notification; null stops them (they are logged
    // and dropped). It must outlive its registration.
    static void setObserver(FacebookObserver* observer);
    static FacebookObserver* observer();

    static void init();
    static void login(const std::vector<std::string>& readPermissions);
    static bool isLoggedIn();
    static std::string getAccessToken();
    static std::vector<FacebookUser> getFriends();
    static void invite(const std::string& appLinkUrl, const std::string& previewImageUrl);
    static void logout();

    // For implementations, any thread: the notification reaches the observer
    // set at that time, at the main thread's next turn (a frame later).
    static void notify(std::function<void(FacebookObserver&)> notification);
    // For implementations, main thread only: the notification now.
    static void deliver(const std::function<void(FacebookObserver&)>& notification);
};

}  // namespace platform
