/*
 * Feeds pushes through a fake server's socket and checks what the socket scenario does to the
 * games, the friends, the profile and the screen controllers. A push normally changes the model at
 * once and a controller only when its screen is the current one. After a connection the scenario
 * reloads games and friends, and list pushes that arrive meanwhile wait for the reload. Tests keep
 * that window open by holding the server's replies, and close it by releasing them.
 */
#include "api/AppFixture.h"

#include "app/SocketMangerScenario.h"
#include "game/games/GameModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace {

using api_test::AppFixture;

// Gives a test a loaded profile, one socket connection whose first reload is over, and empty game
// lists. The screen shown is whatever name the test puts in screens.current.
class SocketMangerScenarioTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        bool loaded = false;
        // The profile is loaded before start-up is declared over, because the socket subscribes
        // under the player's id.
        models->playerProfile.load([&loaded](void*) { loaded = true; }, {});
        ASSERT_TRUE(waitFor([&loaded] { return loaded; }, std::chrono::seconds(20)));
        publish("app.init.ended");
        ASSERT_TRUE(subscriptions(1));
        // The first connection starts a reload of its own. Clearing the games before it ends would
        // let its reply fill them again.
        ASSERT_TRUE(reloaded());
        settle();
        pump();
        // Each test starts without games: none on the server, in the model or the feed.
        ASSERT_TRUE(server.patchSession(sid, R"({"games":[]})"));
        // Friends stay as loaded, which is why the tests look at the front or back of that list
        // and not at its whole content.
        models->games.getGames().clear();
        ctrls().homeScreenCtrl.setGames(std::vector<zv::GameModel>());
    }

    zv::SocketMangerScenario& socket() { return standing().socketMangerScenario; }
    bool reloaded() {
        // Games and friends load separately and may finish in either order, so both flags have to
        // be down.
        return eventually([this] { return !socket().isGamesLoading() && !socket().isFriendsLoading(); });
    }
    // Steps frames while it waits, for results that need the game loop as well as the network. The
    // condition is tested before the first step, so one that already holds costs no frame. After
    // 20 seconds of real time it gives up with false.
    bool eventually(const std::function<bool()>& predicate) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!predicate()) {
            if (std::chrono::steady_clock::now() > end) return false;
            step();
            // The condition here never holds, so this is simply a 5 ms pause that gives the
            // network time between frames.
            waitFor([] { return false; }, std::chrono::milliseconds(5));
        }
        return true;
    }
    std::string user() const { return "\"" + userId + "\""; }
    // A push, and a confirmation after it to know it has been handled.
    void push(const std::string& type, const std::string& data) {
        // A failed assertion leaves only this helper; the calling test carries on and usually
        // fails at its next wait.
        ASSERT_EQ(server.feed(user(), type, data), 1);
    }
    std::vector<std::string> friendIds() {
        std::vector<std::string> ids;
        for (const auto& record : models->friends.getFriends()) ids.push_back(record.getId());
        return ids;
    }
    // Reads the home screen's own list, which can differ from the model: a game pushed while
    // another screen is shown is in gameIds() but not here.
    std::vector<std::string> feedIds() {
        std::vector<std::string> ids;
        const zv::ApiObject& feed = ctrls().homeScreenCtrl.getGames();
        for (int i = 0; i < feed.size(); ++i) ids.push_back(feed[i]["id"].getString());
        return ids;
    }
    std::vector<std::string> gameIds() const {
        std::vector<std::string> ids;
        for (const zv::GameModel& game : models->games.getGames()) ids.push_back(game.getId());
        return ids;
    }
};

