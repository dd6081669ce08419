/*
 * Moves the footer between its place and a hidden one below by handing a fresh state to the slide,
 * and gives the footer's view to the bottom menu's controller. The hide() and show() of
 * BottomMenuCtrl end up here. Sliding does nothing while there is no root screen.
 */
#include "screens/frame/FooterCtrl.h"

#include "screens/root/AppScreen.h"
#include "screens/root/AppScreenCtrl.h"
#include "screens/frame/FooterView.h"
#include "screens/states/ScreenStateMain.h"
#include "screens/states/ScreenStateMovedDownOneHeight.h"

#include "engine/scene/Node.h"

#include <vector>

namespace zv {
namespace {

AppScreen* rootScreen() { return AppScreenCtrl::getInstance()->get(); }

}  // namespace

FooterCtrl::FooterCtrl() = default;
FooterCtrl::~FooterCtrl() = default;

void FooterCtrl::init(ScreenView* screenView) {
    view = dynamic_cast<FooterView*>(screenView);
    // A view of another type makes the cast null, and the menu's controller then runs without a
    // menu.
    bottomMenuCtrl.init(view);
}

void FooterCtrl::setEnabled(bool) {}

void FooterCtrl::show() {
    AppScreen* screen = rootScreen();
    if (!screen) return;
    slide.to(std::make_unique<ScreenStateMain>(&screen->getScreenSet().get<FooterView>(), this));
}

void FooterCtrl::hide() {
    AppScreen* screen = rootScreen();
    if (!screen) return;
    slide.to(std::make_unique<ScreenStateMovedDownOneHeight>(&screen->getScreenSet().get<FooterView>(), this));
}

bool FooterCtrl::isShown() const {
    AppScreen* screen = rootScreen();
    if (!screen) return false;
    const ScreenViewTool& widgets = screen->getScreenSet().get<FooterView>().getScreenWidgets();
    const std::vector<engine::Node*>& nodes = widgets.getNodes();
    const std::vector<engine::Vec2>& positions = widgets.getPositions();
    // Guards the reads at index 0 below; without widgets the footer counts as not shown.
    if (nodes.empty() || positions.size() < nodes.size()) return false;
    // The menu at its stored place: neither slid down nor on its way.
    const engine::Vec2& at = nodes[0]->getPosition();
    // The comparison is exact: with a stored place of (0, 0), a menu at y = -40 halfway through a
    // slide gives false.
    return at.x == positions[0].x && at.y == positions[0].y;
}

}  // namespace zv
