#pragma once

#include "core/flow/Callback.h"

#include <string>

namespace zv {

class ScreenView;

// A screen's controller: binds the view's widgets to listeners each time
// they are built, and offers the screen's operations to the flows. Lives
// for the whole run. Main thread only.
class ScreenCtrl {
public:
    ScreenCtrl() = default;
    virtual ~ScreenCtrl() = default;
    ScreenCtrl(const ScreenCtrl&) = delete;
    ScreenCtrl& operator=(const ScreenCtrl&) = delete;

    // The view's widgets have just been built. The base calls the
    // screen-init listener with null, when one is set.
    virtual void init(ScreenView* view);
    // The view's widgets have just been removed. The base does nothing.
    virtual void deinit();
    virtual void setEnabled(bool enabled) = 0;

    void setScreenInitListener(const Callback& listener);
    const std::string& getStateId() const { return stateId; }
    void setStateId(const std::string& id) { stateId = id; }

    // The root screen's input lock: true covers the whole display with the
    // layer that takes every touch, false takes it away.
    void setLocked(bool locked);

private:
    Callback screenInitListener;
    std::string stateId;
};

}  // namespace zv
