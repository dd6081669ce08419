#pragma once

#include "core/flow/Scenario.h"

#include <atomic>

namespace zv {

class GameModel;

// The home screen's flow: the buttons and feed rows that start games with
// friends or alone. Its transition lock is set while a game flow must not
// be left for the home screen. Arriving on the home screen clears the lock
// and drops every pending scenario timer, so a game left for home leaves
// none behind.
class HomeScreenScenario : public Scenario {
public:
    HomeScreenScenario();

    bool isHomeScreenTransitionLocked() const { return homeScreenTransitionLocked.load(std::memory_order_acquire); }
    void setHomeScreenTransitionLocked(bool locked) { homeScreenTransitionLocked.store(locked, std::memory_order_release); }

private:
    void installListeners();
    // Arrival: the player, the mode and the feed from the models.
    void fillHome();
    bool isSessionOpen();
    // "game.with.friend.setup", then `event` with the game's record.
    void continueWithFriend(const char* event, const GameModel& game);

    std::atomic<bool> homeScreenTransitionLocked{false};
    bool listenersInstalled = false;
};

}  // namespace zv
