/*
 * Checks how the client reuses, replaces and limits its connections to a host. The tests read the
 * server's per-path request and connection counts beside the replies, since a reply alone does not
 * tell whether a connection was reused or whether a request reached the network. Several tests
 * lower the limit per host and fill it with hanging transfers, which makes later requests wait in
 * a known state that can be cancelled, timed or destroyed. Scripts and settings must therefore be
 * in place before the sends that depend on them.
 */
#include "HttpTestBase.h"

#include "api/HttpManager.h"

#include <fstream>
#include <sstream>
#include <vector>

namespace testing_support {
namespace {

using zv::network::HttpManager;
using zv::network::newclass::TransferKind;

// Adds to the shared fixture one entry point for the three ways of sending, so the same
// expectations can be looped over all of them.
class HttpConnectionTest : public HttpTestBase {
protected:
    // Sync delivers before the send returns, Queued goes through the single worker, and Immediate
    // is sent without that queue.
    enum class Way { Sync, Queued, Immediate };

    // Sends one request the given way and waits for its reply.
    Reply call(Way way, const std::string& path) {
        Reply reply;
        auto* request = makeRequest(Type::POST, server.url(path), &reply, "{\"jsonwsp\":1}");
        switch (way) {
            case Way::Sync: client->sendSync(request); break;
            case Way::Queued: send(request); break;
            case Way::Immediate: sendImmediate(request); break;
        }
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return from the function
        // without a value and so cannot be used in one that returns a Reply.
        EXPECT_TRUE(waitForReply(reply));
        return reply;
    }

    using HttpTestBase::sendImmediate;
    // An immediate send of the given kind; drops the caller's reference.
    void sendImmediate(engine::HttpRequest* request, TransferKind kind) {
        // The caller's reference is dropped right after the send, even if the request still has to
        // wait for a free slot. A test that needs the pointer later must call the client directly
        // and release it itself.
        client->sendImmediate(request, kind);
        request->release();
    }

