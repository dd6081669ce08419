#pragma once

#include "core/flow/Callback.h"

namespace zv {

class AppScreen;

// Opens and closes the developer test mode over the current screen.
class TestModeScreenCtrl {
public:
    // The root screen the test mode goes on; given by the root screen.
    void setScreen(AppScreen* screen) { this->screen = screen; }

    // Builds and adds the view unless it is open.
    void show();
    void hide();
    bool isShown() const { return shown; }

    void setSaveAndCloseListener(const Callback& listener) { saveAndCloseListener = listener; }
    void setCrashListener(const Callback& listener) { crashListener = listener; }

private:
    AppScreen* screen = nullptr;
    bool shown = false;
    Callback saveAndCloseListener;
    Callback crashListener;
};

}  // namespace zv
