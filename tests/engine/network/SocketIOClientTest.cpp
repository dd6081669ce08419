/*
 * Runs Socket.IO clients against a fake server and checks what both sides saw. Each test starts a
 * server with serve(), connects through the SocketIO singleton and then pumps the main-thread
 * queue, because reports reach a delegate only from there. A Recorder is that delegate and notes
 * its reports in a Calls object, which the test compares with the server's own record. That
 * something does not happen is checked after settle(), which pumps a while longer. TearDown shuts
 * the singleton down while the server still exists.
 */
#include "engine/app/Director.h"
#include "engine/network/SIOClient.h"
#include "engine/network/SocketIO.h"

#include "support/EngineFixture.h"
#include "support/FakeSocketServer.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

#include <iostream>
#include <memory>
#include <thread>

using engine::RefPtr;
using engine::network::SIOClient;
using engine::network::SocketIO;
using testing_support::FakeSocketServer;

namespace {

// What a delegate was told, kept outside it so that it can be read after
// the delegate has gone.
struct Calls {
    // One report, stored in order of arrival. The client pointer serves for comparison and does
    // not keep the client alive.
    struct Call {
        std::string kind;  // onConnect, onMessage, onClose, onError, event
        std::string name;
        std::string data;
        SIOClient* client = nullptr;
        bool onMainThread = false;
    };
    std::vector<Call> list;

    size_t count(const std::string& kind) const {
        size_t n = 0;
        for (const auto& call : list)
            if (call.kind == kind) ++n;
        return n;
    }
    // Counts named events only. A pushed message also arrives through onMessage, and that report
    // is left out here.
    size_t events(const std::string& name) const {
        size_t n = 0;
        for (const auto& call : list)
            if (call.kind == "event" && call.name == name) ++n;
        return n;
    }
    std::vector<std::string> eventData(const std::string& name) const {
        std::vector<std::string> data;
        for (const auto& call : list)
            if (call.kind == "event" && call.name == name) data.push_back(call.data);
        return data;
    }
    // A connection may end in one close or one error but not both, so the tests expect this sum to
    // be 1 after an end.
    size_t finals() const { return count("onClose") + count("onError"); }
    // Gives the text of the first error, or an empty string if there was none, so it can be
    // printed in any failure message.
    std::string error() const {
        for (const auto& call : list)
            if (call.kind == "onError") return call.data;
        return {};
    }
};

// Delegate that turns each callback into one entry of its Calls. By default it makes its own; a
// test that passes in a shared one can still read it after the recorder is destroyed.
class Recorder : public SocketIO::SIODelegate {
public:
    explicit Recorder(std::shared_ptr<Calls> calls = std::make_shared<Calls>()) : calls_(std::move(calls)) {}

    void onConnect(SIOClient* client) override { add("onConnect", "", "", client); }
    void onMessage(SIOClient* client, const std::string& data) override { add("onMessage", "", data, client); }
    void onClose(SIOClient* client) override { add("onClose", "", "", client); }
    void onError(SIOClient* client, const std::string& data) override { add("onError", "", data, client); }
    void fireEventToScript(SIOClient* client, const std::string& name, const std::string& data) override {
        add("event", name, data, client);
    }

    Calls& calls() const { return *calls_; }
    std::shared_ptr<Calls> shared() const { return calls_; }

private:
    void add(const char* kind, const std::string& name, const std::string& data, SIOClient* client) {
        calls_->list.push_back({kind, name, data, client, std::this_thread::get_id() == mainThread_});
    }

    std::shared_ptr<Calls> calls_;
    // Taken from the thread that constructs the recorder, so a recorder has to be made on the main
    // thread for onMainThread to be meaningful.
    std::thread::id mainThread_ = std::this_thread::get_id();
};

// The game's unquoting of a message's data: every \" becomes ", then the
// first and last characters go.
std::string unquote(std::string text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Only a backslash directly before a quote is dropped. Other escapes pass through
        // unchanged, so a \n in the literal stays two characters.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '"') {
            out += '"';
            ++i;
        } else {
            out += text[i];
        }
    }
    // With fewer than two characters there are no outer quotes to remove, and size() - 2 would
    // wrap around.
    return out.size() >= 2 ? out.substr(1, out.size() - 2) : std::string();
}

// A loopback port nobody listens on.
int closedPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    // Zeroed, so the port field is 0 and bind lets the system pick a free port; getsockname then
    // tells which one. The socket never listens, and it is closed before the number is returned.
    // If a step fails, the result is 0.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(fd);
    return port;
}

