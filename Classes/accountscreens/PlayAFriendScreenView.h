#pragma once

#include "screens/framework/ScreenView.h"

namespace zv {

// The friends list to start a game with a friend. Addressed as "PlayAFriendScreenState".
class PlayAFriendScreenView : public ScreenView {
public:
    std::string getId() const override;
    void initWidgets() override;
};

}  // namespace zv
