/*
 * Measures the common pictures, the panel font and a sample pair of buttons once, and derives from
 * them the scales and heights that screens share. The constructor does all the work in sequence:
 * the background gives the scales, these size the border, logo and buttons, and the standard
 * heights come last because they combine the earlier results. A picture that cannot be loaded is
 * logged and counts as size zero, with fallbacks in the divisions. The shared instance is made on
 * first request and kept until it is reset.
 */
#include "ui/UIHelper.h"

#include "core/config/Config.h"
#include "core/Lib.h"
#include "core/log/ZVLog.h"
#include "ui/BottomMenu.h"
#include "ui/ImageButton.h"
#include "ui/ImageButtonMenu.h"

#include "engine/app/Director.h"
#include "engine/text/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

#include <memory>

namespace {

// The content size of a picture; zero, with a log line, when it cannot be had.
engine::Size pictureSize(engine::Sprite* sprite, const char* picture) {
    if (sprite) return sprite->getContentSize();
    ZV_LOG("UIHelper: picture %s not found", picture);
    return engine::Size();
}

// a / b, or `fallback` for an empty b: a missing picture must not make
// infinite metrics.
double ratio(double a, double b, double fallback) { return b > 0 ? a / b : fallback; }

// The one holder of the shared instance, so that getInstance() and resetForTests() work on the
// same pointer. It is empty until the first request.
std::unique_ptr<UIHelper>& measured() {
    static std::unique_ptr<UIHelper> instance;
    return instance;
}

}  // namespace

UIHelper* UIHelper::getInstance() {
    std::unique_ptr<UIHelper>& instance = measured();
    if (!instance) instance = std::make_unique<UIHelper>();
    return instance.get();
}

// Destroys the instance, so pointers obtained earlier from getInstance() must not be used
// afterwards.
void UIHelper::resetForTests() { measured().reset(); }

