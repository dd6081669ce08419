#pragma once

#include "screens/framework/ScreenView.h"

namespace engine {
class LayerColor;
class Node;
}  // namespace engine

namespace zv {

class Hourglass;

// The busy overlay: a dimmed layer over the whole visible area that takes
// every touch, with an hourglass turning in the centre. Its widgets are the
// background and the hourglass holder, in this order; they exist only while
// the overlay is on screen or leaving it. Above the network-failed overlay.
class BusyScreenView : public ScreenView {
public:
    static constexpr int kBackgroundZOrder = 500;
    static constexpr int kHolderZOrder = 501;

    std::string getId() const override;
    void initWidgets() override;

    // Null while the widgets do not exist.
    engine::LayerColor* getBackground() const { return isInited() ? background : nullptr; }
    engine::Node* getHolder() const { return isInited() ? holder : nullptr; }
    Hourglass* getHourglass() const { return isInited() ? hourglass : nullptr; }

private:
    engine::LayerColor* background = nullptr;
    engine::Node* holder = nullptr;
    Hourglass* hourglass = nullptr;
};

}  // namespace zv
