#pragma once

#include "core/json/ApiDocument.h"
#include "core/json/ApiObject.h"
#include "api/HttpManager.h"
#include "core/flow/Callback.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class HttpRequest;
class HttpResponse;
}  // namespace engine

namespace zv {

// One JSON-WSP service of the game server: loads the service's description
// (its name and the endpoint of its calls), posts calls wrapped in
// "jsonwsp/request" envelopes through its own request manager and hands back
// the parsed reply document, or a failure. It does not look inside replies.
//
// Every callback runs on the main thread (in sync mode: on the sending
// thread, before the send returns) and every failure callback gets null.
class JSONWSPClient {
public:
    // The parsed reply of a call, a document of its own.
    using ReplyCallback = std::function<void(const ApiDocumentPtr& reply)>;

    JSONWSPClient();
    ~JSONWSPClient();
    JSONWSPClient(const JSONWSPClient&) = delete;
    JSONWSPClient& operator=(const JSONWSPClient&) = delete;

    // GETs the description at `url`. On success the service name and the
    // endpoint are set, then `onSuccess` gets a pointer to the parsed
    // description, valid during the call. A description that is not an
    // object with the strings "servicename" and "url", or whose "url" is not
    // an https address, fails the load.
    void loadDescription(const std::string& url, const Callback& onSuccess, const Callback& onFail);
    // A foreground call: counted as busy, reached by cancel-all, failures
    // also reported to the fail listener.
    void callMethod(const std::string& method, const ApiObject& args, const ReplyCallback& onReply,
                    const Callback& onFail);
    // A background call: failures reach `onFail` only.
    void callMethodInBackground(const std::string& method, const ApiObject& args, const ReplyCallback& onReply,
                                const Callback& onFail);

    const std::string& getServiceName() const;
    // The endpoint of the calls; empty until a description has loaded.
    const std::string& getUrl() const;
    void setFailListener(const Callback& listener);
    void setSync(bool flag) { sync = flag; }
    bool isSync() const { return sync; }
    // Cancels every running request of this client; each ends with status
    // 420 and calls nothing.
    void cancelAllCalls();

    // A reply or description body parsed under the nesting limit of
    // server replies; false with `error` set when it is not such JSON.
    static bool parseBody(const std::vector<char>& body, ApiDocument& document, std::string& error);
    // Why a parsed description cannot be used, or null.
    static const char* descriptionFault(const ApiDocument& description);

    // The call envelope exactly as posted.
    std::string envelope(const std::string& method, const ApiObject& args) const;
    // A new request for a call, as callMethod sends it (owned by the caller,
    // one reference). For tests of the wire format.
    engine::HttpRequest* makeCallRequest(const std::string& method, const ApiObject& args, bool foreground) const;

private:
    struct Shared;

    void sendCall(const std::string& method, const ApiObject& args, bool foreground, const ReplyCallback& onReply,
                  const Callback& onFail);
    void send(engine::HttpRequest* request);

    bool sync = false;
    // Name, endpoint, fail listener and the two request tags live in a block
    // shared with the requests in flight, which may outlast the client.
    std::shared_ptr<Shared> shared;
    network::HttpManager requestManager;
};

}  // namespace zv
