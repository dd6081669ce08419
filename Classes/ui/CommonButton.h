#pragma once

#include "api/ImagesProtector.h"
#include "ui/AnswerButton.h"

#include <string>

namespace engine {
class Sprite;
}  // namespace engine

namespace zv {

// The standard text button of nearly every screen: an answer button with
// its own skin, the button caption font and an optional centred icon.
class CommonButton : public AnswerButton {
public:
    // The normal skin ("hs-button.png").
    static CommonButton* create();
    // The wide skin ("ans-button.png").
    static CommonButton* createWide();
    // Keeps its three pictures loaded, then builds the answer button.
    using AnswerButton::init;
    bool init(const std::string& normal, const std::string& pressed, const std::string& disabled) override;

    // Replaces the icon; an empty name leaves none.
    void setImage(const std::string& file);
    engine::Sprite* getIcon() const { return icon; }
    // The caption at once, with the current letters scale.
    void setText(const std::string& text) { setAnswer(text); }

protected:
    CommonButton() = default;

private:
    static CommonButton* createWithSkin(const char* normal, const char* pressed);

    ImagesProtector skinProtector;
    engine::Sprite* icon = nullptr;
};

}  // namespace zv