TEST_F(SocketMangerScenarioTest, PushesDuringAReloadWaitForItAndFollowItInOrder) {
    // The server goes on listing g2 throughout, so the reload itself would bring it back. Only a
    // remembered removal can keep it out of the final list.
    ASSERT_TRUE(server.patchSession(sid, R"({"games":[{"id":"g2","stage":"wait","friend":{"id":"103"}}]})"));
    zv::ApiObject record;
    record.parseJSON(R"({"id":"g2","stage":"wait","friend":{"id":"103"}})");
    zv::GameModel held;
    held.setGameData(record);
    models->games.refreshGame(held);
    screens.current = "HomeScreenState";
    // Both replies are held, so pushes for games and for friends alike arrive while their lists
    // are still loading.
    ASSERT_TRUE(server.hold("GameWithFriend.getCurrentGames"));
    ASSERT_TRUE(server.hold("Friends.getFriendList"));
    // The server closes; the retry connects and reloads both lists.
    ASSERT_EQ(server.socketClose(), 1);
    // The first attempt was made in SetUp, the second is the reconnect.
    ASSERT_TRUE(eventually([this] { return server.socketSubscriptionAttempts().size() == 2; }));
    ASSERT_TRUE(waitForRequests("Friends.getFriendList", 1));
    ASSERT_TRUE(socket().isGamesLoading());

    const std::vector<std::string> friendsBefore = friendIds();
    push("game.update", R"([{"id":"g1","friend":{"id":"104","image":"dario.jpg"}}])");
    push("v3.game.remove", R"(["g2"])");
    push("v3.friends.add", R"([{"id":"p106","userName":"Femi","image":"femi.jpg"}])");
    push("v3.friends.remove", R"(["p103"])");
    // A confirmation does not wait for the reload. Sent last, its visible effect tells that the
    // four pushes before it have been received, so the unchanged lists below mean queued and not
    // merely late.
    push("user.confirm", "[]");
    ASSERT_TRUE(eventually([this] { return ctrls().homeScreenCtrl.isEmailVerificationRowHidden(); }));
    pump();
    // Nothing applied yet.
    EXPECT_EQ(gameIds(), std::vector<std::string>{"g2"});
    EXPECT_EQ(friendIds(), friendsBefore);
    // Either state of the feed is acceptable at this point; what must not show yet is g1.
    EXPECT_TRUE(feedIds().empty() || feedIds() == std::vector<std::string>{"g2"});

    server.release("GameWithFriend.getCurrentGames");
    server.release("Friends.getFriendList");
    ASSERT_TRUE(reloaded());
    // The removal first, then the list, then the update: the game removed
    // during the reload stays removed.
    EXPECT_EQ(gameIds(), std::vector<std::string>{"g1"});
    EXPECT_EQ(feedIds(), std::vector<std::string>{"g1"});
    // A queued v3 addition is placed as an addition: at the end.
    std::vector<std::string> friends = friendIds();
    ASSERT_FALSE(friends.empty());
    EXPECT_EQ(friends.back(), "p106");
    EXPECT_EQ(std::count(friends.begin(), friends.end(), "p103"), 0);
    // Home is the current screen, so the play-a-friend list is not set even though friends
    // changed.
    EXPECT_EQ(ctrls().playAFriendScreenCtrl.getSetFriendsCount(), 0);
}

