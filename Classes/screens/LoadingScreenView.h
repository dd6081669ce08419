#pragma once

#include "screens/ScreenView.h"

namespace zv {

// The loading screen, shown from launch until the start-up chain has finished. Addressed as "LoadingScreenState".
class LoadingScreenView : public ScreenView {
public:
    std::string getId() const override;
    void initWidgets() override;
};

}  // namespace zv
