#pragma once

#include "platform/facebook/FacebookInvitableFriends.h"
#include "platform/facebook/FacebookUser.h"

#include <string>

namespace platform {

// What the Facebook plug-in reports, always on the main thread. Every
// notification does nothing unless overridden.
class FacebookObserver {
public:
    virtual ~FacebookObserver() = default;

    // The log-in ended: true when a user is logged in; a failure or a
    // cancellation is false with the reason in `msg`.
    virtual void onLogin(bool /*ok*/, const std::string& /*msg*/) {}
    virtual void onSharedSuccess(const std::string& /*message*/) {}
    virtual void onSharedFailed(const std::string& /*message*/) {}
    virtual void onSharedCancel() {}
    // The reply to a graph request: its key and the reply's JSON text.
    virtual void onAPI(const std::string& /*key*/, const std::string& /*data*/) {}
    virtual void onPermission(bool /*ok*/, const std::string& /*msg*/) {}
    // The friends list has been fetched; FacebookService::getFriends has it.
    virtual void onFetchFriends(bool /*ok*/, const std::string& /*msg*/) {}
    virtual void onRequestInvitableFriends(const FacebookInvitableFriends& /*friends*/) {}
    virtual void onInviteFriendsWithInviteIdsResult(bool /*ok*/, const std::string& /*msg*/) {}
    // The invite dialog closed.
    virtual void onInviteFriendsResult(bool /*ok*/, const std::string& /*msg*/) {}
    virtual void onGetUserInfo(const FacebookUser& /*user*/) {}
    // Gifts sent to friends, and gifts asked of them.
    virtual void onGiftSent(bool /*ok*/, const std::string& /*msg*/) {}
    virtual void onGiftAsked(bool /*ok*/, const std::string& /*msg*/) {}
};

}  // namespace platform
