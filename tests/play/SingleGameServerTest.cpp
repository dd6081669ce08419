// A single game's result and a level-up game's server side against the fake
// game server: the points animation waits for both the result screen and
// the result, in either order; the metadata call's kind, the first-game
// notice and the level-up settings of the server.
#include "../game/GameServerFixture.h"

#include "game/models/ModelsCtrl.h"
#include "play/SingleGameLevelUpScenario.h"
#include "play/SingleGameScenario.h"
#include "screens/root/AppScreenCtrl.h"
#include "core/flow/ZVScreens.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

using zv::ApiObject;

// Drives a SingleGameScenario by publishing events on the shared bus, then checks the requests at
// the fake server and the events that were recorded. The models, the screens object and the quiz
// in play are process-wide, so a test sets them before it builds the scenario and clears them
// after the scenario's scope has closed. Replies arrive asynchronously: a test waits for a
// condition, then calls settle and pump before it reads results or tears down. The metadata and
// settings tests build no scenario and put their questions to the server directly.
class StandInScreens : public zv::ZVScreens {
public:
    std::string getCurrentScreenStateName() override { return current; }
    // The same name as the "to" of transition(), so code that asks for the current screen and code
    // that listens to the events get one answer.
    std::string current = "QSResultScreenState";
};

class SingleGameServerTest : public game_test::GameServerFixture {
protected:
    // A quiz from the server in the models, its log stored as played.
    void playServerQuiz(zv::ModelsCtrl& models) {
        int loaded = 0;
        models.singleGame.load([&loaded](void*) { ++loaded; });
        ASSERT_TRUE(waitFor([&] { return loaded > 0; }, std::chrono::seconds(30)));
        ASSERT_TRUE(settle());
        // The id ties both sides together: the log is written for the very quiz the models hold,
        // and the same id is then set as the quiz in play.
        const long long quizId = models.singleGame.getQuizData()["id"].getInt();
        rapidjson::Document game;
        game.Parse(server.game(quizId).c_str());
        ASSERT_TRUE(game.IsObject());
        logServerQuiz(game, state()["profile"]["id"].GetString(), "0", {"R", "B1"});
        zv::newclass::QuizLogCtrl::getInstance()->setQuizInPlay(std::to_string(quizId));
        // Comes last because loading the quiz makes requests of its own; the counts a test reads
        // afterwards belong to the game alone. A hold has to be placed after this call, as the
        // animation test does.
        ASSERT_TRUE(server.reset());
    }
    // The phase completes the topic name: "begun" publishes "screens.makeTransition.begun",
    // "ended" publishes "screens.makeTransition.ended".
    static void transition(const char* phase) {
        ApiObject data;
        data["from"] = "QSWinLoseScreenState";
        data["to"] = "QSResultScreenState";
        zv::EventBus::instance()->publish(std::string("screens.makeTransition.") + phase, data);
    }
    // The metadata call of a quiz as the games make it; the fault text, or
    // "" for a reply.
    std::string metadata(const std::string& quizId, const ApiObject& isLevelUp) {
        // The flag is passed as an ApiObject, not a string or bool, so its JSON type reaches the
        // call unchanged; "1" and true are separate cases for the server.
        ApiObject call;
        call["sid"] = sid;
        call["idQuiz"] = quizId;
        call["isLevelUp"] = isLevelUp;
        // Two flags, since both callbacks end the wait but only the reply sets ok. A timeout also
        // returns "fault", with the failed expectation beside it.
        bool answered = false;
        bool ok = false;
        api.call(
            "Game", "getGameMetadataById", call,
            [&](const ApiObject&) {
                ok = true;
                answered = true;
            },
            [&](void*) { answered = true; });
        EXPECT_TRUE(waitFor([&] { return answered; }, std::chrono::seconds(60)));
        settle();
        pump();
        return ok ? "" : "fault";
    }
    // Asks the server for a quiz by the given method and returns its id. Zero stands for "no reply
    // yet", so a fault, which has no handler here, shows as a timeout after 20 s and a returned 0.
    long long handOut(const char* method) {
        ApiObject call;
        call["sid"] = sid;
        long long id = 0;
        api.call("Game", method, call, [&](const ApiObject& reply) { id = reply["quiz"]["id"].getInt(); }, {});
        EXPECT_TRUE(waitFor([&] { return id != 0; }, std::chrono::seconds(20)));
        return id;
    }
};

