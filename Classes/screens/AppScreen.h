#pragma once

#include "engine/Layer.h"
#include "screens/AppScreenTransitionCtrl.h"
#include "screens/LockScreenCtrl.h"

namespace zv {

class ScreenState;

// The one layer the whole game is drawn on. Screens put their widgets on it
// as direct children; it holds the input lock, the current screen state and
// the transition controller. Main thread only.
class AppScreen : public engine::Layer {
public:
    // Null when init() fails; otherwise autoreleased.
    static AppScreen* create();
    bool init() override;

    // The state the root screen is in; the controller's transitions set it
    // when they end. Not owned.
    ScreenState* getCurrentState() const { return currentState; }
    void setCurrentState(ScreenState* state) { currentState = state; }

    LockScreenCtrl& getLockScreen() { return lockScreen; }
    AppScreenTransitionCtrl& getTransitionCtrl() { return transitionCtrl; }

protected:
    AppScreen();
    ~AppScreen() override;

private:
    LockScreenCtrl lockScreen;
    ScreenState* currentState = nullptr;
    AppScreenTransitionCtrl transitionCtrl;
};

}  // namespace zv
