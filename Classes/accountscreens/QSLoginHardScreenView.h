#pragma once

#include "core/flow/Callback.h"
#include "screens/framework/ScreenView.h"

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
