/*
 * Tests the layer above the client that remembers running requests and sends failed ones again. It
 * keeps a record and a number of tries left for a request; a failed reply uses up a try and is
 * held back from the owner until a try succeeds or none is left. Scripted status sequences on the
 * server decide which try succeeds, and its request count shows how many were made. Tests look
 * requests up by pointer, so they hold a reference until the last lookup.
 */
#include "HttpTestBase.h"

#include "api/HttpManager.h"

#include <vector>

namespace testing_support {
namespace {

using zv::network::HttpManager;

class HttpManagerTest : public HttpTestBase {
protected:
    // Turns status codes into scripted replies whose body repeats the code, for example 500 gives
    // {"status":500}. The body then proves which try's reply the owner received.
    static std::vector<TestReply> statuses(std::initializer_list<int> codes) {
        std::vector<TestReply> replies;
        for (int code : codes) replies.emplace_back(code, "{\"status\":" + std::to_string(code) + "}");
        return replies;
    }

    HttpManager manager;
};

// The number of tries includes the first send. With 5 tries, four 500s and a 200 make five
// attempts and end in success, while five 500s end with 500 and leave the sixth scripted reply
// unused.
TEST_F(HttpManagerTest, FailedTriesAreSentAgainAndOnlyTheLastReplyReachesTheOwner) {
    const struct {
        const char* name;
        int tries;
        std::vector<TestReply> replies;
        bool queued;
        int64_t finalStatus;
        size_t attempts;
    } cases[] = {
        {"four failures then success", 5, statuses({500, 500, 500, 500, 200}), false, 200, 5},
        {"five failures", 5, statuses({500, 500, 500, 500, 500, 200}), false, 500, 5},
        {"one failure then success", 5, statuses({503, 200}), false, 200, 2},
        {"a single try", 1, statuses({500, 200}), false, 500, 1},
        {"queued: one failure then success", 5, statuses({404, 200}), true, 200, 2},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new path per row keeps the attempt counts exact and the reply sequences apart.
        const std::string path = "/call" + std::to_string(index++);
        server.replySequence(path, c.replies);
        manager.setRetryCount(c.tries);
        Reply reply;
        auto* request = makeRequest(Type::POST, server.url(path), &reply, "{\"jsonwsp\":1}");
        if (c.queued) {
            manager.send(request);
        } else {
            manager.sendImmediate(request);
        }
        EXPECT_TRUE(manager.isRunning(request));
        ASSERT_TRUE(waitForReply(reply));
        EXPECT_EQ(c.finalStatus, reply.status);
        EXPECT_EQ("{\"status\":" + std::to_string(c.finalStatus) + "}", reply.body);
        EXPECT_FALSE(manager.isRunning(request));
        EXPECT_EQ(0, manager.getTriesLeft(request));
        // Held until here because the pointer was still used for lookups after the reply.
        request->release();
        EXPECT_TRUE(waitForQuiet(c.queued ? 2 : 1));
        // Checked after the client is quiet, so a further attempt or a second delivery would be
        // caught.
        EXPECT_EQ(1, reply.calls);
        EXPECT_EQ(c.attempts, server.count(path));
    }
}

// A cancelled request is not treated as a failed try: it ends with 420 and one server request
// although more tries are configured. The drip lasts about 10 seconds, so a reply within 5 comes
// from the cancel.
TEST_F(HttpManagerTest, CancelledSlowReplyEndsWith420OnceAndIsNotSentAgain) {
    const struct {
        const char* name;
        bool throughClient;
    } ways[] = {{"manager's cancel", false}, {"client's cancel-all", true}};
    int index = 0;
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        const std::string path = "/slow" + std::to_string(index++);
        server.drip(path, 400, std::chrono::milliseconds(25));
        manager.setRetryCount(zv::Config::getInstance()->requestTries);
        Reply reply;
        auto* request = makeRequest(Type::GET, server.url(path), &reply, {}, &foregroundTag);
        manager.sendImmediate(request);
        ASSERT_TRUE(server.waitForRequests(path, 1, kArrival));

        if (way.throughClient) {
            client->cancelAllRunningRequests();
        } else {
            manager.cancelAllRequests();
            // The manager's own cancel drops its records at once, before the 420 arrives. After
            // the client's cancel-all the record is gone once the reply has been delivered.
            EXPECT_EQ(0u, manager.runningCount());
        }
        ASSERT_TRUE(waitForReply(reply, std::chrono::seconds(5)));
        EXPECT_EQ(420, reply.status);
        EXPECT_FALSE(manager.isRunning(request));
        EXPECT_EQ(0, manager.getTriesLeft(request));
        EXPECT_TRUE(waitForQuiet());
        EXPECT_EQ(1, reply.calls);
        EXPECT_EQ(1u, server.count(path));
        request->release();
    }
}

TEST_F(HttpManagerTest, CancellingAfterTheClientIsGoneMakesNoNewClient) {
    // Owners cancel from their destructors, also after the client has gone.
    Reply reply;
    auto* request = makeRequest(Type::GET, server.url("/never"), &reply);
    const struct {
        const char* name;
        bool recorded;
    } rows[] = {{"nothing recorded", false}, {"a request recorded", true}};
    Client::destroyInstance();
    ASSERT_TRUE(waitFor([] { return Client::getLiveInstanceCount() == 0; }, std::chrono::seconds(20)));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Recorded by hand rather than sent, because a send would need a client and this test
        // checks that cancelling does not create one.
        if (row.recorded) manager.addRunningRequest(request);
        manager.cancelAllRequests();
        EXPECT_EQ(0u, manager.runningCount());
        EXPECT_EQ(0, Client::getLiveInstanceCount());
    }
    request->release();
}

