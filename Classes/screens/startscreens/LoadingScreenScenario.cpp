#include "screens/startscreens/LoadingScreenScenario.h"

#include "core/config/Config.h"
#include "engine/actions/interval/ScaleTo.h"
#include "app/root/AppScreenView.h"
#include "ui/Hourglass.h"

namespace zv {
namespace {

constexpr float kHideSeconds = 1.0f;

}  // namespace

LoadingScreenScenario::LoadingScreenScenario() {
    on("loadingScreen.hideHourglass", [this](const Event&) {
        if (getCurrentScreenName() != "LoadingScreenState") return;
        AppScreenView* all = views();
        if (Hourglass* hourglass = all ? all->loadingScreenView.getHourglass() : nullptr) hourglass->hide(kHideSeconds);
    });
    detectTransitionToBegun("LoadingScreenState", [this](void*) {
        AppScreenView* all = views();
        engine::Node* holder = all ? all->loadingScreenView.getHourglassHolder() : nullptr;
        if (holder) holder->runAction(engine::ScaleTo::create(Config::getInstance()->screenShowTime, 1));
    });
}

}  // namespace zv
