#pragma once

#include "core/flow/Scenario.h"

#include <functional>
#include <string>

namespace zv {

// The easy-start screen's buttons: Play Now starts a single game, Play a
// Friend opens the friends screen for a registered player and asks a guest
// to log in first. Neither does anything before a server session exists.
class EasyStartScreenScenario : public Scenario {
public:
    // Reads the current session id and the player's auth level (0 for a
    // guest); the owner of the models passes them.
    EasyStartScreenScenario(std::function<std::string()> sessionId, std::function<int()> authLevel);
    // Takes its listeners back from the controller.
    ~EasyStartScreenScenario() override;

private:
    void playNow();
    void playWithFriend();

    std::function<std::string()> sessionId;
    std::function<int()> authLevel;
};

}  // namespace zv
