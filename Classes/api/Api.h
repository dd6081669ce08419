#pragma once

#include "core/json/ApiObject.h"
#include "api/JSONWSPClient.h"
#include "core/flow/Callback.h"

#include <map>
#include <memory>
#include <string>

namespace zv {

// The single entry to the game server: one JSON-WSP client per service,
// their descriptions loaded by init, calls routed by service name, each reply
// turned into its "result" or into a failure, and the one fail listener
// through which the network-failure handling hears of failed requests.
//
// Used on the main thread. Until all seven descriptions have loaded, calls
// are dropped without any callback. Failure callbacks and the fail listener
// always get null.
class Api {
public:
    // The description paths, after "https://" and the server address.
    static constexpr const char* kAuthPath = "/spec/v.3/api-auth-jsonwsp.json";
    static constexpr const char* kGamePath = "/spec/v.3/api-game-jsonwsp.json";
    static constexpr const char* kFriendsPath = "/spec/v.3/api-friends-jsonwsp.json";
    static constexpr const char* kGameWithFriendPath = "/spec/v.3/api-game-with-friend-jsonwsp.json";
    static constexpr const char* kPurchasesPath = "/spec/v.3/api-purchases-jsonwsp.json";
    static constexpr const char* kTipsPath = "/spec/v.3/api-tips-jsonwsp.json";
    static constexpr const char* kLoggingPath = "/spec/v.3/api-logging-jsonwsp.json";
    static constexpr int kServiceCount = 7;

    // The process-wide instance, made on first use.
    static Api* getInstance();

    // A facade of its own (tests); the game uses getInstance().
    Api();
    ~Api();
    Api(const Api&) = delete;
    Api& operator=(const Api&) = delete;

    // The game server's host, without scheme; it may carry a port
    // ("127.0.0.1:18443"). Used by the next init that loads descriptions.
    void setServerAddress(const std::string& address) { serverAddress = address; }
    const std::string& getServerAddress() const { return serverAddress; }

    // Loads the seven descriptions in parallel; `onDone` once all have
    // loaded, `onFail` (may be empty) once for each that fails. When already
    // ready, `onDone` at once and nothing is loaded.
    void init(const Callback& onDone, const Callback& onFail);
    // Loads the Auth description alone.
    void initAuth(const Callback& onDone, const Callback& onFail);
    bool isInited() const { return static_cast<int>(services.size()) == kServiceCount; }
    // Not ready again, as in a new process: the next init loads the
    // descriptions anew (tests).
    void forgetDescriptions() { services.clear(); }

    // A foreground call: `onResult` gets the reply's "result" (sharing the
    // reply's document); a failure or a reply without "result" calls
    // `onFail` (may be empty) and the fail listener. A service under which no
    // client is registered gets a log line and `onFail` only, no request.
    void call(const std::string& service, const std::string& method, const ApiObject& args,
              const ApiCallback& onResult, const Callback& onFail);
    // The same; a reply without "result" (a refusal such as a JSON-WSP
    // fault) is first handed whole to `onRefused`, then fails as above.
    void call(const std::string& service, const std::string& method, const ApiObject& args,
              const ApiCallback& onResult, const Callback& onFail, const ApiCallback& onRefused);
    // A background call: not counted as busy, never reported to the fail
    // listener.
    void callInBackground(const std::string& service, const std::string& method, const ApiObject& args,
                          const ApiCallback& onResult, const Callback& onFail);

    // The global fail listener, also given to every client.
    void setFailListener(const Callback& listener);
    void setSync(bool flag);
    void cancelAllCalls();

    // The names under which clients are registered, in name order.
    std::vector<std::string> getServiceNames() const;

private:
    struct Service {
        JSONWSPClient* client;
        const char* path;
    };

    void registerClients();
    JSONWSPClient* find(const std::string& service);
    void sendCall(const std::string& service, const std::string& method, const ApiObject& args,
                  const ApiCallback& onResult, const Callback& onFail, bool foreground,
                  const ApiCallback& onRefused = ApiCallback());

    JSONWSPClient auth;
    JSONWSPClient game;
    JSONWSPClient friends;
    JSONWSPClient gameWithFriend;
    JSONWSPClient purchases;
    JSONWSPClient tips;
    JSONWSPClient logging;
    std::map<std::string, JSONWSPClient*> services;
    Callback failListener;
    std::string serverAddress;
    // Replies that arrive after this facade is gone find it expired.
    std::shared_ptr<Api*> self;
};

}  // namespace zv
