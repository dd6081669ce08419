/*
 * Starts a fake socket server by constructing it, checks its addresses and its answers with no
 * client connected, stops it, and then checks what a failed start reports.
 */
#include "support/FakeSocketServer.h"

#include <gtest/gtest.h>

#include <cstdlib>

using testing_support::FakeSocketServer;

TEST(FakeSocketServerLifecycle, StartsOnAnEphemeralPortAndStopsOnSigterm) {
    FakeSocketServer server;
    ASSERT_TRUE(server.isRunning()) << server.startError();
    EXPECT_GT(server.port(), 0);
    EXPECT_EQ(server.url(), "ws://127.0.0.1:" + std::to_string(server.port()));
    EXPECT_EQ(server.v3Url("close,drop"), server.url() + "/v3?fault=close,drop");
    EXPECT_TRUE(server.clients().empty());
    EXPECT_TRUE(server.received().empty());
    // Zero means the server runs but has no clients; after stop() the same call gives -1.
    EXPECT_EQ(server.push("nobody listens"), 0);
    EXPECT_TRUE(server.greet("hello"));
    EXPECT_TRUE(server.reset());
    EXPECT_TRUE(server.stop());
    EXPECT_FALSE(server.isRunning());
    EXPECT_EQ(server.push("gone"), -1);
}

TEST(FakeSocketServerLifecycle, ReportsAFailedStartWithItsLog) {
    // Set before the constructor, which does the starting, and unset right after it so later tests
    // in this process don't inherit the bad path.
    setenv("ZV_FAKE_SOCKET_SERVER", "/nonexistent/socket_server.py", 1);
    FakeSocketServer server;
    unsetenv("ZV_FAKE_SOCKET_SERVER");
    EXPECT_FALSE(server.isRunning());
    EXPECT_NE(server.startError().find("ended before it was ready"), std::string::npos) << server.startError();
    EXPECT_NE(server.startError().find("socket_server.py"), std::string::npos) << server.startError();
}
