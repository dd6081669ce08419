/*
 * Runs a SocketManger against the fake server's socket channel and checks its subscription text,
 * its dispatch of messages, its retries and its clean-up. make() wires the listeners to the shared
 * `events` list and `connects` counter, and subscribed() brings the manager to a working
 * connection. The tests then push messages or close the connection from the server's side, and
 * advance() moves the clock so that the retry delay passes without real waiting. The socket
 * settings belong to the class and not to one manager, so a changed key or port has to be put back
 * before a later connect that needs the real one.
 */
#include "api/SocketFixture.h"

#include "account/friends/FriendModel.h"
#include "core/json/ApiObject.h"
#include "account/socket/SocketManger.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using api_test::SocketFixture;
using zv::SocketManger;

// Both arguments are JSON fragments with any quotes included, so a case can ask for the number 42
// or the text "42". The spaces after the commas belong to the expected bytes.
std::string subscriptionText(const std::string& keyJson, const std::string& userJson) {
    return R"({"jsonrpc":"2.0", "id":"1", "method":"feed.onUpdate", "params":{"authkey":)" + keyJson +
           R"(, "userid":)" + userJson + "}}";
}

// A loopback port nobody listens on.
int refusedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, which lets the kernel pick a free one at bind; getsockname then reads the
    // choice back.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    // The socket was bound but never listened, and closing it frees the port, so a connect there
    // is refused. The number is no longer reserved from here on and is meant for use right away.
    close(fd);
    return ntohs(address.sin_port);
}

class SocketMangerTest : public SocketFixture {
protected:
    void TearDown() override {
        // The manager goes first, while the api it was built on and the fixture's server still
        // exist. Its listeners also write to members of this object.
        manager.reset();
        SocketFixture::TearDown();
    }

    // A manager whose listeners write what they get to `events`.
    void make(const std::string& id) {
        // The assignment destroys an earlier manager only after the new one has been built. A test
        // that needs the old connection gone first resets the manager itself and waits for
        // connected(0). `connects` starts again at 0, but `events` keeps its entries.
        manager = std::make_unique<SocketManger>(api);
        connects = 0;
        manager->setIdUser(id);
        manager->setSocketConnectdListener([this](void* argument) {
            EXPECT_EQ(argument, nullptr);
            ++connects;
        });
        manager->setEmailConfirmationListener([this](void*) { events.push_back("confirm"); });
        manager->setGameListUpdateListener([this](void* argument) {
            // The payload comes as a bare pointer, so each cast has to name the type the manager
            // passes: an ApiObject for games, a FriendModel for friends, a std::string for
            // removals.
            const auto& game = *static_cast<zv::ApiObject*>(argument);
            const std::string image = game["friend"]["image"].getString();
            // The disk is looked at inside the callback, so ":disk" shows that the picture was
            // there at the moment of delivery and not just some time later.
            events.push_back("game:" + game["id"].getString() + ":" + image + (onDisk(image) ? ":disk" : ":missing"));
        });
        // Makes one callback per kind of friend event. The callback keeps the pointer `name`, so
        // the text has to outlive the manager, as the literals below do.
        auto friendListener = [this](const char* name) {
            return [this, name](void* argument) {
                const auto& record = *static_cast<zv::FriendModel*>(argument);
                const std::string image = record.getAvatar();
                events.push_back(std::string(name) + ":" + record.getId() + ":" + record.getNickname() + ":" + image +
                                 (onDisk(image) ? ":disk" : ":missing"));
            };
        };
        manager->setFriendListUpdateListener(friendListener("friend"));
        manager->setV3FriendsAddListener(friendListener("friendFront"));
        manager->setV3GameRemoveListener(
            [this](void* argument) { events.push_back("removeGame:" + *static_cast<std::string*>(argument)); });
        manager->setV3FriendsRemoveListener(
            [this](void* argument) { events.push_back("removeFriend:" + *static_cast<std::string*>(argument)); });
    }

