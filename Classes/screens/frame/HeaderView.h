#pragma once

#include "screens/framework/ScreenView.h"

#include "engine/base/Vec2.h"

namespace engine {
class Sprite;
namespace ui {
class Button;
}
}  // namespace engine

namespace zv {

// The game's logo at the top centre, with two invisible buttons over its
// left and right halves for the test-mode tap code. Registered in the order
// logo, left button, right button, with main positions and no scales.
class HeaderView : public ScreenView {
public:
    std::string getId() const override;
    void initWidgets() override;

    // Whether the logo stands exactly on its main position; false without widgets.
    bool isInMainPosition() const;

    // Null until the widgets are built; valid while they exist.
    engine::Sprite* getLogo() const { return isInited() ? logo : nullptr; }
    engine::ui::Button* getLeftButton() const { return isInited() ? leftButton : nullptr; }
    engine::ui::Button* getRightButton() const { return isInited() ? rightButton : nullptr; }
    const engine::Vec2& getLogoMainPosition() const { return logoMainPosition; }

private:
    engine::Sprite* logo = nullptr;
    engine::ui::Button* leftButton = nullptr;
    engine::ui::Button* rightButton = nullptr;
    engine::Vec2 logoMainPosition;
};

}  // namespace zv
