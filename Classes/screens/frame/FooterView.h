#pragma once

#include "screens/framework/ScreenView.h"

namespace zv {

class BottomMenu;

// The footer: the bottom menu alone, stretched to the visible width at the
// bottom edge. Its global Z order puts it over the lock layer, so the menu
// answers touches while input is locked.
class FooterView : public ScreenView {
public:
    static constexpr int kLocalZOrder = 20;
    // The menu node's own: its buttons and touch node keep global Z 0, so
    // the lock screen and the overlays, drawn after the footer, take the
    // touches over it. Raising the menu with Lib::setGlobalZOrderRecursive
    // would let footer taps through them.
    static constexpr float kGlobalZOrder = 20.0f;

    std::string getId() const override;
    void initWidgets() override;

    // Null until the widgets are built; valid while they exist.
    BottomMenu* getBottomMenu() const { return isInited() ? bottomMenu : nullptr; }

private:
    BottomMenu* bottomMenu = nullptr;
};

}  // namespace zv
