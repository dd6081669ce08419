#pragma once

#include "screens/framework/ScreenView.h"

namespace engine {
class Label;
class Node;
}  // namespace engine

namespace zv {

class AvatarFrame;
class CommonButton;
class Link;
class ScrollView;
class ToggleButton;
class TripleToggleButton;

// The settings screen: sound, quiz speed, feedback, category preferences
// and the player's picture, on one panel in a scroll view. Addressed as
// "SettingsScreenState".
class SettingsScreenView : public ScreenView {
public:
    static constexpr float kWidth = 640;
    static constexpr float kHeight = 891;

    std::string getId() const override;
    void initWidgets() override;

    engine::Label* questionsLabel = nullptr;
    Link* changePictureLink = nullptr;
    CommonButton* feedbackButton = nullptr;
    AvatarFrame* avatarFrame = nullptr;
    ToggleButton* soundToggle = nullptr;
    CommonButton* categoriesButton = nullptr;
    engine::Label* speedNoteLabel = nullptr;
    engine::Label* speedLabel = nullptr;
    TripleToggleButton* speedToggle = nullptr;
    ScrollView* scrollView = nullptr;
    engine::Node* content = nullptr;
};

}  // namespace zv
