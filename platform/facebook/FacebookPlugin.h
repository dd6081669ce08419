#pragma once

#include "platform/facebook/FacebookUser.h"

#include <string>
#include <vector>

namespace platform {

// One implementation of the Facebook plug-in (the desktop one, a test fake),
// installed through FacebookService. It reports through
// FacebookService::notify, never to an observer directly.
class FacebookPlugin {
public:
    virtual ~FacebookPlugin() = default;

    virtual void init() = 0;
    // Opens the log-in with these read permissions; the answer is onLogin.
    virtual void login(const std::vector<std::string>& readPermissions) = 0;
    virtual bool isLoggedIn() const = 0;
    // The current access token; empty while nobody is logged in.
    virtual std::string getAccessToken() const = 0;
    // The logged-in user's friends who play.
    virtual std::vector<FacebookUser> getFriends() const = 0;
    // Opens the invite dialog; the answer is onInviteFriendsResult.
    virtual void invite(const std::string& appLinkUrl, const std::string& previewImageUrl) = 0;
    virtual void logout() = 0;
};

}  // namespace platform
