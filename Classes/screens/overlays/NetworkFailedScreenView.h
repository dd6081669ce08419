#pragma once

#include "screens/framework/ScreenView.h"

namespace engine {
class LayerColor;
class Node;
}  // namespace engine

namespace zv {

class CommonButton;
class LabelRichTTF;

// The overlay shown when the server cannot be reached: a dimmed layer that
// takes every touch, a centred message and a Reconnect button. Its widgets
// are the background, the button holder and the message, in this order;
// they exist only while the overlay is on screen. Below the busy overlay.
class NetworkFailedScreenView : public ScreenView {
public:
    static constexpr int kBackgroundZOrder = 400;
    static constexpr int kWidgetsZOrder = 401;

    std::string getId() const override;
    void initWidgets() override;

    // Null while the widgets do not exist.
    engine::LayerColor* getBackground() const { return isInited() ? background : nullptr; }
    engine::Node* getButtonHolder() const { return isInited() ? holder : nullptr; }
    CommonButton* getButton() const { return isInited() ? button : nullptr; }
    LabelRichTTF* getMessage() const { return isInited() ? message : nullptr; }

private:
    engine::LayerColor* background = nullptr;
    engine::Node* holder = nullptr;
    CommonButton* button = nullptr;
    LabelRichTTF* message = nullptr;
};

}  // namespace zv
