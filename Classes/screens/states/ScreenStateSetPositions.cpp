#include "screens/ScreenStateSetPositions.h"

#include "screens/ScreenView.h"

namespace zv {

std::string ScreenStateSetPositions::getId() const { return viewId() + "SetPositionsState"; }

void ScreenStateSetPositions::init() {
    ScreenStateMain::init();
    if (ScreenView* view = getScreenView()) view->setPositions();
}

}  // namespace zv
