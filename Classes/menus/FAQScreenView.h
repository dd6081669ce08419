#pragma once

#include "screens/framework/ScreenView.h"

namespace zv {

// The questions and answers screen with the support address. Addressed as "FAQScreenState".
class FAQScreenView : public ScreenView {
public:
    std::string getId() const override;
    void initWidgets() override;
};

}  // namespace zv
