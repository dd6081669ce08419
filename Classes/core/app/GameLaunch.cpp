/*
 * Supplies the launch hooks as lambdas, so neither getInstance runs until the launch calls its
 * hook.
 */
#include "core/app/GameLaunch.h"

#include "core/app/ZVAppCtrl.h"
#include "screens/keyboard/ZVKeyboardCtrl.h"

namespace zv {

LaunchHooks GameLaunch::hooks() {
    LaunchHooks hooks;
    hooks.buildAppController = [] { ZVAppCtrl::getInstance(); };
    hooks.installKeyListener = [] { ZVKeyboardCtrl::getInstance()->init(); };
    return hooks;
}

}  // namespace zv
