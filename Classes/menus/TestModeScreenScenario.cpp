/*
 * Connects the test mode overlay's buttons to their effects for as long as the scenario lives. The
 * constructor hands two callbacks to TestModeScreenCtrl, and the destructor replaces them with
 * empty ones. Saving reads the choices straight from TestModeScreenView's fields, writes them to
 * UserDefault and Config, and then hides the overlay.
 */
#include "menus/TestModeScreenScenario.h"

#include "core/config/Config.h"
#include "core/config/ServerAddress.h"
#include "core/log/CrashlyticsManager.h"
#include "game/cache/CachedQuizzesCtrl.h"
#include "menus/TestModeScreenView.h"
#include "screens/root/ScreenSet.h"
#include "menus/TestModeScreenCtrl.h"

#include "engine/storage/UserDefault.h"
#include "engine/ui/CheckBox.h"

namespace zv {

namespace {

// A box that could not be created is null and counts as unticked.
bool ticked(const engine::ui::CheckBox* box) { return box && box->isSelected(); }

}  // namespace

TestModeScreenScenario::TestModeScreenScenario() {
    ScreenSet* ctrls = screenSet();
    if (!ctrls) return;
    ctrls->get<TestModeScreenCtrl>().setCrashListener([](void*) { CrashlyticsManager::crash(); });
    ctrls->get<TestModeScreenCtrl>().setSaveAndCloseListener([this](void*) { saveAndClose(); });
}

TestModeScreenScenario::~TestModeScreenScenario() {
    ScreenSet* ctrls = screenSet();
    if (!ctrls) return;
    // The save callback captures `this`, so it must be gone before this object is.
    ctrls->get<TestModeScreenCtrl>().setCrashListener(Callback());
    ctrls->get<TestModeScreenCtrl>().setSaveAndCloseListener(Callback());
}

void TestModeScreenScenario::saveAndClose() {
    if (ScreenSet* screens = screenSet()) save(screens->get<TestModeScreenView>());
    if (ScreenSet* ctrls = screenSet()) ctrls->get<TestModeScreenCtrl>().hide();
}

void TestModeScreenScenario::save(const TestModeScreenView& view) {
    engine::UserDefault* stored = engine::UserDefault::getInstance();
    // With two servers and row 0 stored, picking row 1 passes; an index outside the list, such as
    // -1 or 2, counts as unchanged.
    const bool serverChanged = view.selectedServer != view.initialServer && view.selectedServer >= 0 &&
                               static_cast<size_t>(view.selectedServer) < view.servers.size();
    if (serverChanged) stored->setStringForKey(ServerAddress::kKey, view.servers[static_cast<size_t>(view.selectedServer)]);
    bool reset = ticked(view.resetSessionBox);
    if (ticked(view.firstStartBox)) {
        stored->setBoolForKey("zV.firstRun", true);
        reset = true;
    } else {
        // A new server resets the session even when the reset box is unticked.
        reset = reset || serverChanged;
    }
    if (ticked(view.tutorialBox)) Config::getInstance()->setCountPlayedGames(2);
    if (ticked(view.clearCacheBox)) {
        if (CachedQuizzesCtrl* cache = CachedQuizzesCtrl::getInstance()) cache->removeAll();
    }
    if (reset) {
        stored->setStringForKey("zV.session", "");
        stored->setBoolForKey("zV.session.reseted", true);
        stored->setIntegerForKey("countHardcoreGamePlayed", 0);
        Config::getInstance()->setFirstGameWasStarted(false);
    }
}

}  // namespace zv
