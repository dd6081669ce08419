/*
 * Sends real HTTPS requests through the shared client to a loopback server and compares what the
 * callback saw, and what the server received, with fixed results. A table drives one parameterised
 * test: each row gives a request, the server it is aimed at and the outcome, while the fixture
 * registers the matching replies first. The tests after it cover header lines, a time-out, the
 * certificate store and cookies. Each transfer uses the blocking call on the test's own thread, so
 * a Reply on the stack is filled in by the time the call returns.
 */
#include "HttpTestBase.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <ostream>

namespace testing_support {
namespace {

// A loopback port with nothing listening: bound once, then closed.
int closedPort() {
    // The zeroed address leaves the port at 0, which lets the system pick a free one; getsockname
    // then reads back which it was. Since listen is not called, a connection to that port is
    // refused. The result is -1 if any socket call fails.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    int port = -1;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    close(fd);
    return port;
}

// Main is the fixture's own server and Refused a port with no listener. The other two start a
// second server whose certificate the client has to reject.
enum class Target { Main, Refused, Untrusted, WrongHost };

// One row of the table. A status of -1 means that no HTTP reply was accepted, as opposed to a
// reply with an error status such as 404.
struct TransferCase {
    const char* name;
    engine::HttpRequest::Type type;
    const char* path;
    const char* body;
    Target target;
    int64_t status;
    bool succeeded;
    const char* replyBody;   // null: not checked
    const char* errorText;   // null: the error text is empty; else it contains this
};

// googletest finds this by argument-dependent lookup and prints the row's name in place of the raw
// bytes of the struct.
void PrintTo(const TransferCase& c, std::ostream* out) { *out << c.name; }

using T = engine::HttpRequest::Type;

// Rows with 302, 404 and 500 fail but expect an empty error text: the transfer itself worked and
// only the status is bad. Rows with -1 expect a text instead. Fragments such as "onnect" leave out
// the first letter, so that "Connect" and "connect" both match. Each name becomes part of a test
// name, so it has to be unique and made of letters, digits and underscores.
const TransferCase kCases[] = {
    {"get", T::GET, "/quiz", nullptr, Target::Main, 200, true, "{\"quiz\":7}", nullptr},
    {"post_with_body", T::POST, "/echo", "{\"method\":\"getGame\"}", Target::Main, 200, true, "posted", nullptr},
    {"empty_post", T::POST, "/echo", nullptr, Target::Main, 200, true, "posted", nullptr},
    {"put_with_body", T::PUT, "/echo", "{\"nick\":\"ann\"}", Target::Main, 200, true, "posted", nullptr},
    {"delete", T::DELETE, "/item", nullptr, Target::Main, 200, true, "deleted", nullptr},
    {"no_content_is_success", T::GET, "/empty", nullptr, Target::Main, 204, true, "", nullptr},
    {"not_found_keeps_its_body", T::GET, "/missing", nullptr, Target::Main, 404, false, "not here", nullptr},
    {"server_error", T::POST, "/broken", "{}", Target::Main, 500, false, "oops", nullptr},
    {"gzip_body_decoded", T::GET, "/gzip", nullptr, Target::Main, 200, true, "{\"packed\":\"yes yes yes yes\"}",
     nullptr},
    {"https_redirect_followed", T::GET, "/moved", nullptr, Target::Main, 200, true, "{\"quiz\":7}", nullptr},
    {"http_redirect_refused", T::GET, "/downgrade", nullptr, Target::Main, -1, false, nullptr, "http"},
    {"post_does_not_follow", T::POST, "/moved", "{}", Target::Main, 302, false, nullptr, nullptr},
    {"unknown_method_fails", T::UNKNOWN, "/quiz", nullptr, Target::Main, -1, false, "", "unsupported"},
    {"refused_port", T::GET, "/quiz", nullptr, Target::Refused, -1, false, "", "onnect"},
    {"untrusted_certificate", T::GET, "/quiz", nullptr, Target::Untrusted, -1, false, "", "certificate"},
    {"certificate_for_another_host", T::GET, "/quiz", nullptr, Target::WrongHost, -1, false, "", "host"},
};

class HttpTransferTest : public HttpTestBase, public ::testing::WithParamInterface<TransferCase> {
protected:
    // The base set-up has to run first: it starts the server, and the redirect targets below
    // contain the server's port.
    void SetUp() override {
        HttpTestBase::SetUp();
        server.reply("/quiz", {200, "{\"quiz\":7}"});
        server.reply("/echo", {200, "posted"});
        server.reply("/item", {200, "deleted"});
        server.reply("/empty", {204});
        server.reply("/missing", {404, "not here"});
        server.reply("/broken", {500, "oops"});
        // The server packs this body while the table expects the plain text, so the row passes
        // only if the client unpacks it.
        TestReply packed(200, "{\"packed\":\"yes yes yes yes\"}");
        packed.gzip = true;
        server.reply("/gzip", packed);
        server.redirect("/moved", server.url("/quiz"));
        server.redirect("/downgrade", "http://127.0.0.1:" + std::to_string(server.port()) + "/quiz");
    }

