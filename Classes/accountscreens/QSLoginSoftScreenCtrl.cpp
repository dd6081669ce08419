/*
 * Connects the three choices of the soft login prompt to the listeners set by the flow. A tap
 * reaches choose through a callback installed in init, and choose switches the choices off before
 * it runs the listener. The view is used only while it reports its widgets as built.
 */
#include "accountscreens/QSLoginSoftScreenCtrl.h"

#include "accountscreens/QSLoginSoftScreenView.h"
#include "ui/buttons/CommonButtonWithLogo.h"
#include "ui/score/FlipScore.h"

#include "engine/menu/MenuItemLabel.h"

namespace zv {

void QSLoginSoftScreenCtrl::init(ScreenView* screenView) {
    view = dynamic_cast<QSLoginSoftScreenView*>(screenView);
    // Every arrival builds the choices anew, enabled.
    enabled = true;
    if (view && view->hasWidgets()) {
        view->getFacebookButton()->setClickListener([this](engine::Ref*) { signupFacebookPressed(); });
        view->getEmailButton()->setClickListener([this](engine::Ref*) { signupEmailPressed(); });
        view->getPlayAgainItem()->setCallback([this](engine::Ref*) { playAgainPressed(); });
    }
    ScreenCtrl::init(screenView);
}

void QSLoginSoftScreenCtrl::setEnabled(bool value) {
    enabled = value;
    // The flag is stored even without widgets, so choose obeys it either way.
    if (!view || !view->hasWidgets()) return;
    view->getFacebookButton()->setEnabled(value);
    view->getEmailButton()->setEnabled(value);
    view->getPlayAgainItem()->setEnabled(value);
}

void QSLoginSoftScreenCtrl::setTotalPoints(const std::string& text) {
    if (view && view->hasWidgets()) view->getTotalScore()->setValue(text);
}

void QSLoginSoftScreenCtrl::choose(const Callback& listener) {
    // A second tap while the first is handled finds the choices disabled.
    if (!listener || !enabled) return;
    setEnabled(false);
    // The argument refers to a member that its setter can replace while the listener runs; the
    // local copy keeps the running callable alive.
    const Callback chosen = listener;
    chosen(nullptr);
}

}  // namespace zv
