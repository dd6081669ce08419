/*
 * Connects the shop's view to listeners set from outside: taps and the notice's closing go out
 * through them, while products, counts and notice text are handed to the view.
 */
#include "menus/PowerUpShopScreenCtrl.h"

#include "menus/PowerUpShopScreenView.h"
#include "ui/AvatarFrame.h"

namespace zv {

void PowerUpShopScreenCtrl::init(ScreenView* screen) {
    view = dynamic_cast<PowerUpShopScreenView*>(screen);
    if (view) {
        Callback PowerUpShopScreenCtrl::*listeners[] = {&PowerUpShopScreenCtrl::buy3, &PowerUpShopScreenCtrl::buy12,
                                                        &PowerUpShopScreenCtrl::buy30};
        // The view lists its packs as 3, 12, 30, the same order as the listeners above.
        const auto& packs = view->getProductButtons();
        for (size_t i = 0; i < packs.size() && i < 3; ++i) {
            Callback PowerUpShopScreenCtrl::*listener = listeners[i];
            packs[i].frame->setTouchListener([this, listener](void*) {
                if (this->*listener) (this->*listener)(nullptr);
            });
        }
        // The view stores a copy, so the close listener must be set before init, unlike the buy
        // listeners.
        view->setNoticeCloseListener(noticeClosed);
    }
    ScreenCtrl::init(screen);
}

// Deliberately empty override: the view's setProducts switches the packs on and off.
void PowerUpShopScreenCtrl::setEnabled(bool) {}

void PowerUpShopScreenCtrl::showNotice(const std::string& text) {
    if (view) view->showNotice(text);
}

void PowerUpShopScreenCtrl::setProducts(const std::vector<platform::PurchaseProduct>& products) {
    if (view) view->setProducts(products);
}

void PowerUpShopScreenCtrl::setPowerUpCount(int copyCat, int remove2, int doubleDown) {
    if (view) view->setPowerUpCount(copyCat, remove2, doubleDown);
}

}  // namespace zv
