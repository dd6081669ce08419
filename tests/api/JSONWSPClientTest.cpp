/*
 * Runs `zv::JSONWSPClient` against a fake game server and checks which callbacks hear of each load
 * or call, and what goes over the wire. A test first loads a service description, which gives the
 * client its service name and endpoint, then calls methods that are posted to that endpoint as
 * JSON envelopes. The callbacks count into one shared `Outcome`, which tests reset when earlier
 * counts would get in the way. Apart from sync mode, results may be read only after `settle()`.
 */
#include "api/JSONWSPClient.h"

#include "support/ServerFixture.h"
#include "engine/network/HttpRequest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_support::FakeGameServer;
using zv::ApiDocument;
using zv::ApiDocumentPtr;
using zv::ApiObject;
using zv::JSONWSPClient;

const std::string kTipsPath = "/spec/v.3/api-tips-jsonwsp.json";
// Compared as a whole string, so the order of the members and the absence of spaces matter too. A
// call without arguments still sends an empty `args` object.
const std::string kGetTipsEnvelope =
    R"({"type":"jsonwsp/request","version":"1.0","servicename":"Tips","methodname":"getTips","args":{},"mirror":0})";

// What one request's callbacks saw.
struct Outcome {
    // Counters rather than flags, so that a callback running twice shows up as 2.
    int successes = 0;
    int replies = 0;
    int fails = 0;
    int listener = 0;
    ApiDocumentPtr reply;
    int total() const { return successes + replies + fails + listener; }
};

class JSONWSPClientTest : public testing_support::ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        // Set on `tips` only; a test that makes its own client has to give it a listener as well.
        tips.setFailListener([this](void* argument) {
            EXPECT_EQ(argument, nullptr);
            ++outcome.listener;
        });
    }

    // Loads the Tips description into `client`; true once it has loaded.
    bool load(JSONWSPClient& client, const std::string& path = kTipsPath) {
        client.loadDescription(
            server.url(path), [this](void*) { ++outcome.successes; },
            [this](void* argument) {
                EXPECT_EQ(argument, nullptr);
                ++outcome.fails;
            });
        // Expects exactly one success in total. Counts add up in `outcome`, so a second successful
        // load without a reset in between would make 2 and return false.
        return settle() && outcome.successes == 1;
    }

    // Sends one call either way with the same callbacks, so that a test can run both modes and
    // compare what was heard.
    void call(JSONWSPClient& client, const std::string& method, bool foreground,
              const ApiObject& args = ApiObject()) {
        auto onReply = [this](const ApiDocumentPtr& reply) {
            ++outcome.replies;
            // Keeps the parsed reply so that the test can read it after the callback has returned.
            outcome.reply = reply;
        };
        auto onFail = [this](void* argument) {
            EXPECT_EQ(argument, nullptr);
            ++outcome.fails;
        };
        if (foreground) {
            client.callMethod(method, args, onReply, onFail);
        } else {
            client.callMethodInBackground(method, args, onReply, onFail);
        }
    }

    JSONWSPClient tips;
    Outcome outcome;
};

TEST_F(JSONWSPClientTest, DescriptionSetsNameAndEndpointBeforeOnSuccess) {
    std::string nameSeen, urlSeen;
    bool wasObject = false;
    tips.loadDescription(
        server.url(kTipsPath),
        [&](void* description) {
            // Read inside the callback on purpose: after `settle()` the values would be there even
            // if the client had set them too late.
            nameSeen = tips.getServiceName();
            urlSeen = tips.getUrl();
            wasObject = description && static_cast<ApiDocument*>(description)->IsObject();
            ++outcome.successes;
        },
        [&](void*) { ++outcome.fails; });
    ASSERT_TRUE(settle());
    EXPECT_EQ(outcome.successes, 1);
    EXPECT_EQ(outcome.fails, 0);
    EXPECT_TRUE(wasObject);
    EXPECT_EQ(nameSeen, "Tips");
    EXPECT_EQ(urlSeen, server.url("/api/v.3/tips/jsonwsp"));

    auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].path, kTipsPath);
    // The header repeats the full URL of the request itself.
    EXPECT_EQ(seen[0].header("Ladon-Proxy-Path"), server.url(kTipsPath));
    EXPECT_EQ(seen[0].body, "");
    EXPECT_TRUE(log().contains("--- api load resp 3: ->" + server.url(kTipsPath) + "<- ->{"));
}

