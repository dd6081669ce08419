/*
 * Carries a friend request from the button to its outcome. The controller's listeners call
 * invite(), which covers the screen with the busy overlay and passes the typed text to the friends
 * model. Success leads to the play-a-friend screen and the overlay goes when that transition ends;
 * a refusal hides it at once and shows an alert.
 */
#include "accountscreens/AddAFriendScreenScenario.h"

#include "accountscreens/AddAFriendScreenCtrl.h"
#include "game/models/ModelsCtrl.h"
#include "core/app/ZVAppCtrl.h"
#include "screens/root/ScreenSet.h"
#include "screens/overlays/BusyScreenCtrl.h"

namespace zv {

namespace {

constexpr const char* kState = "AddAFriendScreenState";
constexpr const char* kPlayAFriend = "PlayAFriendScreenState";

}  // namespace

AddAFriendScreenScenario::AddAFriendScreenScenario() {
    installListeners();
    // Makes up for a construction that came before the screen set existed: the listeners are then
    // installed as the screen is first entered.
    detectTransitionToBegun(kState, [this](void*) {
        if (!listenersInstalled) installListeners();
    });
    // The overlay stays up through the transition, so the screen cannot take a second request
    // while it leaves.
    detectTransitionEnd(kState, kPlayAFriend, [](void*) {
        if (ScreenSet* ctrls = screenSet()) ctrls->get<BusyScreenCtrl>().hide();
    });
}

void AddAFriendScreenScenario::installListeners() {
    ScreenSet* ctrls = screenSet();
    if (!ctrls) return;
    // Set after the screen set is found, so a try without one is repeated at the next entry.
    listenersInstalled = true;
    AddAFriendScreenCtrl& ctrl = ctrls->get<AddAFriendScreenCtrl>();
    ctrl.setInviteWithEmailListener([this](void*) { invite(true); });
    ctrl.setInviteWithNicknameListener([this](void*) { invite(false); });
    ctrl.setIncorrectEmailOrNicknameListener([this](void*) {
        if (ZVAppCtrl* app = scenarios())
            app->dialogs.showMessageBox("Please try again. The email address or nickname needs to be legitimate.",
                                        "Something Went Wrong");
    });
}

// Code 11 is the one case that quotes the typed text: "ann" sent as a nickname gives a message
// that starts with "ann is not a current". Its e-mail form also tells of an invitation. Unlisted
// codes, -1 among them, get the general text.
std::string AddAFriendScreenScenario::refusalText(int code, bool byEmail, const std::string& typed) {
    switch (code) {
        case 0:
            return byEmail ? "The email address needs to be legitimate." : "The nickname needs to be legitimate.";
        case 2:
            return "Forbidden for anonymous.";
        case 3:
            return "You cannot add yourself to your friend list.";
        case 11:
            return byEmail ? typed +
                                 " is not a current Zevolant user so we emailed an invitation. We will let you know "
                                 "if/when they accept the invitation."
                           : typed + " is not a current Zevolant user.";
        default:
            return "Sorry, you can't invite this user.";
    }
}

void AddAFriendScreenScenario::handleInviteError(const std::string& message) {
    if (ScreenSet* ctrls = screenSet()) ctrls->get<BusyScreenCtrl>().hide();
    // The alert's callback does nothing, so the player stays on the screen and can correct the
    // text.
    if (ZVAppCtrl* app = scenarios())
        app->dialogs.showMessageBoxYesNoWithCallback("", message, "Ok", "", [](int, NativeAlert::ButtonType) {});
}

void AddAFriendScreenScenario::invite(bool byEmail) {
    ScreenSet* ctrls = screenSet();
    ModelsCtrl* m = models();
    // Tested before the overlay is shown; with no request under way, nothing would hide it again.
    if (!ctrls || !m) return;
    ctrls->get<BusyScreenCtrl>().show();
    // The callbacks keep this copy, so a refusal names the text that was sent even if the box has
    // changed since.
    const std::string typed = ctrls->get<AddAFriendScreenCtrl>().getEmailOrNickname();
    // Expires with the scenario, so an answer that comes later finds it gone and does not touch
    // `this`.
    const std::weak_ptr<int> alive = lifetime;
    const Callback added = [this, alive](void*) {
        if (alive.lock()) makeTransition(kPlayAFriend);
    };
    const Callback refused = [this, alive, typed, byEmail](void* code) {
        if (!alive.lock()) return;
        // The argument points to an int code; a null pointer becomes -1 and so the general
        // refusal.
        handleInviteError(refusalText(code ? *static_cast<int*>(code) : -1, byEmail, typed));
    };
    if (byEmail) m->friends.addFriendWithEmail(typed, added, refused);
    else m->friends.addFriendWithNickname(typed, added, refused);
}

}  // namespace zv