    // Connected, and the channel holds the subscription for the player.
    bool subscribed(size_t attempts = 1) {
        make(userId);
        manager->connect();
        // Both ends are awaited, since the server's record of the subscription and the connect
        // callback on this side need not come at the same moment.
        return subscriptions(attempts) && waitFor([this] { return connects >= 1; });
    }

    // A short real-time look for something that must not happen.
    bool quietly(const std::function<bool()>& predicate) {
        // Callers expect false, so a passing check lasts the whole 400 ms, on top of the virtual
        // time moved by advance().
        return waitFor(predicate, std::chrono::milliseconds(400));
    }

    // The id as JSON text, quotes included. A test that wants the numeric form passes the bare
    // userId.
    std::string user() const { return "\"" + userId + "\""; }

    // Until `count` events have come.
    bool events_(size_t count) {
        // More events than `count` also end the wait; the callers' later comparison of the whole
        // list catches a surplus.
        return waitFor([&] { return events.size() >= count; }, std::chrono::seconds(20));
    }

    // After the server's close, the manager has heard of it.
    bool closedByServer() {
        if (server.socketClose() != 1) return false;
        // Callers move the clock right after this. If the manager had not yet heard of the close,
        // that time would pass before its retry was scheduled.
        return waitFor([this] { return manager->getClient() == nullptr; });
    }

    std::unique_ptr<SocketManger> manager;
    std::vector<std::string> events;
    int connects = 0;
};

TEST_F(SocketMangerTest, TheSubscriptionIsWrittenByteForByteOncePerConnect) {
    struct Case {
        const char* name;
        std::string key;
        std::string id;
        std::string expected;
        // The server's verdict on the subscription: true just for the case that sends both its own
        // key and the player's id.
        bool accepted;
    };
    const std::string key = server.socketKey();
    const std::vector<Case> cases = {
        {"a digit id as a number", key, userId, subscriptionText("\"" + key + "\"", userId), true},
        {"another id as a string", key, "p-7", subscriptionText("\"" + key + "\"", "\"p-7\""), false},
        {"a leading zero keeps it a string", key, "07", subscriptionText("\"" + key + "\"", "\"07\""), false},
        {"a key with a quote, escaped", "ab\"c\\d", userId, subscriptionText(R"("ab\"c\\d")", userId), false},
    };
    // Runs on across the cases because the server keeps its message list. Case 3 must bring the
    // list to exactly 3, so a second subscription on one connection would fail.
    size_t sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SocketManger::settings().authKey = c.key;
        make(c.id);
        manager->connect();
        ASSERT_TRUE(subscriptions(++sent));
        std::vector<std::string> messages = server.socketMessages();
        ASSERT_EQ(messages.size(), sent);
        EXPECT_EQ(messages.back(), c.expected);
        EXPECT_EQ(server.socketSubscriptionAttempts().back().second, c.accepted);
        EXPECT_EQ(connects, 1);
        expectKeyNotLogged();
        manager.reset();
        // The next case starts with no client connected, so its message cannot come from a
        // connection of this one.
        ASSERT_TRUE(connected(0));
    }
    // The connects below need the server's real key again.
    SocketManger::settings().authKey = key;
    // The log shows one star for each character of the key, so a key of four characters reads
    // "****" and just its length is visible.
    EXPECT_TRUE(log().contains("Socket send data: " + subscriptionText("\"" + std::string(key.size(), '*') + "\"",
                                                                       userId)));

    // Each new connection subscribes again, after the retry.
    make(userId);
    manager->connect();
    ASSERT_TRUE(subscriptions(++sent));
    ASSERT_TRUE(closedByServer());
    advance(SocketManger::kRetrySeconds);
    ASSERT_TRUE(subscriptions(++sent));
    // `sent` is 6 here: four cases, one new connection and its retry. Index 4 is therefore the
    // message before the last, and the retry has to repeat it exactly.
    EXPECT_EQ(server.socketMessages().back(), server.socketMessages()[sent - 2]);
    EXPECT_EQ(connects, 2);
    expectKeyNotLogged();
    EXPECT_TRUE(log().contains("--- SocketManger::onClose"));
}

