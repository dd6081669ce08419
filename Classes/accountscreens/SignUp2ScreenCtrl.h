#pragma once

#include "screens/framework/ScreenCtrl.h"

#include <string>

namespace zv {

// The controller of SignUp2ScreenView.
class SignUp2ScreenCtrl : public ScreenCtrl {
public:
    // Enables or disables the user-name step (its avatar frame and submit button).
    void setEnabled(bool enabled) override;
    bool isEnabled() const { return enabled; }

    // The picture the step shows: a file name or URL of the player's avatar.
    void setAvatar(const std::string& avatar) { this->avatar = avatar; }
    const std::string& getAvatar() const { return avatar; }

private:
    bool enabled = true;
    std::string avatar;
};

}  // namespace zv
