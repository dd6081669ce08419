#pragma once

#include "core/flow/Scenario.h"

#include <atomic>

namespace zv {

// The home screen's flow. Its transition lock is set while a game flow must
// not be left for the home screen.
class HomeScreenScenario : public Scenario {
public:
    bool isHomeScreenTransitionLocked() const { return homeScreenTransitionLocked.load(); }
    void setHomeScreenTransitionLocked(bool locked) { homeScreenTransitionLocked.store(locked); }

private:
    std::atomic<bool> homeScreenTransitionLocked{false};
};

}  // namespace zv
