/*
 * Two event handlers carry a screen change from the publisher's thread to the main thread, passing
 * across only the target's name. The root screen is looked up again inside the queued work instead
 * of being captured, because it may be gone by then.
 */
#include "screens/root/ScreensScenario.h"

#include "core/log/ZVLog.h"
#include "screens/root/AppScreen.h"
#include "screens/root/AppScreenCtrl.h"

#include "engine/app/Director.h"

#include <string>

namespace zv {

ScreensScenario::ScreensScenario() {
    on("screens.makeTransition", [this](const Event& event) {
        const ApiObject& data = event.getData();
        if (!data.hasMemeber("to")) {
            ZV_LOG("--- screens.makeTransition without a target; ignored");
            return;
        }
        // Copied so that the queued lambda owns the name and does not depend on the event's
        // lifetime.
        const std::string to = data["to"].getString();
        AppScreen* screen = AppScreenCtrl::getInstance()->get();
        if (!screen) {
            ZV_LOG("--- screens.makeTransition to %s: no root screen", to.c_str());
            return;
        }
        // Locked before the work is queued, so no input slips in between this event and the tick
        // that starts the transition.
        screen->getLockScreen().setLocked(true);
        // A dropped request has unlocked input already; the result is not needed.
        runOnMainThread([to] {
            if (AppScreen* root = AppScreenCtrl::getInstance()->get()) root->makeTransition(to);
        });
    });
    on("screens.makeTransition.ended", [this](const Event&) {
        runOnMainThread([] { engine::Director::getInstance()->purgeCachedData(); });
    });
}

}  // namespace zv
