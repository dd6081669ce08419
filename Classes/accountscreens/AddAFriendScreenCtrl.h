#pragma once

#include "core/flow/Callback.h"
#include "screens/framework/ScreenCtrl.h"

#include <string>

namespace zv {

class AddAFriendScreenView;

// The controller of AddAFriendScreenView: sorts the typed text into an
// e-mail address, a nickname or an invalid text when the button is
// released, and calls the listener of that kind.
class AddAFriendScreenCtrl : public ScreenCtrl {
public:
    enum class Input { Email, Nickname, Invalid };

    // An e-mail address wins over a nickname.
    static Input classify(const std::string& text);

    using ScreenCtrl::init;
    void init(ScreenView* view) override;
    // The box and the button.
    void setEnabled(bool enabled) override;
    // The box's text exactly as typed.
    std::string getEmailOrNickname() const;

    void setInviteWithEmailListener(const Callback& l) { inviteWithEmailListener = l; }
    void setInviteWithNicknameListener(const Callback& l) { inviteWithNicknameListener = l; }
    void setIncorrectEmailOrNicknameListener(const Callback& l) { incorrectEmailOrNicknameListener = l; }

    AddAFriendScreenView* getView() const { return view; }

private:
    void check();

    AddAFriendScreenView* view = nullptr;
    Callback inviteWithEmailListener, inviteWithNicknameListener, incorrectEmailOrNicknameListener;
};

}  // namespace zv
