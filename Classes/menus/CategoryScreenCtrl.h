#pragma once

#include "screens/framework/ScreenCtrl.h"

namespace zv {

// The controller of CategoryScreenView.
class CategoryScreenCtrl : public ScreenCtrl {
public:
    void setEnabled(bool enabled) override;
};

}  // namespace zv