TEST_F(JSONWSPClientTest, GetTipsEnvelopeAndHeadersAreExact) {
    ASSERT_TRUE(load(tips));
    const std::string endpoint = tips.getUrl();
    EXPECT_EQ(tips.envelope("getTips", ApiObject()), kGetTipsEnvelope);

    for (bool foreground : {true, false}) {
        SCOPED_TRACE(foreground ? "foreground" : "background");
        // Built but not sent, so the request can be inspected directly. The test owns the
        // reference it gets and releases it at the end of each pass.
        engine::HttpRequest* request = tips.makeCallRequest("getTips", ApiObject(), foreground);
        EXPECT_EQ(request->getRequestType(), engine::HttpRequest::Type::POST);
        EXPECT_EQ(request->getUrl(), endpoint);
        EXPECT_EQ(request->getHeaders(),
                  (std::vector<std::string>{"Ladon-Proxy-Path: " + endpoint, "Accept-Encoding: gzip"}));
        const auto& body = request->getRequestDataVector();
        EXPECT_EQ(std::string(body.begin(), body.end()), kGetTipsEnvelope);
        ASSERT_NE(request->getUserData(), nullptr);
        // The user data points to an int that marks the mode: 1 for foreground, 0 for background.
        EXPECT_EQ(*static_cast<int*>(request->getUserData()), foreground ? 1 : 0);
        request->release();
    }

    // The same bytes reach the server; its fault (no session) is a parsed
    // reply like any other.
    ASSERT_TRUE(server.reset());
    call(tips, "getTips", true);
    ASSERT_TRUE(settle());
    auto seen = server.requests("Tips.getTips");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].body, kGetTipsEnvelope);
    EXPECT_EQ(seen[0].header("Ladon-Proxy-Path"), endpoint);
    EXPECT_EQ(seen[0].header("Accept-Encoding"), "gzip");
    EXPECT_EQ(outcome.replies, 1);
    ASSERT_TRUE(outcome.reply);
    EXPECT_STREQ((*outcome.reply)["type"].GetString(), "jsonwsp/fault");
    EXPECT_EQ(outcome.fails + outcome.listener, 0);
}

TEST_F(JSONWSPClientTest, ArgumentsAreCopiedIntoTheEnvelope) {
    ASSERT_TRUE(load(tips));
    ApiObject args;
    args["sid"] = "abc";
    args["list"].setArray();
    // The members come out in the order they were set, `sid` before `list`, and an array without
    // elements is written as `[]`.
    const std::string envelope = tips.envelope("echo", args);
    args["sid"] = "changed";
    EXPECT_EQ(envelope,
              R"({"type":"jsonwsp/request","version":"1.0","servicename":"Tips","methodname":"echo",)"
              R"("args":{"sid":"abc","list":[]},"mirror":0})");
}

