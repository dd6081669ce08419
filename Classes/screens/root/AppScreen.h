#pragma once

#include "core/flow/Callback.h"
#include "engine/scene/Layer.h"
#include "engine/base/Vec2.h"
#include "screens/transitions/AppScreenTransitionCtrl.h"
#include "screens/overlays/LockScreenCtrl.h"
#include "screens/root/ScreenSet.h"

#include <memory>
#include <string>

namespace zv {

class AppScreenStates;
class AppScreenView;
class AppScreenViewCtrls;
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

    // Every screen's view and controller, found by type; it owns them and
    // the root screen's own states.
    ScreenSet& getScreenSet() { return *screenSet; }
    // The same as the assembly above the screens knows them (defined there).
    AppScreenView& getViews();
    AppScreenViewCtrls& getCtrls();
    LockScreenCtrl& getLockScreen() { return lockScreen; }
    AppScreenTransitionCtrl& getTransitionCtrl() { return transitionCtrl; }
    // The root screen's own states; EmptyState first.
    AppScreenStates& getPossibleStates();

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
    // First, so that the screens outlive everything below that refers to them.
    std::unique_ptr<ScreenSet> screenSet;
    LockScreenCtrl lockScreen;
    engine::Vec2 backgroundScale;
    ScreenState* currentState = nullptr;
    FadableImage* background = nullptr;
    int32_t backgroundMode = NormalBackground;
    AppScreenTransitionCtrl transitionCtrl;
};

}  // namespace zv
