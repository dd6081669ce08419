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
    static constexpr float kGlobalZOrder = 20.0f;

    std::string getId() const override;
    void initWidgets() override;

    // Null until the widgets are built; valid while they exist.
    BottomMenu* getBottomMenu() const { return isInited() ? bottomMenu : nullptr; }

private:
    BottomMenu* bottomMenu = nullptr;
};

}  // namespace zv
