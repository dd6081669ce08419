#pragma once

#include "core/flow/Callback.h"
#include "engine/scene/Layer.h"
#include "engine/base/Vec2.h"
#include "app/root/AppScreenStates.h"
#include "screens/transitions/AppScreenTransitionCtrl.h"
#include "app/root/AppScreenView.h"
#include "app/root/AppScreenViewCtrls.h"
#include "screens/overlays/LockScreenCtrl.h"
#include "screens/root/ScreenSet.h"

#include <memory>
#include <string>

namespace zv {

class FadableImage;
class ScreenState;

// The one layer the whole game is drawn on. It holds every screen's view and
// controller for the whole run; screens put their widgets on it as direct
// children when a transition adds them. It also holds the input lock, the
// full-screen background with its normal and dark pictures, its own states,
// the current screen state and the transition controller. Main thread only.
class AppScreen : public engine::Layer {
public:
    static constexpr const char* kNormalBackground = "bg-common.jpg";
    static constexpr const char* kDarkBackground = "bg-common-black.jpg";
    enum BackgroundMode : int32_t { NormalBackground = 1, DarkBackground = 2 };

    // Null when init() fails; otherwise autoreleased.
    static AppScreen* create();
    bool init() override;

    AppScreenView& getViews() { return views; }
    AppScreenViewCtrls& getCtrls() { return ctrls; }
    // Every view and controller above, found by type.
    ScreenSet& getScreenSet() { return *screenSet; }
    LockScreenCtrl& getLockScreen() { return lockScreen; }
    AppScreenTransitionCtrl& getTransitionCtrl() { return transitionCtrl; }
    // The root screen's own states; EmptyState first.
    AppScreenStates& getPossibleStates() { return possibleStates; }

    // The state the root screen is in; EmptyState after init and clearing.
    // Not owned.
    ScreenState* getCurrentState() const { return currentState; }
    void setCurrentState(ScreenState* state) { currentState = state; }

    // From the current state to `name`, recording the source in the back
    // history; the result of the transition controller.
    bool makeTransition(const std::string& name);
    bool makeTransition(const std::string& name, const Callback& onEnd);

    // Every screen's widgets off the layer and released; EmptyState current.
    void clear();
    // The current state's view off the layer and released; EmptyState current.
    void clearCurrentScreenState();
    void removeScreenView(ScreenView& view);

    // The scale that makes the background fill the visible area, per axis.
    const engine::Vec2& getBackgroundScale() const { return backgroundScale; }
    FadableImage* getBackground() const { return background; }
    int32_t getBackgroundMode() const { return backgroundMode; }
    // Cross-fade to the dark or the normal picture, unless it is shown.
    void fadeDarkBackground();
    void fadeNormalBackground();

protected:
    AppScreen();
    ~AppScreen() override;

private:
    AppScreenView views;
    AppScreenViewCtrls ctrls;
    LockScreenCtrl lockScreen;
    engine::Vec2 backgroundScale;
    ScreenState* currentState = nullptr;
    FadableImage* background = nullptr;
    int32_t backgroundMode = NormalBackground;
    AppScreenStates possibleStates;
    AppScreenTransitionCtrl transitionCtrl;
    std::unique_ptr<ScreenSet> screenSet;
};

}  // namespace zv
