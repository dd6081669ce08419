/*
 * The base init() must run first, or the shift would grow with each call; at width 640, x 320
 * becomes 960.
 */
#include "screens/states/ScreenStateMovedRight.h"

#include "engine/app/Director.h"

namespace zv {

std::string ScreenStateMovedRight::getId() const { return viewId() + "MovedRightState"; }

void ScreenStateMovedRight::init() {
    ScreenStateMain::init();
    const float width = engine::Director::getInstance()->getVisibleSize().width;
    for (engine::Vec2& target : targets) target.x += width;
}

}  // namespace zv
