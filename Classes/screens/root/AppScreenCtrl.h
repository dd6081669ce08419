#pragma once

#include "engine/base/Ref.h"

namespace zv {

class AppScreen;

// The process-wide holder of the one root screen.
class AppScreenCtrl {
public:
    // On first use builds the root screen and keeps one reference to it.
    static AppScreenCtrl* getInstance();
    ~AppScreenCtrl();
    AppScreenCtrl(const AppScreenCtrl&) = delete;
    AppScreenCtrl& operator=(const AppScreenCtrl&) = delete;

    // The root screen; null only when it could not be built.
    AppScreen* get() const { return screen.get(); }

    // Drops the root screen so that the next getInstance() builds a new one,
    // as a fresh run would. Never called by the game.
    static void resetForTesting();

private:
    AppScreenCtrl();

    engine::RefPtr<AppScreen> screen;
};

}  // namespace zv
