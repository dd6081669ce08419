#pragma once

#include "screens/framework/ScreenView.h"

namespace zv {

// The result of one round of a game with a friend. Addressed as
// "QSResultWithFriendScreenState".
class QSResultWithFriendScreenOneRoundView : public ScreenView {
public:
    std::string getId() const override;
    void initWidgets() override;
};

}  // namespace zv
