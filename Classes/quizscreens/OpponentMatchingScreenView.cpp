#include "quizscreens/OpponentMatchingScreenView.h"

#include "core/config/Config.h"
#include "engine/app/Director.h"
#include "quizscreens/WheelSelect.h"
#include "screens/framework/UIHelper.h"

namespace zv {

std::string OpponentMatchingScreenView::getId() const { return "OpponentMatchingScreen"; }

void OpponentMatchingScreenView::initWidgets() {
    const engine::Size& visible = engine::Director::getInstance()->getVisibleSize();
    const float h = UIHelper::getInstance()->headerBottomY;
    const float s = Config::getInstance()->backgroundScale.x;
    wheel = WheelSelect::create();
    if (!wheel) return;
    const float height = wheel->getContentSize().height;
    const float scale = s * height > 0.7f * h && height > 0 ? 0.7f * h / height : s;
    const engine::Vec2 position(visible.width / 2, 0.35f * visible.height);
    wheel->setPosition(position);
    wheel->setScale(scale);
    getScreenWidgets().addNode(wheel);
    getScreenWidgets().addPosition(position);
    getScreenWidgets().addScale(scale);
}

}  // namespace zv
