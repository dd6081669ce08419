#pragma once

#include "core/Callback.h"
#include "screens/ScreenView.h"

namespace zv {

// The log-in prompt after a quiz that cannot be skipped. Addressed as "QSLoginHardScreenState".
class QSLoginHardScreenView : public ScreenView {
public:
    std::string getId() const override;
    void initWidgets() override;

    // Neither animates nor calls `done`: no transition morphs into this screen.
    void transformFromResultScreenToNextActionScreenLoginHard(const Callback& done);
};

}  // namespace zv
