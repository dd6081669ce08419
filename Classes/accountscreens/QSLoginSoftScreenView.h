#pragma once

#include "core/flow/Callback.h"
#include "screens/framework/ScreenView.h"

namespace zv {

// The log-in prompt after a quiz that can be skipped. Addressed as "QSLoginSoftScreenState".
class QSLoginSoftScreenView : public ScreenView {
public:
    std::string getId() const override;
    void initWidgets() override;

    // Brings in this screen's widgets after the result screen; `done` once
    // at the end.
    void transformFromResultScreenToNextActionScreenLoginSoft(const Callback& done);
};

}  // namespace zv
