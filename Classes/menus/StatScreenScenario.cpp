/*
 * Decides, as the transition to the statistics screen begins, what the player gets. Auth level 0
 * sends a login request carrying the guest message and stops there, leaving the table untouched;
 * any other level passes the profile's statistics to the controller.
 */
#include "menus/StatScreenScenario.h"

#include "game/models/ModelsCtrl.h"
#include "core/log/ZVLog.h"
#include "menus/StatScreenCtrl.h"
#include "screens/root/ScreenSet.h"

namespace zv {

StatScreenScenario::StatScreenScenario() {
    detectTransitionToBegun(kState, [this](void*) {
        ModelsCtrl* m = models();
        if (!m) return;
        const Profile& profile = m->playerProfile;
        if (profile.getAuthLevel() == 0) {
            ApiObject data;
            data["message"] = kGuestMessage;
            sendEvent("auth.requestLogin.onCancelGoHome", data);
            return;
        }
        const ApiObject stats = profile.getStats();
        ZV_LOG("--- stats: %s", stats.getJSONString().c_str());
        if (ScreenSet* ctrls = screenSet()) ctrls->get<StatScreenCtrl>().setStats(stats);
    });
}

}  // namespace zv
