#pragma once

#include "core/flow/Scenario.h"

namespace zv {

// Grows the loading screen's hourglass in as the screen comes in, and
// hides it on "loadingScreen.hideHourglass" while the loading screen shows.
class LoadingScreenScenario : public Scenario {
public:
    LoadingScreenScenario();
};

}  // namespace zv
