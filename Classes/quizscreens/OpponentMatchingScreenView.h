#pragma once

#include "quizscreens/flyingavatar/FlyingAvatarView.h"
#include "screens/framework/ScreenView.h"

namespace engine {
class Label;
}  // namespace engine

namespace zv {

class WheelSelect;

// The opponent-matching screen: two caption lines over the opponent wheel;
// it holds the view of the avatar that flies on to the question screen.
// Addressed as "OpponentMatchingScreenState".
class OpponentMatchingScreenView : public ScreenView {
public:
    std::string getId() const override;
    void initWidgets() override;

    FlyingAvatarView& getFlyingAvatarView() { return flyingAvatarView; }
    // Null while the screen's widgets do not exist.
    WheelSelect* getWheel() const { return isInited() ? wheel : nullptr; }
    engine::Label* getUpperCaption() const { return isInited() ? upperCaption : nullptr; }
    engine::Label* getLowerCaption() const { return isInited() ? lowerCaption : nullptr; }

private:
    FlyingAvatarView flyingAvatarView;
    WheelSelect* wheel = nullptr;
    engine::Label* upperCaption = nullptr;
    engine::Label* lowerCaption = nullptr;
};

}  // namespace zv
