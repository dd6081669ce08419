#pragma once

#include "screens/framework/ScreenView.h"

namespace zv {

// Adding a friend by e-mail or nickname. Addressed as "AddAFriendScreenState".
class AddAFriendScreenView : public ScreenView {
public:
    std::string getId() const override;
    void initWidgets() override;
};

}  // namespace zv
