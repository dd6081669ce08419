#include "screens/frame/FooterCtrl.h"

#include "screens/root/AppScreen.h"
#include "screens/root/AppScreenCtrl.h"
#include "screens/frame/FooterView.h"
#include "screens/states/ScreenStateMain.h"
#include "screens/states/ScreenStateMovedDownOneHeight.h"

namespace zv {
namespace {

AppScreen* rootScreen() { return AppScreenCtrl::getInstance()->get(); }

}  // namespace

FooterCtrl::FooterCtrl() = default;
FooterCtrl::~FooterCtrl() = default;

void FooterCtrl::init(ScreenView* screenView) {
    view = dynamic_cast<FooterView*>(screenView);
    bottomMenuCtrl.init(view);
}

void FooterCtrl::setEnabled(bool) {}

void FooterCtrl::show() {
    AppScreen* screen = rootScreen();
    if (!screen) return;
    slide.to(std::make_unique<ScreenStateMain>(&screen->getViews().footerView, this));
}

void FooterCtrl::hide() {
    AppScreen* screen = rootScreen();
    if (!screen) return;
    slide.to(std::make_unique<ScreenStateMovedDownOneHeight>(&screen->getViews().footerView, this));
}

}  // namespace zv