class SocketIOClientTest : public testing_support::EngineFixture {
protected:
    static constexpr auto kLimit = std::chrono::milliseconds(15000);
    // Long enough for a second report to show up if there were one.
    static constexpr auto kSettle = std::chrono::milliseconds(300);

    // Starts the test's server and keeps it in the fixture; the reference is good until the next
    // serve() or the end of the fixture. A failed start is recorded with EXPECT, since ASSERT
    // cannot be used in a function that returns a value.
    FakeSocketServer& serve(const FakeSocketServer::Options& options = FakeSocketServer::Options()) {
        server_ = std::make_unique<FakeSocketServer>(options);
        EXPECT_TRUE(server_->isRunning()) << server_->startError();
        return *server_;
    }

    SocketIO::Options v3() const {
        SocketIO::Options options;
        options.engineIOVersion = 3;
        return options;
    }

    // A close or an error also ends the wait, so a failed connection shows at once and not after
    // the full kLimit. The second check then demands exactly one connect event.
    bool waitConnected(const Recorder& recorder) {
        return waitFor([&] { return recorder.calls().events("connect") > 0 || recorder.calls().finals() > 0; },
                       kLimit) &&
               recorder.calls().events("connect") == 1;
    }

    // Waits for the first end report only. Whether a second one follows is for the caller to check
    // after settle().
    bool waitFinal(const Recorder& recorder) {
        return waitFor([&] { return recorder.calls().finals() > 0; }, kLimit);
    }

    // Pumps the main-thread queue for a while without time passing.
    void settle() { waitFor([] { return false; }, kSettle); }

    // Empty when the test has no server, so TearDown can print it in any case.
    std::string serverLog() const { return server_ ? server_->log() : std::string(); }

    void TearDown() override {
        // Clients end before their server does.
        SocketIO::getInstance()->shutdown();
        // The engine log and the server log are printed only for a failed test.
        if (HasFailure()) {
            for (const auto& line : log().lines()) std::cerr << "log: " << line << "\n";
            std::cerr << serverLog();
        }
    }

    std::unique_ptr<FakeSocketServer> server_;
};

TEST_F(SocketIOClientTest, ConnectIsDeliveredOnTheMainThreadAndNeverSentToTheServer) {
    auto& server = serve();
    Recorder recorder;
    SIOClient* client = SocketIO::connect(server.url(), recorder);
    ASSERT_NE(client, nullptr);
    // Open means not yet ended: it holds as soon as connect returns. isConnected is checked
    // further down, after the connect report.
    EXPECT_TRUE(client->isOpen());
    EXPECT_EQ(recorder.calls().list.size(), 0u);  // nothing before the main thread runs its queue

    ASSERT_TRUE(waitConnected(recorder)) << recorder.calls().error() << serverLog();
    const auto& calls = recorder.calls().list;
    // One connection gives two reports: the onConnect callback, then an event named "connect" with
    // empty data.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].kind, "onConnect");
    EXPECT_EQ(calls[1].kind, "event");
    EXPECT_EQ(calls[1].name, "connect");
    EXPECT_EQ(calls[1].data, "");
    for (const auto& call : calls) {
        EXPECT_TRUE(call.onMainThread);
        EXPECT_EQ(call.client, client);
    }
    EXPECT_TRUE(client->isConnected());
    // The URI is the normal form with its closing slash, while getClient accepts the address as
    // the server spells it.
    EXPECT_EQ(client->getUri(), "ws://" + server.address() + "/");
    EXPECT_EQ(SocketIO::getInstance()->getClient(server.url()), client);
    EXPECT_EQ(SocketIO::getInstance()->getOpenClientCount(), 1u);

    // The server keeps its own count, which may lag behind the client's report, so it is waited
    // for.
    ASSERT_TRUE(waitFor([&] { return server.connectedCount() == 1; }, kLimit));
    // The "connect" event is made on the client's side for the delegate and must not show up at
    // the server as an emitted event.
    EXPECT_TRUE(server.received().empty());
    EXPECT_EQ(server.clients()[0].variant, "v4");
}

