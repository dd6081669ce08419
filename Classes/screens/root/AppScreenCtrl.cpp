/*
 * Builds the root screen on first access and ties the native alerts' input lock to it. The lock
 * callback captures this object, so the destructor unregisters it before the object goes. The
 * instance sits in a resettable pointer so that it can be dropped and built anew.
 */
#include "screens/root/AppScreenCtrl.h"

#include "core/log/ZVLog.h"
#include "core/native/NativeAlert.h"
#include "screens/root/AppScreen.h"

#include <memory>

namespace zv {
namespace {

std::unique_ptr<AppScreenCtrl>& holder() {
    static std::unique_ptr<AppScreenCtrl> instance;
    return instance;
}

}  // namespace

AppScreenCtrl::AppScreenCtrl() : screen(AppScreen::create()) {
    if (!screen) ZV_LOG("--- the root screen could not be built");
    // The native alerts lock this root screen's input while they are shown.
    NativeAlert::setScreenLock([this](bool locked) {
        if (AppScreen* root = get()) root->getLockScreen().setLocked(locked);
    });
}

AppScreenCtrl::~AppScreenCtrl() { NativeAlert::setScreenLock(nullptr); }

AppScreenCtrl* AppScreenCtrl::getInstance() {
    auto& instance = holder();
    // The pointer is filled after the constructor returns, so code run while the root screen is
    // being built must not call getInstance(): it would start a second build.
    if (!instance) instance.reset(new AppScreenCtrl());
    return instance.get();
}

void AppScreenCtrl::resetForTesting() { holder().reset(); }

}  // namespace zv
