#pragma once

#include "core/flow/Callback.h"

#include "engine/scene/Node.h"

#include <array>
#include <string>

namespace engine {
class Sprite;
}

namespace zv {

class ImageButton;
class ImageButtonMenu;

// The strip of five buttons at the bottom of the screen: home, power-ups,
// statistics, FAQ and settings, each with its icon, a pressed look for the
// selected one and an optional notification mark. Clicks on a button other
// than the selected one select it and reach the selected listener with a
// pointer to its index (an int32_t).
class BottomMenu : public engine::Node {
public:
    enum Button : int { Home = 0, PowerUps = 1, Stats = 2, FAQ = 3, Settings = 4 };
    static constexpr int kButtons = 5;

    static BottomMenu* create();
    bool init() override;

    // Only the button `index` (0 to 4) looks pressed; -1 (or any index
    // outside 0 to 4) none.
    void setButtonPressed(int index);
    int getSelectedIndex() const { return selected_; }
    // A mark on button `index`; one at most per button, other indexes ignored.
    void setNotificationExclamationMark(int index);
    void unsetNotificationExclamationMark(int index);
    bool hasNotificationExclamationMark(int index) const;
    // The buttons and icons.
    void setOpacity(uint8_t opacity) override;
    // All five buttons, the power-up button included.
    virtual void setEnabled(bool enabled);
    // Disables the power-up button and shows its inactive icon.
    void setPowerUpButtonDisable();

    void setSelectedListener(const Callback& listener) { selectedListener_ = listener; }
    // Called with the menu when a touch begins on it, and when it ends.
    void setTouchDownListener(const Callback& listener) { touchDownListener_ = listener; }
    void setTouchUpListener(const Callback& listener) { touchUpListener_ = listener; }

    ImageButton* getButton(int index) const;
    engine::Sprite* getIcon(int index) const;
    engine::Sprite* getNotificationMark(int index) const;
    // The size of one button's picture.
    const engine::Size& getButtonSize() const { return buttonSize_; }

    static const char* iconImage(int index);

protected:
    BottomMenu() = default;

private:
    static bool isButtonIndex(int index) { return index >= 0 && index < kButtons; }
    void onClick(int index);
    void setButtonLook(int index, const std::string& image);

    std::array<ImageButton*, kButtons> buttons_{};
    std::array<engine::Sprite*, kButtons> icons_{};
    std::array<engine::Sprite*, kButtons> marks_{};
    engine::Size buttonSize_;
    ImageButtonMenu* buttonMenu_ = nullptr;
    engine::Node* touchNode_ = nullptr;
    int selected_ = -1;
    Callback selectedListener_;
    Callback touchDownListener_;
    Callback touchUpListener_;
};

}  // namespace zv
