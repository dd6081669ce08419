#pragma once

#include "support/PythonServerProcess.h"
#include "support/TempDir.h"

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// The local fake game server (tools/fake-server/server.py) in a child process
// for one test: HTTPS on 127.0.0.1 with a throwaway certificate authority, a
// control endpoint to script answers and read the requests it received. It is
// started by the constructor and stopped by the destructor (SIGTERM, a
// bounded wait, then SIGKILL); it also dies with the test process.
//
// A target names what a script answers: "Service.method" for a call, a path
// such as "/spec/v.3/api-game-jsonwsp.json" for a description. A `times` of 0
// means every matching request until reset().
class FakeGameServer {
public:
    // One request as the server received it.
    struct Request {
        std::string method;
        std::string path;
        std::string target;  // "Service.method", or the path
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;
        std::string status;  // "200", ..., or "dropped"

        // First header of that name (any case); empty when absent.
        std::string header(const std::string& name) const;
    };

    // Starts the server; `extraArgs` go to server.py after --cert-dir.
    explicit FakeGameServer(std::vector<std::string> extraArgs = {});
    ~FakeGameServer();
    FakeGameServer(const FakeGameServer&) = delete;
    FakeGameServer& operator=(const FakeGameServer&) = delete;

    // Whether the server reported ready and has not been stopped.
    bool isRunning() const { return process_.isRunning() && port_ > 0; }
    // Why starting failed, with the end of the server's log.
    const std::string& startError() const { return startError_; }

    // "127.0.0.1:<port>", the game's server address.
    const std::string& address() const { return address_; }
    int port() const { return port_; }
    int controlPort() const { return controlPort_; }
    // The certificate authority that signed the server's certificate.
    const std::string& caFile() const { return caFile_; }
    // "https://" + address() + path.
    std::string url(const std::string& path) const;
    // What the server wrote to its log so far.
    std::string log() const;

    // One script object as JSON text (members as tools/fake-server/control.py
    // describes). False when the server refused it.
    bool script(const std::string& scriptJson);
    // A normal JSON-WSP response whose "result" is `resultJson`.
    bool replyResult(const std::string& target, const std::string& resultJson, int times = 0);
    // `bodyJson` sent whole as the body.
    bool replyBody(const std::string& target, const std::string& bodyJson, int status = 200, int times = 0);
    // `text` sent as the body as it is.
    bool replyRaw(const std::string& target, const std::string& text, int status = 200, int times = 0);
    // The status with a JSON-WSP fault body.
    bool replyStatus(const std::string& target, int status, int times = 0);
    // The usual answer, `seconds` late.
    bool delay(const std::string& target, double seconds, int times = 0);
    // The connection closed without an answer.
    bool drop(const std::string& target, int times = 0);
    // The usual answer (a call's or a picture's) kept back until release()
    // names the target, or at most `boundSeconds`.
    bool hold(const std::string& target, double boundSeconds = 30, int times = 0);
    // Lets the answers held now for the target go; how many were held, -1
    // when the server cannot be asked.
    int release(const std::string& target);
    // Drops every script and the record of requests; with `sessions` also
    // forgets every session.
    bool reset(bool sessions = false);
    // What one session reported, as JSON text: "referrers" and "pingbacks"
    // (the calls' arguments without "sid"), "deviceTokens", "timings" (the
    // "saveMixedTiming" documents without "sid"), "purchases" (every receipt
    // sent for verification) and its "profile". Empty when the session is
    // unknown.
    std::string reports(const std::string& sid) const;

    std::vector<Request> requests() const;
    std::vector<Request> requests(const std::string& target) const;
    size_t count(const std::string& target) const { return requests(target).size(); }
    // Sessions the server holds; -1 when it cannot be asked.
    int sessionCount() const;
    // What the server holds for one session, as JSON text: "profile",
    // "friends" (the "getFriendList" records), "fbPlayer" (the roster id it
    // logged in as with Facebook, or null), "expiredTokens", "games". Empty
    // when the session is unknown.
    std::string sessionState(const std::string& sid) const;
    // Changes a session: `patchJson` is an object with any of "profile"
    // (members to set), "expiredTokens" (Facebook tokens that
    // "refreshFbFriends" takes for expired), "friends" ([{"id", "status"}]
    // with roster ids) and "games". False when refused.
    bool patchSession(const std::string& sid, const std::string& patchJson);
    // The run's other players as JSON text: {"roster": [{"id", "userName",
    // "email", "level", "picture", "image" (its URL), "fb_id"?, "fb_name"?,
    // "token"? (the Facebook access token handed out for them)}]}.
    std::string world() const;
    // The player follows the link of the verification e-mail: the account
    // with this address gets "authLevel" 2. False when there is none.
    bool verifyAccount(const std::string& email);
    // The profile of every session created from now on: "new-guest",
    // "first-game", "user-name", "hard-prompt", "authorised", "level-up"
    // (tools/fake-server/services/profile_kinds.py). False when refused.
    bool setProfileKind(const std::string& kind);
    // The session's home feed becomes one game of every stage, a declined
    // result and an unknown stage, with the default tips
    // (tools/fake-server/services/home_feed.py). False when refused.
    bool homeFeed(const std::string& sid);
    // "getDefaultAvatars" lists `count` avatars from now on, after the
    // gallery's awkward pictures when `odd`
    // (tools/fake-server/services/gallery_avatars.py). False when refused.
    bool setDefaultAvatars(int count, bool odd = false);

