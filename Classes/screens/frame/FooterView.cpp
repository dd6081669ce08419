/*
 * Builds the bottom menu, fits it to the visible width and registers it with its main position,
 * without adding it to the screen.
 */
#include "screens/frame/FooterView.h"

#include "core/log/ZVLog.h"
#include "ui/BottomMenu.h"

#include "engine/app/Director.h"

namespace zv {

std::string FooterView::getId() const { return "Footer"; }

void FooterView::initWidgets() {
    bottomMenu = BottomMenu::create();
    if (!bottomMenu) {
        ZV_LOG("--- footer: the bottom menu cannot be built");
        return;
    }
    bottomMenu->setLocalZOrder(kLocalZOrder);
    bottomMenu->setGlobalZOrder(kGlobalZOrder);
    const float width = bottomMenu->getContentSize().width;
    // A menu 640 wide on a 960 wide display gets scale 1.5, in height too; the check avoids
    // dividing by zero.
    if (width > 0) bottomMenu->setScale(engine::Director::getInstance()->getVisibleSize().width / width);
    getScreenWidgets().addNode(bottomMenu);
    getScreenWidgets().addPosition(engine::Vec2(0, 0));
}

}  // namespace zv
