#pragma once

#include "screens/framework/ScreenView.h"

namespace zv {

// The first step of sign-up: e-mail and password. Addressed as "SignUpScreenState".
class SignUpScreenView : public ScreenView {
public:
    std::string getId() const override;
    void initWidgets() override;
};

}  // namespace zv
