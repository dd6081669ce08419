/*
 * Decides what the two button presses lead to. The constructor hooks the presses, and each one
 * asks the supplied functions afresh, so a session or login gained later counts at once. The
 * listeners capture this object, so the destructor has to clear them before it goes.
 */
#include "screens/startscreens/EasyStartScreenScenario.h"

#include "screens/root/ScreenSet.h"
#include "screens/startscreens/EasyStartScreenCtrl.h"

#include <utility>

namespace zv {

EasyStartScreenScenario::EasyStartScreenScenario(std::function<std::string()> sid, std::function<int()> level)
    : sessionId(std::move(sid)), authLevel(std::move(level)) {
    ScreenSet* ctrls = screenSet();
    if (!ctrls) return;
    ctrls->get<EasyStartScreenCtrl>().setPlayNowListener([this](void*) { playNow(); });
    ctrls->get<EasyStartScreenCtrl>().setPlayWithFriendListener([this](void*) { playWithFriend(); });
}

EasyStartScreenScenario::~EasyStartScreenScenario() {
    ScreenSet* ctrls = screenSet();
    if (!ctrls) return;
    ctrls->get<EasyStartScreenCtrl>().setPlayNowListener(Callback());
    ctrls->get<EasyStartScreenCtrl>().setPlayWithFriendListener(Callback());
}

void EasyStartScreenScenario::playNow() {
    if (!sessionId || sessionId().empty()) return;
    // Setup goes out before start, and both only with a non-empty session id.
    sendEvent("game.single.setup");
    sendEvent("game.single.start");
}

void EasyStartScreenScenario::playWithFriend() {
    if (!sessionId || sessionId().empty()) return;
    // Level 0, or no level function at all, counts as a guest and leads to the login request;
    // level 1 opens the friends screen.
    if (authLevel && authLevel() != 0) {
        makeTransition("PlayAFriendScreenState");
    } else {
        sendEvent("auth.requestLogin");
    }
}

}  // namespace zv
