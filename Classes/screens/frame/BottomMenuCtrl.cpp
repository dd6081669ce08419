/*
 * Routes clicks on the bottom menu to one listener and passes requests about its look on to the
 * menu. The menu is looked up through the view on each call, so init() must come first, and calls
 * made before the widgets exist leave the menu alone. Sliding goes through the root screen's
 * FooterCtrl.
 */
#include "screens/frame/BottomMenuCtrl.h"

#include "screens/root/AppScreen.h"
#include "screens/root/AppScreenCtrl.h"
#include "ui/BottomMenu.h"
#include "screens/frame/FooterView.h"
#include "screens/framework/ScreenCtrl.h"
#include "screens/states/ScreenState.h"
#include "screens/frame/FooterCtrl.h"

namespace zv {
namespace {

AppScreen* rootScreen() { return AppScreenCtrl::getInstance()->get(); }

}  // namespace

BottomMenu* BottomMenuCtrl::menu() const { return view ? view->getBottomMenu() : nullptr; }

void BottomMenuCtrl::init(FooterView* footerView) {
    selectedIndex = -1;
    view = footerView;
    BottomMenu* bottomMenu = menu();
    if (!bottomMenu) return;
    bottomMenu->setSelectedListener([this](void* index) { onSelected(*static_cast<int32_t*>(index)); });
    bottomMenu->setTouchDownListener([](void*) {});
    bottomMenu->setTouchUpListener([](void*) {
        // Lifting the finger takes the input lock off, whatever put it on.
        if (AppScreen* screen = rootScreen()) screen->getLockScreen().setLocked(false);
    });
}

void BottomMenuCtrl::onSelected(int32_t index) {
    // Without a listener the click is dropped before anything changes, so the current screen's
    // controller is not left disabled with nobody to react.
    if (!selectedListener) return;
    // The empty state and the root screen's own states have no controller.
    if (AppScreen* screen = rootScreen()) {
        ScreenState* current = screen->getCurrentState();
        if (ScreenCtrl* ctrl = current ? current->getScreenCtrl() : nullptr) ctrl->setEnabled(false);
    }
    // Stored before the listener runs, so a listener that calls getSelectedIndex() already gets
    // the new index.
    selectedIndex = index;
    // The listener receives a pointer to this local, valid only during the call; it must copy the
    // number to keep it.
    int32_t selected = index;
    selectedListener(&selected);
}

void BottomMenuCtrl::setEnabled(bool enabled) {
    if (BottomMenu* bottomMenu = menu()) bottomMenu->setEnabled(enabled);
}

void BottomMenuCtrl::setButtonSelected(int index) {
    if (BottomMenu* bottomMenu = menu()) bottomMenu->setButtonPressed(index);
    // The index is kept even when there is no menu to show it.
    selectedIndex = index;
}

void BottomMenuCtrl::setPowerUpButtonDisable() {
    if (BottomMenu* bottomMenu = menu()) bottomMenu->setPowerUpButtonDisable();
}

void BottomMenuCtrl::setNotificationExclamationMark(int index) {
    if (BottomMenu* bottomMenu = menu()) bottomMenu->setNotificationExclamationMark(index);
}

void BottomMenuCtrl::unsetNotificationExclamationMark(int index) {
    if (BottomMenu* bottomMenu = menu()) bottomMenu->unsetNotificationExclamationMark(index);
}

void BottomMenuCtrl::hide() {
    if (AppScreen* screen = rootScreen()) screen->getScreenSet().get<FooterCtrl>().hide();
}

void BottomMenuCtrl::show() {
    if (AppScreen* screen = rootScreen()) screen->getScreenSet().get<FooterCtrl>().show();
}

}  // namespace zv
