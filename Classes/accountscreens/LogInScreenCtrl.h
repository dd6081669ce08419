#pragma once

#include "core/flow/Callback.h"
#include "screens/framework/ScreenCtrl.h"

namespace zv {

// The controller of LogInScreenView.
class LogInScreenCtrl : public ScreenCtrl {
public:
    void setEnabled(bool enabled) override;

    // Runs on the Facebook button and on the failure pop-up's "Connect with
    // Facebook", with null; empty until set.
    void setLogInFacebookListener(const Callback& listener) { logInFacebookListener = listener; }

    // The native pop-up of a failed Facebook log-in (tag 404): "Cancel"
    // hides the busy overlay, "Connect with Facebook" tries again.
    void showFBFailPopUp();

    static constexpr const char* kFBFailTitle = "Facebook Login Unsuccessful";
    static constexpr const char* kFBFailMessage =
        "We're sorry - we don't seem to have a record this Facebook account. Please connect with Facebook:";

private:
    Callback logInFacebookListener;
};

}  // namespace zv
