/*
 * Loads a service's name and endpoint from its description, then posts method calls to that
 * endpoint. A load has to succeed before calls can work, because makeCallRequest and envelope read
 * the url and name that the load's handler stores. Both kinds of request end in a lambda that
 * holds the Shared block rather than the client, so a late reply still finds its state. A
 * cancelled request ends silently, status 200 with a usable body succeeds, and everything else
 * fails.
 */
#include "api/JSONWSPClient.h"

#include "core/json/ApiValue.h"
#include "core/config/Config.h"
#include "core/Lib.h"
#include "core/log/LogScrubber.h"
#include "core/log/ZVLog.h"
#include "engine/base/BoundedJson.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"

#include <cinttypes>
#include <strings.h>

namespace zv {

namespace {

// Handlers test for this status before anything else, so a cancel reaches neither the caller's
// failure callback nor the fail listener.
constexpr int64_t kCancelledStatus = 420;
constexpr int64_t kOkStatus = 200;

// The scheme is compared without regard to case. The url must also be longer than the 8 characters
// of the scheme, so the bare prefix with no host is refused.
bool isHttpsUrl(const std::string& url) {
    static const char kScheme[] = "https://";
    // sizeof counts the terminating zero, 9 for this literal, hence the minus one.
    const size_t length = sizeof kScheme - 1;
    return url.size() > length && strncasecmp(url.c_str(), kScheme, length) == 0;
}

}  // namespace

struct JSONWSPClient::Shared {
    std::string serviceName;
    std::string url;
    Callback failListener;
    // Their addresses are the user data of the requests: 1 foreground, 0 background.
    int foregroundTag = 1;
    int backgroundTag = 0;

