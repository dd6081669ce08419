/*
 * Publishes setup events on the event bus and checks what the scenario registry does with them:
 * which game scenario and opponent it holds afterwards, which mode the models are in, and whether
 * the start of a game is announced. Control runs from a published name through the registry's own
 * handlers to the swapped scenarios, and the results are read back through the registry and the
 * models. The tests also cover the time around a swap, when a replaced scenario may still be
 * running its own handler and must hear nothing more. Frame steps matter, because they separate
 * what has to hold during dispatch from what has to hold afterwards.
 */
#include "app/Scenarios.h"

#include "game/models/ModelsCtrl.h"
#include "core/app/ZVAppCtrl.h"
#include "core/events/EventBus.h"
#include "play/OpponentInputRandomScenario.h"
#include "screens/root/AppScreenCtrl.h"
#include "support/EngineFixture.h"
#include "support/InstalledAppCtrl.h"

#include "engine/app/Director.h"
#include "engine/app/Scheduler.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using zv::ModelsCtrl;

// A fresh bus and root screen, an app controller of the test's own with
// every standing scenario built, and the setup events and their echo
// ("push.button.start.game") noted in `journal`.
class ScenariosTest : public testing_support::EngineFixture {
protected:
    // The two resets come first so that buildScenarios() and the journal's handler subscribe on
    // the bus the test will publish to. The journal subscribes last, after the scenarios and the
    // registry are in place.
    ScenariosTest() {
        zv::EventBus::resetForTesting();
        zv::AppScreenCtrl::resetForTesting();
        zv::AppScreenCtrl::getInstance()->get();
        owner = std::make_unique<testing_support::InstalledAppCtrl>();
        owner->app.buildScenarios();
        zv::EventBus::instance()->subscribe("push.button.start.game",
                                            [this](const zv::Event& event) { journal.push_back(event.getName()); });
    }
    // The app controller goes first, while the bus and root screen its scenarios were built
    // against still exist. The bus reset then drops the journal's handler, which captures this
    // fixture and must not outlive it.
    ~ScenariosTest() override {
        owner.reset();
        zv::EventBus::resetForTesting();
        zv::AppScreenCtrl::resetForTesting();
    }

    zv::Scenarios& registry() { return *owner->app.getScenarios(); }
    ModelsCtrl& models() { return owner->models; }
    void publish(const std::string& name) { zv::EventBus::instance()->publish(name); }
    // A handler on the scenario that counts the "probe" events it receives.
    void probe(zv::Scenario* scenario, int& count) {
        // The counter is captured by reference, so it has to outlive any later publish of "probe".
        // The subscription belongs to the scenario, which is what lets a test see whether a
        // retired scenario still hears events.
        scenario->on("probe", [&count](const zv::Event&) { ++count; });
    }
    // The two profiles differ only in the modifier list. Call this before the setup event, since
    // the tests examine the opponent which that event installs.
    void playerWithoutPowerUps(bool without) {
        models().setPlayerProfileDataJSON(without ? R"({"id":7,"zvModifiers":["withoutPowerups"]})"
                                                  : R"({"id":7,"zvModifiers":[]})");
    }
    // Null means either no opponent at all or one of another type. A test that expects a different
    // opponent therefore has to check separately that one is installed.
    const zv::OpponentInputRandomScenario* randomOpponent() {
        return dynamic_cast<const zv::OpponentInputRandomScenario*>(registry().getOpponentInputScenario());
    }

    // Held by pointer so that the destructor can end the app before it resets the bus and the root
    // screen.
    std::unique_ptr<testing_support::InstalledAppCtrl> owner;
    std::vector<std::string> journal;
};

