/*
 * Keeps one client per server address and hands it out again while it is open. Both connect()
 * overloads lead to open(), which parses the text, looks up its normal form in clients_ and then
 * reuses the entry, replaces one that has ended, or starts a new client. The map holds a reference
 * to a registered client until forget(), shutdown() or a replacement removes it. An address that
 * does not parse gives a client outside the map.
 */
#include "engine/network/SocketIO.h"

#include "engine/base/Log.h"
#include "engine/network/SIOClient.h"
#include "engine/network/SocketIOAddress.h"

#include <vector>

namespace engine {
namespace network {

SocketIO::SIODelegate::SIODelegate() : alive_(std::make_shared<char>(0)) {}

// A copy is another receiver: it gets a liveness of its own.
SocketIO::SIODelegate::SIODelegate(const SIODelegate&) : alive_(std::make_shared<char>(0)) {}

// The object assigned to keeps its own alive_: the token stands for the lifetime of the object,
// not for its value.
SocketIO::SIODelegate& SocketIO::SIODelegate::operator=(const SIODelegate&) { return *this; }

SocketIO::SIODelegate::~SIODelegate() = default;

void SocketIO::SIODelegate::onConnect(SIOClient*) { log("SIODelegate::onConnect"); }

void SocketIO::SIODelegate::onMessage(SIOClient*, const std::string& data) {
    log("SIODelegate::onMessage: %s", data.c_str());
}

void SocketIO::SIODelegate::fireEventToScript(SIOClient*, const std::string& eventName, const std::string&) {
    log("SIODelegate::fireEventToScript: %s", eventName.c_str());
}

SocketIO* SocketIO::getInstance() {
    // Created on first use and not destroyed: the destructor is deleted, so clients end through
    // shutdown() and not at static destruction.
    static SocketIO* instance = new SocketIO();
    return instance;
}

SIOClient* SocketIO::connect(const std::string& uri, SIODelegate& delegate) {
    SocketIO* self = getInstance();
    return self->open(uri, delegate, self->defaultOptions_);
}

SIOClient* SocketIO::connect(const std::string& uri, SIODelegate& delegate, const Options& options) {
    return getInstance()->open(uri, delegate, options);
}

SIOClient* SocketIO::open(const std::string& uri, SIODelegate& delegate, const Options& options) {
    SocketIOAddress address;
    std::string error;
    if (!SocketIOAddress::parse(uri, address, error)) {
        auto* client = new SIOClient(uri, SocketIOAddress::redact(uri), &delegate);
        client->autorelease();
        client->failAtNextFrame("bad address: " + error);
        return client;
    }
    const std::string key = address.key();
    const auto found = clients_.find(key);
    if (found != clients_.end()) {
        SIOClient* existing = found->second.get();
        if (existing->isOpen() && !existing->hasEnded()) {
            existing->setDelegate(&delegate);
            return existing;
        }
        // Ended, but its last report never reached the main thread (the
        // queue was emptied): it makes way silently.
        existing->finalReported_ = true;
        existing->stopConnection();
        clients_.erase(found);
    }
    auto* client = new SIOClient(key, address.logName(), &delegate);
    clients_[key] = RefPtr<SIOClient>(client);
    // The map's RefPtr now owns the client; this gives up the reference that came with `new`.
    client->release();
    log("socket.io: connecting to %s", address.logName().c_str());
    client->start(address, options);
    return client;
}

SIOClient* SocketIO::getClient(const std::string& uri) const {
    SocketIOAddress address;
    std::string error;
    if (!SocketIOAddress::parse(uri, address, error)) return nullptr;
    const auto found = clients_.find(address.key());
    if (found == clients_.end() || !found->second->isOpen()) return nullptr;
    return found->second.get();
}

size_t SocketIO::getOpenClientCount() const {
    size_t count = 0;
    for (const auto& entry : clients_)
        if (entry.second->isOpen()) ++count;
    return count;
}

void SocketIO::forget(SIOClient* client) {
    const auto found = clients_.find(client->getUri());
    // The pointer is compared too, because the address may already belong to a newer client, which
    // must stay registered.
    if (found != clients_.end() && found->second.get() == client) clients_.erase(found);
}

void SocketIO::shutdown() {
    // The clients move to a local map, so a change to clients_ during the loop cannot upset the
    // iteration.
    std::map<std::string, RefPtr<SIOClient>> ending;
    ending.swap(clients_);
    for (auto& entry : ending) {
        SIOClient* client = entry.second.get();
        client->finalReported_ = true;
        client->state_ = SIOClient::State::Closed;
        client->stopConnection();
    }
    ending.clear();
    defaultOptions_ = Options();
}

}  // namespace network
}  // namespace engine
