#pragma once

#include "core/flow/Scenario.h"

#include <string>

namespace zv {

// The avatar gallery's flow. It keeps the screen state the gallery was
// opened from ("SignUp2ScreenState" or "SettingsScreenState"), set by the
// opener just before the transition, to go back there.
class GalleryScreenScenario : public Scenario {
public:
    const std::string& getCallingState() const { return callingState; }
    void setCallingState(const std::string& state) { callingState = state; }

private:
    std::string callingState;
};

}  // namespace zv
