#pragma once

#include "screens/framework/ScreenView.h"

namespace engine {
class LayerColor;
}  // namespace engine

namespace zv {

// The input lock's one widget: a transparent layer over the whole display
// whose touch listener claims and swallows every touch.
class LockScreenView : public ScreenView {
public:
    std::string getId() const override;
    // Builds a new layer and listener each time the lock goes up.
    void initWidgets() override;

private:
    engine::LayerColor* layer = nullptr;
};

}  // namespace zv
