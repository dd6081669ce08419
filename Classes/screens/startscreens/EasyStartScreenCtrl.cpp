/*
 * Forwards the two buttons' events to listeners that can be set before or after init(), since the
 * button closures read the listener fields at press time.
 */
#include "screens/startscreens/EasyStartScreenCtrl.h"

#include "screens/startscreens/EasyStartScreenView.h"
#include "ui/CommonButton.h"

namespace zv {
namespace {

void call(const Callback& listener) {
    if (!listener) return;
    // Calls a copy, so a listener that replaces or clears its own field does not destroy the
    // function being run.
    const Callback copy = listener;
    copy(nullptr);
}

}  // namespace

void EasyStartScreenCtrl::init(ScreenView* screenView) {
    view = dynamic_cast<EasyStartScreenView*>(screenView);
    // With a view of another type no button is bound, yet the base init() still runs.
    if (view) {
        if (CommonButton* button = view->getPlayNowButton()) {
            button->setButtonUpListener([this](engine::Ref*) { call(playNowListener); });
        }
        if (CommonButton* button = view->getPlayAFriendButton()) {
            button->setButtonUpListener([this](engine::Ref*) { call(playWithFriendListener); });
        }
    }
    ScreenCtrl::init(screenView);
}

void EasyStartScreenCtrl::setEnabled(bool) {}

}  // namespace zv
