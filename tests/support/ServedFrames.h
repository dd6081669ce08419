#pragma once

#include "api/HttpClient.h"
#include "support/EngineHarness.h"

#include <chrono>
#include <functional>
#include <thread>

namespace testing_support {

// Frames of 1/60 s of `harness` until `done` holds, at most `virtualSeconds`
// of virtual time. Before each frame it waits in real time while the game's
// HTTP transfers are in flight (at most `perFrame` per frame), so the
// server's latency costs no virtual time and a seeded run repeats: a reply
// is always handled in the frame after its request went out. Whether `done`
// held.
inline bool stepServed(EngineHarness& harness, const std::function<bool()>& done, double virtualSeconds = 120,
                       std::chrono::milliseconds perFrame = std::chrono::seconds(20)) {
    using Client = zv::network::newclass::HttpClient;
    const double end = harness.elapsed() + virtualSeconds;
    while (!done()) {
        if (harness.elapsed() >= end) return false;
        const auto limit = std::chrono::steady_clock::now() + perFrame;
        while (Client::getTransfersInFlight() > 0 && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        harness.step();
    }
    return true;
}

}  // namespace testing_support