TEST_F(SocketMangerScenarioTest, OutsideAReloadPushesApplyAtOnceAndTouchOnlyTheShownScreen) {
    // Not on home: the model only.
    screens.current = "StatScreenState";
    push("game.update", R"([{"id":"g5","friend":{"id":"104","image":"dario.jpg"}}])");
    ASSERT_TRUE(eventually([this] { return gameIds() == std::vector<std::string>{"g5"}; }));
    EXPECT_TRUE(feedIds().empty());
    // On home: the feed too.
    screens.current = "HomeScreenState";
    push("v3.game.update", R"([{"id":"g6","friend":{"id":"105","image":"edda.png"}}])");
    ASSERT_TRUE(eventually([this] { return gameIds().size() == 2; }));
    // The feed gains only the pushed game. The model now holds g5 and g6, but g5 came while
    // another screen was shown and is not added afterwards.
    EXPECT_EQ(feedIds(), std::vector<std::string>{"g6"});
    // The unknown id is passed over without stopping the removal of g6: the model goes from two
    // games to one.
    push("v3.game.remove", R"(["g6","nobody"])");
    ASSERT_TRUE(eventually([this] { return gameIds().size() == 1; }));
    EXPECT_TRUE(feedIds().empty());

    // A v3 addition goes first; the play-a-friend list follows when shown.
    screens.current = "PlayAFriendScreenState";
    push("v3.friends.add", R"([{"id":"p106","userName":"Femi","image":"femi.jpg"}])");
    ASSERT_TRUE(eventually([this] { return ctrls().playAFriendScreenCtrl.getSetFriendsCount() == 1; }));
    EXPECT_EQ(friendIds().front(), "p106");
    EXPECT_EQ(ctrls().playAFriendScreenCtrl.getFriends().front().getId(), "p106");
    screens.current = "HomeScreenState";
    // The older event appends, whereas its v3 form outside a reload puts the friend in front.
    push("friends.add", R"([{"id":"p105","userName":"Edda","image":"edda.png"}])");
    ASSERT_TRUE(eventually([this] { return friendIds().back() == "p105"; }));
    push("v3.friends.remove", R"(["p106"])");
    ASSERT_TRUE(eventually([this] { return friendIds().front() != "p106"; }));
    // The removal came with home shown, so the count stays at the one set made earlier.
    EXPECT_EQ(ctrls().playAFriendScreenCtrl.getSetFriendsCount(), 1);
}

TEST_F(SocketMangerScenarioTest, AConfirmationMarksTheProfileAndHomeWhenShown) {
    // The order matters: nothing in the loop shows the row again, so the screen that must leave it
    // alone goes first.
    for (const char* state : {"StatScreenState", "HomeScreenState"}) {
        SCOPED_TRACE(state);
        // Back to 1 on each pass, or the second would succeed on the level left by the first.
        models->playerProfile.getJSON()["authLevel"] = 1;
        screens.current = state;
        push("user.confirm", "[]");
        ASSERT_TRUE(eventually([this] { return models->playerProfile.getJSON()["authLevel"].getInt() == 2; }));
        EXPECT_EQ(ctrls().homeScreenCtrl.isEmailVerificationRowHidden(), std::string(state) == "HomeScreenState");
    }
}

TEST_F(SocketMangerScenarioTest, ASecondConnectionDuringAReloadRunsBothCompletions) {
    ASSERT_TRUE(server.hold("GameWithFriend.getCurrentGames", 30, 1));
    ASSERT_EQ(server.socketClose(), 1);
    ASSERT_TRUE(eventually([this] { return server.socketSubscriptionAttempts().size() == 2; }));
    ASSERT_TRUE(socket().isGamesLoading());
    // Closed again while the first reload is unanswered, so the next connection starts a second
    // one over it.
    ASSERT_EQ(server.socketClose(), 1);
    ASSERT_TRUE(eventually([this] { return server.socketSubscriptionAttempts().size() == 3; }));
    ASSERT_TRUE(waitForRequests("GameWithFriend.getCurrentGames", 2));
    push("game.update", R"([{"id":"g7","friend":{"id":"104","image":"dario.jpg"}}])");
    server.release("GameWithFriend.getCurrentGames");
    ASSERT_TRUE(reloaded());
    settle();
    pump();
    // The server lists no games, so g7 can come only from the queued push. It has to survive both
    // completions and appear once.
    EXPECT_EQ(gameIds(), std::vector<std::string>{"g7"});
    EXPECT_EQ(server.socketConnectedCount(), 1u);
}

TEST_F(SocketMangerScenarioTest, TheForegroundAsksForAReconnect) {
    ASSERT_EQ(server.socketClose(), 1);
    // The request is sent only once the closed client has been let go, so it meets a scenario
    // without a connection.
    ASSERT_TRUE(waitFor([this] { return socket().getSocketManger().getClient() == nullptr; }));
    publish("websocket.reconect");
    ASSERT_TRUE(eventually([this] { return server.socketSubscriptionAttempts().size() == 2; }));
    // One live connection: the request must not leave a second beside it.
    EXPECT_EQ(server.socketConnectedCount(), 1u);
}

}  // namespace
