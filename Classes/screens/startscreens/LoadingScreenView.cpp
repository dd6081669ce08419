/*
 * Puts the hourglass in a plain holder node, so that the two can be scaled apart, and adds the
 * tagline as the second widget. The tagline is made by a static method that needs no loading
 * screen, which lets EasyStartScreenView show the same one.
 */
#include "screens/startscreens/LoadingScreenView.h"

#include "core/config/Config.h"
#include "engine/app/Director.h"
#include "engine/text/Label.h"
#include "engine/scene/Sprite.h"
#include "ui/Hourglass.h"

namespace zv {

std::string LoadingScreenView::getId() const { return "LoadingScreen"; }

engine::Label* LoadingScreenView::createTagline() {
    const engine::Size& size = engine::Director::getInstance()->getVisibleSize();
    const Config* config = Config::getInstance();
    // The logo is only measured.
    engine::Sprite* logo = engine::Sprite::create("header-logo.png");
    // Without the picture the height counts as 0, and the tagline moves up to the top edge.
    const float logoHeight = logo ? logo->getContentSize().height : 0;
    engine::Label* label = engine::Label::create();
    config->fonts.startScreenFont.configureLabel(label);
    label->setString(kTagline);
    label->setScale(config->backgroundScale.x);
    // Font, text and scale are set first because the label's height enters here. With a visible
    // height of 1000, a logo of 100, a label of 40 and a scale of 0.5, y is 1000 - 50 - 20 = 930.
    label->setPosition(size.width / 2, size.height - logoHeight * config->backgroundScale.x -
                                           label->getContentSize().height * label->getScale());
    return label;
}

void LoadingScreenView::initWidgets() {
    const engine::Size& size = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 centre(size.width / 2, size.height / 2);
    holder = engine::Node::create();
    hourglass = Hourglass::create();
    if (hourglass) holder->addChild(hourglass);
    holder->setPosition(centre);
    // Invisible until LoadingScreenScenario scales it to 1. A scaled state applied later would
    // bring it back to the registered 0.
    holder->setScale(0);
    getScreenWidgets().addNode(holder);
    getScreenWidgets().addPosition(centre);
    getScreenWidgets().addScale(0);

    engine::Label* tagline = createTagline();
    getScreenWidgets().addNode(tagline);
    getScreenWidgets().addPosition(tagline->getPosition());
    getScreenWidgets().addScale(1);
}

}  // namespace zv
