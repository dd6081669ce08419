/*
 * Fills the log-in wall from the profile's limits record when a transition to it begins, and shows
 * the seal and reports it to the session when the transition ends. Its buttons lead to the
 * Facebook log-in event, the sign-up screen or a server request to be notified. Transition
 * handlers move their work to the main thread.
 */
#include "accountscreens/LoginHardScreenScenario.h"

#include "accountscreens/QSLoginHardScreenCtrl.h"
#include "account/session/Session.h"
#include "api/Api.h"
#include "core/json/ApiValue.h"
#include "game/models/ModelsCtrl.h"
#include "core/app/ZVAppCtrl.h"
#include "core/log/ZVLog.h"
#include "screens/root/ScreenSet.h"
#include "accountscreens/QSLoginHardScreenView.h"

namespace zv {

LoginHardScreenScenario::LoginHardScreenScenario() : self_(std::make_shared<LoginHardScreenScenario*>(this)) {
    installListeners();
    on("screens.makeTransition.begun", [this](const Event& event) {
        const ApiObject& data = event.getData();
        // Read without writing: other handlers share the payload.
        const std::string from = data.hasMemeber("from") ? data["from"].getString() : std::string();
        const std::string to = data.hasMemeber("to") ? data["to"].getString() : std::string();
        // The names travel as copies, since the lambda may run after the event is gone.
        runOnMainThread([this, from, to] {
            if (to == kState) arrived(from);
        });
    });
    detectTransitionToEnd(kState, [this](void*) { runOnMainThread([this] { shown(); }); });
    on("facebook.end.login.failed", [this](const Event&) {
        ScreenSet* screens = screenSet();
        QSLoginHardScreenCtrl* screen = ctrl();
        // The failure event also comes from Facebook log-ins started on other screens, so this
        // screen's view may not have been built yet.
        if (screens && screen && screens->get<QSLoginHardScreenView>().isInited()) screen->setEnabled(true);
    });
}

Callback LoginHardScreenScenario::whileAlive(void (LoginHardScreenScenario::*fn)()) {
    return [alive = std::weak_ptr<LoginHardScreenScenario*>(self_), fn](void*) {
        if (auto owner = alive.lock()) ((*owner)->*fn)();
    };
}

QSLoginHardScreenCtrl* LoginHardScreenScenario::ctrl() {
    ScreenSet* ctrls = screenSet();
    return ctrls ? &ctrls->get<QSLoginHardScreenCtrl>() : nullptr;
}

void LoginHardScreenScenario::installListeners() {
    // Without a controller the flag stays false, and arrived() tries again.
    QSLoginHardScreenCtrl* screen = ctrl();
    if (!screen) return;
    listenersInstalled = true;
    const std::weak_ptr<LoginHardScreenScenario*> alive = self_;
    screen->setSignupFacebookListener([alive](void*) {
        if (auto owner = alive.lock()) (*owner)->sendEvent("facebook.login");
    });
    screen->setSignupEmailListener([alive](void*) {
        if (auto owner = alive.lock()) (*owner)->makeTransition("SignUpScreenState");
    });
    screen->setNotifyMeListener(whileAlive(&LoginHardScreenScenario::notifyMe));
    // A tap on the seal is only swallowed.
    screen->setAwkwardSealListener([](void*) {});
}

// Gives 0 for a missing or non-numeric member and logs which it was: {"hours": "5"} reads as 0
// because the value is a string.
int LoginHardScreenScenario::readLimit(const ApiObject& limits, const char* key) {
    const rapidjson::Value& record = limits.getData();
    const rapidjson::Value* member = nullptr;
    // FindMember may be called on a JSON object only, so any other kind of record counts as having
    // no members.
    if (record.IsObject()) {
        const auto found = record.FindMember(key);
        if (found != record.MemberEnd()) member = &found->value;
    }
    if (!member || !member->IsNumber()) {
        ZV_LOG("LoginHardScreenScenario: limitsInfo.%s %s, read as 0", key, member ? "is not a number" : "missing");
        return 0;
    }
    return ApiValue::getInt(*member);
}

// Runs at the start of the transition, so the numbers are set before shown() follows at its end.
void LoginHardScreenScenario::arrived(const std::string& from) {
    if (!listenersInstalled) installListeners();
    QSLoginHardScreenCtrl* screen = ctrl();
    ModelsCtrl* data = models();
    if (!screen || !data) return;
    const ApiObject limits = data->playerProfile.getLimitsInfo();
    screen->setHours(readLimit(limits, "hours"));
    screen->setMotifyTimeLeft(readLimit(limits, "hoursLeft"), readLimit(limits, "minutesLeft"));
    screen->setMaxQuizzes(readLimit(limits, "quizzes"));
    // Coming from the loading screen means no game was just finished, so the waiting mode is used;
    // any other origin gets the after-result mode.
    screen->setMode(from == "LoadingScreenState" ? kModeWaiting : kModeAfterResult);
    // The button shows while notifyMe is 0. A missing member also reads as 0, so it shows then
    // too.
    screen->setNotifyMeButtonVisible(readLimit(limits, "notifyMe") == 0);
}

void LoginHardScreenScenario::shown() {
    if (QSLoginHardScreenCtrl* screen = ctrl()) screen->showAwkwardSeal();
    // Both callbacks are empty: nothing here waits for the save or reacts to its failure.
    if (ModelsCtrl* data = models()) data->session.saveSealShown(Callback(), Callback());
}

// The screen changes at once, without waiting for the request, and even when there is no app
// controller to send it. The next arrival sets the button and the mode anew from the profile.
void LoginHardScreenScenario::notifyMe() {
    if (ZVAppCtrl* app = scenarios()) {
        ApiObject args;
        args["sid"] = Session::getSid();
        app->getApi().call("Auth", "notifyWhenAnonymLimitUpdated", args, [](const ApiObject&) {}, Callback());
    }
    // Whatever the server answers.
    if (QSLoginHardScreenCtrl* screen = ctrl()) {
        screen->setNotifyMeButtonVisible(false);
        screen->setMode(kModeWaiting);
    }
}

}  // namespace zv
