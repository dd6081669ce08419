#pragma once

#include "core/flow/Callback.h"

#include <string>

namespace zv {

class AppScreen;
class NetworkFailedScreenView;

// Shows and hides the network-failed overlay over whatever screen is
// current; the Reconnect button calls the reconnect listener. Main thread
// only.
class NetworkFailedScreenCtrl {
public:
    // The root screen the overlay goes on, whose views hold the overlay's;
    // given by the root screen. Until then show and hide do nothing.
    void setScreen(AppScreen* root) { screen = root; }

    // Builds the overlay with the message and brings it in; shown again, it
    // is rebuilt with the new message.
    void show(const std::string& message);
    // Disables the button, then takes the overlay away; nothing when hidden.
    void hide();
    // Called with null when Reconnect is released; empty until set.
    void setReconnectListener(const Callback& listener) { reconnectListener = listener; }
    void setEnabled(bool enabled);
    // True while the overlay's widgets exist, its exit included.
    bool isShowing() const;

private:
    NetworkFailedScreenView* view() const;

    AppScreen* screen = nullptr;
    Callback reconnectListener;
};

}  // namespace zv