UIHelper::UIHelper() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const double W = visible.width;
    const double H = visible.height;
    visibleSize = engine::Vec2(visible.width, visible.height);
    halfVisibleSize = engine::Vec2(visible.width / 2, visible.height / 2);

    const engine::Size background = pictureSize(engine::Sprite::create("bg-common.jpg"), "bg-common.jpg");
    // A background 1280 wide on a visible width of 640 gives 0.5. The two axes are scaled
    // independently, and a missing background leaves both at 1.
    scaleX = static_cast<float>(ratio(W, background.width, 1));
    scaleY = static_cast<float>(ratio(H, background.height, 1));

    const zv::FontConfigTTF& panelFont = zv::Config::getInstance()->fonts.panelFont;
    // Stays 0 when no label can be made, which makes labelScale fall back to 1.
    float spaceHeight = 0;
    if (engine::Label* space = engine::Label::create()) {
        panelFont.configureLabel(space);
        space->setString(" ");
        spaceHeight = space->getContentSize().height;
    }

    engine::Sprite* border = engine::Sprite::create("user-border-leather.png");
    const engine::Size borderSize = pictureSize(border, "user-border-leather.png");
    const float borderScale = static_cast<float>(scaleX * 1.2 * 0.8);
    if (border) {
        border->setScale(borderScale);
        border->setPosition(engine::Vec2(static_cast<float>(W * 0.25), static_cast<float>(H * 0.65)));
    }
    const double B = borderSize.height;
    const double S = borderScale;
    // Makes 1.2 text heights fill a quarter of the scaled border height. With a border 200 high at
    // scale 0.48 and a space 20 high, this is 24 / 24 = 1.
    labelScale = static_cast<float>(ratio(B * 0.25 * S, spaceHeight * 1.2, 1));

    const engine::Size menuButton =
        pictureSize(engine::Sprite::create("hs-menu-button-pressed.png"), "hs-menu-button-pressed.png");
    zv::BottomMenu* menu = zv::BottomMenu::create();
    const double menuWidth = menu ? menu->getContentSize().width : 0;
    // The button picture's height grows by the same factor that stretches the menu to the visible
    // width. A menu 1280 wide on 640 with a button 200 high gives 100; without a menu the height
    // is 0.
    bottomMenuHeight = static_cast<float>(ratio(W, menuWidth, 0) * menuButton.height);

    const engine::Size logo = pictureSize(engine::Sprite::create("header-logo.png"), "header-logo.png");
    // Y grows upwards, so the lower edge is the visible height less the scaled logo height: 1000 -
    // 300 * 0.5 = 850.
    headerBottomY = static_cast<float>(H - logo.height * scaleX);

    // Two standard buttons in a menu, the second one disabled and lowered by
    // its own height; the metrics are read from the second.
    zv::ImageButton* buttons[2] = {zv::ImageButton::create(), zv::ImageButton::create()};
    for (zv::ImageButton* button : buttons) {
        if (!button) continue;
        button->setNormalImage(engine::Sprite::create("hs-button.png"));
        button->setSelectedImage(engine::Sprite::create("hs-button-pressed.png"));
        button->setDisabledImage(engine::Sprite::create("hs-button-pressed.png"));
        button->setScale(scaleX);
    }
    if (buttons[0] && buttons[1]) {
        const float lowered = buttons[1]->getContentSize().height * scaleX;
        buttons[1]->setPosition(engine::Vec2(0, static_cast<float>(-lowered * 1.2)));
        buttons[1]->setEnabled(false);
        if (zv::ImageButtonMenu* buttonMenu = zv::ImageButtonMenu::create(buttons[0], buttons[1], nullptr))
            buttonMenu->setPosition(engine::Vec2(static_cast<float>(W * 0.5), static_cast<float>(H * 0.4)));
        buttonHeight = buttons[1]->getContentSize().height * scaleX;
        buttonWidth = buttons[1]->getContentSize().width * scaleX;
    } else {
        ZV_LOG("UIHelper: the standard buttons cannot be made");
    }

    // Still 0 when the buttons could not be made; heights 2, 3 and 4 then all fall on H * 0.4.
    const double bh = buttonHeight;
    layoutLines.assign(6, 0.0f);
    // With H 1000, B 200, S 0.48 and bh 100 this is 650 + 60 - 25 = 685.
    layoutLines[0] = static_cast<float>(H * 0.65 + B * 1.25 * S * 0.5 - bh * 0.25);
    layoutLines[1] = static_cast<float>(H * 0.65);
    layoutLines[2] = static_cast<float>(H * 0.4 + bh * 1.2);
    layoutLines[3] = static_cast<float>(H * 0.4);
    layoutLines[4] = static_cast<float>(H * 0.4 - bh * 1.3);
    // Lies 70% of the way up from the menu's top to the lower edge of a button centred on height
    // 4. With height 4 at 270, bh 100 and a menu 100 high, that is 100 + 0.7 * 120 = 184. It needs
    // height 4 to be set first.
    layoutLines[5] = static_cast<float>(bottomMenuHeight + 0.7 * (layoutLines[4] - bh * 0.5 - bottomMenuHeight));
}

UIHelper::~UIHelper() = default;

void UIHelper::drawGrid(engine::Layer& layer) const {
    const zv::FontConfigTTF& panelFont = zv::Config::getInstance()->fonts.panelFont;
    for (size_t i = 0; i < layoutLines.size(); ++i) {
        engine::Label* label = engine::Label::create();
        if (!label) continue;
        panelFont.configureLabel(label);
        label->setString(zv::to_string(static_cast<int>(i)));
        // The heights are used directly as y, so they match the screen only if the layer's origin
        // is at the visible area's lower left corner and it is unscaled. Each call adds another
        // set of labels.
        label->setPosition(engine::Vec2(visibleSize.x * 0.9f, layoutLines[i]));
        layer.addChild(label);
    }
}
