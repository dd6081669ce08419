/*
 * Replaces the shared instances a game scenario works with, then builds the scenario on top of
 * them, so that it meets an empty event bus, the test's own models and a screen name the test
 * controls. Tests publish events to it and read the results from three records: selected events,
 * analytics names and the controllers' journals. The result fixture adds a fake Java side that
 * keeps the alerts and answers them. Teardown destroys the scenario before the instances beneath
 * it are reset.
 */
#pragma once

// The single and level-up games' own flows, driven by the transitions and
// events the screens and the quiz publish, over the root screen's
// journaling controllers and without a server.
#include "game/models/ModelsCtrl.h"
#include "core/config/Config.h"
#include "core/events/EventBus.h"
#include "core/native/NativeAlert.h"
#include "platform/JavaCallbacks.h"
#include "platform/JavaClasses.h"
#include "quizscreens/QSNextActionLoggedInScreenCtrl.h"
#include "quizscreens/QSResultScreenCtrl.h"
#include "play/SingleGameLevelUpScenario.h"
#include "play/SingleGameScenario.h"
#include "quizscreens/OpponentMatchingScreenCtrl.h"
#include "quizscreens/QSQuestionScreenCtrl.h"
#include "screens/root/AppScreen.h"
#include "screens/root/AppScreenCtrl.h"
#include "core/flow/ZVScreens.h"
#include "support/EngineFixture.h"
#include "support/FakeJava.h"

#include "engine/storage/UserDefault.h"
#include "app/root/AppScreenViewCtrls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace single_game_test {

using zv::ApiObject;

// Reports whatever name the test has put in `current`, so a scenario can be told it is on a screen
// that was not opened.
class StandInScreens : public zv::ZVScreens {
public:
    std::string getCurrentScreenStateName() override { return current; }
    std::string current = "OpponentMatchingScreenState";
};

class SingleGameScenarioTest : public testing_support::EngineFixture {
protected:
    // The game is a single game, or with `levelUp` a level-up game.
    explicit SingleGameScenarioTest(bool levelUp = false) {
        // The resets come before the root is fetched, because the pointer kept in `root` belongs
        // to the new instance.
        zv::EventBus::resetForTesting();
        zv::AppScreenCtrl::resetForTesting();
        root = zv::AppScreenCtrl::getInstance()->get();
        zv::ZVScreens::setInstance(&screens);
        zv::ModelsCtrl::install(&models);
        // The count is cleared in the stored defaults and in the config: a leftover count of 2
        // would make the next game the third one, which waits for the tutorial.
        engine::UserDefault::getInstance()->setIntegerForKey("countPlayedGames", 0);
        config()->setCountPlayedGames(0);
        for (const char* name : kHeard) {
            std::string event = name;
            // Unsubscribing takes the event name as well as the id, so the two are kept as a pair.
            ids.emplace_back(zv::EventBus::instance()->subscribe(event,
                                                                 [this, event](const zv::Event& e) {
                                                                     std::string entry = event;
                                                                     // A transition is recorded with its target, as in
                                                                     // "screens.makeTransition:HomeScreenState", so that
                                                                     // tests can count by destination.
                                                                     if (event == "screens.makeTransition")
                                                                         entry += ":" + e.getData()["to"].getString();
                                                                     heard.push_back(entry);
                                                                 }),
                             event);
        }
        models.playerProfile.set(R"({"nickname":"me","level":"7","image":"me.png","authLevel":2})");
        models.opponentProfile.set(R"({"nickname":"rival","level":"9"})");
        if (levelUp)
            game = std::make_unique<zv::SingleGameLevelUpScenario>();
        else
            game = std::make_unique<zv::SingleGameScenario>();
        // Analytics names land in a list in the order they are reported.
        game->setAnalytics([this](const std::string& name) { analytics.push_back(name); });
    }
    ~SingleGameScenarioTest() override {
        // Left to the member destructors, the scenario would outlive the bus, models and screens
        // that the lines below take away.
        game.reset();
        // The handlers capture this fixture, so they must be off the bus before it dies.
        for (const auto& id : ids) zv::EventBus::instance()->unsubscribe(id.first, id.second);
        config()->setCountPlayedGames(0);
        zv::ModelsCtrl::install(nullptr);
        zv::ZVScreens::setInstance(nullptr);
        zv::AppScreenCtrl::resetForTesting();
        zv::EventBus::resetForTesting();
    }

