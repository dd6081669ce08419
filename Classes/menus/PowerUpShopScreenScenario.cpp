/*
 * Runs the shop through events: listeners are attached before the transition, products and counts
 * are requested as it begins, and the notice and log-in prompt follow on arrival. A tap becomes
 * "power.up.screen.buy" with an index into the product list of IAPManager, and the same list in
 * the same order fills the packs, so an index means the same product in both places. Later store
 * events redraw the shop only while it is the current screen.
 */
#include "menus/PowerUpShopScreenScenario.h"

#include "account/purchases/IAPManager.h"
#include "game/models/ModelsCtrl.h"
#include "core/app/ZVAppCtrl.h"
#include "core/config/DataStore.h"
#include "core/log/ZVLog.h"
#include "menus/PowerUpShopScreenCtrl.h"
#include "screens/root/ScreenSet.h"
#include "screens/frame/FooterCtrl.h"

#include <vector>

namespace zv {

PowerUpShopScreenScenario::PowerUpShopScreenScenario() {
    // The root screen may come after the registry: the listeners go on
    // before each visit's widgets are bound.
    on("screens.makeTransition.before", [this](const Event& event) {
        if (event.getData()["to"].getString() == kState) installListeners();
    });
    detectTransitionToEnd(kState, [this](void*) { onArrived(); });
    // Marks the shop button for an authorized player who has power-ups and hasn't closed the
    // notice yet. The screen set is looked up inside the posted call, so its absence at that
    // moment is handled there.
    const Handler mark = [this](const Event&) {
        ModelsCtrl* m = models();
        if (!m || !m->playerProfile.isAuthorized() || m->playerProfile.isWithoutPowerups() || isNoticeClosed()) return;
        runOnMainThread([] {
            if (ScreenSet* ctrls = screenSet())
                ctrls->get<FooterCtrl>().getBottomMenuCtrl().setNotificationExclamationMark(kShopButton);
        });
    };
    on("app.init.ended", mark);
    on("auth.login", mark);
    detectTransitionToBegun(kState, [this](void*) { sendEvent("power.up.screen.show.products"); });
    on("power.up.screen.buy", [](const Event& event) {
        const int index = event.getData()["index"].getInt();
        const std::vector<platform::PurchaseProduct> products = IAPManager::getInstance()->products;
        // The list may be empty or shorter than the row of packs: with two products, index 2 is
        // ignored.
        if (index < 0 || index >= static_cast<int>(products.size())) return;
        IAPManager::getInstance()->purchase(products[static_cast<size_t>(index)].name);
    });
    on("power.up.screen.show.products", [this](const Event&) {
        // Before the store is initialised the product list is not passed on, as an empty one would
        // hide the packs instead of leaving their loading dots. "product.requested" fills them in
        // later.
        if (IAPManager::getInstance()->isInitialised()) showProducts();
        showCounts();
    });
    on("product.verified", [this](const Event&) {
        if (getCurrentScreenName() == kState) showCounts();
    });
    on("product.requested", [this](const Event&) {
        if (getCurrentScreenName() == kState) showProducts();
    });
}

PowerUpShopScreenCtrl* PowerUpShopScreenScenario::ctrl() {
    ScreenSet* ctrls = screenSet();
    return ctrls ? &ctrls->get<PowerUpShopScreenCtrl>() : nullptr;
}

// A missing entry reads as "0", so the notice counts as open until its close listener stores "1".
bool PowerUpShopScreenScenario::isNoticeClosed() {
    return DataStore::getInstance()->getItem(kNoticeShownKey, "0") == "1";
}

void PowerUpShopScreenScenario::installListeners() {
    PowerUpShopScreenCtrl* shop = ctrl();
    if (!shop) return;
    const auto buy = [this](int index) {
        return [this, index](void*) {
            ApiObject data;
            data["index"] = index;
            sendEvent("power.up.screen.buy", data);
        };
    };
    shop->setBuyPowerUps3Listener(buy(0));
    shop->setBuyPowerUps12Listener(buy(1));
    shop->setBuyPowerUps30Listener(buy(2));
    shop->setBuyPowerUps300Listener(buy(3));
    shop->setNoticeCloseListener([](void*) { DataStore::getInstance()->setItem(kNoticeShownKey, "1", true); });
}

void PowerUpShopScreenScenario::showProducts() {
    if (PowerUpShopScreenCtrl* shop = ctrl()) shop->setProducts(IAPManager::getInstance()->products);
}

void PowerUpShopScreenScenario::showCounts() {
    ModelsCtrl* m = models();
    PowerUpShopScreenCtrl* shop = ctrl();
    if (!m || !shop) return;
    const Profile& profile = m->playerProfile;
    shop->setPowerUpCount(profile.getCopyCatCount(), profile.getRemove2Count(), profile.getDoubleDownCount());
}

void PowerUpShopScreenScenario::onArrived() {
    ScreenSet* ctrls = screenSet();
    ModelsCtrl* m = models();
    if (!ctrls || !m) return;
    // Showing the notice clears the mark but stores nothing. Until the player closes it, it
    // returns on each visit, and the next start or log-in may set the mark again.
    if (!isNoticeClosed()) {
        ctrls->get<PowerUpShopScreenCtrl>().showNotice(
            "Note that you can only use Power-Ups when playing against the Zevolant during Level Up");
        ctrls->get<FooterCtrl>().getBottomMenuCtrl().unsetNotificationExclamationMark(kShopButton);
    }
    if (m->playerProfile.getAuthLevel() != 0) return;
    ZVAppCtrl::getInstance()->dialogs.showMessageBoxWithCallback(
        "", "Please sign up or log in to see/buy Power-Ups.", "Cancel", "Login / Sign Up", "", 0,
        [this](int, NativeAlert::ButtonType button) {
            // Going home also selects button 0 of the bottom menu, as the shop's button is 1. Any
            // other answer leads to the log-in screen.
            if (button == NativeAlert::Negative) {
                if (ScreenSet* c = screenSet()) c->get<FooterCtrl>().getBottomMenuCtrl().setButtonSelected(0);
                makeTransition("HomeScreenState");
            } else {
                makeTransition("LogInScreenState");
            }
        });
}

}  // namespace zv
