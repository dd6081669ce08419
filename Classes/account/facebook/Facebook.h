#pragma once

#include "core/flow/Callback.h"

#include "platform/facebook/FacebookObserver.h"

#include <string>

namespace zv {

class Api;

// The Facebook log-in in two stages: the Facebook plug-in logs the player in
// and yields an access token, then "loginFB" logs the server session in with
// it. The process-wide listener of the plug-in. Main thread only.
//
// Each log-in's callbacks belong to that log-in alone: they are taken out of
// their slots when it ends (plug-in failure, server answer), so a later
// log-in never reaches an earlier one's callbacks.
class Facebook : public platform::FacebookObserver {
public:
    static constexpr const char* kAppLinkUrl = "https://zevolant.example/app";
    static constexpr const char* kInvitePreviewUrl = "https://zevolant.example/invite-preview.png";

    // Made on first use: becomes the plug-in's listener, then initialises it.
    static Facebook* getInstance();
    // Empty slots, calls through `api` (the process-wide facade when null),
    // and the listener registered and the plug-in initialised again.
    static void resetForTests(Api* api = nullptr);

    // Logs in with the read permission "public_profile"; `ok` with null once
    // the server took the token, `fail` with null when the plug-in or the
    // server refused.
    void login(const Callback& ok, const Callback& fail);
    // Sends the server log-in again with the current token; `done` with null
    // on success, `fail` (may be empty) with null when the server refuses.
    void relogin(const Callback& done, const Callback& fail = Callback());
    std::string getAccessToken() const;
    bool isLoggedIn() const;
    // Logs the plug-in out, then `ok` with null; `fail` is never called.
    void logout(const Callback& ok, const Callback& fail);
    // Opens the invite dialog; `done` with null on either invite answer.
    void inviteFriends(const Callback& done);

    void onLogin(bool ok, const std::string& msg) override;
    void onAPI(const std::string& key, const std::string& data) override;
    void onPermission(bool ok, const std::string& msg) override;
    void onFetchFriends(bool ok, const std::string& msg) override;
    void onInviteFriendsWithInviteIdsResult(bool ok, const std::string& msg) override;
    void onInviteFriendsResult(bool ok, const std::string& msg) override;

private:
    struct Request {
        Callback ok;
        Callback fail;
    };

    explicit Facebook(Api& api);
    void attach();
    void logResult(bool ok, const std::string& msg) const;
    // The text with the current access token masked, then scrubbed.
    std::string forLog(const std::string& text) const;
    void sendServerLogin(Request request);

    Api* api_;
    bool pending_ = false;
    Request login_;
    Callback invite_;
    // Counts resets: answers to requests sent before one are dropped.
    unsigned generation_ = 0;
};

}  // namespace zv
