#pragma once

#include "screens/framework/ScreenView.h"

namespace zv {

// Log-in by e-mail or Facebook. Addressed as "LogInScreenState".
class LogInScreenView : public ScreenView {
public:
    std::string getId() const override;
    void initWidgets() override;
};

}  // namespace zv
