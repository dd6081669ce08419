#pragma once

#include <thread>

namespace desktop {

// Runs libcurl's one-time set-up (OpenSSL's with it) on a thread of its own
// while the host gets ready, when this libcurl allows set-up from any thread;
// the game's HTTP client then finds it done instead of doing it on the main
// thread. Undoes its share of the set-up when it goes.
class NetworkWarmUp {
public:
    NetworkWarmUp();
    ~NetworkWarmUp();
    NetworkWarmUp(const NetworkWarmUp&) = delete;
    NetworkWarmUp& operator=(const NetworkWarmUp&) = delete;

private:
    std::thread thread_;
    bool ready_ = false;
};

}  // namespace desktop
