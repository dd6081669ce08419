#pragma once

#include "screens/framework/ScreenView.h"

namespace zv {

// The second step of sign-up: the user name and avatar. Addressed as "SignUp2ScreenState".
class SignUp2ScreenView : public ScreenView {
public:
    std::string getId() const override;
    void initWidgets() override;
};

}  // namespace zv
