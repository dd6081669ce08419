// The quiz logs against the fake server's checking back end: the quizzes it
// hands out, the logs the game writes of them, what it refuses and how it
// scores what it takes.
#include "GameServerFixture.h"

#include "core/config/Config.h"
#include "core/events/EventBus.h"
#include "game/games/GamesModel.h"
#include "game/logic/QuestionLogic.h"
#include "game/logs/QuizLogRefusals.h"
#include "game/logs/QuizLogScenario.h"
#include "game/logs/QuizLogSender.h"
#include "game/quiz/QuestionModel.h"
#include "game/quiz/QuizModel.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <set>

namespace {

using zv::ApiObject;
using zv::newclass::QuizLogCtrl;
using zv::newclass::QuizLogRefusals;

constexpr uint64_t kStart = 1700000000000ULL;
const char* const kSend = "Game.sendQuizLogs";
const char* const kCombo = "C1P1B1";

std::string jsonOf(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return buffer.GetString();
}

// What one side does in one question: the answer type it picks ("" none),
// when (ms after the question's start) and its power-up ("" none).
struct Move {
    std::string answer;
    int after = 0;
    std::string powerUp;
};

class QuizLogServerTest : public game_test::GameServerFixture {
protected:
    void SetUp() override {
        GameServerFixture::SetUp();
        zv::EventBus::resetForTesting();
        zv::Files::getInstance()->removeFile(QuizLogRefusals::kFileName);
    }
    void TearDown() override {
        scenario.reset();
        zv::EventBus::resetForTesting();
        zv::Config::getInstance()->questionTime = 19.0f;
        GameServerFixture::TearDown();
    }

    // One call through the game's facade; its "result" (empty when it failed).
    ApiObject callResult(const std::string& service, const std::string& method, ApiObject args) {
        args["sid"] = sid;
        ApiObject result;
        bool done = false;
        api.call(
            service, method, args,
            [&](const ApiObject& reply) {
                result = reply;
                done = true;
            },
            [&](void*) { done = true; });
        EXPECT_TRUE(waitFor([&] { return done; }, std::chrono::seconds(30)));
        settle();
        return result;
    }
    ApiObject handOut(const std::string& method) { return callResult("Game", method, ApiObject()); }
    ApiObject friendRound(const std::string& friendId) {
        ApiObject args;
        args["idOpponent"] = friendId;
        return callResult("GameWithFriend", "startNewGame", args);
    }
    std::string playerId() { return state()["profile"]["id"].GetString(); }
    rapidjson::Document quizLogs() {
        rapidjson::Document document;
        document.Parse(server.quizLogs(sid).c_str());
        return document;
    }

