#include "screens/startscreens/EasyStartScreenScenario.h"

#include "app/root/AppScreenViewCtrls.h"

#include <utility>

namespace zv {

EasyStartScreenScenario::EasyStartScreenScenario(std::function<std::string()> sid, std::function<int()> level)
    : sessionId(std::move(sid)), authLevel(std::move(level)) {
    AppScreenViewCtrls* ctrls = viewCtrls();
    if (!ctrls) return;
    ctrls->easyStartScreenCtrl.setPlayNowListener([this](void*) { playNow(); });
    ctrls->easyStartScreenCtrl.setPlayWithFriendListener([this](void*) { playWithFriend(); });
}

EasyStartScreenScenario::~EasyStartScreenScenario() {
    AppScreenViewCtrls* ctrls = viewCtrls();
    if (!ctrls) return;
    ctrls->easyStartScreenCtrl.setPlayNowListener(Callback());
    ctrls->easyStartScreenCtrl.setPlayWithFriendListener(Callback());
}

void EasyStartScreenScenario::playNow() {
    if (!sessionId || sessionId().empty()) return;
    sendEvent("game.single.setup");
    sendEvent("game.single.start");
}

void EasyStartScreenScenario::playWithFriend() {
    if (!sessionId || sessionId().empty()) return;
    if (authLevel && authLevel() != 0) {
        makeTransition("PlayAFriendScreenState");
    } else {
        sendEvent("auth.requestLogin");
    }
}

}  // namespace zv
