#pragma once

#include "screens/ScreenView.h"

namespace zv {

// A layout test screen; never requested. Addressed as "EmptyScreenState".
class EmptyScreenView : public ScreenView {
public:
    std::string getId() const override;
    void initWidgets() override;
};

}  // namespace zv
