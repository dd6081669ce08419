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
#include <rapidjson/document.h>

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
        // A client an earlier test made (a picture download without a
        // server) goes with what it still holds before the count: this
        // test's client is its own.
        if (Client::getLiveInstanceCount() > 0) {
            Client::destroyInstance();
            ASSERT_TRUE(waitFor([] { return Client::getLiveInstanceCount() == 0; }, std::chrono::seconds(20)));
        }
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

    // Until the server has answered `count` requests of the target and the
    // answers have been handled.
    bool answered(const std::string& target, size_t count) {
        const bool seen = waitFor(
            [&] {
                size_t finished = 0;
                for (const auto& request : server.requests(target))
                    if (!request.status.empty()) ++finished;
                return finished >= count;
            },
            std::chrono::seconds(30));
        const bool quiet = settle();
        pump();
        return seen && quiet;
    }

    // The "args" of a recorded call, parsed.
    static rapidjson::Document args(const FakeGameServer::Request& request) {
        rapidjson::Document envelope;
        envelope.Parse(request.body.c_str());
        rapidjson::Document out;
        if (envelope.IsObject() && envelope.HasMember("args")) out.CopyFrom(envelope["args"], out.GetAllocator());
        return out;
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
