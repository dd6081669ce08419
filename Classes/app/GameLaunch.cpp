#include "app/GameLaunch.h"

#include "core/app/ZVAppCtrl.h"
#include "screens/keyboard/ZVKeyboardCtrl.h"
#include "ui/notices/CommingSoon.h"

namespace zv {

LaunchHooks GameLaunch::hooks() {
    LaunchHooks hooks;
    hooks.buildAppController = [] {
        ZVAppCtrl::getInstance();
        // The one-time notices go through the same dialogs as every other box.
        CommingSoon::setDialogsSource([]() -> DialogsCtrl& { return ZVAppCtrl::getInstance()->dialogs; });
    };
    hooks.installKeyListener = [] { ZVKeyboardCtrl::getInstance()->init(); };
    return hooks;
}

}  // namespace zv
