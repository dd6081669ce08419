#include "screens/FooterCtrl.h"

#include "screens/AppScreen.h"
#include "screens/AppScreenCtrl.h"
#include "screens/FooterView.h"
#include "screens/ScreenStateMain.h"
#include "screens/ScreenStateMovedDownOneHeight.h"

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
