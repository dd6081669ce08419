/*
 * Holds a socket.io connection to the game server and turns the feed's JSON messages into listener
 * calls. The "connect" event of a connection leads to subscribe, and a "message" event goes to
 * handleMessage, which checks the user, picks a listener slot by type and delivers. Removals and
 * confirmations are delivered at once, while game and friend records wait in a shared document for
 * their pictures. Close and error both end in scheduleRetry, which leads back to connect. The user
 * id has to be set before the "connect" event is handled, because the subscription is sent there
 * with the id held at that moment.
 */
#include "account/socket/SocketManger.h"

#include "account/avatars/AvatarModel.h"
#include "account/friends/FriendModel.h"
#include "api/Api.h"
#include "core/json/ApiObject.h"
#include "api/HttpClient.h"
#include "core/Lib.h"
#include "core/log/LogScrubber.h"
#include "core/log/ZVLog.h"

#include "engine/app/Director.h"
#include "engine/app/Scheduler.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdlib>
#include <vector>

namespace zv {

namespace {

using engine::network::SIOClient;

// The writer adds the quotes and escapes quotes, backslashes and control characters, so a key or
// id holding them can't break the subscription text it is pasted into.
std::string quoted(const std::string& text) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.String(text.c_str(), static_cast<rapidjson::SizeType>(text.size()));
    return buffer.GetString();
}

// A JSON number the server reads as the id: digits without a leading zero.
bool isJsonInteger(const std::string& text) {
    // "42" and "0" pass; "", "-5" and "007" don't, and subscription then sends them as quoted
    // text. JSON allows no leading zero in a number.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    return text.size() == 1 || text[0] != '0';
}

// Text or an integer, as text; false for anything else.
bool readText(const rapidjson::Value& value, std::string& out) {
    if (value.IsString()) {
        out.assign(value.GetString(), value.GetStringLength());
    } else if (value.IsInt64()) {
        // Signed is tried first; the unsigned branch takes what lies above its range, such as
        // 9223372036854775808. A number written as 5.0 is a double and is refused.
        out = std::to_string(value.GetInt64());
    } else if (value.IsUint64()) {
        out = std::to_string(value.GetUint64());
    } else {
        return false;
    }
    return true;
}

// The host of "host:port" (or "[v6]:port"); the address as it is without a port.
std::string hostOf(const std::string& address) {
    // The last colon decides: "play:443" gives "play", and "[a::b]:80" gives "[a::b]". In "[a::b]"
    // the last colon lies before the bracket, so it is part of the host and nothing is cut.
    const size_t colon = address.rfind(':');
    if (colon == std::string::npos) return address;
    const bool bracketed = address.find(']') != std::string::npos;
    if (!bracketed && address.find(':') != colon) return address;  // a bare IPv6 address
    if (bracketed && colon < address.find(']')) return address;
    return address.substr(0, colon);
}

// How a message's "data" is read: Games carry the picture inside "friend", Friends on the record
// itself, Removals are plain ids, and Confirm needs no data.
enum class Kind { None, Games, Friends, Removals, Confirm };

// The listener is held as a pointer to the member, not as a copy, so the slot can be read again at
// delivery time and a listener changed since then counts.
struct Dispatch {
    Kind kind = Kind::None;
    Callback SocketManger::*listener = nullptr;
};

}  // namespace

// The environment is read once, at the first call; changes made later through the returned
// reference stay for the rest of the process.
SocketManger::Settings& SocketManger::settings() {
    static Settings current = [] {
        Settings fromHost;
        if (const char* key = std::getenv("ZV_SOCKET_AUTH_KEY")) fromHost.authKey = key;
        if (const char* scheme = std::getenv("ZV_SOCKET_SCHEME")) fromHost.scheme = scheme;
        if (const char* port = std::getenv("ZV_SOCKET_PORT")) {
            // Text that is no number gives 0, which fails the range check like 65536 does, and the
            // default port stays.
            const int number = std::atoi(port);
            if (number > 0 && number < 65536) fromHost.port = number;
        }
        return fromHost;
    }();
    return current;
}

SocketManger::SocketManger(Api& api)
    : api(api), avatarModel(AvatarModel::create()), self(std::make_shared<SocketManger*>(this)) {}

SocketManger::SocketManger() : SocketManger(*Api::getInstance()) {}

// The shared cell is nulled first. A picture completion already running holds the cell alive
// through its lock, so expiry alone wouldn't tell it that the manager is gone.
SocketManger::~SocketManger() {
    *self = nullptr;
    // The waiting attempt captured a plain pointer to this manager and must not run after it.
    if (retryScheduled) engine::Director::getInstance()->getScheduler()->unschedule(kRetryKey, this);
    if (avatarModel) avatarModel->cancelLoading();
    if (client) {
        // Nobody hears this connection any more: leave it.
        client->setDelegate(nullptr);
        client->disconnect();
    }
}