    // Plays `game` as the game does: QuizLogScenario writes the log from the
    // events, QuestionLogic counts the points; the points of both sides.
    std::pair<int, int> play(const ApiObject& game, const std::string& opponent, const std::vector<Move>& mine,
                             const std::vector<Move>& theirs) {
        zv::Config::getInstance()->questionTime = static_cast<float>(game["timeout"].getInt()) / 1000.0f;
        zv::QuizModel quiz;
        quiz.set(ApiObject(game["quiz"]));
        std::shared_ptr<zv::QuestionModel> current;
        const std::string player = playerId();
        zv::QuizLogScenario::Sources sources;
        sources.quizId = [&quiz] { return quiz.getId(); };
        sources.playerId = [player] { return player; };
        sources.opponentId = [opponent] { return opponent; };
        sources.currentQuestion = [&current] { return current; };
        scenario = std::make_unique<zv::QuizLogScenario>(sources);

        zv::QuestionLogic logic;
        using Setter = void (zv::QuestionLogic::*)(zv::Callback);
        for (Setter set : {&zv::QuestionLogic::setOnStateErrorCallback,
                          &zv::QuestionLogic::setOnPlayerAnsweredOpponentNotCallback,
                          &zv::QuestionLogic::setOnOpponentAnsweredPlayerNotCallback,
                          &zv::QuestionLogic::setOnOpponentNoAnswerPlayerNotCallback,
                          &zv::QuestionLogic::setOnQuestionEndedByPlayerAnswerCallback,
                          &zv::QuestionLogic::setOnQuestionEndedByOpponentAnswerCallback,
                          &zv::QuestionLogic::setOnQuestionEndedByOpponentNoAnswerCallback,
                          &zv::QuestionLogic::setOnQuestionTimeoutOnPlayerAnswerCallback,
                          &zv::QuestionLogic::setOnQuestionTimeoutOnOpponentAnswerCallback,
                          &zv::QuestionLogic::setOnQuestionTimeoutBothNotAnsweredCallback})
            (logic.*set)([](void*) {});

        publish("quiz.start");
        int playerPoints = 0;
        int opponentPoints = 0;
        for (int q = 0; q < quiz.getQuestionsCount(); ++q) {
            current = quiz.getQuestion(q);
            current->calcAnswers(kCombo);
            const uint64_t start = kStart + static_cast<uint64_t>(q) * 30000;
            ApiObject shown;
            shown["timestamp"] = std::to_string(start);
            logic.startQuestion(start);
            publish("question.start", shown);
            const Move none;
            const Move& my = q < static_cast<int>(mine.size()) ? mine[q] : none;
            const Move& their = q < static_cast<int>(theirs.size()) ? theirs[q] : none;
            powerUp(my, start, *current, "question.player.powerup");
            if (my.powerUp == "DoubleDown") logic.onPlayerDoubleDown();
            powerUp(their, start, *current, "question.log_opponent_powerup");
            if (their.powerUp == "DoubleDown") logic.onOpponentDoubleDown();
            const std::string right = text(ApiObject(game["quiz"]["questions"][q]["answers"]["R"]["id"]));
            if (!my.answer.empty()) {
                const std::string id = answerId(game, q, my.answer);
                publish("question.player_answered", answer(*current, id, start + my.after));
                logic.onPlayerAnswered(start + my.after, id == right);
            }
            if (!their.answer.empty()) {
                const std::string id = answerId(game, q, their.answer);
                publish("question.opponent_answered", answer(*current, id, start + their.after));
                logic.onOpponentAnswered(start + their.after, id == right);
            } else {
                logic.onOpponentNoAnswer();
            }
            logic.onQuestionTimeout();
            int p = 0;
            int o = 0;
            logic.calcPlayersPoints(p, o);
            playerPoints += p;
            opponentPoints += o;
        }
        // The app goes: only the files stay.
        scenario.reset();
        QuizLogCtrl::getInstance()->clearQuizInPlay();
        return {playerPoints, opponentPoints};
    }

    static std::string text(const ApiObject& value) { return value.getString(); }
    static std::string answerId(const ApiObject& game, int question, const std::string& type) {
        return ApiObject(game["quiz"]["questions"][question]["answers"][type]["id"]).getString();
    }
    static ApiObject answer(const zv::QuestionModel& question, const std::string& id, uint64_t at) {
        int button = -1;
        for (int b = 0; b < 4; ++b)
            if (question.getIdAnswer(b) == id) button = b;
        EXPECT_GE(button, 0) << "answer " << id << " is not shown";
        ApiObject data;
        data["buttonIndex"] = button;
        data["idAnswer"] = id;
        data["timestamp"] = std::to_string(at);
        return data;
    }
    // A remove-2 takes the first two shown wrong answers; a double-down of
    // the simulated opponent is logged twice, as it does.
    static void powerUp(const Move& move, uint64_t start, const zv::QuestionModel& question, const char* event) {
        if (move.powerUp.empty()) return;
        ApiObject data;
        data["idQuestion"] = question.getId();
        data["type"] = move.powerUp;
        data["timestamp"] = std::to_string(start + 500);
        ApiObject ids;
        ids.setArray();
        if (move.powerUp == "Remove2") {
            const ApiObject wrong = question.getAnswesComboIds();
            ids.pushBack(wrong[0].getString());
            ids.pushBack(wrong[1].getString());
        }
        data["affectedAsnwersIds"] = ids;
        publish(event, data);
        if (move.powerUp == "DoubleDown" && std::string(event) == "question.log_opponent_powerup") publish(event, data);
    }
    static void publish(const std::string& name, const ApiObject& data = ApiObject()) {
        zv::EventBus::instance()->publish(name, data);
    }

