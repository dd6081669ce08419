#pragma once

#include "screens/framework/ScreenCtrl.h"

namespace zv {

// The controller of FAQScreenView.
class FAQScreenCtrl : public ScreenCtrl {
public:
    void setEnabled(bool enabled) override;
};

}  // namespace zv
