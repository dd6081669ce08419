#pragma once

#include "screens/framework/ScreenView.h"

namespace zv {

// The settings screen. Addressed as "SettingsScreenState".
class SettingsScreenView : public ScreenView {
public:
    std::string getId() const override;
    void initWidgets() override;
};

}  // namespace zv
