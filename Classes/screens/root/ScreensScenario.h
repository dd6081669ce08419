#pragma once

#include "core/flow/Scenario.h"

namespace zv {

// Turns "screens.makeTransition" {"to": name} into a locked transition:
// input is locked at once, on the publishing thread, and the root screen's
// transition runs on the main thread at the next tick. After every
// transition ("screens.makeTransition.ended") the engine's caches are
// purged on the main thread.
class ScreensScenario : public Scenario {
public:
    ScreensScenario();
};

}  // namespace zv
