#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace desktop {

// Watches the game's launch on the bus: it is over when the transition to
// its first screen (any but the loading screen) has ended, or when a first
// game has started instead. Reports the state reached, the time since the
// watch began and the process's resident memory. Main thread.
class LaunchWatch {
public:
    static constexpr std::chrono::seconds kTimeLimit{60};

    LaunchWatch();
    ~LaunchWatch();
    LaunchWatch(const LaunchWatch&) = delete;
    LaunchWatch& operator=(const LaunchWatch&) = delete;

    bool isOver() const { return over_; }
    // The first screen's state name, or "game" for a first game.
    const std::string& firstScreen() const { return firstScreen_; }
    std::chrono::milliseconds launchTime() const { return launchTime_; }
    // When the transition to the first screen began (0 for a first game).
    std::chrono::milliseconds transitionBegunTime() const { return begunTime_; }
    // "zevolant: first screen ... after ... ms (its transition began after
    // ... ms), resident memory ... kB", or the failure after the time limit.
    std::string report() const;

    // VmRSS of /proc/self/status in kB; 0 when it cannot be read.
    static uint64_t residentKilobytes();
    // Leaving the host is going to the background: the activity span the
    // launch opened ends, for the next run's session check.
    static void endActivitySpan();

private:
    void finish(const std::string& state);
    std::chrono::milliseconds sinceStart() const;

    std::chrono::steady_clock::time_point start_;
    std::chrono::milliseconds launchTime_{0};
    std::chrono::milliseconds begunTime_{0};
    std::string firstScreen_;
    bool over_ = false;
    int64_t transitionsBegun_ = 0;
    int64_t transitionsEnded_ = 0;
    int64_t gameStarted_ = 0;
};

}  // namespace desktop
