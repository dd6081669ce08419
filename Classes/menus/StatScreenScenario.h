#pragma once

#include "core/flow/Scenario.h"

namespace zv {

// The statistics screen's flow: the profile's "statInfo" fills the table
// as the screen slides in; a guest is asked to log in instead.
class StatScreenScenario : public Scenario {
public:
    static constexpr const char* kState = "StatScreenState";
    static constexpr const char* kGuestMessage = "Please login or sign up to see your stats";

    StatScreenScenario();
};

}  // namespace zv
