#pragma once

#include <functional>

namespace zv {

// The launch steps that belong to the owner of the scenarios and models;
// it fills them in when it is there. A step left empty is skipped with a
// log line.
struct LaunchHooks {
    // Builds the app controller: every standing scenario subscribes now.
    std::function<void()> buildAppController;
    // Installs the key listener (the back key).
    std::function<void()> installKeyListener;
};

}  // namespace zv
