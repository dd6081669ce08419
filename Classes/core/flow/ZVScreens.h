#pragma once

#include "core/flow/Callback.h"

#include <string>

namespace zv {

// The facade through which flows reach the screens: transitions with
// listeners, the way back, the current screen state's name, whether a
// transition runs, clearing and the background fades. Everything goes to
// the root screen and its transition controller. Main thread only.
class ZVScreens {
public:
    // The installed facade if any, else the process-wide one (made on first use).
    static ZVScreens* getInstance();
    // Installs a stand-in facade (tests); null goes back to the process-wide one.
    // The caller keeps ownership.
    static void setInstance(ZVScreens* screens);

    ZVScreens() = default;
    virtual ~ZVScreens() = default;
    ZVScreens(const ZVScreens&) = delete;
    ZVScreens& operator=(const ZVScreens&) = delete;

    // Called with null before every request made through
    // makeTransitionWithListener, also one that is then dropped.
    void setTransitionBeginListener(const Callback& listener) { beginListener = listener; }
    // Called with null when such a request's transition has ended.
    void setTransitionEndListener(const Callback& listener) { endListener = listener; }

    bool makeTransition(const std::string& name);
    // From the current state to `name`, recording the source in the back
    // history; `listener` runs after the end listener when the transition
    // has ended. Does not lock input. False when the request was dropped.
    bool makeTransitionWithListener(const std::string& name, const Callback& listener);
    // Back to the previous screen; `onEnd` runs when that transition has
    // ended. False when the request was dropped.
    virtual bool makeTransitionBack(const Callback& onEnd);
    void clear();

    // The name of the current screen state, such as "HomeScreenState".
    virtual std::string getCurrentScreenStateName();
    bool isTransitionPerforming();
    std::string getPerformingTransitionSrcState();
    std::string getPerformingTransitionDstState();

    void fadeDarkBackground();
    void fadeNormalBackground();

private:
    Callback beginListener;
    Callback endListener;
};

}  // namespace zv
