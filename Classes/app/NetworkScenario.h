#pragma once

#include "core/flow/Callback.h"
#include "core/flow/Scenario.h"

#include <atomic>
#include <memory>

namespace zv {

class Api;

// Turns every failure of the server traffic into "Network.fail" and handles
// it in one place: what waits on the network stops, the network-failed
// overlay comes up once with a message chosen by the screen, and Reconnect
// either loads the service descriptions again ("app.reinit") or resends the
// pending logs and reloads the models before going back to a sensible
// screen. It also mirrors the HTTP client's busy state for the back key.
class NetworkScenario : public Scenario {
public:
    static constexpr const char* kReconnectMessage =
        "Network failed. Please, check your internet connection and try to reconnect.";
    static constexpr const char* kPointsPendingMessage =
        "Network failed. It seems you do not have an internet connection. Once internet access is restored, "
        "the points will automatically be added to your total.";

    // Installs its callbacks on `api`, the HTTP client, the avatar model and
    // the overlay; one such scenario in the process.
    explicit NetworkScenario(Api& api);
    NetworkScenario();
    // Takes back the callbacks it installed; the busy callbacks stay, as
    // they touch only a flag they keep alive.
    ~NetworkScenario() override;

    // Start-up begins again: the overlay may show, Reconnect reloads descriptions.
    void reset();
    void goHomeScreen();
    void refreshHomeScreen();
    void sendQuizLogsAndLoadNeededModels(const Callback& onDone, const Callback& onFail);
    void loadNeededModels(const Callback& onDone, const Callback& onFail);

    // A foreground HTTP request is running; from any thread.
    bool isRequestPerforming() const { return requestPerforming->load(); }
    bool isOverlayShown() const { return overlayShown; }
    bool isFailureSuppressed() const { return failureSuppressed; }
    // Reconnect presses are ignored from a restart until the loading screen is in.
    bool isReconnectBlocked() const { return reconnectBlocked; }

private:
    void onNetworkFail(const ApiObject& data);
    void showOverlay();
    void onReconnect();

    Api& api;
    bool overlayShown = false;
    std::shared_ptr<std::atomic<bool>> requestPerforming = std::make_shared<std::atomic<bool>>(false);
    bool appInited = false;
    bool reconnectBlocked = false;
    bool failureSuppressed = false;
};

}  // namespace zv