    // Binary mode keeps the bytes as they are, so copies of a certificate match the original. A
    // file that cannot be opened gives an empty string, not an error.
    static std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream out;
        out << in.rdbuf();
        return out.str();
    }
};

TEST_F(HttpConnectionTest, SequentialCallsGoOutOnOneConnection) {
    // Above the 15 calls made in total (three ways, five calls each), so the server has no reason
    // to close the connection by count.
    server.setKeepAliveMaxCount(100);
    server.reply("/call", {200, "{\"result\":1}"});
    const struct {
        const char* name;
        Way way;
    } ways[] = {{"synchronous", Way::Sync}, {"queued", Way::Queued}, {"immediate", Way::Immediate}};
    for (const auto& w : ways) {
        SCOPED_TRACE(w.name);
        const std::string path = std::string("/call");
        const size_t before = server.count(path);
        // 0 in the first round and 1 in later ones; a way that opened its own connection would
        // push the total past 1.
        const size_t connectionsBefore = server.connections(path);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(200, call(w.way, path).status);
        EXPECT_EQ(5u, server.count(path) - before);
        // The three ways share the client's kept connections: the first call
        // of all opened the only one.
        EXPECT_EQ(1u, server.connections(path));
        EXPECT_LE(connectionsBefore, 1u);
    }
}

// Each row makes the server drop kept connections: after 2 requests, so 6 calls need at least 3
// connections, or after a second idle, so 3 calls spaced 1.3 seconds apart need 3. The client has
// to notice and reconnect without reporting a failure.
TEST_F(HttpConnectionTest, ConnectionsTheServerClosedAreReplacedWithoutUsingATry) {
    const struct {
        const char* name;
        size_t keepAliveRequests;
        std::chrono::milliseconds idle;  // between two calls
        int calls;
        size_t connections;
    } cases[] = {
        {"closed after two requests", 2, std::chrono::milliseconds(0), 6, 3},
        // The server closes a connection idle for a second.
        {"closed when idle", 100, std::chrono::milliseconds(1300), 3, 3},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.setKeepAliveMaxCount(c.keepAliveRequests);
        const std::string path = "/call" + std::to_string(index++);
        server.reply(path, {200, "{\"result\":1}"});
        for (Way way : {Way::Immediate, Way::Sync}) {
            SCOPED_TRACE(way == Way::Sync ? "synchronous" : "immediate");
            // Both ways use the same path, so the second one starts from the first one's count.
            const size_t before = server.count(path);
            for (int i = 0; i < c.calls; ++i) {
                // The pause goes between calls only, leaving the first call without a delay.
                if (i > 0) std::this_thread::sleep_for(c.idle);
                // One try only: a call failed on a closed connection would show.
                HttpManager manager;
                manager.setRetryCount(1);
                Reply reply;
                auto* request = makeRequest(Type::POST, server.url(path), &reply, "{}");
                if (way == Way::Sync) {
                    manager.sendSync(request);
                } else {
                    manager.sendImmediate(request);
                    request->release();
                }
                ASSERT_TRUE(waitForReply(reply));
                EXPECT_EQ(200, reply.status) << reply.error;
                EXPECT_EQ(1, reply.calls);
            }
            // Every call reached the server once.
            EXPECT_EQ(static_cast<size_t>(c.calls), server.count(path) - before);
        }
        // A lower bound, because the path has served both ways by now. In the first row that is 12
        // calls at 2 per connection, which already needs 6.
        EXPECT_GE(server.connections(path), c.connections);
    }
}

TEST_F(HttpConnectionTest, ACaChangeTakesEffectAtOnce) {
    server.setKeepAliveMaxCount(100);
    server.reply("/quiz", {200, "{}"});
    // A bundle that does not hold the test CA: the server is untrusted.
    const std::string wrongBundle = writablePath() + "wrong-ca.pem";
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file, so the bundle is complete before the client reads it.
    std::ofstream(wrongBundle, std::ios::binary) << readFile(certificates().untrustedServer().certificate);
    const std::string trusted = readFile(certificates().caFile());
    const std::string rewritten = writablePath() + "ca-copy.pem";
    std::ofstream(rewritten, std::ios::binary) << trusted;

    // Each row pairs a change that breaks trust with one that restores it. The first switches to
    // another path; the second rewrites the same path, so only the file itself shows the change.
    // The second row needs the first to end with the client set to the rewritten copy.
    const struct {
        const char* name;
        std::function<void()> distrust;
        std::function<void()> trustAgain;
    } changes[] = {
        {"another CA file", [&] { client->setSSLVerification(wrongBundle); },
         [&] { client->setSSLVerification(rewritten); }},
        {"the same file rewritten",
         [&] { std::ofstream(rewritten, std::ios::binary | std::ios::trunc) << readFile(wrongBundle); },
         [&] { std::ofstream(rewritten, std::ios::binary | std::ios::trunc) << trusted; }},
    };
    client->setSSLVerification(rewritten);
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        // Leaves a working connection behind before the change. If it were reused afterwards, the
        // calls below would return 200 instead of failing.
        for (Way way : {Way::Sync, Way::Immediate, Way::Queued}) {
            EXPECT_EQ(200, call(way, "/quiz").status);
        }
        const size_t before = server.count("/quiz");
        // Let the file's time stamp move on.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        change.distrust();
        for (Way way : {Way::Sync, Way::Immediate, Way::Queued}) {
            const Reply reply = call(way, "/quiz");
            // -1 means that no HTTP status was received: the handshake was refused, which is also
            // why the server's request count must stay unchanged below.
            EXPECT_EQ(-1, reply.status);
            EXPECT_FALSE(reply.succeeded);
        }
        EXPECT_EQ(before, server.count("/quiz"));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        change.trustAgain();
        EXPECT_EQ(200, call(Way::Immediate, "/quiz").status);
    }
}

