#pragma once

#include "account/AccountFixture.h"

#include "account/socket/SocketManger.h"

#include "engine/network/SocketIO.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace api_test {

// A session on the fake game server whose socket channel the game reaches
// over wss with the run's key. Tear-down ends every socket.io client.
class SocketFixture : public account_test::AccountFixture {
protected:
    void SetUp() override {
        AccountFixture::SetUp();
        savedSettings_ = zv::SocketManger::settings();
        zv::SocketManger::settings() = {"wss", server.socketPort(), server.socketKey()};
        userId = state()["profile"]["id"].GetString();
        ASSERT_FALSE(userId.empty());
    }

    void TearDown() override {
        engine::network::SocketIO::getInstance()->shutdown();
        // The clients' last reports and the autorelease pool let them go.
        step();
        zv::SocketManger::settings() = savedSettings_;
        AccountFixture::TearDown();
    }

    // Until the server holds `count` subscription attempts.
    bool subscriptions(size_t count) {
        return waitFor([&] { return server.socketSubscriptionAttempts().size() >= count; }, std::chrono::seconds(20));
    }
    // Until the server sees `count` connected clients.
    bool connected(size_t count) {
        return waitFor([&] { return server.socketConnectedCount() == count; }, std::chrono::seconds(20));
    }
    // The key is in no line of either log.
    void expectKeyNotLogged() { expectNotLogged(zv::SocketManger::settings().authKey); }

    std::string userId;

private:
    zv::SocketManger::Settings savedSettings_;
};

}  // namespace api_test
