#include "ui/CommonButton.h"

#include "core/config/Config.h"
#include "engine/base/Create.h"
#include "engine/scene/Sprite.h"
#include "ui/LabelRichTTF.h"

#include <new>

namespace zv {
namespace {

// A caption's lines stand this many font sizes apart. The answer button
// spaces its lines by the frame's height, but a caption's letters follow
// its picture's height: spaced by its own font, two lines keep air between
// them and to the button's edges on every frame.
constexpr float kCaptionLineStep = 1.1f;

}  // namespace

CommonButton* CommonButton::createWithSkin(const char* normal, const char* pressed) {
    auto* button = new (std::nothrow) CommonButton();
    if (!button) return nullptr;
    button->skinProtector.protectAndCacheImagesFromDisk({normal, pressed, normal});
    const bool built = button->AnswerButton::init(normal, pressed, normal);
    if (built) {
        button->setImage("");
        const FontConfigTTF& font = Config::getInstance()->fonts.buttonFont;
        button->setFont(font);
        button->getAnswerLabel()->setLineHeight(kCaptionLineStep * static_cast<float>(font.fontSize));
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
