#pragma once

#include "core/flow/Callback.h"
#include "screens/framework/ScreenCtrl.h"

#include <string>

namespace zv {

class SignUp2ScreenView;

// The controller of SignUp2ScreenView: the user name checked as typed, one
// second after each change. Every listener is called with null and is
// skipped while unset.
class SignUp2ScreenCtrl : public ScreenCtrl {
public:
    void init(ScreenView* view) override;
    // Change Picture, the avatar frame, Submit and the user-name box together.
    void setEnabled(bool enabled) override;
    bool isEnabled() const { return enabled; }

    void setSubmitListener(const Callback& listener) { submitListener = listener; }
    void setValidateListener(const Callback& listener) { validateListener = listener; }
    void setChangePictureListener(const Callback& listener) { changePictureListener = listener; }

    // The local checks, then the server's through the validate listener.
    void validateUserName();
    std::string getUserName() const;
    void setUserName(const std::string& name, bool validate);
    void setErrorString(const std::string& text);
    std::string getErrorString() const;
    void setSubmitEnabled(bool enabled);
    bool getSubmitEnabled() const;
    // At the next tick and only while the step is shown; a change of the
    // text before then keeps Submit off (the new text has a check to come).
    void setAvailable(bool available);

    // The picture the step shows: a file name or URL of the player's avatar.
    void setAvatar(const std::string& avatar);
    void showAvatar(const std::string& avatar);
    const std::string& getAvatar() const { return avatar; }
    // Cancels the pending delayed checks.
    void clear();

    void submitPressed();
    void changePicturePressed();
    // A change of the box's text: Submit off now, a check a second later.
    void textChanged();

    static constexpr const char* kState = "SignUp2ScreenState";
    static constexpr const char* kEmptyName = "Please enter a User Name";
    static constexpr const char* kNameLength = "User Name must be between 3 and 12 characters";
    static constexpr float kCheckDelay = 1.0f;

private:
    static void call(const Callback& listener);

    SignUp2ScreenView* view = nullptr;
    Callback submitListener;
    Callback validateListener;
    Callback changePictureListener;
    bool enabled = true;
    std::string avatar;
    // Changes of the box's text so far.
    unsigned textChanges = 0;
};

}  // namespace zv
