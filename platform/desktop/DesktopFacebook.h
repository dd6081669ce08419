#pragma once

#include "platform/facebook/FacebookPlugin.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

// The Facebook plug-in on a Linux desktop: no window, no network. Log-ins
// and invitations end a frame later as the settings say; a logged-in user
// has the settings' access token and friends.
class DesktopFacebook : public FacebookPlugin {
public:
    enum class LoginOutcome { Success, Failure, Cancel };

    struct Settings {
        LoginOutcome login = LoginOutcome::Success;
        std::string loginFailureMessage = "The log-in failed.";
        // Given to a successful log-in; without one the log-in fails.
        std::string accessToken;
        std::vector<FacebookUser> friends;
        bool inviteSucceeds = true;
        std::string inviteMessage;
    };

    DesktopFacebook();
    explicit DesktopFacebook(Settings settings);

    void init() override;
    void login(const std::vector<std::string>& readPermissions) override;
    bool isLoggedIn() const override;
    std::string getAccessToken() const override;
    std::vector<FacebookUser> getFriends() const override;
    void invite(const std::string& appLinkUrl, const std::string& previewImageUrl) override;
    void logout() override;

    void setSettings(Settings settings);

private:
    // Shared with the log-ins still on their way, which may end after the
    // plug-in has gone.
    struct State {
        std::mutex mutex;
        Settings settings;
        bool loggedIn = false;
        std::string accessToken;
    };
    std::shared_ptr<State> state_;
};

}  // namespace platform
