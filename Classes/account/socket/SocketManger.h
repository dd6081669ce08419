#pragma once

#include "core/flow/Callback.h"

#include "engine/base/Ref.h"
#include "engine/network/SIOClient.h"
#include "engine/network/SocketIO.h"

#include <memory>
#include <string>

namespace zv {

class Api;
class AvatarModel;

// The game server's push channel over socket.io: one connection to the
// server's socket port, the player's feed subscribed on every "connect",
// messages for the player only, their pictures fetched before delivery, and
// a new attempt 5 s after a close or an error. Main thread only.
//
// Listener arguments, valid during the call only: null for the connected
// and e-mail confirmation listeners; a pointer to an ApiObject game record
// for the game update listener; a pointer to a FriendModel for the two
// friend addition listeners; a pointer to the id text for the two removal
// listeners.
class SocketManger : public engine::network::SocketIO::SIODelegate {
public:
    // The channel's settings, shared by every manager. The auth key comes
    // from the build or the host (ZV_SOCKET_AUTH_KEY in the environment when
    // nothing set it); it is never written to a log or stored.
    struct Settings {
        // "ws", or "wss" verified with the HTTP client's CA file.
        std::string scheme = "ws";
        int port = 8081;
        std::string authKey;
    };
    static Settings& settings();

    static constexpr const char* kRetryKey = "reconnect.SocketIO";
    static constexpr float kRetrySeconds = 5.0f;

    // The server address is `api`'s (the process-wide facade when none is given).
    explicit SocketManger(Api& api);
    SocketManger();
    // Unschedules the retry and leaves the client, closing it.
    ~SocketManger() override;
    SocketManger(const SocketManger&) = delete;
    SocketManger& operator=(const SocketManger&) = delete;

    void setIdUser(const std::string& id) { idUser = id; }
    const std::string& getIdUser() const { return idUser; }

    void setEmailConfirmationListener(const Callback& listener) { emailConfirmationListener = listener; }
    void setGameListUpdateListener(const Callback& listener) { gameListUpdateListener = listener; }
    void setFriendListUpdateListener(const Callback& listener) { friendListUpdateListener = listener; }
    void setSocketConnectdListener(const Callback& listener) { socketConnectdListener = listener; }
    void setV3GameRemoveListener(const Callback& listener) { v3GameRemoveListener = listener; }
    void setV3FriendsRemoveListener(const Callback& listener) { v3FriendsRemoveListener = listener; }
    void setV3FriendsAddListener(const Callback& listener) { v3FriendsAddListener = listener; }

    // Connects to scheme://host:port, the host being the server address
    // without its own port. An open connection to that address is kept; one
    // to another address is closed first.
    void connect();
    // Connects again in 5 s, replacing an attempt already waiting.
    void reconnect();

    // The address connect uses now.
    std::string socketAddress() const;
    // The subscription text for this key and user id.
    static std::string subscription(const std::string& authKey, const std::string& userId);
    // The connection held: the last one made, until its close or error.
    engine::network::SIOClient* getClient() const { return client.get(); }

    void onClose(engine::network::SIOClient* closed) override;
    void onError(engine::network::SIOClient* failed, const std::string& data) override;
    void fireEventToScript(engine::network::SIOClient* from, const std::string& name,
                           const std::string& data) override;

private:
    void scheduleRetry();
    void subscribe(engine::network::SIOClient* to);
    void handleMessage(const std::string& data);

    Api& api;
    std::string idUser;
    engine::RefPtr<engine::network::SIOClient> client;
    std::string clientAddress;
    Callback emailConfirmationListener;
    Callback gameListUpdateListener;
    Callback friendListUpdateListener;
    Callback socketConnectdListener;
    Callback v3GameRemoveListener;
    Callback v3FriendsRemoveListener;
    Callback v3FriendsAddListener;
    std::shared_ptr<AvatarModel> avatarModel;
    bool retryScheduled = false;
    // Picture completions that come after this manager is gone find it expired.
    std::shared_ptr<SocketManger*> self;
};

}  // namespace zv
