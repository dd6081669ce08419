#pragma once

#include "screens/framework/ScreenView.h"

namespace zv {

// The category preferences screen. Addressed as "CategoryScreenState".
class CategoryScreenView : public ScreenView {
public:
    std::string getId() const override;
    void initWidgets() override;
};

}  // namespace zv
