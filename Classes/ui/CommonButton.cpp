#include "ui/CommonButton.h"

#include "core/config/Config.h"
#include "engine/base/Create.h"
#include "engine/scene/Sprite.h"
#include "ui/LabelRichTTF.h"

#include <new>

namespace zv {

CommonButton* CommonButton::createWithSkin(const char* normal, const char* pressed) {
    auto* button = new (std::nothrow) CommonButton();
    if (!button) return nullptr;
    button->skinProtector.protectAndCacheImagesFromDisk({normal, pressed, normal});
    const bool built = button->AnswerButton::init(normal, pressed, normal);
    if (built) {
        button->setImage("");
        button->setFont(Config::getInstance()->fonts.buttonFont);
    }
    return engine::finishCreate(button, built);
}

CommonButton* CommonButton::create() { return createWithSkin("hs-button.png", "hs-button-pressed.png"); }

CommonButton* CommonButton::createWide() { return createWithSkin("ans-button.png", "ans-button-pressed.png"); }

bool CommonButton::init(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    skinProtector.protectAndCacheImagesFromDisk({normal, pressed, disabled});
    return AnswerButton::init(normal, pressed, disabled);
}

void CommonButton::setImage(const std::string& file) {
    if (icon) {
        icon->removeFromParentAndCleanup(true);
        icon = nullptr;
    }
    if (file.empty()) return;
    icon = engine::Sprite::create(file);
    if (!icon) return;
    icon->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(icon);
}

}  // namespace zv