TEST_F(SocketIOClientTest, SentTextsArriveAsTheMessageArgumentByteForByte) {
    auto& server = serve();
    Recorder recorder;
    SIOClient* client = SocketIO::connect(server.url(), recorder);
    // Sent before the connection is up: waits for it.
    ASSERT_TRUE(client->send("early"));
    ASSERT_TRUE(waitConnected(recorder)) << recorder.calls().error();

    // Each text strains the encoding in its own way: nothing at all, characters that JSON must
    // escape, control bytes, UTF-8 sequences of two to four bytes, and a length above the 65535
    // that a 16-bit WebSocket length field can hold. The text with a NUL needs its length of 14,
    // or the string would end after 6 characters.
    const std::vector<std::string> texts = {
        R"({"jsonrpc":"2.0", "id":"1", "method":"feed.onUpdate", "params":{"authkey":"0123456789abcdef0123456789abcdef", "userid":42}})",
        "",
        "quotes \" and \\ backslashes \\\" and / slashes",
        "lines\nand\ttabs\r\x01\x1f",
        std::string("a NUL \0 inside", 14),
        "\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80",
        std::string(100000, 'x'),
    };
    for (const auto& text : texts) ASSERT_TRUE(client->send(text));

    // One more than the list, for "early", which also moves every text up by one place: texts[0]
    // is messages[1].
    ASSERT_TRUE(waitFor([&] { return server.messages().size() >= texts.size() + 1; }, kLimit)) << serverLog();
    const auto messages = server.messages();
    ASSERT_EQ(messages.size(), texts.size() + 1);
    EXPECT_EQ(messages[0], "early");
    for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(messages[i + 1], texts[i]) << "text " << i;

    // Texts that cannot travel are refused here, not sent.
    EXPECT_FALSE(client->send("bad \xff byte"));
    // These two bytes begin the three-byte sequence e2 82 ac used above, with its last byte
    // missing.
    EXPECT_FALSE(client->send("cut \xe2\x82"));
    // A refused text does not end the connection.
    EXPECT_EQ(recorder.calls().finals(), 0u);
}

TEST_F(SocketIOClientTest, EventsCarryTheirArgumentAsJson) {
    auto& server = serve();
    Recorder recorder;
    SIOClient* client = SocketIO::connect(server.url(), recorder);
    ASSERT_TRUE(waitConnected(recorder)) << recorder.calls().error();

    EXPECT_TRUE(client->emit("feed", R"( {"ids": [1, 2], "name": "\u00e9"} )"));
    // Empty data means an event without an argument, not one with an empty string.
    EXPECT_TRUE(client->emit("bare", ""));
    // The names "connect" and "disconnect" are reserved and refused, even with valid data. Data
    // that is not JSON and a name that is not UTF-8 are refused as well.
    EXPECT_FALSE(client->emit("connect", ""));
    EXPECT_FALSE(client->emit("disconnect", "1"));
    EXPECT_FALSE(client->emit("feed", "{not json"));
    EXPECT_FALSE(client->emit("bad\xff", ""));

    ASSERT_TRUE(waitFor([&] { return server.received().size() >= 2; }, kLimit));
    // Gives a refused event time to turn up, so that the exact count below means something.
    settle();
    const auto received = server.received();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].event, "feed");
    ASSERT_EQ(received[0].args.size(), 1u);
    EXPECT_EQ(received[0].args[0], "{\"ids\":[1,2],\"name\":\"\xc3\xa9\"}");
    EXPECT_EQ(received[1].event, "bare");
    EXPECT_TRUE(received[1].args.empty());
}

