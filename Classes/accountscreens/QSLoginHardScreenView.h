#pragma once

#include "screens/ScreenView.h"

namespace zv {

// The log-in prompt after a quiz that cannot be skipped. Addressed as "QSLoginHardScreenState".
class QSLoginHardScreenView : public ScreenView {
public:
    std::string getId() const override;
    void initWidgets() override;
};

}  // namespace zv
