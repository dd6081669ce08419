#pragma once

#include "core/flow/Scenario.h"

namespace zv {

class TestModeScreenView;

// The developer test mode's flow. "Save" writes the choices to the stored
// settings, which take effect at the next start; "Crash" forces a crash
// through the crash reporter.
class TestModeScreenScenario : public Scenario {
public:
    TestModeScreenScenario();
    ~TestModeScreenScenario() override;

    // Writes what the overlay shows ticked and closes it.
    void saveAndClose();
    static void save(const TestModeScreenView& view);
};

}  // namespace zv
