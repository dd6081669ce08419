#pragma once

#include "screens/overlays/LockScreenView.h"

namespace zv {

class AppScreen;

// The root screen's input lock. It is up exactly while its view's widgets
// exist. Locking twice needs one unlock; unlocking when unlocked is harmless.
class LockScreenCtrl {
public:
    // `screen` is the root screen that owns the lock.
    explicit LockScreenCtrl(AppScreen* screen);
    LockScreenCtrl(const LockScreenCtrl&) = delete;
    LockScreenCtrl& operator=(const LockScreenCtrl&) = delete;

    void setLocked(bool locked);
    bool isLocked() const;

private:
    AppScreen* screen;
    LockScreenView view;
};

}  // namespace zv