TEST_F(SingleGameServerTest, TheAnimationStartsWithTheLaterOfTheScreenAndTheResult) {
    // Each pass builds its own models, screens and scenario and resets the server, so the second
    // order can't profit from anything the first one left.
    for (const bool resultFirst : {true, false}) {
        const char* label = resultFirst ? "result first" : "screen first";
        StandInScreens screens;
        zv::ZVScreens::setInstance(&screens);
        zv::ModelsCtrl models(api);
        zv::ModelsCtrl::install(&models);
        models.playerProfile.set(R"({"authLevel":2})");
        playServerQuiz(models);
        // Held before the scenario exists, so the result can't arrive until the test releases it;
        // that is what makes the order of the two events certain.
        ASSERT_TRUE(server.hold("Game.sendQuizLogs"));
        auto animation = record("show.result.animation");
        {
            zv::SingleGameScenario game;
            transition("begun");
            // The request arrives while only "begun" has been published: the logs are sent as the
            // transition starts, not when the screen is open.
            ASSERT_TRUE(waitForRequests("Game.sendQuizLogs", 1)) << label;
            if (resultFirst) {
                ASSERT_EQ(server.release("Game.sendQuizLogs"), 1) << label;
                ASSERT_TRUE(answered("Game.sendQuizLogs", 1)) << label;
                // The result is in but the transition hasn't ended, so nothing may have started
                // yet.
                EXPECT_TRUE(animation->events.empty()) << label;
                transition("ended");
            } else {
                transition("ended");
                // A few frames give an animation that wrongly starts on the screen alone the time
                // to be recorded before the check for none.
                frames(3);
                EXPECT_TRUE(animation->events.empty()) << label;
                ASSERT_EQ(server.release("Game.sendQuizLogs"), 1) << label;
                ASSERT_TRUE(answered("Game.sendQuizLogs", 1)) << label;
            }
            // Exactly one in both orders: the later event starts the animation, and the earlier
            // one adds no second start.
            EXPECT_EQ(animation->events.size(), 1u) << label;
            settle();
            pump();
        }
        zv::ModelsCtrl::install(nullptr);
        zv::ZVScreens::setInstance(nullptr);
        zv::newclass::QuizLogCtrl::getInstance()->clearQuizInPlay();
        ASSERT_TRUE(server.reset());
    }
    // The result screen's controllers were reached.
    zv::AppScreenCtrl::resetForTesting();
}

TEST_F(SingleGameServerTest, TheMetadataCallMustMatchTheQuizsKind) {
    // The two methods hand out the two kinds of quiz that the calls below are checked against.
    const long long levelUp = handOut("getGameLevelUp");
    const long long stocked = handOut("getGameOnBackground");
    const std::string levelUpId = std::to_string(levelUp);
    const std::string stockedId = std::to_string(stocked);
    ApiObject yes;
    // The raw string keeps its inner quotes, so this parses to the JSON string "1", while the bare
    // true further down parses to a boolean. The server takes either for a level-up game.
    yes.parseJSON(R"("1")");
    ApiObject no;
    no.parseJSON(R"("0")");
    ApiObject other;
    other.parseJSON(R"("2")");
    ApiObject flag;
    flag.parseJSON("true");
    EXPECT_EQ(metadata(levelUpId, yes), "");
    EXPECT_EQ(metadata(levelUpId, flag), "");
    EXPECT_EQ(metadata(levelUpId, no), "fault") << "a level-up quiz is no plain game";
    EXPECT_EQ(metadata(stockedId, no), "");
    EXPECT_EQ(metadata(stockedId, yes), "") << "a stock quiz may be played as a level-up game";
    // Any other string is refused even for a stock quiz, which accepts both "0" and "1".
    EXPECT_EQ(metadata(stockedId, other), "fault");
}

