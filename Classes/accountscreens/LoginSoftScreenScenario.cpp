/*
 * Connects the sign-up prompt's controller to the game's states and events. An arrival at the
 * prompt refreshes the points on the main thread, button presses become a transition or events,
 * and a failed Facebook login enables the prompt again. The listeners need the screen set, so they
 * are installed at construction or, failing that, on an arrival.
 */
#include "accountscreens/LoginSoftScreenScenario.h"

#include "accountscreens/QSLoginSoftScreenCtrl.h"
#include "game/models/ModelsCtrl.h"
#include "screens/root/ScreenSet.h"
#include "accountscreens/QSLoginSoftScreenView.h"

namespace zv {

// self_ has to be filled before installListeners runs, because the listeners keep weak references
// taken from it.
LoginSoftScreenScenario::LoginSoftScreenScenario() : self_(std::make_shared<LoginSoftScreenScenario*>(this)) {
    installListeners();
    detectTransitionToBegun(kState, [this](void*) {
        runOnMainThread([this] {
            if (!listenersInstalled) installListeners();
            QSLoginSoftScreenCtrl* screen = ctrl();
            ModelsCtrl* data = models();
            if (screen && data) screen->setTotalPoints(data->playerProfile.getTotalPointsStr());
        });
    });
    on("facebook.end.login.failed", [this](const Event&) {
        ScreenSet* screens = screenSet();
        QSLoginSoftScreenCtrl* screen = ctrl();
        // The failure may arrive while the prompt's widgets are not built; then there is nothing
        // to enable.
        if (screens && screen && screens->get<QSLoginSoftScreenView>().isInited()) screen->setEnabled(true);
    });
}

QSLoginSoftScreenCtrl* LoginSoftScreenScenario::ctrl() {
    ScreenSet* ctrls = screenSet();
    return ctrls ? &ctrls->get<QSLoginSoftScreenCtrl>() : nullptr;
}

void LoginSoftScreenScenario::installListeners() {
    QSLoginSoftScreenCtrl* screen = ctrl();
    if (!screen) return;
    // Set only once the controller is found: without a screen set the flag stays false and the
    // next arrival tries again.
    listenersInstalled = true;
    // The controller outlives this scenario: each listener checks it is still there.
    const std::weak_ptr<LoginSoftScreenScenario*> alive = self_;
    screen->setSignupEmailListener([alive](void*) {
        if (auto owner = alive.lock()) (*owner)->makeTransition("SignUpScreenState");
    });
    screen->setSignupFacebookListener([alive](void*) {
        if (auto owner = alive.lock()) (*owner)->sendEvent("facebook.login");
    });
    screen->setPlayAgainWithoutLoginListener([alive](void*) {
        auto owner = alive.lock();
        if (!owner) return;
        (*owner)->sendEvent("game.single.setup");
        // The setup above may replace scenarios; this one is standing.
        (*owner)->sendEvent("game.single.start");
    });
}

}  // namespace zv
