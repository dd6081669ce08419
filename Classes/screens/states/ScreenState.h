#pragma once

#include "core/flow/Callback.h"

#include <functional>
#include <memory>
#include <string>

namespace zv {

class AppScreen;
class ScreenCtrl;
class ScreenView;

// One placement of a view's widgets, reached either by animation (show(),
// which reports through the shown listener when the widgets have arrived)
// or at once (set()). A state keeps no memory of being applied: each show()
// and set() works from the view's current lists, so one state object can be
// applied any number of times. Main thread only.
class ScreenState {
public:
    ScreenState();
    explicit ScreenState(ScreenView* view);
    ScreenState(ScreenView* view, ScreenCtrl* ctrl);
    virtual ~ScreenState();
    ScreenState(const ScreenState&) = delete;
    ScreenState& operator=(const ScreenState&) = delete;

    virtual void show() = 0;
    virtual void set() = 0;
    // The state's name: the view id followed by the state's own ending.
    virtual std::string getId() const = 0;

    void setScreenView(ScreenView* view) { screenView = view; }
    void setScreenCtrl(ScreenCtrl* ctrl) { screenCtrl = ctrl; }
    // Given by the command that applies the state, before show() or set().
    void setScreen(AppScreen* screen) { appScreen = screen; }
    ScreenView* getScreenView() const { return screenView; }
    ScreenCtrl* getScreenCtrl() const { return screenCtrl; }
    AppScreen* getScreen() const { return appScreen; }

    void setShownListener(const Callback& listener);
    // Calls the shown listener with null, if one is set. The listener may
    // delete this state.
    void shown();

protected:
    // The view id, empty without a view.
    std::string viewId() const;
    // How long an animated state takes, from the configuration.
    static float showTime();
    // For the end of an animation: calls shown() unless this state has been
    // destroyed by then.
    std::function<void()> shownLater() const;

private:
    ScreenView* screenView = nullptr;
    ScreenCtrl* screenCtrl = nullptr;
    AppScreen* appScreen = nullptr;
    Callback shownListener;
    std::shared_ptr<ScreenState*> self;
};

}  // namespace zv
