/*
 * Stacks up to five widgets on the centre of the visible area. Each goes through one local helper
 * that sets its position and records node, position and scale together.
 */
#include "screens/startscreens/EmptyScreenView.h"

#include "core/config/Config.h"
#include "engine/app/Director.h"
#include "engine/text/Label.h"
#include "engine/scene/Sprite.h"
#include "ui/AvatarFrame.h"
#include "ui/CommonButton.h"

namespace zv {

std::string EmptyScreenView::getId() const { return "EmptyScreen"; }

void EmptyScreenView::initWidgets() {
    const engine::Size& visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 centre(visible.width / 2, visible.height / 2);
    const auto add = [this, &centre](engine::Node* node) {
        // A widget that could not be created is skipped whole, so the three lists stay equally
        // long.
        if (!node) return;
        node->setPosition(centre);
        getScreenWidgets().addNode(node);
        getScreenWidgets().addPosition(centre);
        getScreenWidgets().addScale(1);
    };

    CommonButton* button = CommonButton::create();
    if (button) {
        button->setText("Play Now!");
        const engine::Size size = button->getContentSize();
        const float width = 0.46f * visible.width;
        // Both sizes are divisors below, so a button without a size keeps its own scale.
        if (size.width > 0 && size.height > 0) {
            // Stretches the button to 0.46 of the visible width and 0.26 of that in height. With a
            // visible width of 1000 and a 230 by 100 button, x is 460 / 230 = 2 and y is 119.6 /
            // 100 = 1.196. The letters' factor y / x, here 0.598, evens out the unequal stretch.
            const float x = width / size.width;
            const float y = 0.26f * width / size.height;
            button->setScaleX(x);
            button->setScaleY(y);
            button->setLettersScale(y / x, 1);
        }
    }
    add(button);
    add(engine::Sprite::create("ans-button.png"));
    add(AvatarFrame::create());
    for (int i = 0; i < 2; ++i) {
        engine::Label* label = engine::Label::create();
        Config::getInstance()->fonts.avatarFrameFont.configureLabel(label);
        label->setString("Test string");
        add(label);
    }
}

}  // namespace zv
