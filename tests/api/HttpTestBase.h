#pragma once

#include "api/HttpClient.h"
#include "core/config/Config.h"
#include "engine/app/Director.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "engine/base/Ref.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"
#include "support/TestCertificates.h"
#include "support/TestHttpsServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace testing_support {

// A fresh engine, a fresh HTTP client set up as the launch does (time-outs
// from Config) trusting a throwaway CA, and a loopback HTTPS server with a
// certificate from that CA. Tear-down stops the server, detaches the client,
// waits until it has deleted itself and checks that no engine object leaked.
class HttpTestBase : public EngineFixture {
protected:
    using Client = zv::network::newclass::HttpClient;
    using Type = engine::HttpRequest::Type;

    // What a request's callback saw; written on the thread that called it.
    struct Reply {
        int calls = 0;
        int64_t status = 0;
        bool succeeded = false;
        std::string body;
        std::string error;
        std::string headers;
        std::thread::id thread;
    };

    HttpTestBase() : certificates_(certificateDir_.path()), server(certificates_.server()) {}

    void SetUp() override {
        refsAtStart_ = engine::Ref::liveCount();
        ASSERT_TRUE(server.start());
        client = Client::getInstance();
        client->setTimeoutForConnect(zv::Config::getInstance()->connectTimeout);
        client->setTimeoutForRead(zv::Config::getInstance()->readTimeout);
        client->setSSLVerification(certificates_.caFile());
        client->busyStartCallback = [this] { ++busyStarts; };
        client->busyEndCallback = [this] { ++busyEnds; };
    }

    void TearDown() override {
        server.stop();
        Client::destroyInstance();
        EXPECT_TRUE(waitFor([] { return Client::getLiveInstanceCount() == 0; }, std::chrono::seconds(20)));
        EXPECT_EQ(refsAtStart_, engine::Ref::liveCount());
    }

    const TestCertificates& certificates() const { return certificates_; }

    // A request with one reference for the caller; its callback fills `reply`.
    static engine::HttpRequest* makeRequest(Type type, const std::string& url, Reply* reply,
                                            const std::string& body = {}, void* userData = nullptr) {
        auto* request = new engine::HttpRequest();
        request->setRequestType(type);
        request->setUrl(url);
        if (!body.empty()) request->setRequestData(body.data(), body.size());
        request->setUserData(userData);
        request->setResponseCallback([reply](engine::HttpClient*, engine::HttpResponse* response) {
            ++reply->calls;
            reply->status = response->getResponseCode();
            reply->succeeded = response->isSucceed();
            reply->body = response->getResponseDataString();
            reply->error = response->getErrorBuffer();
            const auto& headers = response->getResponseHeaderVector();
            reply->headers.assign(headers.begin(), headers.end());
            reply->thread = std::this_thread::get_id();
        });
        return request;
    }

    // Sends on a thread of its own and drops the caller's reference.
    void sendImmediate(engine::HttpRequest* request) {
        client->sendImmediate(request);
        request->release();
    }
    // Queued send; drops the caller's reference.
    void send(engine::HttpRequest* request) {
        client->send(request);
        request->release();
    }

    // Pumps the main thread until the reply has come, at most `limit`.
    bool waitForReply(const Reply& reply, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        return waitFor([&] { return reply.calls > 0; }, limit);
    }
    // Until no transfer thread is left: the client holds only its own count
    // (and the worker's, once started).
    bool waitForQuiet(int expectedCount = 1) {
        return waitFor([&] { return client->getThreadCount() == expectedCount; }, std::chrono::seconds(10));
    }

    // Polls without running the main-thread queue, at most `limit`.
    static bool waitWithoutPumping(const std::function<bool()>& predicate,
                                   std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!predicate()) {
            if (std::chrono::steady_clock::now() >= end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    static constexpr std::chrono::milliseconds kArrival{5000};

    int foregroundTag = 1;
    int backgroundTag = 0;
    std::atomic<int> busyStarts{0};
    std::atomic<int> busyEnds{0};

    Client* client = nullptr;

private:
    TempDir certificateDir_;
    TestCertificates certificates_;
    long refsAtStart_ = 0;

protected:
    TestHttpsServer server;
};

}  // namespace testing_support
