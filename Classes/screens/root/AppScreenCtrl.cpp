#include "screens/root/AppScreenCtrl.h"

#include "core/log/ZVLog.h"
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
}

AppScreenCtrl::~AppScreenCtrl() = default;

AppScreenCtrl* AppScreenCtrl::getInstance() {
    auto& instance = holder();
    if (!instance) instance.reset(new AppScreenCtrl());
    return instance.get();
}

void AppScreenCtrl::resetForTesting() { holder().reset(); }

}  // namespace zv
