#pragma once

#include "screens/framework/ScreenView.h"

namespace zv {

// A layout test screen; never requested: a button, an answer picture, an
// avatar frame and two labels, all at the centre. Addressed as
// "EmptyScreenState".
class EmptyScreenView : public ScreenView {
public:
    std::string getId() const override;
    void initWidgets() override;
};

}  // namespace zv