    std::vector<std::string> listed() {
        std::vector<std::string> ids;
        QuizLogCtrl::getInstance()->getStoredQuizLogsIds(ids);
        return ids;
    }
    // One send of `data` as the game sends it; true when it was taken.
    bool send(const ApiObject& data) {
        ApiObject args;
        args["sid"] = sid;
        args["data"] = data;
        int ok = 0;
        int fail = 0;
        zv::newclass::QuizLogSender::send(api, args, [&ok](const ApiObject&) { ++ok; }, [&fail](void*) { ++fail; });
        EXPECT_TRUE(waitFor([&] { return ok + fail > 0; }, std::chrono::seconds(30)));
        settle();
        return ok == 1;
    }
    ApiObject stored() {
        ApiObject data;
        QuizLogCtrl::getInstance()->getStoredUnsentQuizLogs(data);
        return data;
    }

    std::unique_ptr<zv::QuizLogScenario> scenario;
};

// A played quiz: right fast, right late with double-down, wrong, right after
// a remove-2, then unanswered; the opponent answers every other question.
const std::vector<Move> kMine = {{"R", 1500, ""}, {"R", 9000, "DoubleDown"}, {"C1", 4000, ""},
                                 {"R", 6000, "Remove2"}};
const std::vector<Move> kTheirs = {{"R", 3000, ""}, {"", 0, ""}, {"R", 12000, "DoubleDown"}, {"", 0, ""},
                                   {"B1", 5000, ""}};

TEST_F(QuizLogServerTest, HandedOutQuizzesPassTheModelsInvariants) {
    for (const char* refused : {R"({"timeout":"fast"})", R"({"questionCount":0})", R"({"rightPercent":101})",
                                R"({"bonuses":[{"points":"5","text":"x"}]})", R"({"profile":[]})"}) {
        EXPECT_FALSE(server.quizSettings(sid, refused)) << refused;
    }
    ASSERT_TRUE(server.quizSettings(sid, R"({"questionCount":4,"timeout":9000,"rightPercent":70})"));
    struct Source {
        const char* name;
        std::function<ApiObject()> get;
    };
    const Source sources[] = {
        {"single", [this] { return handOut("getGame"); }},
        {"level-up", [this] { return handOut("getGameLevelUp"); }},
        {"background", [this] { return handOut("getGameOnBackground"); }},
        {"friend round", [this] { return friendRound("p101"); }},
    };
    for (const Source& source : sources) {
        SCOPED_TRACE(source.name);
        const ApiObject game = source.get();
        EXPECT_EQ(game["timeout"].getInt(), 9000);
        if (game.isKeySet("opponentBehaviour")) {
            EXPECT_EQ(game["opponentBehaviour"]["rightPercent"].getInt(), 70);
        }
        zv::QuizModel quiz;
        quiz.set(ApiObject(game["quiz"]));
        EXPECT_FALSE(quiz.getId().empty());
        ASSERT_EQ(quiz.getQuestionsCount(), 4);
        std::set<std::string> questionIds;
        for (int q = 0; q < 4; ++q) {
            const std::shared_ptr<zv::QuestionModel> question = quiz.getQuestion(q);
            ASSERT_TRUE(question);
            EXPECT_TRUE(questionIds.insert(question->getId()).second) << "question ids are distinct";
            const ApiObject answers(question->getData()["answers"]);
            EXPECT_TRUE(zv::QuestionModel::isComboUsable(kCombo, answers));
            question->calcAnswers(kCombo);
            std::set<std::string> shown;
            for (int b = 0; b < 4; ++b) shown.insert(question->getIdAnswer(b));
            EXPECT_EQ(shown.size(), 4u) << "four distinct answers";
            EXPECT_EQ(shown.count(""), 0u);
            EXPECT_EQ(question->getIdAnswer(question->getRightAnswerIndex()), text(ApiObject(answers["R"]["id"])));
            const ApiObject ids = question->getAnswesComboIds();
            ASSERT_EQ(ids.size(), 3);
            EXPECT_EQ(ids[0].getString(), text(ApiObject(answers["C1"]["id"])));
            EXPECT_EQ(ids[2].getString(), text(ApiObject(answers["B1"]["id"])));
        }
    }
    const rapidjson::Document logs = quizLogs();
    EXPECT_EQ(logs["handed"].Size(), 4u) << jsonOf(logs);
}

TEST_F(QuizLogServerTest, APlayedQuizSurvivesARestartAndIsTakenInOneFlushWithTheClientsPoints) {
    const ApiObject game = handOut("getGame");
    const std::string quizId = text(ApiObject(game["quiz"]["id"]));
    ASSERT_TRUE(server.quizSettings(sid, R"({"bonuses":[{"points":7,"text":"Scripted"}]})"));
    const auto [mine, theirs] = play(game, "0", kMine, kTheirs);
    ASSERT_GT(mine, theirs);
    EXPECT_EQ(listed(), std::vector<std::string>{quizId});

    // Rebuilt from disk after the restart: one flush carries it.
    {
        zv::GamesModel games(api);
        int ok = 0;
        int fail = 0;
        games.sendQuizLogs([&ok](void*) { ++ok; }, [&fail](void*) { ++fail; });
        ASSERT_TRUE(waitFor([&] { return ok + fail > 0; }, std::chrono::seconds(30)));
        ASSERT_TRUE(settle());
        EXPECT_EQ(ok, 1);
    }
    EXPECT_EQ(server.count(kSend), 1u);
    EXPECT_TRUE(listed().empty());
    rapidjson::Document logs = quizLogs();
    ASSERT_EQ(logs["accepted"].Size(), 1u) << jsonOf(logs);
    EXPECT_EQ(logs["refusals"].Size(), 0u) << jsonOf(logs);
    const rapidjson::Value& result = logs["accepted"][0]["result"];
    EXPECT_EQ(result["questionsPoints"].GetInt(), mine);
    EXPECT_EQ(result["opponentQuestionsPoints"].GetInt(), theirs);
    ASSERT_EQ(result["bonuses"].Size(), 2u);
    EXPECT_EQ(std::string(result["bonuses"][0]["text"].GetString()), "Win bonus");
    EXPECT_EQ(result["bonuses"][1]["points"].GetInt(), 7);
    const int total = mine + result["bonuses"][0]["points"].GetInt() + 7;
    EXPECT_EQ(result["totalPoints"].GetInt(), total);
    EXPECT_EQ(result["updatedProfile"]["totalPoints"].GetInt(), total);
    EXPECT_FALSE(result["isLevelUpAchieved"].GetBool());

    // A lost reply makes the game send it again: the same result, counted once.
    const rapidjson::Document sent = args(server.requests(kSend)[0]);
    ApiObject again;
    again.parseJSON(jsonOf(sent["data"]));
    ApiObject resend;
    resend["data"] = again;
    resend["idQuiz"] = game["quiz"]["id"].getInt();
    const ApiObject repeated = callResult("Game", "sendQuizLogs", resend);
    rapidjson::Document first;
    first.CopyFrom(result, first.GetAllocator());
    EXPECT_EQ(repeated.getJSONString(), jsonOf(first));
    EXPECT_EQ(state()["profile"]["totalPoints"].GetInt(), total);
}

TEST_F(QuizLogServerTest, ADoctoredLogIsRefusedNamingItsQuizAloneAndStaysStored) {
    using Entry = rapidjson::Value;
    struct Case {
        const char* name;
        std::function<void(Entry&, rapidjson::Document::AllocatorType&)> doctor;
        const char* says;
    };
    auto item = [](Entry& entry, const char* log, int index) -> Entry& { return entry[log]["items"][index]; };
    auto set = [](Entry& value, const char* key, const std::string& to, rapidjson::Document::AllocatorType& a) {
        value[key].SetString(to.c_str(), static_cast<rapidjson::SizeType>(to.size()), a);
    };
    const ApiObject game = handOut("getGame");
    const ApiObject other = handOut("getGame");
    const std::string quizId = text(ApiObject(game["quiz"]["id"]));
    const std::string otherId = text(ApiObject(other["quiz"]["id"]));
    const std::string c2 = answerId(game, 0, "C2");
    const std::string p1 = answerId(game, 1, "P1");
    const Case cases[] = {
        {"not handed out", [&](Entry& e, auto& a) { set(e, "idQuiz", "999999", a); }, "was not handed"},
        {"another time-out", [&](Entry& e, auto& a) { set(e, "timeout", "19000", a); }, "timeout"},
        {"another player", [&](Entry& e, auto& a) { set(e["myLog"], "idUser", "u999", a); }, "myLog user"},
        {"an unexpected opponent", [&](Entry& e, auto& a) { set(e["opponentsLog"], "idUser", "p105", a); },
         "opponentsLog user"},
        {"out of order",
         [&](Entry& e, auto&) { item(e, "myLog", 0).Swap(item(e, "myLog", 1)); }, "out of question order"},
        {"an answer not shown", [&](Entry& e, auto& a) { set(item(e, "myLog", 0), "idAnswer", c2, a); },
         "not among the four shown"},
        {"clicked for no answer", [&](Entry& e, auto& a) { set(item(e, "myLog", 5), "clicked", "2", a); },
         "clicked 2 for no answer"},
        {"an answer without a click", [&](Entry& e, auto& a) { set(item(e, "myLog", 0), "clicked", "0", a); },
         "clicked 0 for answer"},
        {"a combo of one type twice", [&](Entry& e, auto& a) { set(item(e, "myLog", 0), "answersCombo", "C1C1B1", a); },
         "three distinct answer types"},
        {"ids of other types",
         [&](Entry& e, auto& a) { item(e, "myLog", 1)["answersComboIds"][0].SetString(p1.c_str(), a); },
         "answersComboIds"},
        {"a number not as text",
         [&](Entry& e, auto&) { item(e, "opponentsLog", 0)["answerTimestamp"].SetUint64(kStart + 3000); },
         "not decimal text"},
        {"a power-up used twice",
         [&](Entry& e, auto& a) {
             Entry copy(e["myLog"]["powerUps"][0], a);
             e["myLog"]["powerUps"].PushBack(copy, a);
         },
         "DoubleDown used twice"},
        {"a remove-2 of the right answer",
         [&](Entry& e, auto& a) {
             const std::string right = answerId(game, 3, "R");
             e["myLog"]["powerUps"][1]["affectedAsnwersIds"][0].SetString(right.c_str(), a);
         },
         "not shown wrong answers"},
    };
    play(other, "0", {{"R", 2500, ""}}, {});
    play(game, "0", kMine, kTheirs);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rapidjson::Document data;
        data.Parse(stored().getJSONString().c_str());
        ASSERT_TRUE(data.IsArray());
        ASSERT_EQ(data.Size(), 2u);
        std::string doctored;
        for (Entry& entry : data.GetArray()) {
            if (std::string(entry["idQuiz"].GetString()) != quizId) continue;
            c.doctor(entry, data.GetAllocator());
            doctored = entry["idQuiz"].GetString();
        }
        ApiObject sent;
        sent.parseJSON(jsonOf(data));
        ASSERT_FALSE(send(sent));

        const rapidjson::Document logs = quizLogs();
        ASSERT_GT(logs["refusals"].Size(), 0u);
        const std::string said = logs["refusals"][logs["refusals"].Size() - 1]["text"].GetString();
        EXPECT_EQ(said.rfind("quiz " + doctored, 0), 0u) << said;
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        EXPECT_EQ(logs["accepted"].Size(), 0u) << "nothing of a refused call is taken";
        // Charged to the doctored quiz alone; both stay stored.
        EXPECT_EQ(QuizLogRefusals::count(doctored), 1);
        EXPECT_EQ(QuizLogRefusals::count(otherId), 0);
        EXPECT_EQ(listed().size(), 2u);
        zv::Files::getInstance()->removeFile(QuizLogRefusals::kFileName);
    }
    // Undoctored, both are taken.
    EXPECT_TRUE(send(stored()));
    EXPECT_TRUE(listed().empty());
    EXPECT_EQ(quizLogs()["accepted"].Size(), 2u);
}

