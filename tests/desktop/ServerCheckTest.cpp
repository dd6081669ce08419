#include "desktop/ServerCheck.h"

#include "api/Api.h"
#include "engine/storage/UserDefault.h"
#include "support/ServerFixture.h"

#include <gtest/gtest.h>

namespace {

class ServerCheckTest : public testing_support::ServerFixture {
protected:
    zv::Api api;
};

TEST_F(ServerCheckTest, LoadsTheServicesAndOpensASessionThroughTheStoredAddress) {
    desktop::ServerCheck check(server.address(), server.caFile(), api);
    ASSERT_TRUE(check.run(std::chrono::seconds(30))) << check.failure();
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey(desktop::ServerCheck::kServerAddressKey),
              server.address());
    EXPECT_EQ(check.servicesLoaded(), (std::vector<std::string>{"Auth", "Friends", "Game", "GameWithFriend",
                                                                "Logging", "Purchases", "Tips"}));
    EXPECT_TRUE(check.hasSession());
    EXPECT_EQ(server.sessionCount(), 1);

    // The session id is neither shown nor logged.
    auto created = server.requests("Auth.createSession");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_NE(created[0].body.find("\"deviceType\""), std::string::npos);
    EXPECT_NE(created[0].body.find("\"deviceInfo\":{"), std::string::npos);
    EXPECT_EQ(check.maskedSessionId(), "******** (32 characters)");
    EXPECT_TRUE(log().contains("--- api call createSession resp: "));
    for (const auto& line : log().lines()) {
        if (line.find("createSession resp") != std::string::npos) {
            EXPECT_NE(line.find("\"result\":\"***\""), std::string::npos) << line;
        }
    }
}

TEST_F(ServerCheckTest, ARefusedSessionIsAFailure) {
    ASSERT_TRUE(server.replyStatus("Auth.createSession", 500));
    desktop::ServerCheck check(server.address(), server.caFile(), api);
    EXPECT_FALSE(check.run(std::chrono::seconds(30)));
    EXPECT_FALSE(check.hasSession());
    EXPECT_FALSE(check.failure().empty());
    EXPECT_EQ(server.count("Auth.createSession"), 5u);
}

TEST_F(ServerCheckTest, AnUnreachableServerIsAFailure) {
    server.stop();
    desktop::ServerCheck check("127.0.0.1:1", "", api);
    EXPECT_FALSE(check.run(std::chrono::seconds(30)));
    EXPECT_EQ(check.failure(), "a service description did not load");
}

}  // namespace