TEST_F(SocketMangerTest, WithoutAUserIdConnectIsReportedAndNothingIsSent) {
    make("");
    manager->connect();
    // The connect listener runs even though no subscription is written, so a connection alone does
    // not mean that the channel knows the player.
    ASSERT_TRUE(waitFor([this] { return connects == 1; }));
    ASSERT_TRUE(connected(1));
    // The channel answers a later request only after it has read this one's.
    EXPECT_EQ(server.feed(user(), "user.confirm", "[]"), 0);
    EXPECT_FALSE(waitFor([this] { return !server.socketMessages().empty(); }, std::chrono::milliseconds(300)));
    EXPECT_TRUE(log().contains("Socket idUser empty "));
}

TEST_F(SocketMangerTest, MessagesReachTheirListenersAfterTheirPictures) {
    ASSERT_TRUE(subscribed());
    struct Case {
        const char* name;
        // A feed push ("type", "data") or, with `raw`, the text as it is.
        std::string type;
        std::string data;
        std::string raw;
        std::vector<std::string> expected;
        // Sends the player's id as a bare number instead of a quoted text. Both forms have to be
        // taken as the same player.
        bool numericUser = false;
    };
    const std::string id = userId;
    auto rawFor = [](const std::string& userJson, const std::string& rest) {
        // `rest` brings its own leading comma, and the two braces at the end close "result" and
        // the message.
        return R"({"jsonrpc":"2.0","result":{"user":)" + userJson + rest + "}}";
    };
    const std::vector<Case> cases = {
        {"another user", "", "", rawFor("\"999\"", R"(,"type":"v3.game.remove","data":["g1"])"), {}},
        {"a numeric user", "v3.game.remove", R"(["g1"])", "", {"removeGame:g1"}, true},
        {"three removal ids in order", "v3.game.remove", R"(["a",7,"c"])", "", {"removeGame:a", "removeGame:7",
                                                                                "removeGame:c"}},
        {"a friend removed", "v3.friends.remove", R"(["103"])", "", {"removeFriend:103"}},
        {"a game update", "game.update", R"([{"id":"g9","friend":{"id":"103","image":"cleo.jpg"}}])", "",
         {"game:g9:cleo.jpg:disk"}},
        {"a v3 game update of two", "v3.game.update",
         R"([{"id":"g1","friend":{"id":"104","image":"dario.jpg"}},{"id":"g2","friend":{"id":"105","image":"edda.png"}}])",
         "", {"game:g1:dario.jpg:disk", "game:g2:edda.png:disk"}},
        {"a friend added", "friends.add", R"([{"id":"104","userName":"Dario","image":"dario_8x8.jpg"}])", "",
         {"friend:104:Dario:dario_8x8.jpg:disk"}},
        {"a friend added in front", "v3.friends.add", R"([{"id":"106","userName":"Femi","image":"femi.jpg"}])", "",
         {"friendFront:106:Femi:femi.jpg:disk"}},
        {"escapes", "friends.add", R"([{"id":"107","userName":"a\"b\\c\u00e9\/","image":"esc.png"}])", "",
         {"friend:107:a\"b\\c\xc3\xa9/:esc.png:disk"}},
        {"an empty data", "game.update", "[]", "", {}},
        {"an unknown type", "game.other", R"([{"id":"g3"}])", "", {}},
        {"not JSON", "", "", "{\"result\":", {}},
        {"no result", "", "", R"({"jsonrpc":"2.0","error":{}})", {}},
        {"a result that is no object", "", "", R"({"jsonrpc":"2.0","result":[1]})", {}},
        {"a user that is neither text nor integer", "", "", rawFor("true", R"(,"type":"user.confirm","data":[])"), {}},
        {"a fractional user", "", "", rawFor(id + ".5", R"(,"type":"user.confirm","data":[])"), {}},
        {"a type that is no text", "", "", rawFor(user(), R"(,"type":null,"data":[])"), {}},
        {"data that is no array", "", "", rawFor(user(), R"(,"type":"v3.game.remove","data":"g1")"), {}},
        {"records that are no objects", "game.update", R"([5,"x"])", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        if (c.raw.empty()) {
            ASSERT_EQ(server.feed(c.numericUser ? id : user(), c.type, c.data), 1);
        } else {
            ASSERT_EQ(server.socketPush(c.raw), 1);
        }
        if (!c.expected.empty()) {
            // Records with pictures wait for their download, so the confirmation sent below could
            // overtake them. Waiting for them first keeps "confirm" the last event.
            ASSERT_TRUE(events_(c.expected.size()));
        }
        // A confirmation after it shows that the message has been handled.
        ASSERT_EQ(server.feed(user(), "user.confirm", "[]"), 1);
        ASSERT_TRUE(waitFor([this] { return !events.empty() && events.back() == "confirm"; }));
        // Takes the confirmation off again, leaving just the events of the case itself for the
        // comparison.
        events.pop_back();
        EXPECT_EQ(events, c.expected);
    }
    EXPECT_TRUE(log().contains("Socket message dropped: \"data\" is not an array"));
    EXPECT_TRUE(log().contains("Socket message dropped: \"result\" is not an object"));
    EXPECT_TRUE(log().contains("v3.game.remove"));
    expectKeyNotLogged();
}

