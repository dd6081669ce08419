#include "menus/HomeScreenScenario.h"

namespace zv {

HomeScreenScenario::HomeScreenScenario() {
    detectTransitionToEnd("HomeScreenState", [this](void*) {
        setHomeScreenTransitionLocked(false);
        stopAllTimers();
    });
}

}  // namespace zv
