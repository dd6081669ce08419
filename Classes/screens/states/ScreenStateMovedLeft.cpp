/*
 * Shifts x only, from targets the base has just rebuilt, so repeated calls do not add up: at width
 * 640, x 320 becomes -320.
 */
#include "screens/states/ScreenStateMovedLeft.h"

#include "engine/app/Director.h"

namespace zv {

std::string ScreenStateMovedLeft::getId() const { return viewId() + "MovedLeftState"; }

void ScreenStateMovedLeft::init() {
    ScreenStateMain::init();
    const float width = engine::Director::getInstance()->getVisibleSize().width;
    for (engine::Vec2& target : targets) target.x -= width;
}

}  // namespace zv