TEST_F(SingleGameServerTest, TheFirstGameNoticeIsRecordedOnceWithItsQuiz) {
    zv::ModelsCtrl models(api);
    zv::ModelsCtrl::install(&models);
    models.playerProfile.set(R"({"authLevel":2,"zvModifiers":["firstStartWithGame"]})");
    models.singleGame.getQuizData().parseJSON(R"({"id":4711})");
    // This flag lives in the shared Config and outlasts the test. It is cleared here so that the
    // notice is due, and again at the end so that a later test finds it unset.
    zv::Config::getInstance()->setFirstGameWasStarted(false);
    {
        zv::SingleGameScenario game;
        game.setApi(&api);
        zv::EventBus::instance()->publish("quiz.start", ApiObject());
        // The second start is the duplicate that must send nothing. The settle after the first
        // answer gives a wrong second request time to reach the server before the count is read.
        zv::EventBus::instance()->publish("quiz.start", ApiObject());
        ASSERT_TRUE(answered("Game.setFirstGameStarted", 1));
        settle();
        pump();
    }
    zv::ModelsCtrl::install(nullptr);
    rapidjson::Document logs;
    logs.Parse(server.quizLogs(sid).c_str());
    ASSERT_EQ(logs["firstGamesStarted"].Size(), 1u);
    // The quiz id was a number in the models (4711) and arrives as a string; the timestamp is a
    // string too, hence the conversion.
    EXPECT_EQ(std::string(logs["firstGamesStarted"][0]["idQuiz"].GetString()), "4711");
    EXPECT_GT(std::stoull(logs["firstGamesStarted"][0]["timestamp"].GetString()), 0u);
    EXPECT_EQ(server.count("Game.setFirstGameStarted"), 1u);
    zv::Config::getInstance()->setFirstGameWasStarted(false);
}

TEST_F(SingleGameServerTest, LevelUpSettingsAreCheckedAndReachTheProfile) {
    EXPECT_TRUE(server.quizSettings(sid, R"({"profile":{"isLevelUpActive":true,"tries":2,"hours":12,)"
                                         R"("triesLeft":1,"hoursLeft":3,"minutesLeft":14,)"
                                         R"("powerUps":{"doubleDown":0},"zvModifiers":["withoutPowerups"]}})"));
    // The document is kept in a variable because profile is a reference into it and would dangle
    // if the state were a temporary.
    const rapidjson::Document held = state();
    const rapidjson::Value& profile = held["profile"];
    EXPECT_TRUE(profile["isLevelUpActive"].GetBool());
    EXPECT_EQ(profile["triesLeft"].GetInt(), 1);
    EXPECT_EQ(profile["minutesLeft"].GetInt(), 14);
    // The counts not named stay.
    EXPECT_EQ(profile["powerUps"]["doubleDown"].GetInt(), 0);
    EXPECT_EQ(profile["powerUps"]["remove2"].GetInt(), 3);
    EXPECT_EQ(std::string(profile["zvModifiers"][0].GetString()), "withoutPowerups");
    // One fault each: a number for a boolean, a negative count, a string for a number, an unknown
    // power-up, and a string where a list belongs.
    for (const char* refused : {R"({"profile":{"isLevelUpActive":1}})", R"({"profile":{"triesLeft":-1}})",
                                R"({"profile":{"powerUps":{"doubleDown":"2"}}})",
                                R"({"profile":{"powerUps":{"extra":2}}})", R"({"profile":{"zvModifiers":"x"}})"})
        EXPECT_FALSE(server.quizSettings(sid, refused)) << refused;
    // Still the 1 set at the start, so the refused -1 left no trace.
    EXPECT_EQ(state()["profile"]["triesLeft"].GetInt(), 1);
}

}  // namespace