// An event several of them handle reaches the standing scenarios in the
// table's order (the bus runs handlers by their subscription numbers), and
// the registry's own setup handlers after all of them.
TEST_F(ScenariosTest, EventsReachTheStandingScenariosInTableOrderAndTheRegistryAfterThem) {
    zv::Scenarios& r = registry();
    // The rows repeat the required order of subscription, so moving a standing scenario in the
    // registry means moving its row here. The names serve only the failure trace.
    const std::vector<std::pair<const char*, const zv::Scenario*>> table = {
        {"playerInputScenario", &r.playerInputScenario},
        {"quizLogScenario", &r.quizLogScenario},
        {"galleryScreenScenario", &r.galleryScreenScenario},
        {"homeScreenScenario", &r.homeScreenScenario},
        {"networkScenario", &r.networkScenario},
        {"categoryScreenScenario", &r.categoryScreenScenario},
        {"quizScenario", &r.quizScenario},
        {"questionScenario", &r.questionScenario},
        {"screensScenario", &r.screensScenario},
        {"matchingScreenScenario", &r.matchingScreenScenario},
        {"qsNextActionLoggedInScreenScenario", &r.qsNextActionLoggedInScreenScenario},
        {"bottomMenuScenario", &r.bottomMenuScenario},
        {"playAFriendScreenScenario", &r.playAFriendScreenScenario},
        {"addAFriendScreenScenario", &r.addAFriendScreenScenario},
        {"powerUpsScenario", &r.powerUpsScenario},
        {"signUp2ScreenScenario", &r.signUp2ScreenScenario},
        {"faqScreenScenario", &r.faqScreenScenario},
        {"signUpScreenScenario", &r.signUpScreenScenario},
        {"settingsScreenScenario", &r.settingsScreenScenario},
        {"logInScreenScenario", &r.logInScreenScenario},
        {"facebookScenario", &r.facebookScenario},
        {"loginHardScreenScenario", &r.loginHardScreenScenario},
        {"loginSoftScreenScenario", &r.loginSoftScreenScenario},
        {"testScenario", &r.testScenario},
        {"resultWithFriendScreenScenario", &r.resultWithFriendScreenScenario},
        {"keyboardScenario", &r.keyboardScenario},
        {"appScenario", &r.appScenario},
        {"powerUpShopScreenScenario", &r.powerUpShopScreenScenario},
        {"socketMangerScenario", &r.socketMangerScenario},
        {"statScreenScenario", &r.statScreenScenario},
        {"easyStartScreenScenario", &r.easyStartScreenScenario},
        {"testModeScreenScenario", &r.testModeScreenScenario},
        {"loadingScreenScenario", &r.loadingScreenScenario},
        {"stateLoggerScenario", &r.stateLoggerScenario},
    };
    ASSERT_EQ(table.size(), 34u);
    // One running maximum for the whole table, not one per scenario. If a scenario holds numbers 4
    // and 9, the next one that handles anything must start at 10 or later. A scenario without
    // subscriptions leaves the bound as it was and passes unchecked.
    int64_t last = 0;
    for (const auto& [name, scenario] : table) {
        SCOPED_TRACE(name);
        for (const auto& [number, event] : scenario->getSubscriptions()) {
            EXPECT_GT(number, last) << event;
            // Taking the maximum keeps the bound from dropping after a failed expectation, so a
            // misplaced scenario can't hide a later one.
            last = std::max(last, number);
        }
    }
    // Those of later screens may handle nothing yet; these do, spread over the table.
    for (const zv::Scenario* handling : {static_cast<const zv::Scenario*>(&r.playerInputScenario),
                                         static_cast<const zv::Scenario*>(&r.networkScenario),
                                         static_cast<const zv::Scenario*>(&r.screensScenario),
                                         static_cast<const zv::Scenario*>(&r.bottomMenuScenario),
                                         static_cast<const zv::Scenario*>(&r.keyboardScenario),
                                         static_cast<const zv::Scenario*>(&r.appScenario),
                                         static_cast<const zv::Scenario*>(&r.socketMangerScenario),
                                         static_cast<const zv::Scenario*>(&r.stateLoggerScenario)})
        EXPECT_FALSE(handling->getSubscriptions().empty());
    ASSERT_EQ(r.getSubscriptions().size(), 6u);
    // By now the bound is the highest number among the standing scenarios. The registry's handlers
    // are compared with that bound, not with one another.
    for (const auto& [number, event] : r.getSubscriptions()) EXPECT_GT(number, last) << event;

    // The bus runs an event's handlers by their numbers, whichever
    // scenario holds them.
    std::vector<std::string> order;
    // The three subscriptions alternate between two scenarios on purpose. Running handlers
    // scenario by scenario would give playerInput, playerInput again, stateLogger, which the
    // expected order rules out.
    r.playerInputScenario.on("probe.order", [&order](const zv::Event&) { order.push_back("playerInput"); });
    r.stateLoggerScenario.on("probe.order", [&order](const zv::Event&) { order.push_back("stateLogger"); });
    r.playerInputScenario.on("probe.order", [&order](const zv::Event&) { order.push_back("playerInput again"); });
    publish("probe.order");
    EXPECT_EQ(order, (std::vector<std::string>{"playerInput", "stateLogger", "playerInput again"}));
}

