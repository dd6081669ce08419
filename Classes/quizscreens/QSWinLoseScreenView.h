#pragma once

#include "screens/ScreenView.h"

namespace zv {

// The win/lose screen after the last question. Addressed as "QSWinLoseScreenState".
class QSWinLoseScreenView : public ScreenView {
public:
    std::string getId() const override;
    void initWidgets() override;
};

}  // namespace zv
