#pragma once

#include "core/flow/Scenario.h"

#include <memory>
#include <string>

namespace zv {

class SignUp2ScreenCtrl;

// The user-name and picture step of sign-up: the server check of the name,
// Submit, and the screen's state kept in stored settings across a visit to
// the gallery. Built once; its subscriptions last the run.
class SignUp2ScreenScenario : public Scenario {
public:
    SignUp2ScreenScenario();

    static std::string getStringFromErrorCode(int code);

    static constexpr const char* kState = "SignUp2ScreenState";
    static constexpr const char* kUserNameKey = "SIGNUP2SCREEN.USER_NAME";
    static constexpr const char* kErrorKey = "SIGNUP2SCREEN.ERROR_STRING";
    static constexpr const char* kSubmitKey = "SIGNUP2SCREEN.SUBMIT_ENABLE";

private:
    void installListeners();
    void checkName();
    void submit();
    void openGallery();
    void pictureChosen(const std::string& image);
    void restore();
    void arrived(const std::string& from);
    void showProfilePicture();
    bool isCurrent() { return getCurrentScreenName() == kState; }

    SignUp2ScreenCtrl* ctrl();

    bool listenersInstalled = false;
    std::shared_ptr<SignUp2ScreenScenario*> self_;
};

}  // namespace zv
