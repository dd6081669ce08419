#pragma once

#include "core/flow/Callback.h"
#include "core/flow/Scenario.h"

#include <memory>

namespace zv {

class FriendModel;

// The play-a-friend screen's flow: pull-to-refresh (through Facebook when
// logged in there), a new game with a friend, and the answers to
// invitations. A refresh also ends when its request is lost in transport
// ("Network.fail"), so the list never stays refreshing.
class PlayAFriendScreenScenario : public Scenario {
public:
    PlayAFriendScreenScenario();

    // Brings the friends in; `done` ends the list's refresh unless a reload
    // ends it.
    void refreshFriendList(const Callback& done);

private:
    void installListeners();
    void reload();
    void startNewGame(const FriendModel& record);
    void withdraw(const FriendModel& record);
    void accept(const FriendModel& record);
    void decline(const FriendModel& record);
    // A refused answer to an invitation: the model dropped the friend
    // already, so the list is loaded again to match the server.
    void answerRefused();
    void endRefresh();
    void showBusy(bool shown);
    Callback guarded(Callback callback) const;

    bool listenersInstalled = false;
    bool refreshing = false;
    std::shared_ptr<int> lifetime = std::make_shared<int>(0);
};

}  // namespace zv
