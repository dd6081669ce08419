#pragma once

#include "screens/ScreenView.h"

namespace zv {

// The log-in prompt after a quiz that can be skipped. Addressed as "QSLoginSoftScreenState".
class QSLoginSoftScreenView : public ScreenView {
public:
    std::string getId() const override;
    void initWidgets() override;
};

}  // namespace zv