    static zv::Config* config() { return zv::Config::getInstance(); }
    static void publish(const std::string& name, const ApiObject& data = ApiObject()) {
        zv::EventBus::instance()->publish(name, data);
    }
    // `phase` is "begun" or "ended". The current screen changes after the "ended" event has been
    // published, so code run during that publish still reads the old name.
    void transition(const char* phase, const std::string& from, const std::string& to) {
        ApiObject data;
        data["from"] = from;
        data["to"] = to;
        publish(std::string("screens.makeTransition.") + phase, data);
        if (std::string(phase) == "ended") screens.current = to;
    }
    zv::QSQuestionScreenCtrl& question() { return root->getCtrls().qsQuestionScreenCtrl; }
    zv::OpponentMatchingScreenCtrl& matching() { return root->getCtrls().opponentMatchingScreenCtrl; }
    bool journalHas(const std::vector<std::string>& journal, const std::string& line) const {
        return std::find(journal.begin(), journal.end(), line) != journal.end();
    }
    // Compares whole entries, so a transition is counted only when its destination is part of
    // `name`.
    int count(const std::string& name) const { return static_cast<int>(std::count(heard.begin(), heard.end(), name)); }

    // Events outside this list do not reach `heard`; an empty `heard` says nothing about them.
    static constexpr const char* kHeard[] = {
        "quiz.prepare_for_two_players", "quiz.start", "block.pawerups", "screens.makeTransition",
        "game.single.start", "show.result.animation", "matchingScreen.showPictures.usePictures",
        "matchingScreen.showPictures.usePictures.stop", "player.powerup.remove2.disable",
        "player.powerup.copy_cat.disable", "player.powerup.double_down.disable",
    };

    StandInScreens screens;
    zv::AppScreen* root = nullptr;
    zv::ModelsCtrl models;
    std::unique_ptr<zv::SingleGameScenarioCommon> game;
    std::vector<std::string> heard;
    std::vector<std::string> analytics;
    std::vector<std::pair<int64_t, std::string>> ids;
};

// The JNI form of a method that takes five strings and returns one.
constexpr const char* kAlertSignature =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)"
    "Ljava/lang/String;";

// The result screen is shown and the server's reply is in the models; the
// dialogs go to the recording Java part and are answered by the test.
class SingleGameResultTest : public SingleGameScenarioTest {
protected:
    explicit SingleGameResultTest(bool levelUp = false) : SingleGameScenarioTest(levelUp) {
        zv::NativeAlert::installJavaCallback();
        java.handle(platform::java::kNativeAlertClass, "showNativeAlert", kAlertSignature,
                    [this](const platform::JavaArgs& args) {
                        dialogs.push_back(args[0].asString() + "|" + args[1].asString());
                        // The id comes from the number of dialogs so far: the first is "alert-1".
                        // pressOk() rebuilds it the same way, so it answers the latest dialog.
                        return platform::JavaValue::string("alert-" + std::to_string(dialogs.size()));
                    });
        // A result is acted on only while this is the current screen.
        screens.current = "QSResultScreenState";
    }
    ~SingleGameResultTest() override {
        // The open alert and the handlers go while the fake Java part, a member, still exists.
        zv::NativeAlert::dismiss();
        platform::clearJavaCallbackHandlers();
    }
    void pressOk() {
        platform::alertDidDismiss(platform::JavaValue::string("alert-" + std::to_string(dialogs.size())), 1);
    }
    // The player as the result screen opened, and the server's answer.
    void arrive(const std::string& before, const std::string& reply, const std::string& updated) {
        // The order matters: the old profile must be in place when the screen opens, and the reply
        // must be in the models before the animation event is published.
        models.playerProfile.set(before);
        ApiObject opened;
        opened["from"] = "QSWinLoseScreenState";
        opened["to"] = "QSResultScreenState";
        publish("screens.makeTransition.begun", opened);
        step();
        ApiObject result;
        result.parseJSON(reply);
        models.singleGame.getResultsData().set(result);
        models.singleGame.getUpdatedProfile().parseJSON(updated);
        // Drops what opening the screen wrote, so the journal holds the result's own calls.
        results().clearJournal();
        heard.clear();
        publish("show.result.animation");
        // The event just published is itself in kHeard and would otherwise be the first entry the
        // tests see.
        heard.clear();
    }
    zv::QSResultScreenCtrl& results() { return root->getCtrls().qsResultScreenCtrl; }

    testing_support::FakeJava java;
    std::vector<std::string> dialogs;
};

}  // namespace single_game_test
