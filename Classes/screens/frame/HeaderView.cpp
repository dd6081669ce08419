/*
 * Builds the logo and two tap buttons over its halves, all scaled by the background scale, and
 * registers them with their main positions. The positions are only recorded here, not applied to
 * the nodes. A button that cannot be made is left out, but without the logo nothing is registered
 * and the view counts as not inited.
 */
#include "screens/frame/HeaderView.h"

#include "core/config/Config.h"
#include "core/log/ZVLog.h"

#include "engine/app/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"

namespace zv {
namespace {

// The size is half the logo before scaling; the logo's own scale then makes the button match the
// drawn half.
engine::ui::Button* halfButton(const engine::Size& logo, float scale) {
    engine::ui::Button* button = engine::ui::Button::create("empty.png");
    if (!button) return nullptr;
    button->setScale9Enabled(true);
    button->setContentSize(engine::Size(logo.width / 2, logo.height));
    button->setScale(scale);
    return button;
}

}  // namespace

std::string HeaderView::getId() const { return "Header"; }

void HeaderView::initWidgets() {
    const float s = Config::getInstance()->backgroundScale.x;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();

    logo = engine::Sprite::create("header-logo.png");
    if (!logo) {
        ZV_LOG("--- header: no picture header-logo.png");
        return;
    }
    const engine::Size logoSize = logo->getContentSize();
    logo->setLocalZOrder(1);
    logo->setScale(s);
    // Half the drawn height below the top puts the logo's upper edge on the display's edge: height
    // 1000, logo 200 at scale 0.5 gives y = 950.
    logoMainPosition = engine::Vec2(visible.width / 2, visible.height - s * logoSize.height / 2);

    leftButton = halfButton(logoSize, s);
    rightButton = halfButton(logoSize, s);
    ScreenViewTool& widgets = getScreenWidgets();
    widgets.addNode(logo);
    widgets.addPosition(logoMainPosition);
    // Distance from the logo's centre to the centre of each half: a logo 400 wide at scale 0.5
    // gives 50.
    const float quarter = s * logoSize.width / 4;
    if (leftButton) {
        widgets.addNode(leftButton);
        widgets.addPosition(engine::Vec2(logoMainPosition.x - quarter, logoMainPosition.y));
    }
    if (rightButton) {
        widgets.addNode(rightButton);
        widgets.addPosition(engine::Vec2(logoMainPosition.x + quarter, logoMainPosition.y));
    }
}

bool HeaderView::isInMainPosition() const {
    // The getter gives null once the widgets are gone, while the field may still hold the old
    // pointer.
    const engine::Sprite* shown = getLogo();
    if (!shown) return false;
    const engine::Vec2& at = shown->getPosition();
    return at.x == logoMainPosition.x && at.y == logoMainPosition.y;
}

}  // namespace zv
