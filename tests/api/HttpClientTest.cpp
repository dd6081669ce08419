/*
 * Exercises the HTTP client end to end against a scripted test server: which thread a reply runs
 * on, when the counters move, and how cancelling or destroying the client ends a request. A test
 * scripts server paths, sends requests whose callbacks fill a Reply on its stack, then waits. The
 * choice of wait matters: waitFor lets the main thread run delivered replies, while
 * waitWithoutPumping leaves them parked so the state before delivery can be checked. Because
 * callbacks write into stack objects, a test must see its requests end before it returns. Busy
 * counters, log and client come from the shared fixture.
 */
#include "HttpTestBase.h"

namespace testing_support {
namespace {

using HttpClientTest = HttpTestBase;

// Sends one request down each asynchronous path and compares the thread id recorded in the
// callback with the test's own thread, which is the one that pumps.
TEST_F(HttpClientTest, ImmediateAndQueuedRepliesRunOnTheMainThreadOnly) {
    server.reply("/ok", {200, "{\"ok\":1}"});
    Reply immediate;
    Reply queued;
    // The query is there for the log check below: the server still matches the request as "/ok",
    // but the query's text must not reach the log.
    sendImmediate(makeRequest(Type::GET, server.url("/ok?sid=secret-session"), &immediate));
    send(makeRequest(Type::POST, server.url("/ok"), &queued, "{}"));

    ASSERT_TRUE(server.waitForRequests("/ok", 2, kArrival));
    ASSERT_TRUE(waitFor([&] { return immediate.calls == 1 && queued.calls == 1; }));
    EXPECT_EQ(std::this_thread::get_id(), immediate.thread);
    EXPECT_EQ(std::this_thread::get_id(), queued.thread);
    EXPECT_EQ(200, immediate.status);
    EXPECT_EQ("{\"ok\":1}", queued.body);
    // The delivery's log line carries the address without its query.
    EXPECT_TRUE(log().contains("http: " + server.url("/ok")));
    EXPECT_FALSE(log().contains("secret-session"));
    // Counts are read again only after the client is quiet, so a reply delivered twice would show
    // up as 2. The argument is 2 because send() started a worker that outlives the request.
    EXPECT_TRUE(waitForQuiet(2));
    EXPECT_EQ(1, immediate.calls);
    EXPECT_EQ(1, queued.calls);
}

TEST_F(HttpClientTest, RepliesWaitForTheMainThread) {
    server.reply("/ok", {200, "{}"});
    Reply reply;
    sendImmediate(makeRequest(Type::GET, server.url("/ok"), &reply));
    // Waits for the reply to be parked for the main thread without letting it run. A pumping wait
    // here would run the callback and make the zero check below fail.
    ASSERT_TRUE(waitWithoutPumping([&] { return director().waitingMainThreadFunctions() == 1; }));
    EXPECT_EQ(0, reply.calls);
    pump();
    EXPECT_EQ(1, reply.calls);
}

// A reply counts as handed over when its callback runs: on the main thread
// for the two sends that deliver there, at once for a synchronous one;
// failures and background requests count too.
TEST_F(HttpClientTest, EveryReplyCountsWhenItIsHandedOver) {
    server.reply("/ok", {200, "{}"});
    server.reply("/bad", {500, "{}"});
    static int background = 0;
    struct Case {
        const char* name;
        const char* path;
        void* userData;
        bool queued;
    };
    const Case cases[] = {
        {"immediate", "/ok", nullptr, false},
        {"immediate, failed", "/bad", nullptr, false},
        {"queued", "/ok", nullptr, true},
        {"background", "/ok", &background, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reply reply;
        // The counter belongs to the class and keeps growing over the cases, so each case compares
        // with its own starting value. If it starts at 7, it must still read 7 while the reply is
        // parked and 8 after the pump.
        const uint64_t before = Client::getRepliesHandedOver();
        engine::HttpRequest* request = makeRequest(Type::GET, server.url(c.path), &reply, {}, c.userData);
        if (c.queued)
            send(request);
        else
            sendImmediate(request);
        // All four cases go through this wait, so a failed reply and a background one are shown to
        // be parked like a successful one.
        ASSERT_TRUE(waitWithoutPumping([&] { return director().waitingMainThreadFunctions() == 1; }));
        EXPECT_EQ(before, Client::getRepliesHandedOver());
        pump();
        ASSERT_EQ(1, reply.calls);
        EXPECT_EQ(before + 1, Client::getRepliesHandedOver());
    }
    Reply sync;
    const uint64_t before = Client::getRepliesHandedOver();
    // The callback has already run when sendSync returns, so neither a wait nor a pump stands
    // between the send and the checks.
    client->sendSync(makeRequest(Type::GET, server.url("/ok"), &sync));
    EXPECT_EQ(1, sync.calls);
    EXPECT_EQ(before + 1, Client::getRepliesHandedOver());
    EXPECT_TRUE(waitForQuiet(2));  // the queue's worker stays
}

// Follows the in-flight count through both asynchronous sends: it rises with the send itself and
// falls when the reply is parked, not when the callback runs.
TEST_F(HttpClientTest, TransfersCountInFlightUntilTheirReplyIsHandedToTheMainThread) {
    server.hang("/slow");
    server.reply("/ok", {200, "{}"});
    Reply immediate;
    Reply queued;
    sendImmediate(makeRequest(Type::GET, server.url("/slow"), &immediate));
    send(makeRequest(Type::GET, server.url("/slow"), &queued));
    // Checked before waiting for the server, so the count must already include both requests when
    // the send calls return.
    EXPECT_EQ(2, Client::getTransfersInFlight());
    ASSERT_TRUE(server.waitForRequests("/slow", 2, kArrival));
    EXPECT_EQ(2, Client::getTransfersInFlight());
    server.releaseHangs();
    // Both replies wait for the main thread, and count no more.
    ASSERT_TRUE(waitWithoutPumping([&] { return Client::getTransfersInFlight() == 0; }));
    // The in-flight count has reached 0 while no callback has run, so code that needs the replies
    // processed cannot rely on that count alone.
    EXPECT_EQ(0, immediate.calls + queued.calls);
    pump();
    EXPECT_EQ(1, immediate.calls);
    EXPECT_EQ(1, queued.calls);
    // A cancelled transfer ends too.
    Reply cancelled;
    engine::HttpRequest* hanging = makeRequest(Type::GET, server.url("/slow"), &cancelled);
    sendImmediate(hanging);
    // The server counts requests per path over the whole test: the two released earlier plus this
    // one make three. Waiting for it ensures the cancel meets a transfer that is really
    // performing.
    ASSERT_TRUE(server.waitForRequests("/slow", 3, kArrival));
    client->cancelAllRunningRequests();
    ASSERT_TRUE(waitForReply(cancelled));
    // The network thread counts the transfer out just after handing its
    // reply over, so the main thread may see the reply first.
    EXPECT_TRUE(waitWithoutPumping([&] { return Client::getTransfersInFlight() == 0; }));
    EXPECT_TRUE(waitForQuiet(2));  // the queue's worker stays
}

// The busy span opens with the first foreground request and closes after the last, so two
// overlapping requests give one start and one end, not two of each.
TEST_F(HttpClientTest, OverlappingForegroundRequestsAreOneBusySpan) {
    server.hang("/slow");
    Reply first;
    Reply second;
    sendImmediate(makeRequest(Type::GET, server.url("/slow"), &first, {}, &foregroundTag));
    sendImmediate(makeRequest(Type::GET, server.url("/slow"), &second));  // null user data: foreground too
    ASSERT_TRUE(server.waitForRequests("/slow", 2, kArrival));
    EXPECT_EQ(1, busyStarts.load());
    EXPECT_EQ(0, busyEnds.load());

    server.releaseHangs();
    ASSERT_TRUE(waitFor([&] { return first.calls == 1 && second.calls == 1; }));
    // Waits for the transfers to wind down before reading the counters, so that a second, surplus
    // end would be counted too.
    EXPECT_TRUE(waitForQuiet());
    EXPECT_EQ(1, busyStarts.load());
    EXPECT_EQ(1, busyEnds.load());
}

// Shows that starts and ends are not strictly paired. A background transfer causes no start, yet
// its finish reports an end when no foreground transfer is left, so a listener must accept an end
// without a start.
TEST_F(HttpClientTest, BackgroundRequestsNeitherStartNorHoldTheBusySpan) {
    server.hang("/slow");
    server.reply("/picture", {200, "jpeg"});
    Reply background;
    sendImmediate(makeRequest(Type::GET, server.url("/picture"), &background, {}, &backgroundTag));
    ASSERT_TRUE(waitForReply(background));
    EXPECT_TRUE(waitForQuiet());
    EXPECT_EQ(0, busyStarts.load());
    EXPECT_EQ(1, busyEnds.load());  // nothing in the foreground once it ended

    // Clears the end left by the first half, so the zero expected while the foreground transfer
    // hangs is meaningful. The start counter is still 0 and needs no reset.
    busyEnds = 0;
    Reply foreground;
    sendImmediate(makeRequest(Type::GET, server.url("/slow"), &foreground, {}, &foregroundTag));
    ASSERT_TRUE(server.waitForRequests("/slow", 1, kArrival));
    Reply second;
    sendImmediate(makeRequest(Type::GET, server.url("/picture"), &second, {}, &backgroundTag));
    ASSERT_TRUE(waitForReply(second));
    EXPECT_EQ(1, busyStarts.load());
    EXPECT_EQ(0, busyEnds.load());  // the foreground transfer still runs

    server.releaseHangs();
    ASSERT_TRUE(waitForReply(foreground));
    EXPECT_TRUE(waitForQuiet());
    EXPECT_EQ(1, busyEnds.load());
}

TEST_F(HttpClientTest, CancelAllEndsForegroundTransfersWith420AndSparesBackgroundOnes) {
    // 400 pieces at 25 ms take about 10 seconds, twice the 5 seconds allowed below, so a reply in
    // time can only come from the cancel. The background drip needs about 200 ms and is left to
    // finish with its 8 dots.
    server.drip("/drip", 400, std::chrono::milliseconds(25));
    server.drip("/background", 8, std::chrono::milliseconds(25));
    Reply foreground;
    Reply waiting;
    Reply background;
    sendImmediate(makeRequest(Type::GET, server.url("/drip"), &foreground, {}, &foregroundTag));
    server.hang("/hang");
    sendImmediate(makeRequest(Type::GET, server.url("/hang"), &waiting));
    sendImmediate(makeRequest(Type::GET, server.url("/background"), &background, {}, &backgroundTag));
    // All three transfers must have reached the server before the cancel; otherwise it could meet
    // a request that had not started, which is a different case.
    ASSERT_TRUE(server.waitForRequests("/drip", 1, kArrival));
    ASSERT_TRUE(server.waitForRequests("/hang", 1, kArrival));
    ASSERT_TRUE(server.waitForRequests("/background", 1, kArrival));

    EXPECT_EQ(0, busyEnds.load());  // the foreground transfers still perform
    client->cancelAllRunningRequests();
    // The cancel ends the busy span at once; each cancelled transfer's
    // thread may already have ended it again as it unregistered.
    EXPECT_GE(busyEnds.load(), 1);
    // A dripping reply stops at once, a silent one at libcurl's next
    // progress call (about a second).
    ASSERT_TRUE(waitFor([&] { return foreground.calls == 1 && waiting.calls == 1; }, std::chrono::seconds(5)));
    EXPECT_EQ(420, foreground.status);
    EXPECT_FALSE(foreground.succeeded);
    EXPECT_EQ(420, waiting.status);

    ASSERT_TRUE(waitForReply(background));
    EXPECT_EQ(200, background.status);
    EXPECT_EQ("........", background.body);
    EXPECT_TRUE(waitForQuiet());
    // Once by the cancel, again as each cancelled transfer unregistered, and
    // by the background one if it ended after the cancel.
    EXPECT_GE(busyEnds.load(), 3);
    EXPECT_LE(busyEnds.load(), 4);
}

// Cancel-all reports an end unconditionally: 0 starts and 1 end here. Code that listens to the
// span cannot assume a start came first.
TEST_F(HttpClientTest, CancelAllWithNothingPerformingStillEndsTheBusySpan) {
    client->cancelAllRunningRequests();
    EXPECT_EQ(0, busyStarts.load());
    EXPECT_EQ(1, busyEnds.load());
}

// The queue has one worker and takes requests in order, so the hanging request keeps the other two
// unstarted while cancel-all runs. The foreground one then ends without touching the network, and
// the background one is performed as usual.
TEST_F(HttpClientTest, QueuedRequestReachedByCancelAllBeforeItStartsEndsWith420WithoutATransfer) {
    server.hang("/hang");
    server.reply("/later", {200, "{\"stale\":true}"});
    Reply performing;
    Reply queued;
    Reply queuedBackground;
    send(makeRequest(Type::GET, server.url("/hang"), &performing));
    send(makeRequest(Type::GET, server.url("/later"), &queued, {}, &foregroundTag));
    send(makeRequest(Type::GET, server.url("/later"), &queuedBackground, {}, &backgroundTag));
    ASSERT_TRUE(server.waitForRequests("/hang", 1, kArrival));

    client->cancelAllRunningRequests();
    // Waiting for the last of the three is enough: the worker handles them in order, so the two
    // earlier replies have been delivered by then.
    ASSERT_TRUE(waitFor([&] { return queuedBackground.calls == 1; }));
    EXPECT_EQ(420, performing.status);
    EXPECT_EQ(420, queued.status);
    EXPECT_FALSE(queued.succeeded);
    EXPECT_EQ("", queued.body);
    // Only the background request reached the server.
    EXPECT_EQ(200, queuedBackground.status);
    EXPECT_EQ(1u, server.count("/later"));
}

// A cancel applies to requests sent before it. The client and its queue worker stay usable, so a
// later send must not inherit the cancelled state and end with 420.
TEST_F(HttpClientTest, RequestSentAgainAfterCancelAllIsPerformed) {
    server.reply("/ok", {200, "{}"});
    server.hang("/hang");
    Reply first;
    send(makeRequest(Type::GET, server.url("/hang"), &first));
    ASSERT_TRUE(server.waitForRequests("/hang", 1, kArrival));
    client->cancelAllRunningRequests();
    ASSERT_TRUE(waitForReply(first));

    Reply next;
    send(makeRequest(Type::GET, server.url("/ok"), &next));
    ASSERT_TRUE(waitForReply(next));
    EXPECT_EQ(200, next.status);
}

// Contrasts with cancel-all: cancelling a single request that is still in the queue has no effect,
// and it is later performed normally with status 200.
TEST_F(HttpClientTest, CancelRequestReachesOnlyAPerformingTransfer) {
    server.hang("/hang");
    server.reply("/later", {200, "{}"});
    Reply performing;
    Reply queued;
    auto* hanging = makeRequest(Type::GET, server.url("/hang"), &performing);
    auto* later = makeRequest(Type::GET, server.url("/later"), &queued);
    // The extra references keep both pointers valid for the cancelRequest calls, since the send
    // helpers give up the caller's reference. They are balanced by the releases at the end.
    hanging->retain();
    later->retain();
    send(hanging);
    send(later);
    ASSERT_TRUE(server.waitForRequests("/hang", 1, kArrival));

    client->cancelRequest(later);  // still queued: not affected
    client->cancelRequest(hanging);
    ASSERT_TRUE(waitFor([&] { return queued.calls == 1; }));
    EXPECT_EQ(420, performing.status);
    EXPECT_EQ(200, queued.status);
    EXPECT_GE(busyEnds.load(), 1);
    hanging->release();
    later->release();
}

// With no callback there is no Reply to wait on, so progress is observed from the server's request
// count and then from the client falling quiet.
TEST_F(HttpClientTest, ResponseWithoutAnyCallbackIsReleasedQuietly) {
    server.reply("/ok", {200, "{}"});
    auto* request = new engine::HttpRequest();
    request->setRequestType(Type::GET);
    request->setUrl(server.url("/ok"));
    sendImmediate(request);
    ASSERT_TRUE(server.waitForRequests("/ok", 1, kArrival));
    EXPECT_TRUE(waitForQuiet());
}

// Receiver for the older callback form, an object plus a member function. It counts calls, so a
// double delivery would be visible, and keeps the last status.
class Target : public engine::Ref {
public:
    void onResponse(engine::HttpClient*, engine::HttpResponse* response) {
        ++calls;
        status = response->getResponseCode();
    }
    int calls = 0;
    int64_t status = 0;
};

TEST_F(HttpClientTest, TargetFormIsUsedWhenNoResponseCallbackIsSet) {
    server.reply("/ok", {200, "{}"});
    auto* target = new Target();
    auto* request = new engine::HttpRequest();
    request->setRequestType(Type::GET);
    request->setUrl(server.url("/ok"));
    // The cast turns a Target member pointer into the base class's member pointer type. That is
    // valid only because the object passed with it really is a Target.
    request->setResponseCallback(target, static_cast<engine::SEL_HttpResponse>(&Target::onResponse));
    sendImmediate(request);
    ASSERT_TRUE(waitFor([&] { return target->calls == 1; }));
    EXPECT_EQ(200, target->status);
    EXPECT_TRUE(waitForQuiet());
    // Released only after the client is quiet, so the object outlives the delivery that calls into
    // it.
    target->release();
}

// The count is 1 before the queue has a worker. Null passed to sendImmediate or sendSync leaves it
// there, while send(nullptr) raises it to 2, because the worker is started even though there is
// nothing to perform.
TEST_F(HttpClientTest, NullRequestsAreIgnoredButTheFirstSendStartsTheWorker) {
    client->sendImmediate(nullptr);
    client->sendSync(nullptr);
    EXPECT_EQ(1, client->getThreadCount());
    client->send(nullptr);
    EXPECT_EQ(2, client->getThreadCount());
}

// Covers the stages a request can be in when the client goes away: reply parked for the main
// thread, and transfer still performing. In none of them may the callback run afterwards.
TEST_F(HttpClientTest, AfterDestroyInstanceNoReplyIsDeliveredAndTheClientDeletesItself) {
    server.hang("/hang");
    server.reply("/ok", {200, "{}"});
    Reply running;
    Reply queuedBehind;
    Reply delivered;
    // One reply already waiting for the main thread...
    sendImmediate(makeRequest(Type::GET, server.url("/ok"), &delivered));
    ASSERT_TRUE(waitWithoutPumping([&] { return director().waitingMainThreadFunctions() == 1; }));
    // ...one transfer performing and one queued behind it.
    sendImmediate(makeRequest(Type::GET, server.url("/hang"), &running));
    send(makeRequest(Type::GET, server.url("/hang"), &queuedBehind));
    // The immediate transfer and the queue's worker run side by side, so both requests reach the
    // server and both are held there.
    ASSERT_TRUE(server.waitForRequests("/hang", 2, kArrival));

    Client::destroyInstance();
    EXPECT_TRUE(log().contains("HttpClient::destroyInstance begin"));
    EXPECT_TRUE(log().contains("HttpClient::destroyInstance() finished!"));
    // destroyInstance returns without waiting for the network: the singleton is gone, but the
    // object stays alive while its transfers hang. It is deleted only once they are released and
    // have ended.
    EXPECT_EQ(1, Client::getLiveInstanceCount());
    server.releaseHangs();
    // This wait also pumps, so the parked reply gets its turn on the main thread and must be
    // dropped there without calling its callback.
    EXPECT_TRUE(waitFor([] { return Client::getLiveInstanceCount() == 0; }, std::chrono::seconds(10)));
    EXPECT_TRUE(log().contains("HttpClient destructor"));
    EXPECT_EQ(0, running.calls);
    EXPECT_EQ(0, queuedBehind.calls);
    EXPECT_EQ(0, delivered.calls);

    // A later getInstance() makes a new client.
    client = Client::getInstance();
    EXPECT_EQ(1, Client::getLiveInstanceCount());
    // The first call removes the new client; the second finds no singleton and only logs that.
    Client::destroyInstance();
    Client::destroyInstance();
    EXPECT_TRUE(log().contains("HttpClient singleton is nullptr"));
}

TEST_F(HttpClientTest, FailureReportReachesTheSlotOnlyWhenSet) {
    client->reportFailure(-1);  // empty slot: a log line, nothing else
    EXPECT_TRUE(log().contains("no fail callback"));
    int reported = 0;
    client->failCallback = [&](int status) { reported = status; };
    client->reportFailure(-1);
    EXPECT_EQ(-1, reported);
}

// Checks that setters store values unchanged. No request is sent, so the two paths are compared as
// plain strings and the files need not exist.
TEST_F(HttpClientTest, SettingsAreKept) {
    Client* fresh = Client::getInstance();
    fresh->setTimeoutForConnect(3);
    fresh->setTimeoutForRead(4);
    EXPECT_EQ(3, fresh->getTimeoutForConnect());
    EXPECT_EQ(4, fresh->getTimeoutForRead());
    fresh->enableCookies("/tmp/jar.txt");
    EXPECT_EQ("/tmp/jar.txt", fresh->getCookieFilename());
    fresh->setSSLVerification("/tmp/ca.pem");
    EXPECT_EQ("/tmp/ca.pem", fresh->getSSLVerification());
}

// Runs without the fixture so that no set-up has changed the settings. It relies on earlier tests
// having destroyed the singleton, since getInstance would otherwise return their client with their
// values.
TEST(HttpClientDefaultsTest, FreshClientHasLongTimeOutsUntilTheLaunchSetsThem) {
    auto* client = zv::network::newclass::HttpClient::getInstance();
    EXPECT_EQ(30, client->getTimeoutForConnect());
    EXPECT_EQ(60, client->getTimeoutForRead());
    EXPECT_EQ("", client->getCookieFilename());
    EXPECT_EQ("", client->getSSLVerification());
    zv::network::newclass::HttpClient::destroyInstance();
    // No transfer was ever started, so the instance is gone as soon as destroyInstance returns and
    // no wait is needed.
    EXPECT_EQ(0, zv::network::newclass::HttpClient::getLiveInstanceCount());
    // The configured 10 and 20 differ from the client's own 30 and 60, which shows that a new
    // client does not pick up the configuration by itself.
    EXPECT_EQ(10, zv::Config::getInstance()->connectTimeout);
    EXPECT_EQ(20, zv::Config::getInstance()->readTimeout);
    EXPECT_EQ(5, zv::Config::getInstance()->requestTries);
}

}  // namespace
}  // namespace testing_support
