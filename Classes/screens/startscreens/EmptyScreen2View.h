#pragma once

#include "screens/framework/ScreenView.h"

namespace zv {

// A blank screen; never requested. Addressed as "EmptyScreen2State".
class EmptyScreen2View : public ScreenView {
public:
    std::string getId() const override;
    void initWidgets() override;
};

}  // namespace zv