    // The caller's own callback runs before the client-wide listener, and either may be unset.
    // Calls do not use this helper, since a background call must leave the listener out.
    void reportFailure(const Callback& onFail) const {
        if (onFail) onFail(nullptr);
        if (failListener) failListener(nullptr);
    }
};

bool JSONWSPClient::parseBody(const std::vector<char>& body, ApiDocument& document, std::string& error) {
    return engine::BoundedJson::parse(document, body.data(), body.size(), error, ApiValue::kMaxParseDepth);
}

// The checks build on each other: FindMember needs an object, and GetString needs a string. The
// text returned is a literal that completes the log sentence "the description is ...".
const char* JSONWSPClient::descriptionFault(const ApiDocument& description) {
    if (!description.IsObject()) return "not an object";
    auto name = description.FindMember("servicename");
    if (name == description.MemberEnd() || !name->value.IsString() || name->value.GetStringLength() == 0)
        return "no \"servicename\" string";
    auto url = description.FindMember("url");
    if (url == description.MemberEnd() || !url->value.IsString()) return "no \"url\" string";
    if (!isHttpsUrl(std::string(url->value.GetString(), url->value.GetStringLength())))
        return "its \"url\" is not an https address";
    return nullptr;
}

// The number of tries is read from the config once, here, so a later change does not reach a
// client that already exists.
JSONWSPClient::JSONWSPClient() : shared(std::make_shared<Shared>()) {
    requestManager.setRetryCount(Config::getInstance()->requestTries);
}

JSONWSPClient::~JSONWSPClient() = default;

const std::string& JSONWSPClient::getServiceName() const { return shared->serviceName; }

const std::string& JSONWSPClient::getUrl() const { return shared->url; }

// Handlers read the listener when a failure happens, not when the request is sent, so a new
// listener also hears about calls already in flight.
void JSONWSPClient::setFailListener(const Callback& listener) { shared->failListener = listener; }

void JSONWSPClient::cancelAllCalls() { requestManager.cancelAllRequests(); }

void JSONWSPClient::loadDescription(const std::string& url, const Callback& onSuccess, const Callback& onFail) {
    auto* request = new engine::HttpRequest();
    request->setRequestType(engine::HttpRequest::Type::GET);
    request->setUrl(url);
    request->setHeaders({"Ladon-Proxy-Path: " + url});
    // The lambda captures this pointer instead of the client, which may be destroyed before the
    // reply comes.
    std::shared_ptr<Shared> state = shared;
    request->setResponseCallback([state, url, onSuccess, onFail](engine::HttpClient*,
                                                                 engine::HttpResponse* response) {
        const int64_t status = response->getResponseCode();
        if (status == kCancelledStatus) return;
        if (status != kOkStatus) {
            ZV_LOG("--- api load failed: ->%s<- status %" PRId64, url.c_str(), status);
            state->reportFailure(onFail);
            return;
        }
        const std::string body = response->getResponseDataString();
        ZV_LOG("--- api load resp 3: ->%s<- ->%s<-", url.c_str(), LogScrubber::scrub(body).c_str());
        ApiDocumentPtr description = makeApiDocument(rapidjson::kNullType, "JSONWSPClient::loadDescription");
        std::string error;
        // After a successful parse the error text stays empty, so the log adds a parser detail
        // only to "not JSON".
        const char* fault = parseBody(response->getResponseDataVector(), *description, error) ? descriptionFault(*description) : "not JSON";
        if (fault) {
            ZV_LOG("--- api load refused: ->%s<- the description is %s%s%s", url.c_str(), fault,
                   error.empty() ? "" : ": ", error.c_str());
            state->reportFailure(onFail);
            return;
        }
        // Both members are known to be strings by now. They are stored before onSuccess runs, so
        // that callback can already send calls; a refused description leaves the earlier values as
        // they were.
        state->url = (*description)["url"].GetString();
        state->serviceName = (*description)["servicename"].GetString();
        if (onSuccess) onSuccess(description.get());
    });
    send(request);
}

void JSONWSPClient::callMethod(const std::string& method, const ApiObject& args, const ReplyCallback& onReply,
                               const Callback& onFail) {
    sendCall(method, args, true, onReply, onFail);
}

void JSONWSPClient::callMethodInBackground(const std::string& method, const ApiObject& args,
                                           const ReplyCallback& onReply, const Callback& onFail) {
    sendCall(method, args, false, onReply, onFail);
}

// For a method "getGames" of a service "Games" this gives type, version, "servicename":"Games",
// "methodname":"getGames", the args and "mirror":0, in that order.
std::string JSONWSPClient::envelope(const std::string& method, const ApiObject& args) const {
    ApiDocument document(rapidjson::kObjectType);
    auto& allocator = document.GetAllocator();
    document.AddMember("type", "jsonwsp/request", allocator);
    document.AddMember("version", "1.0", allocator);
    document.AddMember("servicename", rapidjson::Value(shared->serviceName.c_str(), allocator), allocator);
    document.AddMember("methodname", rapidjson::Value(method.c_str(), allocator), allocator);
    // The arguments are deep-copied because AddMember moves the value it is given, which would
    // otherwise empty the caller's object.
    document.AddMember("args", rapidjson::Value(args.getData(), allocator), allocator);
    document.AddMember("mirror", 0, allocator);
    return JSONStringify(document);
}

engine::HttpRequest* JSONWSPClient::makeCallRequest(const std::string& method, const ApiObject& args,
                                                    bool foreground) const {
    auto* request = new engine::HttpRequest();
    request->setRequestType(engine::HttpRequest::Type::POST);
    request->setUrl(shared->url);
    request->setHeaders({"Ladon-Proxy-Path: " + shared->url, "Accept-Encoding: gzip"});
    const std::string body = envelope(method, args);
    request->setRequestData(body.data(), body.size());
    // The tag's address lies inside the shared block and is valid only while something holds that
    // block. For sent calls the response callback does; a request made directly needs the client
    // to stay alive.
    request->setUserData(foreground ? &shared->foregroundTag : &shared->backgroundTag);
    return request;
}

void JSONWSPClient::sendCall(const std::string& method, const ApiObject& args, bool foreground,
                             const ReplyCallback& onReply, const Callback& onFail) {
    engine::HttpRequest* request = makeCallRequest(method, args, foreground);
    std::shared_ptr<Shared> state = shared;
    request->setResponseCallback([state, method, foreground, onReply, onFail](engine::HttpClient*,
                                                                            engine::HttpResponse* response) {
        const int64_t status = response->getResponseCode();
        if (status == kCancelledStatus) return;
        // A body that does not parse falls through to the same failure steps as a bad status. Any
        // body that parses counts as success, even if its content reports an error.
        if (status == kOkStatus) {
            ApiDocumentPtr reply = makeApiDocument(rapidjson::kNullType, "JSONWSPClient::callMethod");
            std::string error;
            if (parseBody(response->getResponseDataVector(), *reply, error)) {
                if (onReply) onReply(reply);
                return;
            }
            ZV_LOG("--- api reply of %s is not JSON (%zu bytes): %s", method.c_str(),
                   response->getResponseDataVector().size(), error.c_str());
        } else {
            ZV_LOG("--- api %s failed with status %" PRId64, method.c_str(), status);
        }
        if (onFail) onFail(nullptr);
        if (foreground && state->failListener) state->failListener(nullptr);
    });
    send(request);
}

// The immediate path leaves our reference with us, so it is released here. The sync path returns
// early because a release there would give the reference up twice.
void JSONWSPClient::send(engine::HttpRequest* request) {
    if (sync) {
        requestManager.sendSync(request);  // takes over our reference
        return;
    }
    requestManager.sendImmediate(request);
    request->release();
}

}  // namespace zv
