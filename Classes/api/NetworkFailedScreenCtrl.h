#pragma once

#include "core/Callback.h"

#include <string>

namespace zv {

class AppScreen;

// Shows and hides the network-failed overlay over whatever screen is shown.
class NetworkFailedScreenCtrl {
public:
    // The root screen the overlay goes on; given by the root screen.
    void setScreen(AppScreen* screen) { this->screen = screen; }

    // Shown again when it is up already.
    void show(const std::string& message);
    void hide();
    void setReconnectListener(const Callback& listener) { reconnectListener = listener; }
    void setEnabled(bool enabled);

private:
    AppScreen* screen = nullptr;
    Callback reconnectListener;
};

}  // namespace zv