TEST_F(SocketIOClientTest, PushedMessagesArriveAsJsonStringLiterals) {
    auto& server = serve();
    const std::string greeting = R"({"result":{"user":"7","type":"user.confirm"}})";
    // Set before connecting, because the server sends it when a client connects.
    ASSERT_TRUE(server.greet(greeting));
    Recorder recorder;
    SocketIO::connect(server.url(), recorder);
    ASSERT_TRUE(waitFor([&] { return recorder.calls().events("message") == 1; }, kLimit))
        << recorder.calls().error() << serverLog();
    // What the server pushes on connect comes after the connect.
    ASSERT_GE(recorder.calls().list.size(), 4u);
    // Entry 0 is onConnect. A message is reported twice in a fixed order, first through onMessage
    // and then as the event "message", so the greeting fills entries 2 and 3.
    EXPECT_EQ(recorder.calls().list[1].name, "connect");
    EXPECT_EQ(recorder.calls().list[2].kind, "onMessage");
    EXPECT_EQ(recorder.calls().list[3].name, "message");

    const std::string pushed = "{\"result\":{\"user\":7,\"type\":\"v3.game.remove\",\"data\":[\"a\",\"b\"],"
                               "\"note\":\"caf\xc3\xa9\"}}";
    ASSERT_EQ(server.push(pushed), 1);
    ASSERT_EQ(server.push("plain text", std::string(), "other"), 1);
    // Reports keep their order, so once "other" is here, the message pushed before it has arrived
    // too.
    ASSERT_TRUE(waitFor([&] { return recorder.calls().events("other") == 1; }, kLimit));

    const auto data = recorder.calls().eventData("message");
    ASSERT_EQ(data.size(), 2u);
    // Event data is the JSON literal of the pushed string, with outer quotes and a backslash
    // before each inner quote. unquote must give back the exact text.
    EXPECT_EQ(data[0], R"("{\"result\":{\"user\":\"7\",\"type\":\"user.confirm\"}}")");
    EXPECT_EQ(unquote(data[0]), greeting);
    EXPECT_EQ(data[1].front(), '"');
    EXPECT_EQ(unquote(data[1]), pushed);
    EXPECT_EQ(recorder.calls().count("onMessage"), 2u);  // only for "message"
    EXPECT_EQ(recorder.calls().eventData("other")[0], "\"plain text\"");

    // A burst keeps its order.
    constexpr int kBurst = 40;
    for (int i = 0; i < kBurst; ++i) ASSERT_EQ(server.push(std::to_string(i), std::string(), "burst"), 1);
    ASSERT_TRUE(waitFor([&] { return recorder.calls().events("burst") == kBurst; }, kLimit));
    // The texts are the numbers 0 to 39, so comparing each with its index shows a swapped, lost or
    // repeated event.
    const auto burst = recorder.calls().eventData("burst");
    for (int i = 0; i < kBurst; ++i) EXPECT_EQ(burst[static_cast<size_t>(i)], "\"" + std::to_string(i) + "\"");
    for (const auto& call : recorder.calls().list) EXPECT_TRUE(call.onMainThread);
}

TEST_F(SocketIOClientTest, AServerCloseIsReportedOnceAndAReconnectWorks) {
    auto& server = serve();
    Recorder recorder;
    // Holds a reference, because the client is still used after its connection has ended and
    // SocketIO no longer lists it.
    RefPtr<SIOClient> first(SocketIO::connect(server.url(), recorder));
    ASSERT_TRUE(waitConnected(recorder)) << recorder.calls().error();
    ASSERT_TRUE(waitFor([&] { return server.connectedCount() == 1; }, kLimit));

    ASSERT_EQ(server.closeClients(), 1);
    ASSERT_TRUE(waitFinal(recorder));
    // A second end report would arrive during this wait.
    settle();
    EXPECT_EQ(recorder.calls().count("onClose"), 1u);
    EXPECT_EQ(recorder.calls().count("onError"), 0u);
    EXPECT_FALSE(first->isOpen());
    EXPECT_FALSE(first->send("too late"));
    EXPECT_EQ(SocketIO::getInstance()->getOpenClientCount(), 0u);
    // A closed client is no longer found by its address, which is what lets the next connect make
    // a new one.
    EXPECT_EQ(SocketIO::getInstance()->getClient(server.url()), nullptr);
    first->disconnect();  // already closed: nothing more
    settle();
    EXPECT_EQ(recorder.calls().finals(), 1u);

    SIOClient* second = SocketIO::connect(server.url(), recorder);
    // This comparison relies on the reference held in first: a destroyed client's memory could be
    // reused for the new one.
    EXPECT_NE(second, first.get());
    // The recorder is the same as before, so this is its second connect event, while the end count
    // stays at 1.
    ASSERT_TRUE(waitFor([&] { return recorder.calls().events("connect") == 2; }, kLimit));
    ASSERT_TRUE(second->send("again"));
    ASSERT_TRUE(waitFor([&] { return server.messages().size() == 1; }, kLimit));
    EXPECT_EQ(server.messages()[0], "again");
    EXPECT_EQ(recorder.calls().finals(), 1u);
}

TEST_F(SocketIOClientTest, ASecondConnectToAnOpenAddressReturnsThatClient) {
    auto& server = serve();
    Recorder early;
    Recorder late;
    SIOClient* client = SocketIO::connect(server.url(), early);
    // Same server in another spelling; the client now reports to `late`.
    EXPECT_EQ(SocketIO::connect("WS://" + server.address() + "/", late), client);
    // The queue has not run between the two connects, so the reports go to the delegate set last
    // and `early` hears nothing.
    ASSERT_TRUE(waitConnected(late)) << late.calls().error();
    EXPECT_EQ(early.calls().list.size(), 0u);
    // Connecting again with the same delegate changes nothing: same client, one open connection,
    // no repeated connect report.
    EXPECT_EQ(SocketIO::connect(server.url(), late), client);
    EXPECT_EQ(SocketIO::getInstance()->getOpenClientCount(), 1u);
    settle();
    EXPECT_EQ(late.calls().events("connect"), 1u);  // no second connect for the same connection
    EXPECT_EQ(server.connectedCount(), 1u);
}

TEST_F(SocketIOClientTest, DisconnectReportsOneCloseAndLeavesTheServer) {
    auto& server = serve();
    Recorder recorder;
    SIOClient* client = SocketIO::connect(server.url(), recorder);
    ASSERT_TRUE(waitConnected(recorder)) << recorder.calls().error();
    ASSERT_TRUE(client->send("bye"));
    client->disconnect();
    // For the caller the client is closed at once and off the list, although its close report is
    // delivered later from the queue.
    EXPECT_FALSE(client->isOpen());
    EXPECT_EQ(SocketIO::getInstance()->getOpenClientCount(), 0u);
    // A second disconnect must not add a second report.
    client->disconnect();
    ASSERT_TRUE(waitFinal(recorder));
    settle();
    EXPECT_EQ(recorder.calls().count("onClose"), 1u);
    EXPECT_EQ(recorder.calls().finals(), 1u);
    // The server must have seen a client at all, or a count of 0 would be true from the start.
    EXPECT_TRUE(waitFor([&] { return server.connectedCount() == 0 && !server.clients().empty(); }, kLimit));
    // What was queued before the disconnect went out first.
    EXPECT_EQ(server.messages(), std::vector<std::string>{"bye"});

    // Before the connection is up, too: a close and nothing else.
    Recorder quick;
    SIOClient* second = SocketIO::connect(server.url(), quick);
    // The queue has not run since connect, so the delegate gets the close without any connect
    // report before it.
    second->disconnect();
    ASSERT_TRUE(waitFinal(quick));
    settle();
    EXPECT_EQ(quick.calls().list.size(), 1u);
    EXPECT_EQ(quick.calls().count("onClose"), 1u);
}

TEST_F(SocketIOClientTest, FailuresAreReportedOnceWithTheirReason) {
    auto& server = serve();
    // An attempt that cannot succeed, with a piece of the error text that it must report.
    struct Case {
        std::string address;
        int engineIOVersion;
        const char* reason;
    };
    const Case cases[] = {
        {"ws://127.0.0.1:" + std::to_string(closedPort()), 4, "cannot connect"},
        {"ftp://127.0.0.1:21", 4, "bad address"},
        {"ws://user:secret@127.0.0.1:1", 4, "bad address"},
        {server.url(), 5, "unsupported Engine.IO version"},
        // The v4 server turns a v3 handshake away.
        {server.url(), 3, "WebSocket handshake failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        Recorder recorder;
        SocketIO::Options options;
        options.engineIOVersion = c.engineIOVersion;
        SIOClient* client = SocketIO::connect(c.address, recorder, options);
        // Even an unusable address gives a client. The failure comes later through the delegate,
        // like an error from the network, so callers have one place to handle it.
        ASSERT_NE(client, nullptr);
        ASSERT_TRUE(waitFinal(recorder));
        settle();
        EXPECT_EQ(recorder.calls().count("onError"), 1u);
        EXPECT_EQ(recorder.calls().finals(), 1u);
        EXPECT_EQ(recorder.calls().events("connect"), 0u);
        // Looks for the reason anywhere in the error, which may carry further detail.
        EXPECT_NE(recorder.calls().error().find(c.reason), std::string::npos) << recorder.calls().error();
        EXPECT_TRUE(recorder.calls().list[0].onMainThread);
        EXPECT_EQ(SocketIO::getInstance()->getOpenClientCount(), 0u);
    }
    // The user information never reaches the log.
    EXPECT_FALSE(log().contains("secret"));
}

TEST_F(SocketIOClientTest, AGoneDelegateIsNotCalled) {
    auto& server = serve();
    ASSERT_TRUE(server.greet("hello"));
    // Held here as well, so the list can be checked after the recorder is gone.
    auto calls = std::make_shared<Calls>();
    auto recorder = std::make_unique<Recorder>(calls);
    SIOClient* client = SocketIO::connect(server.url(), *recorder);
    // The reports wait in the main-thread queue (nothing pumps it) when the delegate goes.
    const auto deadline = std::chrono::steady_clock::now() + kLimit;
    // Sleeps and does not use waitFor, which would run the queue and deliver the reports too
    // early. Two waiting functions are enough to show that reports are pending when the delegate
    // goes.
    while (director().waitingMainThreadFunctions() < 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_GE(director().waitingMainThreadFunctions(), 2u);
    recorder.reset();
    settle();
    EXPECT_TRUE(calls->list.empty());
    // Destroying the delegate has cleared the client's pointer to it, so the waiting reports find
    // nobody to call.
    EXPECT_EQ(client->getDelegate(), nullptr);

    // Taken off the client: the same.
    Recorder other;
    client->setDelegate(&other);
    EXPECT_EQ(client->getDelegate(), &other);
    ASSERT_EQ(server.push("one"), 1);
    ASSERT_TRUE(waitFor([&] { return other.calls().events("message") == 1; }, kLimit));
    ASSERT_EQ(server.push("two"), 1);
    // Again without pumping: "two" has to be waiting in the queue when the delegate is taken off.
    while (director().waitingMainThreadFunctions() < 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    client->setDelegate(nullptr);
    settle();
    // Still 1, for "one". The delegate is looked up when a report is delivered, not when it is
    // queued.
    EXPECT_EQ(other.calls().events("message"), 1u);

    // Gone before its close is delivered.
    client->setDelegate(&other);
    auto closing = std::make_unique<Recorder>(calls);
    client->setDelegate(closing.get());
    // The close is queued here, and its delegate is destroyed before the queue runs. The shared
    // list has to stay empty.
    client->disconnect();
    closing.reset();
    settle();
    EXPECT_TRUE(calls->list.empty());
}

TEST_F(SocketIOClientTest, AClientWhoseLastReportWasDroppedMakesWayForANewOne) {
    auto& server = serve();
    Recorder recorder;
    SocketIO::connect(server.url(), recorder);
    ASSERT_TRUE(waitConnected(recorder));
    ASSERT_EQ(server.closeClients(), 1);
    const auto deadline = std::chrono::steady_clock::now() + kLimit;
    // Waits for the close report to be queued without running it, so that it can be thrown away
    // next.
    while (director().waitingMainThreadFunctions() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    director().removeAllRunOnMainThread();  // the close report is lost

    Recorder next;
    // The old client ended but could not say so. Its address must still be free for a new
    // connection that really works.
    SIOClient* client = SocketIO::connect(server.url(), next);
    ASSERT_TRUE(waitConnected(next)) << next.calls().error();
    EXPECT_TRUE(client->isConnected());
    // The dropped report is not made up for later.
    EXPECT_EQ(recorder.calls().finals(), 0u);
}

TEST_F(SocketIOClientTest, TheClientAnswersTheServersPings) {
    FakeSocketServer::Options options;
    // The short interval lets three pings come quickly, while the far longer timeout keeps a slow
    // run from being taken for a lost connection.
    options.pingInterval = 0.1;
    options.pingTimeout = 5;
    auto& server = serve(options);
    Recorder recorder;
    SocketIO::connect(server.url(), recorder);
    ASSERT_TRUE(waitConnected(recorder)) << recorder.calls().error();
    ASSERT_TRUE(waitFor(
        [&] {
            const auto clients = server.clients();
            // The count comes from the server, so it proves that the answers arrived and were not
            // merely sent.
            return !clients.empty() && clients[0].pongs >= 3;
        },
        kLimit));
    EXPECT_EQ(recorder.calls().finals(), 0u);
    EXPECT_EQ(server.connectedCount(), 1u);
}

TEST_F(SocketIOClientTest, AServerThatStopsPingingIsClosedAndReported) {
    FakeSocketServer::Options options;
    options.pingInterval = 0.2;
    options.pingTimeout = 2;
    auto& server = serve(options);
    Recorder recorder;
    SIOClient* client = SocketIO::connect(server.url(), recorder);
    ASSERT_TRUE(waitConnected(recorder)) << recorder.calls().error();
    ASSERT_TRUE(waitFor([&] { return server.connectedCount() == 1; }, kLimit));
    // From here on the server sends no pings, and the client has to notice by itself.
    ASSERT_EQ(server.silence(), 1);
    ASSERT_TRUE(waitFinal(recorder));
    settle();
    EXPECT_EQ(recorder.calls().count("onError"), 1u);
    EXPECT_EQ(recorder.calls().finals(), 1u);
    // The exact text shows that the client's own ping watch ended the connection, not a close from
    // the server.
    EXPECT_EQ(recorder.calls().error(), "ping timeout");
    EXPECT_FALSE(client->isOpen());
    // The client must also let go of the connection, not just report its end.
    EXPECT_TRUE(waitFor([&] { return server.connectedCount() == 0; }, kLimit));
}

TEST_F(SocketIOClientTest, TheV3VariantIsConnectedByTheServerAndPings) {
    FakeSocketServer::Options options;
    options.pingInterval = 0.1;
    options.pingTimeout = 5;
    auto& server = serve(options);
    ASSERT_TRUE(server.greet("welcome"));
    Recorder recorder;
    // The address and the options have to agree on the variant: v3Url() for the server, v3() for
    // the client.
    SIOClient* client = SocketIO::connect(server.v3Url(), recorder, v3());
    ASSERT_TRUE(waitConnected(recorder)) << recorder.calls().error() << serverLog();
    ASSERT_TRUE(client->send("over v3 \"quoted\""));
    ASSERT_TRUE(client->emit("feed", "[1]"));
    ASSERT_TRUE(waitFor([&] { return recorder.calls().events("message") == 1; }, kLimit));
    EXPECT_EQ(recorder.calls().eventData("message")[0], "\"welcome\"");
    ASSERT_TRUE(waitFor(
        [&] {
            // In this variant the client sends the pings and the server counts them, the reverse
            // of v4. The wait also covers the two events sent above.
            const auto clients = server.clients();
            return !clients.empty() && clients[0].pings >= 3 && server.received().size() == 2;
        },
        kLimit));
    EXPECT_EQ(server.clients()[0].variant, "v3");
    EXPECT_EQ(server.messages(), std::vector<std::string>{"over v3 \"quoted\""});
    // Entry 0 is the sent text, so the feed event is entry 1. Its array arrives as one argument
    // and is not spread into several.
    EXPECT_EQ(server.received()[1].args, std::vector<std::string>{"[1]"});
    EXPECT_EQ(recorder.calls().finals(), 0u);

    client->disconnect();
    ASSERT_TRUE(waitFinal(recorder));
    EXPECT_EQ(recorder.calls().count("onClose"), 1u);
    EXPECT_TRUE(waitFor([&] { return server.connectedCount() == 0; }, kLimit));
}

TEST_F(SocketIOClientTest, MalformedPacketsAreLoggedAndDropped) {
    auto& server = serve();
    ASSERT_TRUE(server.greet("after the noise"));
    Recorder recorder;
    // The word given to v3Url selects how the server behaves, here sending broken packets to this
    // client.
    SIOClient* client = SocketIO::connect(server.v3Url("malformed"), recorder, v3());
    // An end report also stops the wait, so a client that gives up on a broken packet fails
    // quickly.
    ASSERT_TRUE(waitFor([&] { return recorder.calls().events("message") > 0 || recorder.calls().finals() > 0; },
                        kLimit))
        << serverLog();
    settle();
    EXPECT_EQ(recorder.calls().finals(), 0u) << recorder.calls().error();
    EXPECT_EQ(recorder.calls().events("connect"), 1u);
    EXPECT_EQ(recorder.calls().eventData("message"), std::vector<std::string>{"\"after the noise\""});
    EXPECT_EQ(recorder.calls().count("event"), 2u);  // "connect" and the greeting, nothing else
    // Each dropped packet leaves its own log line, so the lines can be counted. The limit is a
    // lower bound.
    size_t dropped = 0;
    for (const auto& line : log().lines())
        if (line.find("malformed packet dropped") != std::string::npos) ++dropped;
    EXPECT_GE(dropped, 16u);
    EXPECT_TRUE(log().contains("binary frame was dropped"));

    // Still in working order.
    ASSERT_TRUE(client->send("still here"));
    ASSERT_TRUE(waitFor([&] { return server.messages().size() == 1; }, kLimit));
    EXPECT_TRUE(client->isConnected());
}

TEST_F(SocketIOClientTest, EveryV3FaultEndsInOneReport) {
    FakeSocketServer::Options serverOptions;
    // The ping times are short, so the case without pongs ends soon.
    serverOptions.pingInterval = 0.1;
    serverOptions.pingTimeout = 1;
    auto& server = serve(serverOptions);
    struct Case {
        const char* fault;
        const char* kind;
        // Stays empty for a close. Searching for an empty text always succeeds, so the check below
        // holds for that row too.
        const char* reason;  // for an error
    };
    // Each row names a fault for the server to play and the one report that must come of it. Only
    // an orderly close is an onClose; the rest are errors.
    const Case cases[] = {
        {"close", "onClose", ""},
        {"drop", "onError", "connection lost"},
        {"nopong", "onError", "ping timeout"},
        {"badopen", "onError", "bad handshake"},
        {"noconnect", "onError", "connect timed out"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        Recorder recorder;
        SocketIO::Options options = v3();
        // Bounds the case where the server never confirms the connection; the error must come
        // within kLimit.
        options.connectTimeout = std::chrono::milliseconds(1000);
        SIOClient* client = SocketIO::connect(server.v3Url(c.fault), recorder, options);
        ASSERT_TRUE(waitFinal(recorder)) << serverLog();
        settle();
        EXPECT_EQ(recorder.calls().count(c.kind), 1u);
        EXPECT_EQ(recorder.calls().finals(), 1u);
        EXPECT_NE(recorder.calls().error().find(c.reason), std::string::npos) << recorder.calls().error();
        EXPECT_FALSE(client->isOpen());
    }
}

TEST_F(SocketIOClientTest, WssChecksTheServerCertificate) {
    FakeSocketServer::Options serverOptions;
    serverOptions.tls = true;
    auto& server = serve(serverOptions);
    // rfind with start position 0 matches only at the beginning, so this is a test for the prefix.
    ASSERT_EQ(server.url().rfind("wss://", 0), 0u);

    Recorder untrusted;
    // With default options the server's certificate has no trusted issuer, so the connection must
    // fail in the TLS handshake.
    SocketIO::connect(server.url(), untrusted);
    ASSERT_TRUE(waitFinal(untrusted));
    EXPECT_NE(untrusted.calls().error().find("TLS handshake failed"), std::string::npos) << untrusted.calls().error();

    Recorder trusted;
    SocketIO::Options options;
    // Makes the server's own certificate the trusted one, and the same server is now accepted.
    options.caFile = server.certFile();
    SIOClient* client = SocketIO::connect(server.url(), trusted, options);
    ASSERT_TRUE(waitConnected(trusted)) << trusted.calls().error() << serverLog();
    ASSERT_TRUE(client->send("over tls"));
    ASSERT_TRUE(waitFor([&] { return server.messages().size() == 1; }, kLimit));
    EXPECT_EQ(server.messages()[0], "over tls");

    // The certificate names the address 127.0.0.1, not the name localhost.
    Recorder wrongName;
    // The options still trust the certificate, so the host name is the only thing left to fail on.
    SocketIO::connect("wss://localhost:" + std::to_string(server.port()), wrongName, options);
    ASSERT_TRUE(waitFinal(wrongName));
    EXPECT_EQ(wrongName.calls().count("onError"), 1u);
    EXPECT_NE(wrongName.calls().error().find("TLS handshake failed"), std::string::npos) << wrongName.calls().error();
}

TEST_F(SocketIOClientTest, AServerThatGoesAwayEndsEachClientOnce) {
    auto& server = serve();
    Recorder recorder;
    SocketIO::connect(server.url(), recorder);
    ASSERT_TRUE(waitConnected(recorder));
    // An orderly stop is reported as a close, unlike the "drop" fault above, which is a lost
    // connection and an error.
    EXPECT_TRUE(server.stop());
    ASSERT_TRUE(waitFinal(recorder));
    settle();
    EXPECT_EQ(recorder.calls().count("onClose"), 1u);  // the server said goodbye
    EXPECT_EQ(recorder.calls().finals(), 1u);
}

TEST_F(SocketIOClientTest, ShutdownEndsEveryClientWithoutReports) {
    auto& server = serve();
    Recorder first;
    Recorder second;
    SocketIO::connect(server.url(), first);
    // The host name is not resolved for the comparison of addresses, so localhost counts as
    // another address and gives a second client on the same server.
    SocketIO::connect("ws://localhost:" + std::to_string(server.port()), second);
    ASSERT_TRUE(waitConnected(first));
    ASSERT_TRUE(waitConnected(second)) << second.calls().error();
    EXPECT_EQ(SocketIO::getInstance()->getOpenClientCount(), 2u);
    SocketIO::Options options;
    options.engineIOVersion = 3;
    // Changes the defaults after both clients have connected, to see whether shutdown puts them
    // back.
    SocketIO::getInstance()->setDefaultOptions(options);

    SocketIO::getInstance()->shutdown();
    EXPECT_EQ(SocketIO::getInstance()->getOpenClientCount(), 0u);
    // shutdown also restores the default options, so this singleton does not carry version 3 into
    // the next test.
    EXPECT_EQ(SocketIO::getInstance()->getDefaultOptions().engineIOVersion, 4);
    settle();
    // Unlike disconnect, shutdown ends the clients silently: even after the queue has run there is
    // neither a close nor an error.
    EXPECT_EQ(first.calls().finals(), 0u);
    EXPECT_EQ(second.calls().finals(), 0u);
    // The connections are really gone at the server too, not just forgotten by the client side.
    EXPECT_TRUE(waitFor([&] { return server.connectedCount() == 0; }, kLimit));
}

}  // namespace