TEST_F(ScenariosTest, BeforeAnySetupThereIsNoGameAndTheCurrentGameIsTheFriendGame) {
    EXPECT_EQ(registry().getGameScenario(), nullptr);
    EXPECT_EQ(registry().getOpponentInputScenario(), nullptr);
    EXPECT_EQ(models().getMode(), ModelsCtrl::kNoGame);
    EXPECT_EQ(models().getCurrentGame(), &models().friendGame);
    ASSERT_NE(models().getCurrentQuestion(), nullptr);
    // Clearing the question must not make the getter return null: it still supplies a question
    // object.
    models().setCurrentQuestion(nullptr);
    EXPECT_NE(models().getCurrentQuestion(), nullptr);
}

// Each setup event: whether it starts a game, which game scenario it
// leaves, which opponent it installs and the mode after it.
struct SetupCase {
    const char* event;
    bool startsGame;
    // False means the registry keeps the very scenario it had before the event, which may be none.
    bool makesGame;
    // False still means a new opponent is installed, just not the random one.
    bool randomOpponent;
    // kNoGame in a row stands for "mode left as it was", not for a change to kNoGame.
    ModelsCtrl::Mode mode;
};

TEST_F(ScenariosTest, EachSetupEventSwapsWhatItsRowSays) {
    // The rows run one after another on the same registry, so their order counts. The first three
    // meet a registry without a game and must leave it so; the later ones replace what the row
    // before them installed.
    const SetupCase cases[] = {
        {"game.with.friend.startnew", false, false, false, ModelsCtrl::kNoGame},
        {"game.with.friend.continue", false, false, false, ModelsCtrl::kNoGame},
        {"game.with.friend.continue.first_quiz_in_round", false, false, false, ModelsCtrl::kNoGame},
        {"game.with.friend.setup", true, true, false, ModelsCtrl::kFriendGame},
        {"game.single.setup", true, true, true, ModelsCtrl::kSingleGame},
        {"game.single.levelup.setup", true, true, true, ModelsCtrl::kSingleGame},
    };
    // The expected mode carries over between rows: kNoGame through the first three, kFriendGame
    // after the fourth, kSingleGame after the last two.
    ModelsCtrl::Mode mode = ModelsCtrl::kNoGame;
    for (const SetupCase& row : cases) {
        SCOPED_TRACE(row.event);
        journal.clear();
        // These pointers are only compared, never followed, as the event may retire what they
        // point to. Different addresses prove a swap only while the old object keeps its memory,
        // so the checks come before the frame step.
        zv::Scenario* gameBefore = registry().getGameScenario();
        zv::Scenario* opponentBefore = registry().getOpponentInputScenario();
        publish(row.event);
        EXPECT_EQ(journal.size(), row.startsGame ? 1u : 0u);
        if (row.makesGame) {
            EXPECT_NE(registry().getGameScenario(), nullptr);
            EXPECT_NE(registry().getGameScenario(), gameBefore);
        } else {
            EXPECT_EQ(registry().getGameScenario(), gameBefore);
        }
        // The opponent is replaced in all six rows, including those that keep the game scenario.
        ASSERT_NE(registry().getOpponentInputScenario(), nullptr);
        EXPECT_NE(registry().getOpponentInputScenario(), opponentBefore);
        EXPECT_EQ(randomOpponent() != nullptr, row.randomOpponent);
        if (row.mode != ModelsCtrl::kNoGame) mode = row.mode;
        EXPECT_EQ(models().getMode(), mode);
        step();
    }
    EXPECT_EQ(models().getCurrentGame(), &models().singleGame);
}

