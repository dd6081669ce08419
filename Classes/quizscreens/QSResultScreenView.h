#pragma once

#include "screens/ScreenView.h"

namespace zv {

// The result of a single game with its points. Addressed as "QSResultScreenState".
class QSResultScreenView : public ScreenView {
public:
    std::string getId() const override;
    void initWidgets() override;
};

}  // namespace zv
