/*
 * Animates two nested nodes separately: the holder grows during the transition in, and the
 * hourglass inside it hides later on request. Both handlers fetch the view when they run and do
 * nothing if its widgets do not exist.
 */
#include "screens/startscreens/LoadingScreenScenario.h"

#include "core/config/Config.h"
#include "engine/actions/interval/ScaleTo.h"
#include "screens/root/ScreenSet.h"
#include "screens/startscreens/LoadingScreenView.h"
#include "ui/Hourglass.h"

namespace zv {
namespace {

constexpr float kHideSeconds = 1.0f;

}  // namespace

LoadingScreenScenario::LoadingScreenScenario() {
    on("loadingScreen.hideHourglass", [this](const Event&) {
        // The request may arrive on another screen, and is then ignored.
        if (getCurrentScreenName() != "LoadingScreenState") return;
        ScreenSet* all = screenSet();
        if (Hourglass* hourglass = all ? all->get<LoadingScreenView>().getHourglass() : nullptr) hourglass->hide(kHideSeconds);
    });
    detectTransitionToBegun("LoadingScreenState", [](void*) {
        ScreenSet* all = screenSet();
        engine::Node* holder = all ? all->get<LoadingScreenView>().getHourglassHolder() : nullptr;
        // Takes as long as an animated screen state, so the growth keeps pace with the transition.
        if (holder) holder->runAction(engine::ScaleTo::create(Config::getInstance()->screenShowTime, 1));
    });
}

}  // namespace zv
