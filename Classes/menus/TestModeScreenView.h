#pragma once

#include "screens/framework/ScreenView.h"

namespace zv {

// The developer test mode, opened over the current screen by the header's
// hidden tap code; in no transition.
class TestModeScreenView : public ScreenView {
public:
    std::string getId() const override;
    void initWidgets() override;
};

}  // namespace zv
