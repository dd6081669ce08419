#pragma once

#include "account/friends/FriendModel.h"
#include "core/json/ApiObject.h"
#include "account/socket/SocketManger.h"
#include "core/flow/Scenario.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace zv {

class Api;

// Puts the socket channel to work: connects it when start-up has ended and
// again on each return to the foreground, and applies each push to the
// games and friends models and, when that screen is shown, to the home feed
// and the play-a-friend list. Every connection reloads both lists; pushes of
// a kind whose list is reloading wait and are applied after it.
class SocketMangerScenario : public Scenario {
public:
    // The channel reads the server address of `api`.
    explicit SocketMangerScenario(Api& api);
    SocketMangerScenario();
    ~SocketMangerScenario() override;

    SocketManger& getSocketManger() { return socketManger; }
    bool isGamesLoading() const { return gamesLoading.load(); }
    bool isFriendsLoading() const { return friendsLoading.load(); }

private:
    void onEmailConfirmed();
    void onGameUpdate(const ApiObject& game);
    void onFriendUpdate(const FriendModel& record, bool front);
    void onFriendRemoved(const std::string& id);
    void onGameRemoved(const std::string& id);
    void reload();
    void gamesLoaded();
    void friendsLoaded();
    void refreshPlayAFriend();
    bool onHome();

    SocketManger socketManger;
    std::atomic<bool> gamesLoading{false};
    std::atomic<bool> friendsLoading{false};
    std::vector<ApiObject> pendingGames;
    std::vector<std::string> pendingRemovedGameIds;
    std::vector<FriendModel> pendingFriends;
    std::vector<std::string> pendingRemovedFriendIds;
    // Reloads that end after the scenario is gone find it expired.
    std::shared_ptr<SocketMangerScenario*> self = std::make_shared<SocketMangerScenario*>(this);
};

}  // namespace zv
