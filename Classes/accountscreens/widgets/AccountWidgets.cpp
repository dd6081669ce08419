/*
 * Makes the input boxes, labels, buttons and link menus for the account screens, styled alike and
 * sized from the measures the caller passes. The two special boxes start from makeBox, and the
 * link menu starts from makeLabel. Nothing is kept between calls, and each maker returns null as
 * soon as a piece cannot be created, so callers have to check.
 */
#include "accountscreens/widgets/AccountWidgets.h"

#include "core/config/Config.h"
#include "ui/CommonButton.h"
#include "ui/input/ZVEditBox.h"

#include "engine/menu/Menu.h"
#include "engine/menu/MenuItemLabel.h"
#include "engine/text/Label.h"

#include <cmath>

namespace zv {

namespace {

using engine::ui::EditBox;

// A widget without a size keeps scale 1 instead of causing a division by zero.
float ratio(float a, float b) { return b > 0 ? a / b : 1.0f; }

}  // namespace

ZVEditBox* AccountWidgets::makeBox(const engine::Size& size, const std::string& placeholder) {
    ZVEditBox* box = ZVEditBox::create(size, "input.png");
    if (!box) return nullptr;
    // For example, a box 60 high gives 26.4, so the font size is 26.
    const float fontSize = std::floor(0.44f * size.height);
    const engine::Color3B white(255, 255, 255);
    box->setFontColor(white);
    box->setPlaceholderFontColor(white);
    box->setFontSize(fontSize);
    box->setPlaceholderFontSize(fontSize);
    box->setPlaceHolder(placeholder);
    return box;
}

ZVEditBox* AccountWidgets::makeEmailBox(const engine::Size& size) {
    ZVEditBox* box = makeBox(size, "E-mail address");
    if (!box) return nullptr;
    box->setInputMode(EditBox::InputMode::EMAIL_ADDRESS);
    box->setInputFlag(EditBox::InputFlag::SENSITIVE);
    return box;
}

ZVEditBox* AccountWidgets::makePasswordBox(const engine::Size& size) {
    ZVEditBox* box = makeBox(size, "Password");
    if (!box) return nullptr;
    box->setInputMode(EditBox::InputMode::SINGLE_LINE);
    box->setInputFlag(EditBox::InputFlag::PASSWORD);
    return box;
}

engine::Label* AccountWidgets::makeLabel(const FontConfigTTF& font, const std::string& text) {
    engine::Label* label = engine::Label::create();
    if (!label) return nullptr;
    font.configureLabel(label);
    label->setString(text);
    return label;
}

CommonButton* AccountWidgets::makeButton(float width, float widthShare, const std::string& text) {
    CommonButton* button = CommonButton::create();
    if (!button) return nullptr;
    const engine::Size size = button->getContentSize();
    const float sx = ratio(widthShare * width, size.width);
    // The height follows from the scaled width. For half of 640 and a button of 400 x 100, sx is
    // 320 / 400 = 0.8 and sy is 0.26 * 320 / 100 = 0.832.
    const float sy = ratio(0.26f * size.width * sx, size.height);
    button->setScaleX(sx);
    button->setScaleY(sy);
    // Cancels the uneven scaling for the letters: 0.8 * (0.832 / 0.8) = 0.832 across, the same as
    // their vertical scale.
    button->setLettersScale(sy / sx, 1);
    button->setText(text);
    return button;
}

engine::Menu* AccountWidgets::makeLinkMenu(const std::string& text, float scale, engine::MenuItemLabel** item) {
    *item = nullptr;
    // From here on any early return leaves the caller's item null, since it is set only once the
    // menu exists too.
    engine::Label* label = makeLabel(Config::getInstance()->fonts.largeTextFont, text);
    if (!label) return nullptr;
    // The item takes the label's size: scaled as a whole, the label stays centred.
    engine::MenuItemLabel* link = engine::MenuItemLabel::create(label);
    if (!link) return nullptr;
    link->setScale(scale);
    engine::Menu* menu = engine::Menu::createWithItem(link);
    if (!menu) return nullptr;
    menu->setPosition(engine::Vec2(0, 0));
    *item = link;
    return menu;
}

}  // namespace zv
