/*
 * Stretches a common button to a requested width and the shared button height, then lays a logo
 * and a caption over it as siblings. The node carries its own scale, so the children's sizes are
 * divided by it to come out right in the parent's space. Layout happens once, in init, and each
 * step there reads sizes and positions set by the steps before it.
 */
#include "ui/buttons/CommonButtonWithLogo.h"

#include "core/config/Config.h"
#include "core/log/ZVLog.h"
#include "ui/UIHelper.h"
#include "ui/CommonButton.h"

#include "engine/base/Create.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

#include <new>

namespace zv {

CommonButtonWithLogo* CommonButtonWithLogo::create(float width, const std::string& text, float scale,
                                                   float textScale, const std::string& logo) {
    auto* button = new (std::nothrow) CommonButtonWithLogo();
    return engine::finishCreate(button, button && button->init(width, text, logo, scale, textScale));
}

bool CommonButtonWithLogo::init(float width, const std::string& text, const std::string& logoFile, float scale,
                                float textScale) {
    if (!Node::init()) return false;
    imagesProtector.protectAndCacheImagesFromDisk({logoFile, "ans-button.png", "ans-button-pressed.png"});
    button = CommonButton::create();
    // Used for its height alone and never added to the tree.
    engine::Sprite* measure = engine::Sprite::createWithSpriteFrameName("ans-button.png");
    logo = engine::Sprite::create(logoFile);
    caption = engine::Label::create();
    // A zero scale is refused here because the layout below divides by it.
    if (!button || !measure || !logo || !caption || scale == 0) {
        ZV_LOG("--- logo button: a picture is missing (%s, ans-button.png, hs-button.png)", logoFile.c_str());
        return false;
    }
    button->setButtonUpListener([this](engine::Ref*) {
        // The listener is looked up at release time, so it can be set or replaced after creation.
        if (clickListener) {
            const Listener listener = clickListener;
            listener(this);
        }
    });

    const float w = button->getContentSize().width;
    const float h = button->getContentSize().height;
    const float measuredHeight = measure->getContentSize().height;
    if (w <= 0 || h <= 0 || measuredHeight <= 0 || logo->getContentSize().height <= 0) {
        ZV_LOG("--- logo button: empty pictures (%s)", logoFile.c_str());
        return false;
    }
    // The node's scale multiplies these again. With width 300, w 200 and scale 0.5 the inner scale
    // is 3, and 200 * 3 * 0.5 gives back 300.
    button->setScaleX(width / (w * scale));
    button->setScaleY(UIHelper::getInstance()->buttonHeight / (measuredHeight * scale));
    setScale(scale);
    setContentSize(engine::Size(button->getScaleX() * w, h * scale));
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    button->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const engine::Vec2 centre(getContentSize().width * 0.5f, getContentSize().height * 0.5f);
    button->setPosition(centre);
    // The logo and caption below take getPosition as the centre, so this must come before them.
    setPosition(centre);
    addChild(button);

    // r brings the logo to the button's unscaled height, and the button's own scales then stretch
    // it alike. With h 100, a logo 50 high and a button scale of 1.5, the logo's height becomes 50
    // * 2 * 1.5 * 0.7125, about 107 of the button's 150.
    const float r = h / logo->getContentSize().height;
    logo->setScaleX(r * button->getScaleX() * 0.7125f);
    logo->setScaleY(r * button->getScaleY() * 0.7125f);
    logo->setAnchorPoint(engine::Vec2(0, 0.485f));
    logo->setPosition(engine::Vec2(0.022f * (width / scale) * button->getScaleX(),
                                   getPositionY() + 0.01f * logo->getContentSize().height * logo->getScaleY()));
    addChild(logo);

    Config::getInstance()->fonts.answerFont.configureLabel(caption);
    caption->setString(text);
    caption->setPosition(getPosition() + engine::Vec2(0, 0.03f * getContentSize().height));
    // Dividing by the node's scale cancels it: textScale 0.6 under a node scale of 0.5 is stored
    // as 1.2.
    caption->setScale(textScale / getScaleX());
    addChild(caption);
    return true;
}

void CommonButtonWithLogo::setEnabled(bool value) {
    enabled = value;
    button->setEnabled(value);
    // The caption is not a child of the inner button, so its look is switched here.
    const ConfigFonts& fonts = Config::getInstance()->fonts;
    (value ? fonts.answerFont : fonts.answerDarkFont).configureLabel(caption);
}

void CommonButtonWithLogo::setText(const std::string& text) { caption->setString(text); }

}  // namespace zv
