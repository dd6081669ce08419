#pragma once

#include "screens/framework/ScreenViewTool.h"

namespace zv {

class AvatarFrame;

// The avatar that flies from the matching wheel to the question screen's
// right player panel: one widget in its own tool, made by initView() for
// each flight and released by the remove state. Held by the
// opponent-matching screen's view.
class FlyingAvatarView {
public:
    static constexpr int kZOrder = 100;

    // Builds the frame for one flight, above every screen widget. A frame
    // left from an earlier flight is taken away first.
    void initView();
    ScreenViewTool& getScreenView() { return tool; }
    // Null outside a flight.
    AvatarFrame* getAvatarFrame() const;

private:
    ScreenViewTool tool;
    AvatarFrame* frame = nullptr;
};

}  // namespace zv
