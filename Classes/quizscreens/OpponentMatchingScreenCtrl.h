#pragma once

#include "screens/framework/ScreenCtrl.h"

namespace zv {

// The controller of OpponentMatchingScreenView.
class OpponentMatchingScreenCtrl : public ScreenCtrl {
public:
    void setEnabled(bool enabled) override;

    // Stops the wheel's search for opponents and its pictures' loading. Nothing runs on the screen yet that it would stop.
    void stopSearching();
    int getStopSearchingCount() const { return stopSearchingCount; }

private:
    int stopSearchingCount = 0;
};

}  // namespace zv