TEST_F(HttpConnectionTest, ABurstOfImmediateRequestsUsesAtMostTheLimitOfConnections) {
    EXPECT_EQ(22, client->getMaxTransfersPerHost());
    // A server that serves every connection at once.
    TestHttpsServer wide(certificates().server());
    wide.setKeepAliveMaxCount(100);
    // More threads than the 60 requests, so the client's limit, not the server's capacity, is what
    // holds the connections down.
    wide.setThreadCount(80);
    ASSERT_TRUE(wide.start());
    // Slow enough that the burst overlaps.
    wide.drip("/slow", 2, std::chrono::milliseconds(20));
    // Sized once and never grown, because the requests keep the addresses of its elements.
    std::vector<Reply> replies(60);
    for (Reply& reply : replies) sendImmediate(makeRequest(Type::GET, wide.url("/slow"), &reply));
    ASSERT_TRUE(waitFor([&] {
        for (const Reply& reply : replies) {
            if (reply.calls == 0) return false;
        }
        return true;
    }, std::chrono::seconds(30)));
    for (const Reply& reply : replies) {
        EXPECT_EQ(1, reply.calls);
        EXPECT_EQ(200, reply.status);
        EXPECT_EQ("..", reply.body);
    }
    EXPECT_EQ(60u, wide.count("/slow"));
    EXPECT_LE(wide.connections("/slow"), 22u);
    EXPECT_TRUE(waitForQuiet());
    wide.stop();
    // All 60 requests fall into one busy span, including the ones that had to wait for a
    // connection.
    EXPECT_EQ(1, busyStarts.load());
    EXPECT_EQ(1, busyEnds.load());
}

// With a limit of 2 and 4 pictures, two hang and two wait. The call must still get through, which
// shows that transfers of kind Call are not held back by downloads filling the limit.
TEST_F(HttpConnectionTest, AServerCallNeverWaitsBehindDownloads) {
    client->setMaxTransfersPerHost(2);
    server.hang("/picture");
    server.reply("/call", {200, "{}"});
    Reply pictures[4];
    for (Reply& picture : pictures) {
        sendImmediate(makeRequest(Type::GET, server.url("/picture"), &picture), TransferKind::Download);
    }
    ASSERT_TRUE(server.waitForRequests("/picture", 2, kArrival));
    Reply callReply;
    sendImmediate(makeRequest(Type::GET, server.url("/call"), &callReply), TransferKind::Call);
    ASSERT_TRUE(waitForReply(callReply));
    EXPECT_EQ(200, callReply.status);
    // The two pictures over the limit still wait.
    EXPECT_EQ(2u, server.count("/picture"));
    // Set before the release: the two waiting pictures start as soon as slots free up and would
    // hang in turn if the path were still scripted that way.
    server.reply("/picture", {200, "jpeg"});
    server.releaseHangs();
    ASSERT_TRUE(waitFor([&] {
        for (const Reply& picture : pictures) {
            if (picture.calls == 0) return false;
        }
        return true;
    }));
    EXPECT_EQ(4u, server.count("/picture"));
    EXPECT_TRUE(waitForQuiet());
}

