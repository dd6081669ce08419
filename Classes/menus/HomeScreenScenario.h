#pragma once

#include "core/flow/Callback.h"
#include "core/flow/Scenario.h"

#include <atomic>
#include <memory>

namespace zv {

class FriendModel;
class GameModel;
class HomeScreenCtrl;
class Profile;
class Tip;

// The home screen's flow: the buttons and feed rows that start games with
// friends or alone, answer invitations and act on tips. Its transition lock
// is set while a game flow must not be left for the home screen. Arriving
// on the home screen clears the lock and drops every pending scenario
// timer, so a game left for home leaves none behind.
class HomeScreenScenario : public Scenario {
public:
    static constexpr const char* kStoreLink = "market://details?id=com.zevolant";

    HomeScreenScenario();

    bool isHomeScreenTransitionLocked() const { return homeScreenTransitionLocked.load(std::memory_order_acquire); }
    void setHomeScreenTransitionLocked(bool locked) { homeScreenTransitionLocked.store(locked, std::memory_order_release); }

private:
    void installListeners();
    void installGameListeners(HomeScreenCtrl& home);
    void installInvitationListeners(HomeScreenCtrl& home);
    // Arrival: the player, the mode and the feed from the models.
    void fillHome();
    void showLevelUpNotice(Profile& profile);
    // End of arrival.
    void arrived();
    bool isSessionOpen();
    // "game.with.friend.setup", then `event` with the game's record.
    void continueWithFriend(const char* event, const GameModel& game);

    void levelUp();
    void startLevelUpGame();
    void resendVerificationEmail();
    void refreshGames();
    void refreshDone();
    void declineChallenge(const GameModel& game);
    // The feed's row, then the games list's record.
    void removeGame(const GameModel& game);
    void acceptInvitation(const GameModel& game);
    void declineInvitation(const GameModel& game);
    // A refused invitation answer: the row stays and the friends list is
    // loaded again, since the model dropped the friend already.
    void invitationRefused();
    void showBusy(bool shown);
    void showMessage(const char* message, const char* title);

    // A callback that does nothing once the scenario is gone.
    Callback guarded(Callback callback) const;

    std::atomic<bool> homeScreenTransitionLocked{false};
    bool listenersInstalled = false;
    std::shared_ptr<int> lifetime = std::make_shared<int>(0);
};

}  // namespace zv
