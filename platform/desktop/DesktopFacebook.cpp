/*
 * Plays out Facebook log-ins and invitations from preset settings and reports their results to the
 * observer. A log-in is decided in a queued main-thread task, which updates the shared State and
 * then delivers the result directly; an invitation is decided at once and its result goes through
 * notify. One mutex guards the settings and the session, and it is released before an observer is
 * called.
 */
#include "platform/desktop/DesktopFacebook.h"

#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "platform/facebook/FacebookService.h"

namespace platform {

// The default settings ask for success but hold no token, so log-ins fail until setSettings
// supplies one.
DesktopFacebook::DesktopFacebook() : DesktopFacebook(Settings()) {}

DesktopFacebook::DesktopFacebook(Settings settings) : state_(std::make_shared<State>()) {
    state_->settings = std::move(settings);
}

void DesktopFacebook::setSettings(Settings settings) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->settings = std::move(settings);
}

void DesktopFacebook::init() {}

void DesktopFacebook::login(const std::vector<std::string>& readPermissions) {
    engine::log("desktop Facebook: log-in asked with %u read permissions", static_cast<unsigned>(readPermissions.size()));
    // The user becomes logged in when the answer arrives, as after a log-in window.
    engine::Director::getInstance()->runOnMainThread([state = state_] {
        // The settings are read when this task runs, so a setSettings call made after login can
        // still change the outcome.
        bool ok = false;
        std::string message;
        {
            std::lock_guard<std::mutex> lock(state->mutex);
            switch (state->settings.login) {
            case LoginOutcome::Success:
                // A log-in that does not succeed leaves loggedIn and accessToken alone, so an
                // earlier session goes on.
                if (state->settings.accessToken.empty()) {
                    message = "No access token is set.";
                } else {
                    ok = true;
                    message = "Logged in.";
                    state->loggedIn = true;
                    state->accessToken = state->settings.accessToken;
                }
                break;
            case LoginOutcome::Failure: message = state->settings.loginFailureMessage; break;
            case LoginOutcome::Cancel: message = "The log-in was cancelled."; break;
            }
        }
        engine::log("desktop Facebook: log-in %s: %s", ok ? "succeeded" : "did not succeed", message.c_str());
        // Runs after the lock is released: onLogin may ask for isLoggedIn or the token, and
        // locking this mutex twice would deadlock.
        FacebookService::deliver([ok, message](FacebookObserver& observer) { observer.onLogin(ok, message); });
    });
}

bool DesktopFacebook::isLoggedIn() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->loggedIn;
}

std::string DesktopFacebook::getAccessToken() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->accessToken;
}

// Friends come from the current settings, whereas the token was copied at log-in and does not
// follow later settings.
std::vector<FacebookUser> DesktopFacebook::getFriends() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->loggedIn ? state_->settings.friends : std::vector<FacebookUser>();
}

// The outcome is fixed here, before the notification is queued, and does not depend on being
// logged in.
void DesktopFacebook::invite(const std::string& appLinkUrl, const std::string& previewImageUrl) {
    bool ok = false;
    std::string message;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        ok = state_->settings.inviteSucceeds;
        message = state_->settings.inviteMessage;
    }
    engine::log("desktop Facebook: invite with app link %s and preview %s: %s", appLinkUrl.c_str(),
                previewImageUrl.c_str(), ok ? "sent" : "not sent");
    FacebookService::notify([ok, message](FacebookObserver& observer) { observer.onInviteFriendsResult(ok, message); });
}

// Tells no observer. The settings stay, so a later log-in can succeed again with their token.
void DesktopFacebook::logout() {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->loggedIn = false;
    state_->accessToken.clear();
}

}  // namespace platform
