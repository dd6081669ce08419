#pragma once

#include "screens/framework/ScreenView.h"

namespace zv {

class CommonButton;

// The first screen of a new guest: "Play Now" and "Play a Friend", and
// once, after the player backs out of the first opponent matching, the
// start-screen tagline. Addressed as "EasyStartScreenState".
class EasyStartScreenView : public ScreenView {
public:
    std::string getId() const override;
    void initWidgets() override;

    // The next build also shows the tagline, and uses the flag up.
    void setShowTagline(bool show) { showTagline = show; }
    bool isShowTagline() const { return showTagline; }

    // Null while the widgets do not exist.
    CommonButton* getPlayNowButton() const { return isInited() ? playNowButton : nullptr; }
    CommonButton* getPlayAFriendButton() const { return isInited() ? playAFriendButton : nullptr; }

private:
    // The button in a centred holder, registered at (W / 2, y).
    CommonButton* addButton(const std::string& text, float y);

    bool showTagline = false;
    CommonButton* playNowButton = nullptr;
    CommonButton* playAFriendButton = nullptr;
};

}  // namespace zv
