#pragma once

#include "core/flow/Scenario.h"

#include <atomic>

namespace zv {

// The home screen's flow. Its transition lock is set while a game flow must
// not be left for the home screen. Arriving on the home screen clears the
// lock and drops every pending scenario timer, so a game left for home
// leaves none behind.
class HomeScreenScenario : public Scenario {
public:
    HomeScreenScenario();

    bool isHomeScreenTransitionLocked() const { return homeScreenTransitionLocked.load(); }
    void setHomeScreenTransitionLocked(bool locked) { homeScreenTransitionLocked.store(locked); }

private:
    std::atomic<bool> homeScreenTransitionLocked{false};
};

}  // namespace zv
