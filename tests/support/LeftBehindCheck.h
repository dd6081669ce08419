#pragma once

#include <string>
#include <vector>

namespace testing_support {

// At the end of each test that made an engine harness, once its fixture is
// gone, fails the test naming what it left for the next one: engine
// objects made and still alive (or an earlier test's released meanwhile),
// queued main-thread work, scheduler timers and updates, live scenarios,
// HTTP clients and transfers, and settings or data-store files written
// outside the test's own folder.
class LeftBehindCheck {
public:
    // Called as the harness is made: the current test is checked at its end.
    static void watchCurrentTest();
    // What is left now against the watched test's start; empty when nothing.
    static std::vector<std::string> leftovers();
};

}  // namespace testing_support
