#pragma once

#include "accountscreens/FacebookScenario.h"
#include "account/timing/StateLoggerScenario.h"
#include "accountscreens/AddAFriendScreenScenario.h"
#include "accountscreens/LogInScreenScenario.h"
#include "accountscreens/LoginHardScreenScenario.h"
#include "accountscreens/LoginSoftScreenScenario.h"
#include "accountscreens/PlayAFriendScreenScenario.h"
#include "accountscreens/SignUp2ScreenScenario.h"
#include "accountscreens/SignUpScreenScenario.h"
#include "app/NetworkScenario.h"
#include "app/SocketMangerScenario.h"
#include "app/AppScenario.h"
#include "core/flow/Scenario.h"
#include "game/logs/QuizLogScenario.h"
#include "menus/CategoryScreenScenario.h"
#include "menus/FAQScreenScenario.h"
#include "menus/GalleryScreenScenario.h"
#include "menus/HomeScreenScenario.h"
#include "menus/PowerUpShopScreenScenario.h"
#include "menus/SettingsScreenScenario.h"
#include "menus/StatScreenScenario.h"
#include "menus/TestModeScreenScenario.h"
#include "menus/TestScenario.h"
#include "play/MatchingScreenScenario.h"
#include "play/PlayerInputScenario.h"
#include "play/PowerUpsScenario.h"
#include "play/QuestionScenario.h"
#include "play/QuizScenario.h"
#include "play/ResultWithFriendScreenScenario.h"
#include "quizscreens/QSNextActionLoggedInScreenScenario.h"
#include "app/BottomMenuScenario.h"
#include "app/KeyboardScenario.h"
#include "screens/root/ScreensScenario.h"
#include "screens/startscreens/EasyStartScreenScenario.h"
#include "screens/startscreens/LoadingScreenScenario.h"

#include <memory>
#include <vector>

namespace zv {

class Api;
class ModelsCtrl;

// The standing scenarios, built once in this order, which is also the
// order in which they receive an event several of them handle; destroyed
// in reverse order. After them the registry subscribes to the six game
// setup events, on which it swaps in a fresh game scenario and simulated
// or replaying opponent.
class Scenarios : public Scenario {
public:
    // `models` and `api` outlive the scenarios.
    Scenarios(ModelsCtrl& models, Api& api);
    ~Scenarios() override;

    PlayerInputScenario playerInputScenario;
    QuizLogScenario quizLogScenario;
    GalleryScreenScenario galleryScreenScenario;
    HomeScreenScenario homeScreenScenario;
    NetworkScenario networkScenario;
    CategoryScreenScenario categoryScreenScenario;
    QuizScenario quizScenario;
    QuestionScenario questionScenario;

private:
    // Owned here and never handed out: they work through their own
    // subscriptions.
    std::shared_ptr<Scenario> opponentInputScenario;
    std::shared_ptr<Scenario> gameScenario;

public:
    ScreensScenario screensScenario;
    MatchingScreenScenario matchingScreenScenario;
    QSNextActionLoggedInScreenScenario qsNextActionLoggedInScreenScenario;
    BottomMenuScenario bottomMenuScenario;
    PlayAFriendScreenScenario playAFriendScreenScenario;
    AddAFriendScreenScenario addAFriendScreenScenario;
    PowerUpsScenario powerUpsScenario;
    SignUp2ScreenScenario signUp2ScreenScenario;
    FAQScreenScenario faqScreenScenario;
    SignUpScreenScenario signUpScreenScenario;
    SettingsScreenScenario settingsScreenScenario;
    LogInScreenScenario logInScreenScenario;
    FacebookScenario facebookScenario;
    LoginHardScreenScenario loginHardScreenScenario;
    LoginSoftScreenScenario loginSoftScreenScenario;
    TestScenario testScenario;
    ResultWithFriendScreenScenario resultWithFriendScreenScenario;
    KeyboardScenario keyboardScenario;
    AppScenario appScenario;
    PowerUpShopScreenScenario powerUpShopScreenScenario;
    SocketMangerScenario socketMangerScenario;
    StatScreenScenario statScreenScenario;
    EasyStartScreenScenario easyStartScreenScenario;
    TestModeScreenScenario testModeScreenScenario;
    LoadingScreenScenario loadingScreenScenario;
    StateLoggerScenario stateLoggerScenario;

    // For checks: the current game and opponent scenarios, null before
    // their first setup.
    Scenario* getGameScenario() const { return gameScenario.get(); }
    Scenario* getOpponentInputScenario() const { return opponentInputScenario.get(); }

private:
    enum class Game { kUnchanged, kFriendRound, kSingle, kLevelUp };
    enum class Opponent { kNone, kRandom, kRandomWithoutPowerUps, kFromAnswers };

    void setUp(bool startGame, Game game, Opponent opponent, int mode);
    // Unsubscribed at once (its handler may be the one running), freed at
    // the next tick.
    void replace(std::shared_ptr<Scenario>& slot, std::shared_ptr<Scenario> next);

    ModelsCtrl& models;
    // Scenarios replaced in this tick, still allocated.
    std::shared_ptr<std::vector<std::shared_ptr<Scenario>>> retired =
        std::make_shared<std::vector<std::shared_ptr<Scenario>>>();
};

}  // namespace zv
