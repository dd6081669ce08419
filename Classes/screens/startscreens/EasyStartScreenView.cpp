/*
 * Builds two buttons and sometimes a tagline, adding a node, a position and a scale for each. The
 * screen states later pair these lists by index, so the three additions must stay together and in
 * the same order. Heights on the screen come from shared layout lines.
 */
#include "screens/startscreens/EasyStartScreenView.h"

#include "core/config/Config.h"
#include "engine/app/Director.h"
#include "engine/text/Label.h"
#include "screens/startscreens/LoadingScreenView.h"
#include "ui/UIHelper.h"
#include "ui/CommonButton.h"

namespace zv {
namespace {

float layoutLine(size_t index) {
    const std::vector<float>& lines = UIHelper::getInstance()->layoutLines;
    // A line that is not in the list gives 0 instead of a read past the end: with 4 lines, index 4
    // gives 0.
    return index < lines.size() ? lines[index] : 0;
}

}  // namespace

std::string EasyStartScreenView::getId() const { return "EasyStartScreen"; }

CommonButton* EasyStartScreenView::addButton(const std::string& text, float y) {
    const engine::Size& visible = engine::Director::getInstance()->getVisibleSize();
    const float s = Config::getInstance()->backgroundScale.y;
    CommonButton* button = CommonButton::create();
    // A button that could not be created enters none of the lists, and its getter then gives null.
    if (!button) return nullptr;
    button->setText(text);
    button->setScale(s);
    engine::Node* holder = engine::Node::create();
    holder->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const engine::Size size = button->getContentSize();
    // The holder is as large as the scaled button: a 200 by 80 button at scale 0.5 gets a 100 by
    // 40 holder.
    holder->setContentSize(engine::Size(size.width * button->getScaleX(), size.height * button->getScaleY()));
    holder->addChild(button);
    const engine::Vec2 position(visible.width / 2, y);
    holder->setPosition(position);
    getScreenWidgets().addNode(holder);
    getScreenWidgets().addPosition(position);
    getScreenWidgets().addScale(button->getScale());
    return button;
}

void EasyStartScreenView::initWidgets() {
    playNowButton = addButton("Play Now", layoutLine(3));
    playAFriendButton = addButton("Play a Friend", layoutLine(4));
    // Without the flag the screen has two widgets; with it the tagline comes third.
    if (!showTagline) return;
    showTagline = false;
    engine::Label* tagline = LoadingScreenView::createTagline();
    getScreenWidgets().addNode(tagline);
    getScreenWidgets().addPosition(tagline->getPosition());
    getScreenWidgets().addScale(tagline->getScale());
}

}  // namespace zv