TEST_F(ScenariosTest, TheSimulatedOpponentUsesPowerUpsOnlyInASingleGameOfAPlayerWithThem) {
    struct Case {
        const char* event;
        bool withoutPowerUps;
        bool opponentUsesThem;
    };
    // The rows cover both events with both profiles, and only the plain single game of a player
    // with power-ups expects true. The level-up game expects false whatever the profile says.
    for (const Case& row : {Case{"game.single.setup", false, true}, Case{"game.single.setup", true, false},
                            Case{"game.single.levelup.setup", false, false},
                            Case{"game.single.levelup.setup", true, false}}) {
        SCOPED_TRACE(std::string(row.event) + (row.withoutPowerUps ? " without" : " with"));
        playerWithoutPowerUps(row.withoutPowerUps);
        publish(row.event);
        ASSERT_NE(randomOpponent(), nullptr);
        EXPECT_EQ(randomOpponent()->isUsingPowerUps(), row.opponentUsesThem);
    }
}

TEST_F(ScenariosTest, AReplacedScenarioAndItsOpponentHearNothingMore) {
    publish("game.single.setup");
    int oldGame = 0;
    int oldOpponent = 0;
    probe(registry().getGameScenario(), oldGame);
    probe(registry().getOpponentInputScenario(), oldOpponent);
    publish("probe");
    // The first probe proves that the handler works; without it, a count that stays put later
    // would prove nothing.
    EXPECT_EQ(oldGame, 1);

    publish("game.single.setup");
    // Two setups, two echoes: replacing a running game announces the start again.
    EXPECT_EQ(journal.size(), 2u);
    publish("probe");
    // No frame has passed since the second setup, so the old pair must already be deaf within the
    // same frame, not just once it is freed.
    EXPECT_EQ(oldGame, 1);
    EXPECT_EQ(oldOpponent, 1);
    // The probe is repeated after a frame in case the frame's deferred work brings a handler back
    // or leaves a dangling one.
    step();
    publish("probe");
    EXPECT_EQ(oldGame, 1);
}

TEST_F(ScenariosTest, AGameScenarioThatReplacesItselfFromItsOwnHandlerIsNotFreedUnderIt) {
    publish("game.with.friend.setup");
    zv::Scenario* game = registry().getGameScenario();
    int later = 0;
    bool queuedRan = false;
    // Its own handler sets up a new game, then uses itself: the sanitizer
    // build catches a use of freed memory.
    game->on("friend.restart", [game, &queuedRan](const zv::Event&) {
        // The event is handled before this call returns, so from here on the registry holds
        // another scenario while this one is still inside its own handler.
        game->sendEvent("game.with.friend.setup");
        // Work queued through a retired scenario has to be accepted without touching freed memory
        // and then dropped, not run.
        game->runOnMainThread([&queuedRan] { queuedRan = true; });
    });
    game->on("friend.restart", [&later](const zv::Event&) { ++later; });
    publish("friend.restart");
    // Retired in the same dispatch: its next handler is not called.
    EXPECT_EQ(later, 0);
    EXPECT_NE(registry().getGameScenario(), game);
    // Two frames give the queued function ample chance to run, so the flag staying false shows
    // that it was discarded and not merely late.
    step();
    step();
    EXPECT_FALSE(queuedRan);
}

TEST_F(ScenariosTest, StoppingTheGameSparesTheEnginesSystemUpdates) {
    engine::Scheduler* scheduler = director().getScheduler();
    int game = 0;
    int system = 0;
    // Only the address is used, as the key under which the update is scheduled and later removed.
    int systemTarget = 0;
    scene()->schedule([&game](float) { ++game; }, 0.0f, "gameTimer");
    scheduler->scheduleUpdate([&system](float) { ++system; }, &systemTarget, engine::Scheduler::kPrioritySystem,
                              false);
    // A frame before the stop shows that both callbacks run at all; otherwise a zero afterwards
    // could mean a timer that never started.
    step();
    ASSERT_GT(game, 0);
    ASSERT_GT(system, 0);

    owner->app.stopAllScheduled();
    owner->app.stopAllActions();
    owner->app.unscheduleAll();
    // Counting starts afresh so that the figures below cover only the frames after the stop.
    game = 0;
    system = 0;
    step();
    step();
    EXPECT_EQ(game, 0);
    // Two frames, one call in each: the system update neither stops nor skips a frame.
    EXPECT_EQ(system, 2);
    EXPECT_FALSE(scene()->isScheduled("gameTimer"));
    // The stop calls spare this update, so it must be removed by hand. Its callback refers to
    // locals of this test and would otherwise be called after they are gone.
    scheduler->unscheduleUpdate(&systemTarget);
}

}  // namespace
