#pragma once

#include "screens/ScreenView.h"

namespace zv {

// The overlay shown when the server cannot be reached: a dimmed layer, a
// message and a Reconnect button, put on the root screen directly.
class NetworkFailedScreenView : public ScreenView {
public:
    std::string getId() const override;
    void initWidgets() override;
};

}  // namespace zv
