#pragma once

#include "screens/framework/ScreenView.h"

namespace zv {

// The result of a single game with its points. Addressed as "QSResultScreenState".
class QSResultScreenView : public ScreenView {
public:
    std::string getId() const override;
    void initWidgets() override;

    // Each slides the players panel to its place on the screen that follows;
    // the morph that calls it ends on the following screen's own callback.
    void transformFromResultScreenToNextActionScreenLoggedIn();
    void transformFromResultScreenToNextActionScreenLoginSoft();
    void transformFromResultScreenToNextActionScreenLoginHard();
};

}  // namespace zv
