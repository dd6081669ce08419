#pragma once

#include "screens/ScreenView.h"

namespace zv {

// What to do next after a quiz, for a logged-in player. Addressed as "QSNextActionLoggedInScreenState".
class QSNextActionLoggedInScreenView : public ScreenView {
public:
    std::string getId() const override;
    void initWidgets() override;
};

}  // namespace zv