// The owner gets the first 500 directly. The scripted 200 stays unused despite 5 tries, because
// the synchronous path keeps no record to retry from.
TEST_F(HttpManagerTest, SynchronousSendIsNeitherRecordedNorRetried) {
    server.replySequence("/sync", statuses({500, 200}));
    manager.setRetryCount(5);
    Reply reply;
    manager.sendSync(makeRequest(Type::POST, server.url("/sync"), &reply, "{}"));
    EXPECT_EQ(1, reply.calls);
    EXPECT_EQ(500, reply.status);
    EXPECT_EQ(0u, manager.runningCount());
    EXPECT_EQ(1u, server.count("/sync"));
}

TEST_F(HttpManagerTest, RecordsKeepTheTriesOfARequestSentAgain) {
    auto* request = new engine::HttpRequest();
    manager.setRetryCount(5);
    manager.addRunningRequest(request);
    EXPECT_EQ(5, manager.getTriesLeft(request));
    manager.setRetryCount(2);
    // Adding a request that is already recorded must not reset its tries; otherwise every resend
    // would start over and a failing request could go on without end. It therefore keeps 5, not
    // the new 2.
    manager.addRunningRequest(request);
    EXPECT_EQ(5, manager.getTriesLeft(request));
    EXPECT_EQ(1u, manager.runningCount());

    // A copy takes over which requests are running but not their tries, and starts with a retry
    // count of 1 instead of the source's 2.
    HttpManager copy(manager);
    EXPECT_TRUE(copy.isRunning(request));
    EXPECT_EQ(0, copy.getTriesLeft(request));
    EXPECT_EQ(1, copy.getRetryCount());

    HttpManager assigned;
    assigned.setRetryCount(3);
    // Assignment also brings the running records without tries, but leaves the target's own retry
    // count of 3 in place.
    assigned = manager;
    EXPECT_TRUE(assigned.isRunning(request));
    EXPECT_EQ(0, assigned.getTriesLeft(request));
    EXPECT_EQ(3, assigned.getRetryCount());

    manager.removeRunningRequest(request);
    EXPECT_FALSE(manager.isRunning(request));
    EXPECT_EQ(0, manager.getTriesLeft(request));
    // The records are separate after copying, so removing a request from one manager does not
    // affect the other.
    EXPECT_TRUE(copy.isRunning(request));
    request->release();
}

// Retrying must not depend on the manager object: it is destroyed while the first attempt hangs,
// and the request is still sent again and finally answered.
TEST_F(HttpManagerTest, ReplyAfterTheManagerIsGoneStillReachesTheOwner) {
    server.hang("/hang");
    Reply reply;
    auto owner = std::make_unique<HttpManager>();
    owner->setRetryCount(5);
    auto* request = makeRequest(Type::GET, server.url("/hang"), &reply);
    owner->sendImmediate(request);
    request->release();
    ASSERT_TRUE(server.waitForRequests("/hang", 1, kArrival));
    owner.reset();
    server.releaseHangs();
    // 503 from the released hang, sent again from the main thread while
    // tries are left.
    ASSERT_TRUE(waitFor([&] { return server.count("/hang") == 2; }));
    // Set before the second attempt is let go, so that no further attempt can hang and the
    // remaining tries end in success.
    server.reply("/hang", {200, "{}"});
    server.releaseHangs();
    ASSERT_TRUE(waitForReply(reply));
    EXPECT_EQ(200, reply.status);
    EXPECT_EQ(1, reply.calls);
}

}  // namespace
}  // namespace testing_support