std::string SocketManger::socketAddress() const {
    const Settings& current = settings();
    return current.scheme + "://" + hostOf(api.getServerAddress()) + ":" + std::to_string(current.port);
}

// Id 42 is sent as the number 42, id "007" as the text "007". The key is a parameter so that
// subscribe can build the same text with a masked key for the log.
std::string SocketManger::subscription(const std::string& authKey, const std::string& userId) {
    const std::string user = isJsonInteger(userId) ? userId : quoted(userId);
    return R"({"jsonrpc":"2.0", "id":"1", "method":"feed.onUpdate", "params":{"authkey":)" + quoted(authKey) +
           R"(, "userid":)" + user + "}}";
}

void SocketManger::connect() {
    ZV_LOG("--- SocketManger::connect");
    const std::string address = socketAddress();
    if (client && client->isOpen()) {
        if (address == clientAddress) return;
        // The delegate goes first, so a close reported by the old connection can't reach onClose
        // and schedule a retry against the new one.
        client->setDelegate(nullptr);
        client->disconnect();
        client.reset();
    }
    engine::network::SocketIO::Options options = engine::network::SocketIO::getInstance()->getDefaultOptions();
    if (settings().scheme == "wss") options.caFile = network::newclass::HttpClient::getInstance()->getSSLVerification();
    // Kept for the next connect, which compares it to decide whether an open connection still goes
    // to the right place.
    clientAddress = address;
    client = engine::network::SocketIO::connect(address, *this, options);
}

// The current connection isn't dropped. If it is still open to the same address when the attempt
// runs, connect leaves it as it is.
void SocketManger::reconnect() {
    ZV_LOG("--- SocketManger::reconnect data");
    scheduleRetry();
}

void SocketManger::scheduleRetry() {
    retryScheduled = true;
    // Scheduling the key again replaces the attempt waiting: one at a time.
    engine::Director::getInstance()->getScheduler()->schedule(
        [this](float) {
            // Cleared before connect: if connecting fails at once and schedules a new attempt, the
            // flag must stay true, or the destructor would leave that attempt behind.
            retryScheduled = false;
            connect();
        },
        this, kRetrySeconds, 0, 0.0f, false, kRetryKey);
}

void SocketManger::onClose(SIOClient* closed) {
    ZV_LOG("--- SocketManger::onClose");
    // A late close from a replaced connection must not drop the new one. The retry it schedules is
    // harmless, as connect returns early on an open connection to the same address.
    if (client == closed) client.reset();
    scheduleRetry();
}

// When a failure reports both an error and a close, the second call replaces the first one's
// waiting attempt, so one retry follows.
void SocketManger::onError(SIOClient* failed, const std::string& data) {
    ZV_LOG("--- SocketManger::onError data: %s", LogScrubber::scrub(data).c_str());
    if (client == failed) client.reset();
    scheduleRetry();
}

void SocketManger::fireEventToScript(SIOClient* from, const std::string& name, const std::string& data) {
    ZV_LOG("--- SocketManger::fireEventToScript: %s", name.c_str());
    ZV_LOG("--- data: %s", LogScrubber::scrub(data).c_str());
    if (name == "connect") {
        // Called through a copy, so the listener may replace its own slot while it runs. It comes
        // before subscribe, so an id it sets is the one subscribed.
        if (Callback listener = socketConnectdListener) listener(nullptr);
        subscribe(from);
    } else if (name == "message") {
        handleMessage(data);
    }
}

void SocketManger::subscribe(SIOClient* to) {
    if (idUser.empty()) {
        ZV_LOG("Socket idUser empty ");
        return;
    }
    const std::string& key = settings().authKey;
    // The log gets one star per character of the key; the real key goes into the send below alone.
    ZV_LOG("Socket send data: %s", subscription(std::string(key.size(), '*'), idUser).c_str());
    if (to) to->send(subscription(key, idUser));
}

