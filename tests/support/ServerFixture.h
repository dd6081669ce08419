#pragma once

#include "api/HttpClient.h"
#include "core/config/Config.h"
#include "engine/storage/FileUtils.h"
#include "engine/base/Ref.h"
#include "support/EngineFixture.h"
#include "support/FakeGameServer.h"
#include "support/ObjectCensus.h"
#include "support/ServedFrames.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace testing_support {

// A fresh engine, the fake game server and a fresh HTTP client that trusts
// the server's certificate authority, set up as the launch does. Tear-down
// detaches the client, waits until it has deleted itself and checks that no
// engine object leaked.
class ServerFixture : public EngineFixture {
protected:
    using Client = zv::network::newclass::HttpClient;

    // Requests that arrived for `tries` tries of a call whose connection the
    // server drops: a drop on a kept connection looks like a stale one, so
    // the client sends it again on a new connection, and libcurl retries a
    // dead reused connection once on its own; each try arrives one to three
    // times.
    static testing::AssertionResult droppedTriesArrived(size_t arrived, size_t tries) {
        if (arrived >= tries && arrived <= 3 * tries) return testing::AssertionSuccess();
        return testing::AssertionFailure() << arrived << " requests for " << tries << " tries";
    }

    void SetUp() override {
        ASSERT_TRUE(server.isRunning()) << server.startError();
        census_ = std::make_unique<ObjectCensus>();
        engine::FileUtils::getInstance()->setWritablePath(writablePath());
        client = Client::getInstance();
        client->setTimeoutForConnect(zv::Config::getInstance()->connectTimeout);
        client->setTimeoutForRead(zv::Config::getInstance()->readTimeout);
        client->setSSLVerification(server.caFile());
    }

    void TearDown() override {
        Client::destroyInstance();
        EXPECT_TRUE(waitFor([] { return Client::getLiveInstanceCount() == 0; }, std::chrono::seconds(20)));
        if (countRefs) {
            EXPECT_EQ(census_->changes(), "");
        }
    }

    // Until every transfer has ended and its reply has been handed to the
    // main thread and run: then nothing more can arrive.
    bool settle() {
        return waitFor([this] { return client->getThreadCount() == 1; }, std::chrono::seconds(20));
    }

    // Frames until `done` holds, the server's latency waited out (ServedFrames.h).
    bool stepServed(const std::function<bool()>& done, double virtualSeconds = 120) {
        return testing_support::stepServed(*this, done, virtualSeconds);
    }

    // Until the server has answered `count` requests of the target.
    bool waitForRequests(const std::string& target, size_t count) {
        return waitFor([&] { return server.count(target) >= count; }, std::chrono::seconds(20));
    }

    // Fixtures whose screens keep pictures and fonts in the engine's caches
    // for the process turn the count of engine objects off.
    bool countRefs = true;

    FakeGameServer server;
    Client* client = nullptr;

private:
    std::unique_ptr<ObjectCensus> census_;
};

}  // namespace testing_support
