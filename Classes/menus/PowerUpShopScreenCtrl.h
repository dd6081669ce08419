/*
 * Declares the shop's controller, which keeps the buy and close listeners and forwards display
 * calls to its view.
 */
#pragma once

#include "core/flow/Callback.h"
#include "screens/framework/ScreenCtrl.h"

#include "platform/purchases/PurchaseProduct.h"

#include <string>
#include <vector>

namespace zv {

class PowerUpShopScreenView;

// The controller of PowerUpShopScreenView: a tap on a pack calls that
// pack's buy listener (looked up at the tap) with null.
class PowerUpShopScreenCtrl : public ScreenCtrl {
public:
    // Set the notice's close listener before this call, which passes it to the view once; buy
    // listeners may be replaced later.
    void init(ScreenView* view) override;
    void setEnabled(bool enabled) override;

    void showNotice(const std::string& text);
    void setProducts(const std::vector<platform::PurchaseProduct>& products);
    // Three plain ints, so keep this order when calling.
    void setPowerUpCount(int copyCat, int remove2, int doubleDown);

    void setBuyPowerUps3Listener(const Callback& listener) { buy3 = listener; }
    void setBuyPowerUps12Listener(const Callback& listener) { buy12 = listener; }
    void setBuyPowerUps30Listener(const Callback& listener) { buy30 = listener; }
    void setBuyPowerUps300Listener(const Callback& listener) { buy300 = listener; }
    void setNoticeCloseListener(const Callback& listener) { noticeClosed = listener; }
    PowerUpShopScreenView* getView() const { return view; }

private:
    // Null before init, or when init gets a screen of another type; the display calls then do
    // nothing.
    PowerUpShopScreenView* view = nullptr;
    Callback buy3;
    Callback buy12;
    Callback buy30;
    Callback buy300;
    Callback noticeClosed;
};

}  // namespace zv