void SocketManger::handleMessage(const std::string& data) {
    if (data.empty()) return;
    // Shared because the picture completion reads the records after this method has returned.
    auto message = std::make_shared<rapidjson::Document>();
    message->Parse(JSONUnquote(data).c_str());
    if (message->HasParseError()) message->SetNull();
    ZV_LOG("->%s<-", LogScrubber::scrub(JSONStringify(*message)).c_str());
    if (!message->IsObject()) return;
    auto resultMember = message->FindMember("result");
    if (resultMember == message->MemberEnd()) return;
    rapidjson::Value& result = resultMember->value;
    if (!result.IsObject()) {
        ZV_LOG("Socket message dropped: \"result\" is not an object");
        return;
    }
    std::string user;
    std::string type;
    auto userMember = result.FindMember("user");
    auto typeMember = result.FindMember("type");
    // Both sides are compared as text, so a "user" of 42 and one of "42" match the same id.
    if (userMember == result.MemberEnd() || !readText(userMember->value, user) || typeMember == result.MemberEnd() ||
        !readText(typeMember->value, type)) {
        ZV_LOG("Socket message dropped: \"user\" or \"type\" is neither text nor an integer");
        return;
    }
    if (idUser.empty() || user != idUser) return;

    Dispatch dispatch;
    if (type == "game.update" || type == "v3.game.update") {
        dispatch = {Kind::Games, &SocketManger::gameListUpdateListener};
    } else if (type == "friends.add") {
        dispatch = {Kind::Friends, &SocketManger::friendListUpdateListener};
    } else if (type == "v3.friends.add") {
        dispatch = {Kind::Friends, &SocketManger::v3FriendsAddListener};
    } else if (type == "v3.game.remove") {
        dispatch = {Kind::Removals, &SocketManger::v3GameRemoveListener};
    } else if (type == "v3.friends.remove") {
        dispatch = {Kind::Removals, &SocketManger::v3FriendsRemoveListener};
    } else if (type == "user.confirm") {
        dispatch = {Kind::Confirm, &SocketManger::emailConfirmationListener};
    } else {
        return;
    }
    if (type.rfind("v3.", 0) == 0) ZV_LOG("%s", type.c_str());
    // Without a listener the message ends here, before any picture is fetched.
    if (!(this->*dispatch.listener)) return;

    // Handled before the "data" check, since a confirmation is delivered whether or not it has
    // any.
    if (dispatch.kind == Kind::Confirm) {
        Callback listener = emailConfirmationListener;
        listener(nullptr);
        return;
    }
    auto dataMember = result.FindMember("data");
    if (dataMember == result.MemberEnd() || !dataMember->value.IsArray()) {
        ZV_LOG("Socket message dropped: \"data\" is not an array");
        return;
    }
    rapidjson::Value& items = dataMember->value;

    if (dispatch.kind == Kind::Removals) {
        // [7, "8", null] gives the ids "7" and "8". The slot is read again for each id, so a
        // listener that clears it stops the rest.
        std::vector<std::string> ids;
        for (const auto& item : items.GetArray()) {
            std::string id;
            if (readText(item, id)) {
                ids.push_back(id);
            } else {
                ZV_LOG("Socket message: an id that is neither text nor an integer skipped");
            }
        }
        for (std::string& id : ids) {
            Callback listener = this->*dispatch.listener;
            if (!listener) return;
            listener(&id);
        }
        return;
    }

    // Records: each picture address is fetched and replaced by its file name.
    std::vector<std::string> urls;
    for (auto& record : items.GetArray()) {
        if (!record.IsObject()) continue;
        rapidjson::Value* holder = &record;
        if (dispatch.kind == Kind::Games) {
            auto friendMember = record.FindMember("friend");
            holder = friendMember != record.MemberEnd() && friendMember->value.IsObject() ? &friendMember->value
                                                                                            : nullptr;
        }
        // A record without a usable picture is left unchanged and is still delivered with the
        // others.
        if (!holder) continue;
        auto image = holder->FindMember("image");
        if (image == holder->MemberEnd() || !image->value.IsString()) continue;
        const std::string url(image->value.GetString(), image->value.GetStringLength());
        urls.push_back(url);
        const std::string fileName = getFileNameFromUrl(url);
        // Passing the allocator makes the document copy the name, which is gone at the end of this
        // pass.
        image->value.SetString(fileName.c_str(), static_cast<rapidjson::SizeType>(fileName.size()),
                               message->GetAllocator());
    }
    const Kind kind = dispatch.kind;
    Callback SocketManger::*slot = dispatch.listener;
    avatarModel->updateCustomImagesAsync(
        urls,
        [alive = std::weak_ptr<SocketManger*>(self), message, kind, slot](void*) {
            auto owner = alive.lock();
            if (!owner || !*owner) return;
            SocketManger* manager = *owner;
            // This path needs no new check: "result" and its "data" array were verified before the
            // fetch began.
            const rapidjson::Value& records = (*message)["result"]["data"];
            for (const auto& record : records.GetArray()) {
                if (!record.IsObject()) {
                    ZV_LOG("Socket message: a record that is not an object skipped");
                    continue;
                }
                // Read anew for each record, so clearing the slot during delivery ends it.
                Callback listener = manager->*slot;
                if (!listener) return;
                ApiObject copy;
                copy = record;
                if (kind == Kind::Friends) {
                    FriendModel model;
                    model.set(copy);
                    listener(&model);
                } else {
                    listener(&copy);
                }
                // A listener may end the manager.
                if (!*owner) return;
            }
        },
        {});
}

}  // namespace zv
