#pragma once

#include "core/flow/Scenario.h"

#include <string>

namespace zv {

// The back key: a released back key becomes "keyboard.back.press", which
// (also published by the sign-up screen's own back button) quits on the
// root screens, walks back home from the menus, aborts a running quiz or
// result sequence after sending its logs, and is ignored while leaving
// would break something. It also has the settings screen refilled after
// the gallery.
class KeyboardScenario : public Scenario {
public:
    KeyboardScenario();
    // Takes its key-up listener back.
    ~KeyboardScenario() override;

    // Stops everything that keeps a running quiz going.
    void stopQuizGame();

private:
    void onBackPress();
    // The hard log-in prompt when the profile needs it, else home.
    void goHomeOrHardLogin(bool showHeader);
};

}  // namespace zv
