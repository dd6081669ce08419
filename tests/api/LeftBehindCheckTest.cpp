// The end-of-test check and a client the fixture ended: it looks once the
// client has finished its transfers, and names one that does not in time.
#include "api/HttpTestBase.h"
#include "support/LeftBehindCheck.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using testing::Contains;
using testing::IsEmpty;
using testing_support::LeftBehindCheck;
using namespace std::chrono_literals;

// What the check names of the HTTP client, its transfers and their requests
// and responses (the test's own scene is alive while it runs).
std::vector<std::string> httpLeftovers(std::chrono::milliseconds bound = LeftBehindCheck::kEndedClientBound) {
    std::vector<std::string> http;
    for (const std::string& item : LeftBehindCheck::leftovers(bound))
        if (item.find("HTTP") != std::string::npos || item.find("engine::Http") != std::string::npos)
            http.push_back(item);
    return http;
}

class LeftBehindCheckTest : public testing_support::HttpTestBase {
protected:
    // A request to the path, performing on the server when the client ends.
    void sendAndEnd(bool queued, const std::string& path) {
        engine::HttpRequest* request = makeRequest(Type::GET, server.url(path), &reply);
        queued ? send(request) : sendImmediate(request);
        ASSERT_TRUE(server.waitForRequests(path, 1, kArrival));
        Client::destroyInstance();
    }
    Reply reply;
};

const struct {
    const char* name;
    bool queued;
} kSends[] = {{"queued", true}, {"immediate", false}};

TEST_F(LeftBehindCheckTest, AClientEndedWhileItsTransferRunsIsWaitedFor) {
    for (const auto& send : kSends) {
        const std::string path = std::string("/slow-") + send.name;
        server.hang(path, 400ms);
        sendAndEnd(send.queued, path);
        EXPECT_THAT(httpLeftovers(), IsEmpty()) << send.name;
        EXPECT_EQ(Client::getLiveInstanceCount(), 0) << send.name;
        client = Client::getInstance();
        client->setSSLVerification(certificates().caFile());
    }
    // No reply reaches the test once its client has ended.
    EXPECT_EQ(reply.calls, 0);
}

TEST_F(LeftBehindCheckTest, ATransferThatOutlastsTheBoundIsStillNamed) {
    for (const auto& send : kSends) {
        const std::string path = std::string("/hang-") + send.name;
        server.hang(path);
        sendAndEnd(send.queued, path);
        const std::vector<std::string> left = httpLeftovers(300ms);
        EXPECT_THAT(left, Contains("1 HTTP client(s) alive")) << send.name;
        EXPECT_THAT(left, Contains("1 HTTP transfer(s) in flight")) << send.name;
        server.releaseHangs();
        ASSERT_TRUE(waitWithoutPumping([] { return Client::getLiveInstanceCount() == 0; })) << send.name;
        client = Client::getInstance();
        client->setSSLVerification(certificates().caFile());
    }
}

}  // namespace
