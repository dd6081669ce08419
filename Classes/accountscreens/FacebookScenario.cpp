/*
 * Takes a Facebook log-in from the request to the next screen. logIn() shows the busy overlay and
 * either renews the login or starts one; both successes send "facebook.end.login", which the
 * constructor's handler turns into reload(). Four loads then meet in one join, and reloaded()
 * hides the overlay, announces the new profile and moves on. Refusals end in failed().
 */
#include "accountscreens/FacebookScenario.h"

#include "account/facebook/Facebook.h"
#include "account/session/Session.h"
#include "api/Api.h"
#include "game/models/ModelsCtrl.h"
#include "core/flow/AsyncTools.h"
#include "core/native/FirebaseManager.h"
#include "game/cache/CachedQuizzesCtrl.h"
#include "screens/root/ScreenSet.h"
#include "screens/overlays/BusyScreenCtrl.h"
#include "accountscreens/LogInScreenCtrl.h"

namespace zv {

FacebookScenario::FacebookScenario(Api&) : self_(std::make_shared<FacebookScenario*>(this)) {
    on("facebook.login", [this](const Event&) { logIn(); });
    on("facebook.end.login", [this](const Event&) { reload(); });
}

FacebookScenario::FacebookScenario() : FacebookScenario(*Api::getInstance()) {}

FacebookScenario::~FacebookScenario() = default;

// Wraps a method as a callback that drops its argument and does nothing once the scenario is gone.
// The lock holds just the stored pointer and does not keep the scenario itself alive, so this
// relies on both being used on one thread.
Callback FacebookScenario::whileAlive(void (FacebookScenario::*fn)()) {
    return [alive = std::weak_ptr<FacebookScenario*>(self_), fn](void*) {
        if (auto owner = alive.lock()) ((*owner)->*fn)();
    };
}

void FacebookScenario::logIn() {
    if (BusyScreenCtrl* overlay = busy()) overlay->show();
    Facebook* facebook = Facebook::getInstance();
    const Callback fail = whileAlive(&FacebookScenario::failed);
    if (facebook->isLoggedIn()) {
        // A refused re-login ends like a refused log-in, so the overlay
        // does not stay up for good.
        facebook->relogin(
            [alive = std::weak_ptr<FacebookScenario*>(self_)](void*) {
                if (auto owner = alive.lock()) (*owner)->sendEvent("facebook.end.login");
            },
            fail);
        return;
    }
    // Sent for a new log-in but not for a renewed one, and before login() starts.
    sendEvent("app.protectFromClearingOnFocusLost");
    facebook->login(
        [alive = std::weak_ptr<FacebookScenario*>(self_)](void*) {
            auto owner = alive.lock();
            if (!owner) return;
            // Synchronous: the reloads have started before the sign-up is logged.
            (*owner)->sendEvent("facebook.end.login");
            // A renewed login does not come this way, so it is not counted as a sign-up.
            FirebaseManager::logEvent("zv_signed_up_fb", {});
        },
        fail);
}

// Shared by both kinds of refusal. The event goes out even when there is no screen set to show the
// pop-up.
void FacebookScenario::failed() {
    if (ScreenSet* ctrls = screenSet()) ctrls->get<LogInScreenCtrl>().showFBFailPopUp();
    sendEvent("facebook.end.login.failed");
}

void FacebookScenario::reload() {
    // No failure callbacks: a failed load reaches the network-failure
    // handling and the join never completes.
    const Callback join = AsyncTools::createWaitCallback(whileAlive(&FacebookScenario::reloaded), 4);
    // The join's count of 4 must match the loads that receive it here: profile, friends, games and
    // tips. One load more would let reloaded() run before the last is in, and one fewer would
    // leave it waiting for good.
    ModelsCtrl* data = models();
    data->playerProfile.load(join, Callback());
    data->friends.loadFriends(join);
    data->games.load(join, Callback());
    reloadTips(join);
}

void FacebookScenario::reloaded() {
    if (BusyScreenCtrl* overlay = busy()) overlay->hide();
    // Sent after the profile load, so listeners that read the player's id, such as the timing
    // log's, get the new one.
    sendEvent("profile.changed");
    // Emptied before the transition, so the next screen starts without the quizzes cached earlier.
    CachedQuizzesCtrl::getInstance()->removeAll();
    makeTransition("SignUp2ScreenState");
}

void FacebookScenario::reloadTips(const Callback& ok) { models()->tips.load(ok, Callback()); }

// Null without a screen set, which is why the callers test the result.
BusyScreenCtrl* FacebookScenario::busy() {
    ScreenSet* ctrls = screenSet();
    return ctrls ? &ctrls->get<BusyScreenCtrl>() : nullptr;
}

}  // namespace zv