TEST_F(QuizLogServerTest, OpponentsTheLogMayNameFollowHowTheQuizWasHandedOut) {
    struct Case {
        const char* name;
        std::function<ApiObject()> handed;
        const char* opponent;
        bool taken;
    };
    const Case cases[] = {
        {"the character", [this] { return handOut("getGame"); }, "0", true},
        {"a matched opponent",
         [this] {
             callResult("Game", "getMatchedOpponents", ApiObject());
             return handOut("getGame");
         },
         "p104", true},
        {"the friend of the round", [this] { return friendRound("p102"); }, "p102", true},
        {"another friend", [this] { return friendRound("p102"); }, "p106", false},
        {"an asset quiz, handed to every session",
         [] {
             std::ifstream file(std::string(ZV_BUILD_DIR) + "/res/getGame_-3_iphone5.json");
             const std::string asset((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
             ApiObject reply;
             reply.parseJSON(asset);
             return ApiObject(reply["result"]);
         },
         "0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ApiObject game = c.handed();
        ASSERT_TRUE(game.isKeySet("quiz"));
        play(game, c.opponent, {{"R", 2000, ""}}, {{"C1", 3000, ""}});
        EXPECT_EQ(send(stored()), c.taken);
        EXPECT_EQ(listed().empty(), c.taken);
        QuizLogCtrl::getInstance()->removeStoredUnsentQuizLogs();
        zv::Files::getInstance()->removeFile(QuizLogRefusals::kFileName);
    }
}

TEST_F(QuizLogServerTest, TenThousandPointsOpenTheLevelUpAndALevelUpWinRaisesTheLevel) {
    struct Case {
        const char* name;
        const char* profile;
        const char* method;
        bool achieved;
        bool levelUpActive;
        int level;
        int totalMinus;  // what the result's total is below the points before plus those gained
    };
    const Case cases[] = {
        {"below", R"({"totalPoints":100,"level":3,"isLevelUpActive":false,"zvModifiers":[]})", "getGame", false,
         false, 3, 0},
        {"crossing opens the level-up", R"({"totalPoints":9950,"level":3,"isLevelUpActive":false,"zvModifiers":[]})",
         "getGame", false, true, 3, 10000},
        {"crossing without level-up raises the level",
         R"({"totalPoints":9950,"level":3,"isLevelUpActive":false,"zvModifiers":["withoutLevelUp"]})", "getGame",
         true, false, 4, 10000},
        {"a level-up game won", R"({"totalPoints":20,"level":3,"isLevelUpActive":true,"zvModifiers":[]})",
         "getGameLevelUp", true, false, 4, 0},
        {"a single game while the level-up is open",
         R"({"totalPoints":9950,"level":3,"isLevelUpActive":true,"zvModifiers":[]})", "getGame", false, true, 3, 0},
        {"in a level-up game no crossing counts",
         R"({"totalPoints":9950,"level":3,"isLevelUpActive":true,"zvModifiers":[]})", "getGameLevelUp", true, false,
         4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(server.quizSettings(sid, std::string(R"({"profile":)") + c.profile + "}"));
        const int before = state()["profile"]["totalPoints"].GetInt();
        const ApiObject game = handOut(c.method);
        const auto [mine, theirs] = play(game, "0", {{"R", 1000, ""}}, {});
        ApiObject args;
        args["data"] = stored();
        args["idQuiz"] = game["quiz"]["id"].getInt();
        const ApiObject result = callResult("Game", "sendQuizLogs", args);
        ASSERT_TRUE(result.isKeySet("questionsPoints")) << result.getJSONString();
        EXPECT_EQ(result["questionsPoints"].getInt(), mine);
        EXPECT_EQ(theirs, 0);
        const int gained = mine + 50;  // the win bonus
        EXPECT_EQ(result["totalPoints"].getInt(), before + gained - c.totalMinus);
        EXPECT_EQ(result["isLevelUpAchieved"].getBool(), c.achieved);
        EXPECT_EQ(result["updatedProfile"]["isLevelUpActive"].getBool(), c.levelUpActive);
        EXPECT_EQ(result["updatedProfile"]["level"].getInt(), c.level);
        QuizLogCtrl::getInstance()->removeStoredUnsentQuizLogs();
    }
}

}  // namespace
