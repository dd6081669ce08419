/*
 * Connects the add button to one of three listeners, picked by what the typed text looks like.
 * init() binds the button to check(), which reads the box, classifies the text and calls the
 * matching listener; the friend request itself is left to the listeners.
 */
#include "accountscreens/AddAFriendScreenCtrl.h"

#include "accountscreens/AddAFriendScreenView.h"
#include "core/Lib.h"
#include "ui/CommonButton.h"
#include "ui/input/ZVEditBox.h"

namespace zv {

AddAFriendScreenCtrl::Input AddAFriendScreenCtrl::classify(const std::string& text) {
    if (Lib::isEmailValid(text)) return Input::Email;
    if (Lib::isLoginValid(text)) return Input::Nickname;
    return Input::Invalid;
}

// A view of another type leaves `view` null, and the methods below then do nothing or give an
// empty text.
void AddAFriendScreenCtrl::init(ScreenView* screenView) {
    view = dynamic_cast<AddAFriendScreenView*>(screenView);
    ScreenCtrl::init(screenView);
    if (!view || !view->getAddButton()) return;
    view->getAddButton()->setButtonUpListener([this](engine::Ref*) { check(); });
}

void AddAFriendScreenCtrl::check() {
    // Points at the listener to avoid a copy and starts at the one for invalid text, so that case
    // has nothing to set. A listener that was not set is skipped.
    const Callback* listener = &incorrectEmailOrNicknameListener;
    switch (classify(getEmailOrNickname())) {
        case Input::Email:
            listener = &inviteWithEmailListener;
            break;
        case Input::Nickname:
            listener = &inviteWithNicknameListener;
            break;
        case Input::Invalid:
            break;
    }
    if (*listener) (*listener)(nullptr);
}

void AddAFriendScreenCtrl::setEnabled(bool enabled) {
    // The widgets are not touched until the view reports itself built.
    if (!view || !view->isInited()) return;
    if (view->getEmailOrNicknameBox()) view->getEmailOrNicknameBox()->setEnabled(enabled);
    if (view->getAddButton()) view->getAddButton()->setEnabled(enabled);
}

std::string AddAFriendScreenCtrl::getEmailOrNickname() const {
    if (!view || !view->isInited() || !view->getEmailOrNicknameBox()) return std::string();
    return view->getEmailOrNicknameBox()->getText();
}

}  // namespace zv
