/*
 * Loads the service descriptions, then routes each call by name to its client and sorts the
 * outcome into result, refusal or failure. The services map is both the routing table and the
 * readiness flag: it is emptied when loading starts and filled in one go when the last description
 * is in, and calls made before that are dropped. Replies come back later through lambdas that
 * first check whether the facade still exists. Foreground and background calls share one path and
 * differ in the client method used, the log lines and whether the fail listener hears of a
 * failure.
 */
#include "api/Api.h"

#include "core/flow/AsyncTools.h"
#include "core/Lib.h"
#include "core/log/LogScrubber.h"
#include "core/log/ZVLog.h"

#include <rapidjson/document.h>

#include <array>
#include <set>

namespace zv {

namespace {

// Methods whose whole result is a secret (the new session id).
const std::set<std::string>& secretResultMethods() {
    static const std::set<std::string> methods = {"createSession"};
    return methods;
}

// The reply as it may be logged: secrets masked, and the result too when the
// method's result is itself a secret.
std::string replyLogText(const std::string& method, const ApiDocument& reply) {
    // The object check has to come first, because rapidjson allows member lookups on objects only.
    if (reply.IsObject() && reply.HasMember("result") && secretResultMethods().count(method)) {
        ApiDocument copy;
        // Masks a deep copy, since the caller still needs the real result from the original
        // document.
        copy.CopyFrom(reply, copy.GetAllocator());
        copy["result"].SetString("***");
        return LogScrubber::scrub(JSONStringify(copy));
    }
    return LogScrubber::scrub(JSONStringify(reply));
}

}  // namespace

Api* Api::getInstance() {
    static Api instance;
    return &instance;
}

// Callbacks hold weak pointers to this shared pointer. It dies with the facade, so a late callback
// finds it expired and does not touch the destroyed object.
Api::Api() : self(std::make_shared<Api*>(this)) {}

Api::~Api() = default;

void Api::init(const Callback& onDone, const Callback& onFail) {
    if (isInited() && onDone) {
        onDone(nullptr);
        return;
    }
    // Makes isInited false until the reload is complete, so calls made in the meantime are
    // dropped.
    services.clear();
    ZV_LOG("--- api init: loading %d service descriptions from %s", kServiceCount, serverAddress.c_str());
    std::weak_ptr<Api*> alive = self;
    // Runs its function after the seventh successful load. If six load and one fails, no client is
    // registered and the facade stays not ready.
    Callback join = AsyncTools::createWaitCallback(
        [alive, onDone](void*) {
            auto owner = alive.lock();
            if (!owner) return;
            (*owner)->registerClients();
            if (onDone) onDone(nullptr);
        },
        kServiceCount);
    const std::array<Service, kServiceCount> table = {{
        {&auth, kAuthPath},
        {&game, kGamePath},
        {&friends, kFriendsPath},
        {&gameWithFriend, kGameWithFriendPath},
        {&purchases, kPurchasesPath},
        {&tips, kTipsPath},
        {&logging, kLoggingPath},
    }};
    for (const Service& service : table)
        service.client->loadDescription("https://" + serverAddress + service.path, join, onFail);
}

void Api::initAuth(const Callback& onDone, const Callback& onFail) {
    if (isInited() && onDone) {
        onDone(nullptr);
        return;
    }
    std::weak_ptr<Api*> alive = self;
    Callback join = AsyncTools::createWaitCallback(
        [alive, onDone](void*) {
            auto owner = alive.lock();
            if (!owner) return;
            Api* api = *owner;
            // Adds one entry, so after this alone isInited still compares 1 with 7 and calls are
            // still dropped until init has finished.
            api->services[api->auth.getServiceName()] = &api->auth;
            if (onDone) onDone(nullptr);
        },
        1);
    auth.loadDescription("https://" + serverAddress + kAuthPath, join, onFail);
}

// Runs once the descriptions are loaded, as the keys are the names the clients then report. These
// must all differ: two equal names would share one entry, the map would hold six, and isInited
// would stay false.
void Api::registerClients() {
    for (JSONWSPClient* client : {&auth, &game, &friends, &gameWithFriend, &purchases, &tips, &logging})
        services[client->getServiceName()] = client;
}

JSONWSPClient* Api::find(const std::string& service) {
    auto found = services.find(service);
    return found == services.end() ? nullptr : found->second;
}

std::vector<std::string> Api::getServiceNames() const {
    std::vector<std::string> names;
    for (const auto& entry : services) names.push_back(entry.first);
    return names;
}

void Api::call(const std::string& service, const std::string& method, const ApiObject& args,
               const ApiCallback& onResult, const Callback& onFail) {
    // Neither callback runs in this case, so a caller must not wait for one before the facade is
    // ready.
    if (!isInited()) return;
    ZV_LOG("--- api call: %s", method.c_str());
    sendCall(service, method, args, onResult, onFail, true);
}

void Api::call(const std::string& service, const std::string& method, const ApiObject& args,
               const ApiCallback& onResult, const Callback& onFail, const ApiCallback& onRefused) {
    if (!isInited()) return;
    ZV_LOG("--- api call: %s", method.c_str());
    sendCall(service, method, args, onResult, onFail, true, onRefused);
}

void Api::callInBackground(const std::string& service, const std::string& method, const ApiObject& args,
                           const ApiCallback& onResult, const Callback& onFail) {
    if (!isInited()) return;
    ZV_LOG("--- api callInBackground: %s", method.c_str());
    sendCall(service, method, args, onResult, onFail, false);
}

// The common path of the public calls. The callbacks are copied into the lambdas, so the caller's
// own may go out of scope before the reply comes.
void Api::sendCall(const std::string& service, const std::string& method, const ApiObject& args,
                   const ApiCallback& onResult, const Callback& onFail, bool foreground,
                   const ApiCallback& onRefused) {
    JSONWSPClient* client = find(service);
    if (!client) {
        // Every caller names one of the seven services: this is a slip in the caller.
        ZV_LOG("--- api: no service named %s for %s", service.c_str(), method.c_str());
        if (onFail) onFail(nullptr);
        return;
    }
    std::weak_ptr<Api*> alive = self;
    auto reply = [alive, method, foreground, onResult, onFail, onRefused](const ApiDocumentPtr& document) {
        auto owner = alive.lock();
        if (!owner) return;
        const std::string text = replyLogText(method, *document);
        if (foreground) {
            ZV_LOG("--- api call %s resp: %s", method.c_str(), text.c_str());
        } else {
            ZV_LOG("--- api callInBackground %s resp: %s", method.c_str(), text.c_str());
        }
        // A reply that is not an object, such as an array, has no members to search and is treated
        // like one without a result.
        if (document->IsObject()) {
            auto result = document->FindMember("result");
            if (result != document->MemberEnd()) {
                // The value lives inside the document, so the document is passed along to keep it
                // alive for as long as the receiver holds the object. A result that is JSON null
                // still counts as a success.
                if (onResult) onResult(ApiObject(result->value, document));
                return;
            }
        }
        // Comes before onFail, so the caller can note the reason for the refusal before its
        // failure handling runs.
        if (onRefused) onRefused(ApiObject(*document, document));
        if (!foreground) {
            ZV_LOG("--- fail result: %s", text.c_str());
            if (onFail) onFail(nullptr);
            return;
        }
        if (onFail) onFail(nullptr);
        // Read through the facade when the reply arrives, so a listener set while the call was
        // under way is the one that hears of it, whereas onFail is the one given with the call.
        if ((*owner)->failListener) (*owner)->failListener(nullptr);
    };
    // Handles requests that bring no reply document, so onRefused has nothing to receive and is
    // not called.
    auto failure = [alive, method, foreground, onFail](void*) {
        auto owner = alive.lock();
        if (!owner) return;
        if (!foreground) {
            ZV_LOG("--- api fail callInBackground %s", method.c_str());
            if (onFail) onFail(nullptr);
            return;
        }
        ZV_LOG("--- api fail call %s", method.c_str());
        if (onFail) onFail(nullptr);
        if ((*owner)->failListener) (*owner)->failListener(nullptr);
    };
    if (foreground) {
        client->callMethod(method, args, reply, failure);
    } else {
        client->callMethodInBackground(method, args, reply, failure);
    }
}

void Api::setFailListener(const Callback& listener) {
    failListener = listener;
    // Goes through the members rather than the services map, so the clients get the listener even
    // before their descriptions are loaded.
    for (JSONWSPClient* client : {&auth, &game, &friends, &gameWithFriend, &purchases, &tips, &logging})
        client->setFailListener(listener);
}

void Api::setSync(bool flag) {
    for (JSONWSPClient* client : {&auth, &game, &friends, &gameWithFriend, &purchases, &tips, &logging})
        client->setSync(flag);
}

// Reaches all seven clients whether or not they are registered, and leaves the services map as it
// is, so the facade stays ready if it was.
void Api::cancelAllCalls() {
    for (JSONWSPClient* client : {&auth, &game, &friends, &gameWithFriend, &purchases, &tips, &logging})
        client->cancelAllCalls();
}

}  // namespace zv
