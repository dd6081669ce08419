#pragma once

#include "screens/framework/ScreenCtrl.h"

#include <string>

namespace zv {

// The controller of SignUpScreenView.
class SignUpScreenCtrl : public ScreenCtrl {
public:
    void setEnabled(bool enabled) override;

    // The texts the log-in screen hands over; never logged.
    void setEmail(const std::string& text) { email = text; }
    void setPassword(const std::string& text) { password = text; }
    const std::string& getEmail() const { return email; }
    const std::string& getPassword() const { return password; }

private:
    std::string email;
    std::string password;
};

}  // namespace zv