TEST_F(SocketMangerTest, ATypeWithoutListenerFetchesNothing) {
    ASSERT_TRUE(subscribed());
    // An empty function stands for having no listener.
    manager->setGameListUpdateListener({});
    // Clears the recorded requests, so that any picture request found at the end was caused by
    // this message. The socket connection lives on, as the next feed still reaches one client.
    server.reset();
    ASSERT_EQ(server.feed(user(), "game.update", R"([{"id":"g9","friend":{"id":"103","image":"nobody.jpg"}}])"), 1);
    ASSERT_EQ(server.feed(user(), "user.confirm", "[]"), 1);
    ASSERT_TRUE(waitFor([this] { return events == std::vector<std::string>{"confirm"}; }));
    EXPECT_TRUE(pictureRequests().empty());
}

TEST_F(SocketMangerTest, AFailedPictureDeliversNoneOfItsRecords) {
    ASSERT_TRUE(subscribed());
    int failures = 0;
    zv::AvatarModel::setNetworkFailListener([&failures](void*) { ++failures; });
    ASSERT_TRUE(server.replyStatus(picturePath("gone.jpg"), 404));
    // Only the second picture fails, yet g1 must not be delivered either: the records of one
    // message wait for all of its pictures.
    ASSERT_EQ(server.feed(user(), "game.update",
                          R"([{"id":"g1","friend":{"image":"ok.jpg"}},{"id":"g2","friend":{"image":"gone.jpg"}}])"),
              1);
    ASSERT_TRUE(waitFor([&failures] { return failures == 1; }, std::chrono::seconds(30)));
    // Lets outstanding work finish, so that a late event for g1 would already be in the list when
    // it is checked.
    settle();
    pump();
    EXPECT_TRUE(events.empty());
}

