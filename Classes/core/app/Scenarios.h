#pragma once

#include "account/facebook/FacebookScenario.h"
#include "account/timing/StateLoggerScenario.h"
#include "api/NetworkScenario.h"
#include "api/SocketMangerScenario.h"
#include "core/flow/Scenario.h"
#include "game/logs/QuizLogScenario.h"
#include "menus/CategoryScreenScenario.h"
#include "menus/GalleryScreenScenario.h"
#include "menus/HomeScreenScenario.h"
#include "screens/keyboard/KeyboardScenario.h"
#include "screens/root/ScreensScenario.h"
#include "screens/startscreens/EasyStartScreenScenario.h"
#include "screens/startscreens/LoadingScreenScenario.h"

namespace zv {

class Api;
class ModelsCtrl;

// The standing scenarios, built once in this order, which is also the
// order in which they receive an event several of them handle; destroyed
// in reverse order.
class Scenarios : public Scenario {
public:
    // `models` and `api` outlive the scenarios.
    Scenarios(ModelsCtrl& models, Api& api);

    QuizLogScenario quizLogScenario;
    GalleryScreenScenario galleryScreenScenario;
    HomeScreenScenario homeScreenScenario;
    NetworkScenario networkScenario;
    CategoryScreenScenario categoryScreenScenario;
    ScreensScenario screensScenario;
    FacebookScenario facebookScenario;
    KeyboardScenario keyboardScenario;
    SocketMangerScenario socketMangerScenario;
    EasyStartScreenScenario easyStartScreenScenario;
    LoadingScreenScenario loadingScreenScenario;
    StateLoggerScenario stateLoggerScenario;
};

}  // namespace zv
