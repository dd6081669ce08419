#include "quizscreens/PlayersPanel.h"

#include "core/config/Config.h"
#include "engine/base/Create.h"
#include "engine/app/Director.h"
#include "quizscreens/PlayerPanel.h"
#include "ui/Hourglass.h"

#include <cmath>
#include <new>

namespace zv {

PlayersPanel* PlayersPanel::create() {
    auto* panel = new (std::nothrow) PlayersPanel();
    return engine::finishCreate(panel, panel && panel->init());
}

bool PlayersPanel::init() {
    if (!engine::Node::init()) return false;
    left = PlayerPanel::create(1);
    right = PlayerPanel::create(2);
    timer = Hourglass::create();
    if (!left || !right || !timer) return false;
    addChild(left);
    addChild(right);
    addChild(timer);
    return true;
}

void PlayersPanel::setSize(const engine::Size& size) {
    setContentSize(size);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Size glass = timer->getContentSize();
    float h = 1;
    if (Config::getInstance()->needAdaptation && glass.height > 0) {
        h = 0.11f * visible.height / glass.height;
        timer->setScale(h);
    }
    hourglassHomePosition = engine::Vec2(0.5f * size.width, 0.5f * h * glass.height);
    timer->setPosition(hourglassHomePosition);
    left->setSize(engine::Size(0.5f * size.width, size.height));
    right->setSize(engine::Size(0.5f * size.width, size.height));
    left->setPosition(0, 0);
    right->setPosition(std::ceil(0.5f * size.width), 0);
    hourglassAwayPosition = engine::Vec2(hourglassHomePosition.x, -glass.height * timer->getScale());
}

}  // namespace zv