TEST_F(SocketMangerTest, OneConnectionSurvivesClosesErrorsAndRetries) {
    ASSERT_TRUE(subscribed());
    size_t attempts = 1;
    // Expects one retry and raises `attempts` by one, so the counts further down depend on how
    // often this has run. A failing ASSERT in here leaves just the lambda, not the test.
    auto retried = [&](const char* what) {
        SCOPED_TRACE(what);
        // Not before the 5 s are over.
        advance(SocketManger::kRetrySeconds - 0.1);
        EXPECT_FALSE(quietly([&] { return server.socketConnectedCount() > 0; }));
        EXPECT_EQ(server.socketSubscriptionAttempts().size(), attempts);
        // 4.9 s have passed so far; 0.2 more makes 5.1 and crosses the delay.
        advance(0.2);
        ASSERT_TRUE(subscriptions(++attempts));
        ASSERT_TRUE(connected(1));
        EXPECT_TRUE(server.socketSubscriptionAttempts().back().second);
    };

    // The server closes, three times in a row.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(closedByServer());
        ASSERT_TRUE(connected(0));
        retried("a close");
    }

    // A refused port: the error retries too, until the port answers.
    const int port = SocketManger::settings().port;
    // The close below makes the retry go to this port. The server never sees that try, so
    // `attempts` stays as it is.
    SocketManger::settings().port = refusedPort();
    ASSERT_TRUE(closedByServer());
    advance(SocketManger::kRetrySeconds);
    ASSERT_TRUE(waitFor([this] { return log().contains("--- SocketManger::onError data: "); }));
    ASSERT_TRUE(waitFor([this] { return manager->getClient() == nullptr; }));
    // Put back before the clock moves, because the retry after the error has to find the real
    // port.
    SocketManger::settings().port = port;
    retried("a refused port");

    // A reconnect while connected keeps the connection: no second subscription.
    manager->reconnect();
    manager->reconnect();  // replaces the first
    advance(SocketManger::kRetrySeconds + 1);
    EXPECT_FALSE(quietly([&] { return server.socketSubscriptionAttempts().size() > attempts; }));
    EXPECT_EQ(server.socketConnectedCount(), 1u);
    // One callback for each connection that was made: the first, three after closes and one after
    // the refused port give 5. The refused try adds none.
    EXPECT_EQ(connects, static_cast<int>(attempts));

    // A changed address: the old connection goes, the new one subscribes.
    api.setServerAddress("localhost:" + std::to_string(server.port()));
    // The name leads to the same server, so just the text of the address differs. That alone has
    // to replace the connection, whereas reconnect() with an unchanged address kept it.
    manager->connect();
    ASSERT_TRUE(subscriptions(++attempts));
    ASSERT_TRUE(connected(1));
    EXPECT_NE(manager->getClient()->getUri().find("localhost"), std::string::npos);
    // Dropping the old connection must not start a retry of its own; past the delay there is still
    // one connection and no further subscription.
    advance(SocketManger::kRetrySeconds + 1);
    EXPECT_EQ(server.socketConnectedCount(), 1u);
    EXPECT_EQ(server.socketSubscriptionAttempts().size(), attempts);
    expectKeyNotLogged();
}

TEST_F(SocketMangerTest, TheAddressDropsTheServersHttpsPort) {
    make(userId);
    SocketManger::settings() = {"ws", 8081, "k"};
    api.setServerAddress("127.0.0.1:18443");
    EXPECT_EQ(manager->socketAddress(), "ws://127.0.0.1:8081");
    api.setServerAddress("game.example.org");
    EXPECT_EQ(manager->socketAddress(), "ws://game.example.org:8081");
    // The colons inside the brackets belong to the host; just the part after the closing bracket
    // is the port to be dropped.
    api.setServerAddress("[::1]:18443");
    EXPECT_EQ(manager->socketAddress(), "ws://[::1]:8081");
}

TEST_F(SocketMangerTest, ADestroyedManagerLeavesItsClientAndItsRetry) {
    ASSERT_TRUE(subscribed());
    // Leaves a retry pending, so the reset below has to end both the open connection and the
    // timer. A timer that still fired would show up as a second subscription.
    manager->reconnect();
    manager.reset();
    ASSERT_TRUE(connected(0));
    advance(SocketManger::kRetrySeconds + 1);
    EXPECT_FALSE(quietly([this] { return server.socketConnectedCount() > 0; }));
    EXPECT_EQ(server.socketSubscriptionAttempts().size(), 1u);
}

}  // namespace
