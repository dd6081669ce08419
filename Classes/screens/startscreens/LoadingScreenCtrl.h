#pragma once

#include "screens/framework/ScreenCtrl.h"

namespace zv {

class LoadingScreenView;

// The controller of the loading screen: runs and stops its hourglass.
class LoadingScreenCtrl : public ScreenCtrl {
public:
    // One turn of the hourglass lasts this long.
    static constexpr int kTurnMs = 5000;

    // Keeps the view and sets the hourglass's turn.
    void init(ScreenView* view) override;
    void setEnabled(bool enabled) override;

    // The hourglass turns for ever; nothing before the screen is built.
    void runBusyAnimation();
    // Pauses the hourglass while the screen's widgets exist.
    void stopBusyAnimation();

private:
    LoadingScreenView* view = nullptr;
};

}  // namespace zv
