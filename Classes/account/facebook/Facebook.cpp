/*
 * Passes a log-in from the Facebook plug-in on to the server and reports the outcome through
 * callbacks. login stores the callbacks and starts the plug-in; its answer arrives in onLogin,
 * which empties the slot and sends the access token to the server, whose reply picks success or
 * failure. relogin enters at the server step with its own callbacks. Invite answers run through a
 * separate slot, and text from the plug-in is masked before it is logged.
 */
#include "account/facebook/Facebook.h"

#include "account/session/Session.h"
#include "api/Api.h"
#include "core/json/ApiObject.h"
#include "core/log/LogScrubber.h"
#include "core/log/ZVLog.h"

#include "platform/facebook/FacebookService.h"

#include <utility>
#include <vector>

namespace zv {

namespace {

using platform::FacebookService;

// Callers may leave a callback empty; this is where that is checked.
void call(const Callback& cb, void* argument = nullptr) {
    if (cb) cb(argument);
}

const char* text(bool flag) { return flag ? "true" : "false"; }

bool isInvitableFriendsKey(const std::string& key) {
    return key == "me/invitable_friends" || key == "/me/invitable_friends";
}

}  // namespace

Facebook* Facebook::getInstance() {
    // Created once and not deleted, so the observer pointer given to the plug-in stays valid until
    // the process ends. attach runs after the constructor, when the object is complete.
    static Facebook* instance = [] {
        auto* made = new Facebook(*Api::getInstance());
        made->attach();
        return made;
    }();
    return instance;
}

void Facebook::resetForTests(Api* api) {
    Facebook* facebook = getInstance();
    facebook->api_ = api ? api : Api::getInstance();
    facebook->pending_ = false;
    facebook->login_ = Request();
    facebook->invite_ = Callback();
    // Replies still under way carry the older number and are dropped by sendServerLogin.
    ++facebook->generation_;
    facebook->attach();
}

Facebook::Facebook(Api& api) : api_(&api) {}

void Facebook::attach() {
    // The observer is set before init, so anything init reports already has a receiver.
    FacebookService::setObserver(this);
    FacebookService::init();
}

void Facebook::login(const Callback& ok, const Callback& fail) {
    // The slots and pending_ are set before the plug-in is started, because an answer given during
    // that call would otherwise be ignored by onLogin.
    login_ = {ok, fail};
    pending_ = true;
    FacebookService::login({"public_profile"});
}

void Facebook::relogin(const Callback& done, const Callback& fail) {
    // Straight to the server: a plug-in log-in still open keeps its own slots.
    logResult(true, "relogin after changing server");
    sendServerLogin({done, fail});
}

void Facebook::onLogin(bool ok, const std::string& msg) {
    logResult(ok, msg);
    // A plug-in result that no login is waiting for is only logged.
    if (!pending_) return;
    pending_ = false;
    // The slot is emptied before a callback runs, so a callback may start a new login without its
    // callbacks being wiped afterwards.
    Request request = std::exchange(login_, Request());
    if (!ok) {
        call(request.fail);
        return;
    }
    sendServerLogin(std::move(request));
}

void Facebook::sendServerLogin(Request request) {
    ApiObject args;
    args["sid"] = Session::getSid();
    args["accessToken"] = getAccessToken();
    // Copied into the reply handler: a request sent at generation 0 and answered after a reset, at
    // generation 1, calls neither callback.
    const unsigned generation = generation_;
    api_->call(
        "Auth", "loginFB", args,
        [this, generation, request](const ApiObject& reply) {
            if (generation != generation_) return;
            const int code = ApiObject(reply)["code"].getInt();
            // Codes 1 and 2 both count as success; any other code is a refusal.
            if (code == 1 || code == 2) {
                call(request.ok);
            } else {
                ZV_LOG("Facebook: the server refused the log-in, code %d", code);
                call(request.fail);
            }
        },
        Callback());
}

void Facebook::logResult(bool ok, const std::string& msg) const {
    ZV_LOG("Facebook::onLogin: %d %s", ok ? 1 : 0, forLog(msg).c_str());
}

std::string Facebook::forLog(const std::string& value) const {
    std::string masked = value;
    const std::string token = getAccessToken();
    // An empty token would match at every position, and the loop would insert masks without end.
    if (!token.empty()) {
        // The search goes on behind the three mask characters. With token "abcde", "t=abcde&u" is
        // matched at 2, becomes "t=***&u" and is searched again from 5.
        for (size_t at = masked.find(token); at != std::string::npos; at = masked.find(token, at + 3))
            masked.replace(at, token.size(), "***");
    }
    return LogScrubber::scrub(masked);
}

std::string Facebook::getAccessToken() const { return FacebookService::getAccessToken(); }

bool Facebook::isLoggedIn() const { return FacebookService::isLoggedIn(); }

void Facebook::logout(const Callback& ok, const Callback& /*fail*/) {
    FacebookService::logout();
    call(ok);
}

void Facebook::inviteFriends(const Callback& done) {
    // Both invite result methods answer through this slot, which stays filled until the next
    // invite or a reset.
    invite_ = done;
    FacebookService::invite(kAppLinkUrl, kInvitePreviewUrl);
}

void Facebook::onAPI(const std::string& key, const std::string& data) {
    ZV_LOG("GOT ON_API callback");
    ZV_LOG("    key: %s", key.c_str());
    ZV_LOG("    data: %s", forLog(data).c_str());
    if (isInvitableFriendsKey(key)) call(login_.ok);
}

void Facebook::onPermission(bool ok, const std::string& /*msg*/) {
    ZV_LOG(ok ? "request permission successful" : "request permission failed");
}

void Facebook::onFetchFriends(bool /*ok*/, const std::string& /*msg*/) {
    ZV_LOG("GOT ON_FETCH_FRIENDS callback");
    // Tested first, so the friends are not fetched when nobody receives them.
    if (!login_.ok) return;
    std::vector<platform::FacebookUser> friends = FacebookService::getFriends();
    // The argument points to a local vector: the callback has to copy what it wants to keep.
    call(login_.ok, &friends);
}

void Facebook::onInviteFriendsWithInviteIdsResult(bool ok, const std::string& msg) {
    ZV_LOG("GOT ON_INVITE_FRIENDS_WITH_INVITE_IDS callback");
    ZV_LOG("    result: %s", text(ok));
    ZV_LOG("    message: %s", forLog(msg).c_str());
    // `done` gets null for success and failure alike; the difference shows only in the log.
    call(invite_);
}

void Facebook::onInviteFriendsResult(bool ok, const std::string& msg) {
    ZV_LOG("GOT ON_INVITE_FRIENDS callback");
    ZV_LOG("    result: %s", text(ok));
    ZV_LOG("    message: %s", forLog(msg).c_str());
    call(invite_);
}

}  // namespace zv
