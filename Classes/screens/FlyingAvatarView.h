#pragma once

#include "screens/ScreenViewTool.h"

namespace zv {

// The avatar that flies from the matching wheel to the question screen's
// right player panel: one widget in its own tool, made by initView() for
// each flight and released by the remove state. Held by the
// opponent-matching screen's view.
class FlyingAvatarView {
public:
    // Builds the widget for one flight.
    void initView();
    ScreenViewTool& getScreenView() { return tool; }

private:
    ScreenViewTool tool;
};

}  // namespace zv
