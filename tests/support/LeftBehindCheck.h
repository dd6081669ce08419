#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace testing_support {

// At the end of each test that made an engine harness, once its fixture is
// gone, fails the test naming what it left for the next one: engine
// objects made and still alive (or an earlier test's released meanwhile),
// queued main-thread work, scheduler timers and updates, live scenarios,
// HTTP clients and transfers, and settings or data-store files written
// outside the test's own folder.
//
// An HTTP client the fixture ended still finishes its transfers on its own
// threads and then deletes itself: the check waits for that, at most
// kEndedClientBound on the wall clock, before it looks.
class LeftBehindCheck {
public:
    static constexpr std::chrono::milliseconds kEndedClientBound{5000};

    // Called as the harness is made: the current test is checked at its end.
    static void watchCurrentTest();
    // What is left against the watched test's start once an ended client
    // has gone (or `endedClientBound` has passed); empty when nothing.
    static std::vector<std::string> leftovers(std::chrono::milliseconds endedClientBound = kEndedClientBound);
};

}  // namespace testing_support
