#pragma once

#include "app/launch/LaunchHooks.h"

namespace zv {

// The launch steps of the app controller's owner: the process-wide app
// controller with its scenarios, and the back key's listener on the root
// screen.
class GameLaunch {
public:
    static LaunchHooks hooks();
};

}  // namespace zv