    // A game reply the server handed out, with its quiz as it is now, as JSON
    // text; empty when the quiz id is unknown.
    std::string game(long long quizId) const;
    // Changes one picture of a handed-out quiz: `key` "questionImage" or
    // "answerImage" of question `question` becomes the server's picture
    // `picture` (a file name), or empty with "". The revised game reply as
    // JSON text; empty when refused.
    std::string reviseQuiz(long long quizId, int question, const std::string& key, const std::string& picture);

    // The socket channel: socket.io over wss on its own port (a free one
    // unless `extraArgs` name "--socket-port"), the same authority, and the
    // feed key of this run that subscriptions must carry.
    int socketPort() const { return socketPort_; }
    const std::string& socketKey() const { return socketKey_; }
    // "wss://127.0.0.1:<socketPort>".
    std::string socketUrl() const;
    // A client as the socket channel sees it, with the user it is subscribed for.
    struct SocketClient {
        std::string sid;
        bool connected = false;
        std::string user;  // empty when not subscribed
    };
    std::vector<SocketClient> socketClients() const;
    size_t socketConnectedCount() const;
    // The texts of the "message" events clients sent, in order.
    std::vector<std::string> socketMessages() const;
    // Every subscription the channel was sent: user id text ("" when none
    // could be read) and whether it was accepted.
    std::vector<std::pair<std::string, bool>> socketSubscriptionAttempts() const;
    // Pushes {"jsonrpc": "2.0", "result": {"user", "type", "data"}} to the
    // clients subscribed for that user; `userJson` and `dataJson` are JSON
    // texts ("7" or "\"7\"", an array). How many clients it reached; -1 when
    // the server cannot be asked.
    int feed(const std::string& userJson, const std::string& type, const std::string& dataJson);
    // `text` as a "message" to every connected client, as it is.
    int socketPush(const std::string& text);
    // Closes every connected client; how many.
    int socketClose();
    // Forgets the socket record: messages, subscriptions, clients that left.
    bool socketReset();
    // The quiz-log back end of one session, as JSON text: "settings",
    // "handed" (the quiz ids handed to it, asset quizzes once a send looked
    // at them), "accepted" ([{"idQuiz", "entry", "result"}]) and "refusals"
    // ([{"idQuiz", "text"}]). Empty when the session is unknown.
    std::string quizLogs(const std::string& sid) const;
    // Settings of the session's games from now on: `settingsJson` is an
    // object with any of "questionCount", "timeout" (ms), "rightPercent"
    // (integers, or null for the usual), "bonuses" ([{"points", "text"}]
    // added to every result) and "profile" (members to set). False when
    // refused.
    bool quizSettings(const std::string& sid, const std::string& settingsJson);
    // The run's matching settings: `settingsJson` has any of "candidates"
    // (0-30 possible matches, 12 by default) and "topicPictures" (0-100
    // URLs, 30 by default). False when refused.
    bool matchingSettings(const std::string& settingsJson);
    // The session's category preferences, as JSON text: "categories" (what
    // the next "getCategoriesPreferences" answers) and "requests" (every
    // "setCategoriesPreferences" data as sent). Empty when unknown.
    std::string categories(const std::string& sid) const;
    // The categories the session's loads answer from now on (a JSON array).
    bool seedCategories(const std::string& sid, const std::string& categoriesJson);

    // The roster's invitations (tools/fake-server/services/roster.py): whether
    // roster player `playerId` accepts an invitation at once or waits.
    bool rosterAcceptsAtOnce(const std::string& playerId, bool atOnce);
    // A waiting roster player accepts or declines every invitation to them.
    bool rosterAnswer(const std::string& playerId, bool accept);
    // "refreshFbFriends" answers `code` from now on.
    bool scriptRefreshFbCode(int code);
    // As JSON text: "accepts", "peerFeeds" (each roster player's own feed),
    // "pretendInvitations" ([{"by", "email"}]) and "refreshCode".
    std::string roster() const;
    // The e-mail account with this address as JSON text: "email", "id",
    // "nickname", "authLevel", "userNameRequired". Empty when there is none.
    std::string account(const std::string& email) const;

    // Stops the server; true when it ended by itself after SIGTERM.
    bool stop();

private:
    bool start(const std::vector<std::string>& extraArgs);
    bool control(const std::string& method, const std::string& path, const std::string& body,
                 std::string& reply) const;
    static std::string scriptJson(const std::string& target, const std::string& members, int times);

    TempDir dir_;
    PythonServerProcess process_;
    int port_ = 0;
    int controlPort_ = 0;
    std::string address_;
    std::string caFile_;
    std::string startError_;
    int socketPort_ = 0;
    std::string socketKey_;
};

}  // namespace testing_support