// A description that cannot be used fails its load: `onFail`, then the fail
// listener, and the client keeps no endpoint.
TEST_F(JSONWSPClientTest, UnusableDescriptionsFailTheirLoad) {
    struct Case {
        const char* name;
        // Prepares the server's answer for this case; `requests` is how many GETs the load should
        // then cost.
        std::function<bool(FakeGameServer&)> script;
        size_t requests;
    };
    const std::string path = kTipsPath;
    const std::vector<Case> cases = {
        {"plain http endpoint",
         [&](FakeGameServer& s) {
             // Well-formed and complete; the load fails because the endpoint is not https.
             return s.replyBody(path, R"({"servicename":"Tips","url":"http://127.0.0.1:1/api"})");
         },
         1},
        {"endpoint elsewhere than https",
         [&](FakeGameServer& s) { return s.replyBody(path, R"({"servicename":"Tips","url":"file:///etc/x"})"); }, 1},
        {"no url", [&](FakeGameServer& s) { return s.replyBody(path, R"({"servicename":"Tips"})"); }, 1},
        {"url not a string",
         [&](FakeGameServer& s) { return s.replyBody(path, R"({"servicename":"Tips","url":7})"); }, 1},
        {"no servicename", [&](FakeGameServer& s) { return s.replyBody(path, R"({"url":"https://127.0.0.1/a"})"); },
         1},
        {"empty servicename",
         [&](FakeGameServer& s) { return s.replyBody(path, R"({"servicename":"","url":"https://127.0.0.1/a"})"); },
         1},
        {"an array", [&](FakeGameServer& s) { return s.replyBody(path, "[1,2]"); }, 1},
        {"not JSON", [&](FakeGameServer& s) { return s.replyRaw(path, "<html>maintenance</html>"); }, 1},
        {"nested 180,000 deep", [&](FakeGameServer& s) { return s.replyRaw(path, std::string(180000, '[')); }, 1},
        {"status 503 after every try", [&](FakeGameServer& s) { return s.replyStatus(path, 503); }, 5},
    };
    // The cases answered with a body expect a single GET, since asking again is not tried for an
    // unusable description. Status 503 is retried and expects five.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(server.reset());
        ASSERT_TRUE(c.script(server));
        // A new client for each case, so an empty URL and name afterwards show that the failed
        // load stored nothing, not even the half that was valid, such as "Tips" beside a missing
        // url.
        JSONWSPClient client;
        client.setFailListener([this](void*) { ++outcome.listener; });
        outcome = Outcome();
        EXPECT_FALSE(load(client, path));
        EXPECT_EQ(outcome.successes, 0);
        EXPECT_EQ(outcome.fails, 1);
        EXPECT_EQ(outcome.listener, 1);
        EXPECT_EQ(client.getUrl(), "");
        EXPECT_EQ(client.getServiceName(), "");
        EXPECT_EQ(server.count(path), c.requests);
    }
}

// Which callback hears of one call, in the foreground and in the background.
TEST_F(JSONWSPClientTest, CallOutcomes) {
    struct Case {
        const char* name;
        std::function<bool(FakeGameServer&)> script;
        // Expected counts for one call. The row "500 after five tries" reads 0, 1, 1, 5: no reply,
        // one `onFail`, one listener call if in the foreground, and five requests at the server.
        int replies, fails, foregroundListener;
        size_t requests;
    };
    // Any parsed JSON counts as a reply, be it a fault or an array. A 200 whose body does not
    // parse fails without a retry, while a 204 is retried and fails like a 500. Status 420 is the
    // silent one: a single request, and neither callback nor the listener hears of it.
    const std::vector<Case> cases = {
        {"result", [](FakeGameServer& s) { return s.replyResult("Tips.echo", R"({"a":1})"); }, 1, 0, 0, 1},
        {"fault object", [](FakeGameServer& s) {
             return s.replyBody("Tips.echo", R"({"type":"jsonwsp/fault","fault":{"code":"server"}})");
         }, 1, 0, 0, 1},
        {"JSON array", [](FakeGameServer& s) { return s.replyBody("Tips.echo", "[1]"); }, 1, 0, 0, 1},
        {"200 not JSON", [](FakeGameServer& s) { return s.replyRaw("Tips.echo", "Service Unavailable"); }, 0, 1, 1, 1},
        {"200 empty", [](FakeGameServer& s) { return s.replyRaw("Tips.echo", ""); }, 0, 1, 1, 1},
        {"200 nested 180,000 deep",
         [](FakeGameServer& s) {
             // The brackets balance, so this is valid JSON, and its depth alone is what makes the
             // call fail.
             return s.replyRaw("Tips.echo", std::string(180000, '[') + std::string(180000, ']'));
         },
         0, 1, 1, 1},
        {"500 after five tries", [](FakeGameServer& s) { return s.replyStatus("Tips.echo", 500); }, 0, 1, 1, 5},
        {"dropped connection", [](FakeGameServer& s) { return s.drop("Tips.echo"); }, 0, 1, 1, 5},
        {"204", [](FakeGameServer& s) { return s.replyRaw("Tips.echo", "", 204); }, 0, 1, 1, 5},
        {"420", [](FakeGameServer& s) { return s.replyStatus("Tips.echo", 420); }, 0, 0, 0, 1},
    };
    // One load serves all the cases: `server.reset()` clears the server's side, while the client
    // keeps its endpoint.
    ASSERT_TRUE(load(tips));
    for (const auto& c : cases) {
        for (bool foreground : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (foreground ? ", foreground" : ", background"));
            // Drops the script and the request counts of the previous pass; without it the counts
            // below would add up.
            ASSERT_TRUE(server.reset());
            ASSERT_TRUE(c.script(server));
            outcome = Outcome();
            call(tips, "echo", foreground);
            ASSERT_TRUE(settle());
            EXPECT_EQ(outcome.replies, c.replies);
            EXPECT_EQ(outcome.fails, c.fails);
            // A background failure reaches `onFail` but not the client-wide listener.
            EXPECT_EQ(outcome.listener, foreground ? c.foregroundListener : 0);
            // A try that went out on a kept connection which the server then
            // dropped is sent again on a new one: each try arrives once or twice.
            const size_t arrived = server.count("Tips.echo");
            if (std::string(c.name) == "dropped connection") {
                // With five tries, anything from 5 to 10 arrivals passes.
                EXPECT_GE(arrived, c.requests);
                EXPECT_LE(arrived, 2 * c.requests);
            } else {
                EXPECT_EQ(arrived, c.requests);
            }
        }
    }
}

TEST_F(JSONWSPClientTest, FiveHundredThenSuccessRetriesOnceAndRepliesOnce) {
    ASSERT_TRUE(load(tips));
    ASSERT_TRUE(server.reset());
    // The last argument limits the 500 to one answer. The second try then gets the normal echo,
    // which makes two requests and one reply, and the failed first try is not reported.
    ASSERT_TRUE(server.replyStatus("Tips.echo", 500, 1));
    call(tips, "echo", true);
    ASSERT_TRUE(settle());
    EXPECT_EQ(outcome.replies, 1);
    EXPECT_EQ(outcome.fails + outcome.listener, 0);
    EXPECT_EQ(server.count("Tips.echo"), 2u);
}

TEST_F(JSONWSPClientTest, CancelledCallsCallNothing) {
    ASSERT_TRUE(load(tips));
    ASSERT_TRUE(server.reset());
    ASSERT_TRUE(server.delay("Tips.echo", 30));
    call(tips, "echo", true);
    // Waits until the server has the request, so that the cancel hits a call in flight and not one
    // still waiting to be sent.
    ASSERT_TRUE(waitForRequests("Tips.echo", 1));
    // Forgets the success counted by the load, so that `total()` covers only what happens from the
    // cancel on.
    outcome = Outcome();
    tips.cancelAllCalls();
    ASSERT_TRUE(settle());
    EXPECT_EQ(outcome.total(), 0);
    // A cancelled call must not be taken for a failed try and sent again.
    EXPECT_EQ(server.count("Tips.echo"), 1u);
}

TEST_F(JSONWSPClientTest, SyncModeRepliesBeforeTheCallReturns) {
    // There is no `settle()` in this test: every count is checked right after the call that should
    // have changed it.
    tips.setSync(true);
    tips.loadDescription(server.url(kTipsPath), [this](void*) { ++outcome.successes; },
                         [this](void*) { ++outcome.fails; });
    EXPECT_EQ(outcome.successes, 1);
    EXPECT_EQ(tips.getServiceName(), "Tips");

    ApiObject args;
    args["n"] = 3;
    call(tips, "echo", true, args);
    EXPECT_EQ(outcome.replies, 1);
    ASSERT_TRUE(outcome.reply);
    // The fake server's echo sends the arguments back under `result`.
    EXPECT_EQ((*outcome.reply)["result"]["n"].GetInt(), 3);

    // Not retried either: one try, then the failure at once.
    ASSERT_TRUE(server.replyStatus("Tips.echo", 500));
    call(tips, "echo", true);
    EXPECT_EQ(outcome.fails, 1);
    EXPECT_EQ(outcome.listener, 1);
    // One request from the successful echo above and one from the failed call; retries would have
    // raised the count.
    EXPECT_EQ(server.count("Tips.echo"), 2u);
}

TEST_F(JSONWSPClientTest, ACallBeforeAnyDescriptionFailsAtTheHttpLevel) {
    // No description means no endpoint. The call still reports through `onFail` and the listener,
    // and nothing reaches the server.
    call(tips, "echo", true);
    ASSERT_TRUE(settle());
    EXPECT_EQ(outcome.replies, 0);
    EXPECT_EQ(outcome.fails, 1);
    EXPECT_EQ(outcome.listener, 1);
    EXPECT_TRUE(server.requests().empty());
}

}  // namespace
