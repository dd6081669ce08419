#pragma once

#include "core/Callback.h"

#include <string>

namespace zv {

// The facade through which flows reach the screens: the current screen
// state's name and the way back to the previous screen. The screen framework
// installs its facade at launch; until then there is none.
class ZVScreens {
public:
    static ZVScreens* getInstance();
    // Installs the facade (null removes it); the caller keeps ownership.
    static void setInstance(ZVScreens* screens);

    virtual ~ZVScreens() = default;

    // Back to the previous screen; `onEnd` runs when that transition has
    // ended. False when the request was dropped.
    virtual bool makeTransitionBack(const Callback& onEnd) = 0;
    // The name of the current screen state, such as "HomeScreenState".
    virtual std::string getCurrentScreenStateName() = 0;
};

}  // namespace zv
