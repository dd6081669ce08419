// The harness call that steps frames while waiting out the game's HTTP
// transfers: a slow server costs no virtual time.
#include "support/ServerFixture.h"

#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

class ServedFramesTest : public testing_support::ServerFixture {
protected:
    // A description request whose reply counts `replies` and sends the
    // next one until `chain` are done, as a reply that loads more does.
    void fetch(int chain) {
        auto* request = new engine::HttpRequest();
        request->setUrl(server.url(kPath));
        request->setRequestType(engine::HttpRequest::Type::GET);
        request->setResponseCallback([this, chain](engine::HttpClient*, engine::HttpResponse* response) {
            if (response->isSucceed()) ++replies;
            if (chain > 1) fetch(chain - 1);
        });
        client->sendImmediate(request);
        request->release();
    }
    static constexpr const char* kPath = "/spec/v.3/api-game-jsonwsp.json";
    int replies = 0;
};

TEST_F(ServedFramesTest, EachReplyOfASlowServerIsHandledInTheFrameAfterItsRequest) {
    ASSERT_TRUE(server.delay(kPath, 0.3));
    const auto started = std::chrono::steady_clock::now();
    fetch(3);
    ASSERT_TRUE(stepServed([&] { return replies == 3; }, 10));
    // Three replies, each a frame after its request; nearly a second of real time.
    EXPECT_NEAR(elapsed(), 3 * kFrame, kFrame / 2);
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(850));
    EXPECT_TRUE(settle());
}

TEST_F(ServedFramesTest, FramesRunOnWhenNothingIsInFlightAndStopAtTheVirtualLimit) {
    EXPECT_FALSE(stepServed([] { return false; }, 0.5));
    EXPECT_NEAR(elapsed(), 0.5, kFrame);
}

}  // namespace
