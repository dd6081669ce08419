#pragma once

#include "core/flow/Scenario.h"

namespace zv {

class PowerUpShopScreenCtrl;

// The power-up shop's flow: the owned counts and the store's packs on each
// visit, purchases through IAPManager, the usage notice until the player
// closes it once ("zV.showOnce.powerUpsShopUsage"), with its mark on the
// bottom menu's shop button, and the log-in prompt for guests.
class PowerUpShopScreenScenario : public Scenario {
public:
    static constexpr const char* kState = "PowerUpShopScreenState";
    static constexpr const char* kNoticeShownKey = "zV.showOnce.powerUpsShopUsage";
    static constexpr int kShopButton = 1;

    PowerUpShopScreenScenario();

private:
    void installListeners();
    void onArrived();
    void showProducts();
    void showCounts();
    static bool isNoticeClosed();
    PowerUpShopScreenCtrl* ctrl();
};

}  // namespace zv