// The background transfers hold both slots for the whole cancel phase, so the foreground requests
// cannot start and every 420 must come from the waiting state.
TEST_F(HttpConnectionTest, WaitingRequestsReachedByACancelEndWith420WithoutTheNetwork) {
    client->setMaxTransfersPerHost(2);
    server.hang("/busy");
    server.reply("/waiting", {200, "{}"});
    // Two background transfers fill the downloads' limit for the host.
    Reply background[2];
    for (Reply& reply : background) {
        sendImmediate(makeRequest(Type::GET, server.url("/busy"), &reply, {}, &backgroundTag), TransferKind::Download);
    }
    ASSERT_TRUE(server.waitForRequests("/busy", 2, kArrival));
    std::vector<Reply> waiting(5);
    std::vector<engine::HttpRequest*> requests;
    for (Reply& reply : waiting) {
        auto* request = makeRequest(Type::GET, server.url("/waiting"), &reply, {}, &foregroundTag);
        requests.push_back(request);
        // Sent directly instead of through the helper to keep the test's reference: the pointers
        // are needed for cancelRequest and are released in the last line.
        client->sendImmediate(request, TransferKind::Download);
    }
    // Counted as busy from their send.
    EXPECT_EQ(1, busyStarts.load());

    // One by its own cancel, the others by cancel-all.
    client->cancelRequest(requests[0]);
    ASSERT_TRUE(waitFor([&] { return waiting[0].calls == 1; }, std::chrono::seconds(2)));
    EXPECT_EQ(420, waiting[0].status);
    // Four foreground requests are still waiting, so ending one of the five must not close the
    // busy span.
    EXPECT_EQ(0, busyEnds.load());
    client->cancelAllRunningRequests();
    ASSERT_TRUE(waitFor([&] {
        for (const Reply& reply : waiting) {
            if (reply.calls == 0) return false;
        }
        return true;
    }, std::chrono::seconds(2)));
    for (const Reply& reply : waiting) {
        EXPECT_EQ(1, reply.calls);
        EXPECT_EQ(420, reply.status);
        EXPECT_FALSE(reply.succeeded);
    }
    EXPECT_EQ(1, busyEnds.load());
    EXPECT_EQ(0u, server.count("/waiting"));
    // The background transfers were left alone.
    EXPECT_EQ(0, background[0].calls + background[1].calls);

    server.releaseHangs();
    ASSERT_TRUE(waitFor([&] { return background[0].calls == 1 && background[1].calls == 1; }));
    EXPECT_TRUE(waitForQuiet());
    // Counted again after the slots became free, so a cancelled request that was started late
    // would be noticed.
    EXPECT_EQ(0u, server.count("/waiting"));
    for (auto* request : requests) request->release();
}

// With one slot the second transfer starts after about 1.5 seconds and ends after about 3.
// Measured from its send it would exceed the 2 second read limit; measured from its own start it
// stays within it.
TEST_F(HttpConnectionTest, AWaitingTransferCountsAsBusyAndItsTimeOutRunsFromItsStart) {
    client->setMaxTransfersPerHost(1);
    client->setTimeoutForRead(2);
    // 1.5 s each: the second would time out if its time ran while it waited.
    server.drip("/slow", 3, std::chrono::milliseconds(500));
    Reply first;
    Reply second;
    sendImmediate(makeRequest(Type::GET, server.url("/slow"), &first));
    sendImmediate(makeRequest(Type::GET, server.url("/slow"), &second));
    ASSERT_TRUE(waitFor([&] { return first.calls == 1 && second.calls == 1; }, std::chrono::seconds(10)));
    EXPECT_EQ(200, first.status) << first.error;
    EXPECT_EQ(200, second.status) << second.error;
    EXPECT_EQ("...", second.body);
    // The second counted as busy while it waited: one busy span for both.
    EXPECT_TRUE(waitForQuiet());
    EXPECT_EQ(1, busyStarts.load());
    EXPECT_EQ(1, busyEnds.load());
}

// Like the destroy test for performing transfers, but with three requests waiting behind a single
// slot. They must be dropped without starting, even when the slot becomes free.
TEST_F(HttpConnectionTest, DestroyInstanceWithTransfersRunningAndWaitingDeliversNothing) {
    client->setMaxTransfersPerHost(1);
    server.hang("/hang");
    Reply running;
    std::vector<Reply> waiting(3);
    sendImmediate(makeRequest(Type::GET, server.url("/hang"), &running));
    ASSERT_TRUE(server.waitForRequests("/hang", 1, kArrival));
    for (Reply& reply : waiting) sendImmediate(makeRequest(Type::GET, server.url("/hang"), &reply));

    Client::destroyInstance();
    server.releaseHangs();
    EXPECT_TRUE(waitFor([] { return Client::getLiveInstanceCount() == 0; }, std::chrono::seconds(10)));
    // Runs whatever is still parked for the main thread, so a reply delivered late would be
    // counted before the checks.
    pump();
    EXPECT_EQ(0, running.calls);
    for (const Reply& reply : waiting) EXPECT_EQ(0, reply.calls);
    // The waiting ones never started.
    EXPECT_EQ(1u, server.count("/hang"));
    // The old client has been deleted, so the fixture's pointer is replaced before anything can
    // use it again.
    client = Client::getInstance();
}

}  // namespace
}  // namespace testing_support
