#include "accountscreens/LogInScreenCtrl.h"

#include "screens/root/AppScreen.h"
#include "screens/root/AppScreenCtrl.h"
#include "screens/services/DialogsCtrl.h"

namespace zv {

void LogInScreenCtrl::setEnabled(bool) {}

void LogInScreenCtrl::showFBFailPopUp() {
    DialogsCtrl().showMessageBoxYesNoWithCallback(
        kFBFailTitle, kFBFailMessage, "Cancel", "Connect with Facebook",
        // The listener as it is now: the answer may come after this
        // controller's screen is gone.
        [listener = logInFacebookListener](int, NativeAlert::ButtonType button) {
            if (button == NativeAlert::Negative) {
                if (AppScreen* root = AppScreenCtrl::getInstance()->get()) root->getCtrls().busyScreenCtrl.hide();
                return;
            }
            if (button == NativeAlert::Positive && listener) listener(nullptr);
        });
}

}  // namespace zv
