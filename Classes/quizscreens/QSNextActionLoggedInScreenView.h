#pragma once

#include "core/flow/Callback.h"
#include "screens/framework/ScreenView.h"

namespace zv {

// What to do next after a quiz, for a logged-in player. Addressed as "QSNextActionLoggedInScreenState".
class QSNextActionLoggedInScreenView : public ScreenView {
public:
    std::string getId() const override;
    void initWidgets() override;

    // Brings in this screen's widgets after the result screen; `done` once
    // at the end.
    void transformFromResultScreenToNextActionScreenLoggedIn(const Callback& done);
};

}  // namespace zv