    // Main and Refused return at once; the other two leave the switch with a second server created
    // but not yet started. An empty result means that this server did not start, which the test
    // checks before it sends.
    std::string urlFor(const TransferCase& c) {
        switch (c.target) {
            case Target::Main: return server.url(c.path);
            case Target::Refused: return "https://127.0.0.1:" + std::to_string(closedPort()) + c.path;
            case Target::Untrusted:
                other_ = std::make_unique<TestHttpsServer>(certificates().untrustedServer());
                break;
            case Target::WrongHost:
                other_ = std::make_unique<TestHttpsServer>(certificates().wrongHostServer());
                break;
        }
        if (!other_->start()) return {};
        // The second server would answer with 200, so a failure in these rows comes from the
        // certificate and not from a missing path.
        other_->reply(c.path, {200, "{\"quiz\":7}"});
        return other_->url(c.path);
    }

    std::unique_ptr<TestHttpsServer> other_;
};

TEST_P(HttpTransferTest, SyncTransfer) {
    const TransferCase& c = GetParam();
    const std::string url = urlFor(c);
    ASSERT_FALSE(url.empty());
    Reply reply;
    // A null body becomes an empty string, for which makeRequest sets no request data at all.
    client->sendSync(makeRequest(c.type, url, &reply, c.body ? c.body : ""));

    EXPECT_EQ(1, reply.calls);
    // The callback runs on the calling thread, inside the blocking call, so the reply needs no
    // lock and no waiting.
    EXPECT_EQ(std::this_thread::get_id(), reply.thread);
    EXPECT_EQ(c.status, reply.status);
    EXPECT_EQ(c.succeeded, reply.succeeded);
    if (c.replyBody) {
        EXPECT_EQ(c.replyBody, reply.body);
    }
    if (c.errorText) {
        EXPECT_NE(std::string::npos, reply.error.find(c.errorText)) << reply.error;
    } else {
        EXPECT_EQ("", reply.error);
    }
    // The base tear-down stops only the main server, so the second one is stopped here.
    if (other_) other_->stop();
}

INSTANTIATE_TEST_SUITE_P(Cases, HttpTransferTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TransferCase>& info) { return info.param.name; });

using HttpTransferDetailTest = HttpTestBase;

TEST_F(HttpTransferDetailTest, MethodBodyAndHeaderLinesReachTheServer) {
    server.reply("/echo", {200, "posted"});
    const struct {
        Type type;
        const char* method;
        std::string body;
    } sends[] = {
        {Type::POST, "POST", "{\"a\":1}"},
        {Type::POST, "POST", ""},
        {Type::PUT, "PUT", "{\"b\":2}"},
        {Type::DELETE, "DELETE", ""},
        {Type::GET, "GET", ""},
    };
    // The sends run one after another, so the server's list has the same order as the table and
    // the two can be compared by index below.
    for (const auto& s : sends) {
        Reply reply;
        auto* request = makeRequest(s.type, server.url("/echo"), &reply, s.body);
        request->setHeaders({"Content-Type: application/json", "X-Zv-Test: yes"});
        client->sendSync(request);
    }
    auto received = server.received("/echo");
    ASSERT_EQ(std::size(sends), received.size());
    for (size_t i = 0; i < received.size(); ++i) {
        SCOPED_TRACE(sends[i].method);
        EXPECT_EQ(sends[i].method, received[i].method);
        EXPECT_EQ(sends[i].body, received[i].body);
        EXPECT_EQ("yes", received[i].header("X-Zv-Test"));
        EXPECT_EQ("application/json", received[i].header("Content-Type"));
        // The test sets no such header; the client offers gzip by itself.
        EXPECT_NE(std::string::npos, received[i].header("Accept-Encoding").find("gzip"));
    }
    // An empty POST is posted with size 0.
    EXPECT_EQ("0", received[1].header("Content-Length"));
}

TEST_F(HttpTransferDetailTest, ResponseHeadersAreKept) {
    TestReply reply(200, "{}");
    reply.headers.emplace_back("X-Zv-Reply", "kept");
    server.reply("/headers", reply);
    Reply got;
    client->sendSync(makeRequest(Type::GET, server.url("/headers"), &got));
    EXPECT_NE(std::string::npos, got.headers.find("X-Zv-Reply: kept")) << got.headers;
}

TEST_F(HttpTransferDetailTest, ReadTimeOutEndsAHangingTransfer) {
    server.hang("/hang");
    // Replaces the limit the fixture took from Config, so that the hanging path gives up early.
    client->setTimeoutForRead(1);
    Reply reply;
    client->sendSync(makeRequest(Type::GET, server.url("/hang"), &reply));
    EXPECT_EQ(-1, reply.status);
    EXPECT_FALSE(reply.succeeded);
    EXPECT_NE(std::string::npos, reply.error.find("imed out")) << reply.error;
}

TEST_F(HttpTransferDetailTest, WithoutCaFileTheDefaultStoreRejectsTheTestServer) {
    client->setSSLVerification("");
    server.reply("/quiz", {200, "{}"});
    Reply reply;
    client->sendSync(makeRequest(Type::GET, server.url("/quiz"), &reply));
    EXPECT_EQ(-1, reply.status);
    EXPECT_FALSE(reply.succeeded);
    // The certificate is checked during the TLS handshake, before any request is sent, so the
    // server has counted nothing.
    EXPECT_EQ(0u, server.count("/quiz"));
}

TEST_F(HttpTransferDetailTest, CookiesOnlyWhenEnabled) {
    TestReply setter(200, "{}");
    setter.headers.emplace_back("Set-Cookie", "zvtest=crumb; Path=/");
    server.reply("/set", setter);
    server.reply("/check", {200, "{}"});
    Reply reply;

    client->sendSync(makeRequest(Type::GET, server.url("/set"), &reply));
    client->sendSync(makeRequest(Type::GET, server.url("/check"), &reply));
    // The path is asked for twice in this test; back() is the latest request, here the one made
    // while cookies are off.
    EXPECT_EQ("", server.received("/check").back().header("Cookie"));

    EXPECT_EQ("", client->getCookieFilename());
    // With a null name the client picks its default file in the writable folder. The cookie is
    // then set again, as the first round ran with cookies off.
    client->enableCookies(nullptr);
    EXPECT_EQ(writablePath() + "cookieFile.txt", client->getCookieFilename());
    client->sendSync(makeRequest(Type::GET, server.url("/set"), &reply));
    client->sendSync(makeRequest(Type::GET, server.url("/check"), &reply));
    EXPECT_EQ("zvtest=crumb", server.received("/check").back().header("Cookie"));
}

}  // namespace
}  // namespace testing_support
