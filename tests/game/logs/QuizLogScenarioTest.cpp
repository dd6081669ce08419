/*
 * Drives the scenario that turns game events into stored quiz logs, and checks the files it
 * leaves. The fixture plays the game's part: it holds the quiz, both ids and the current question,
 * offers them to the scenario as callbacks, and publishes events on the bus. A quiz start writes
 * the header, a question start opens an entry in both players' logs, and answers and power-ups go
 * to the log of whoever made them. Order matters: an answer or power-up that comes before its quiz
 * or its first question writes nothing. Expected files are built as plain text by the helpers, so
 * they do not lean on the code under test.
 */
#include "game/logs/QuizLogScenario.h"

#include "core/Lib.h"
#include "core/config/Config.h"
#include "core/config/Files.h"
#include "core/events/EventBus.h"
#include "game/logs/PlayerQuizLog.h"
#include "game/logs/QuizLogCtrl.h"
#include "game/quiz/QuizModel.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using zv::ApiObject;
using zv::QuizLogScenario;
using zv::newclass::QuizLogCtrl;

constexpr uint64_t kT = 1700000000000ULL;
const char* const kList = "quiz-log-v2-ids.plist";

// A delivered quiz: questions 7001.. with a right answer "100" and the six
// wrong types "201" (C1) to "206" (B2).
std::string quizJson(const std::string& id, int questions) {
    // The id goes in without quotes, so 812 becomes a JSON number, yet the logs are expected to
    // hold it as text. The question ids and the right answer's id are numbers too, while the wrong
    // answers' ids are text, so both forms pass through the model.
    std::string text = R"({"id":)" + id + R"(,"questions":[)";
    for (int q = 0; q < questions; ++q) {
        if (q) text += ",";
        text += R"({"id":)" + std::to_string(7001 + q) + R"(,"questionText":"Which?","answers":{)"
                R"("R":{"id":100,"caption":"right"})";
        int number = 1;
        for (const char* type : {"C1", "C2", "P1", "P2", "B1", "B2"})
            text += std::string(R"(,")") + type + R"(":{"id":")" + std::to_string(200 + number++) +
                    R"(","caption":"wrong"})";
        text += "}}";
    }
    return text + "]}";
}

// One packed item, every number as decimal text.
std::string item(uint64_t begin, uint64_t answered, const std::string& question, const std::string& answer,
                 int clicked, const std::string& combo, const std::string& comboIds) {
    // The button is counted from 1 here, so 0 means that nobody pressed one. The ids come in as
    // ready JSON because they form an array. The explanation time is expected to be 4000 in each
    // entry, though no event in these tests carries it.
    return R"({"questionBeginTimestamp":")" + std::to_string(begin) + R"(","answerTimestamp":")" +
           std::to_string(answered) + R"(","idQuestion":")" + question + R"(","idAnswer":")" + answer +
           R"(","clicked":")" + std::to_string(clicked) + R"(","answersCombo":")" + combo +
           R"(","answersComboIds":)" + comboIds + R"(,"explanationDisplayedTime":"4000"})";
}

std::string powerUp(const std::string& question, const std::string& type, uint64_t at, const std::string& ids) {
    // The key of the ids is spelled exactly as in the payloads and in the stored file. The logs
    // are compared as text, so another spelling here would no longer match.
    return R"({"idQuestion":")" + question + R"(","type":")" + type + R"(","timestamp":")" + std::to_string(at) +
           R"(","affectedAsnwersIds":)" + ids + "}";
}

std::string packed(const std::vector<std::string>& items, const std::vector<std::string>& powerUps,
                   const std::string& quiz, const std::string& user) {
    // The comma goes in front of every element but the first, so an empty list becomes [] and two
    // elements get one comma. The order of the keys is part of what is compared.
    std::string text = R"({"items":[)";
    for (size_t i = 0; i < items.size(); ++i) text += (i ? "," : "") + items[i];
    text += R"(],"powerUps":[)";
    for (size_t i = 0; i < powerUps.size(); ++i) text += (i ? "," : "") + powerUps[i];
    return text + R"(],"idQuiz":")" + quiz + R"(","idUser":")" + user + R"("})";
}

// The scenario asks for the ids and the question through callbacks, so a test just assigns
// playerId, opponentId or current, and the next event that needs them sees the new value.
class QuizLogScenarioTest : public testing_support::EngineFixture {
protected:
    QuizLogScenarioTest() {
        // The bus and the store are shared between tests. Both are put back before the scenario is
        // made, so it begins on a fresh bus with no quiz in play.
        zv::EventBus::resetForTesting();
        store()->clearQuizInPlay();
        QuizLogScenario::Sources sources;
        sources.quizId = [this] { return quiz.getId(); };
        sources.playerId = [this] { return playerId; };
        sources.opponentId = [this] { return opponentId; };
        sources.currentQuestion = [this] { return current; };
        scenario = std::make_unique<QuizLogScenario>(sources);
    }
    ~QuizLogScenarioTest() override {
        // The scenario goes first, because its callbacks point into this fixture and it must not
        // be there to hear an event once the fixture is being torn down.
        scenario.reset();
        zv::EventBus::resetForTesting();
        store()->clearQuizInPlay();
        // The configuration is shared as well, and one test changes this value. 19 seconds gives
        // the timeout "19000" that the other tests expect in the header.
        config()->questionTime = 19.0f;
    }

    static QuizLogCtrl* store() { return QuizLogCtrl::getInstance(); }
    static zv::Config* config() { return zv::Config::getInstance(); }
    std::string file(const std::string& name) { return zv::Files::getInstance()->readStringFromFile(name); }
    // Lists regular files with their path relative to the writable folder, so an empty set means
    // that nothing at all was written.
    std::set<std::string> allFiles() {
        std::set<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(writablePath()))
            if (entry.is_regular_file()) names.insert(fs::relative(entry.path(), writablePath()).string());
        return names;
    }
    std::vector<std::string> listed() {
        std::vector<std::string> ids;
        store()->getStoredQuizLogsIds(ids);
        return ids;
    }

    static void publish(const std::string& name, const ApiObject& data = ApiObject()) {
        zv::EventBus::instance()->publish(name, data);
    }
    static ApiObject parsed(const std::string& json) {
        ApiObject data;
        data.parseJSON(json);
        return data;
    }
    // The game sets the quiz, then starts it.
    void startQuiz(const std::string& id, int questions = 3) {
        // The model must be filled before the event, as the scenario asks for the quiz id when the
        // quiz starts. The event itself carries no data.
        quiz.set(quizJson(id, questions));
        publish("quiz.start");
    }
    // The quiz flow makes question `index` current, chooses its answers and
    // announces it.
    void startQuestion(int index, const std::string& combo, const std::string& timestamp) {
        current = quiz.getQuestion(index);
        // Has to happen before the event: the combo and its ids are taken from the question when
        // it starts. For "C1P1B1" the log then holds the ids 201, 203 and 205. The timestamp is
        // pasted in as raw JSON, so a caller passes digits for a number or adds quotes for text.
        current->calcAnswers(combo);
        publish("question.start", parsed(R"({"timestamp":)" + timestamp + "}"));
    }
    void answer(const std::string& event, int button, const std::string& answerId, const std::string& timestamp) {
        // The button is counted from 0 in the event, while the answer id is always sent as text.
        // As above, the timestamp is raw JSON.
        publish(event, parsed(R"({"buttonIndex":)" + std::to_string(button) + R"(,"idAnswer":")" + answerId +
                              R"(","timestamp":)" + timestamp + "}"));
    }

    zv::QuizModel quiz;
    std::string playerId = "77";
    std::string opponentId = "5";
    // Null until the first question starts; one test sets it back to null to play a question start
    // with no current question.
    std::shared_ptr<zv::QuestionModel> current;
    std::unique_ptr<QuizLogScenario> scenario;
};

// A whole scripted quiz: both players' files hold exactly what the events
// said, and the stored quiz assembles with them after a restart.
TEST_F(QuizLogScenarioTest, ScriptedQuizGivesBothLogs) {
    // Entries that the scenario stamps itself are compared with this value to the millisecond, so
    // the test relies on the clock giving the same time throughout.
    const uint64_t now = zv::Lib::getTimestampInMillis();
    startQuiz("812");
    EXPECT_EQ(file("quiz-log-v2-812.json"),
              R"({"idQuiz":"812","idUserMy":"77","idUserOpponent":"5","timeout":"19000"})");
    EXPECT_EQ(allFiles(), (std::set<std::string>{"quiz-log-v2-812.json", kList})) << "no log before a question";
    EXPECT_EQ(listed(), std::vector<std::string>{"812"});
    EXPECT_EQ(store()->getQuizInPlay(), "812");

    // Question 1: the timestamp as a number, the player presses the third
    // button; the opponent's planned answer is overwritten by its logged one.
    startQuestion(0, "C1P1B1", std::to_string(kT));
    // Button index 2 is the third button and is logged as 3.
    answer("question.player_answered", 2, "100", std::to_string(kT + 3000));
    answer("question.opponent_answered", 0, "201", "\"" + std::to_string(kT + 5000) + "\"");
    // Replaces the planned answer as a whole: the entry ends with 203, button 2 and kT + 6000, and
    // nothing is left of 201, button 1 and kT + 5000.
    answer("question.log_opponent_answer", 1, "203", std::to_string(kT + 6000));

    // Question 2: power-ups of both kinds of payload, the timestamp as text.
    startQuestion(1, "C2P2B2", "\"" + std::to_string(kT + 20000) + "\"");
    // Three ids are published but two are expected in the log, 202 and 204; the third is dropped.
    publish("question.player.powerup",
            parsed(R"({"idQuestion":"7002","type":"Remove2","affectedAsnwersIds":["202","204","206"],"timestamp":)" +
                   std::to_string(kT + 21000) + "}"));
    publish("question.opponent.powerup",
            parsed(R"({"idQuestion":"7002","type":"CopyCat","affectedAsnwersIds":[],"timestamp":)" +
                   std::to_string(kT + 22000) + "}"));
    // A second way for an opponent's power-up to arrive: it is added after the CopyCat one instead
    // of replacing it. It has no list of ids at all, which is logged as an empty list.
    publish("question.log_opponent_powerup",
            parsed(R"({"idQuestion":"7002","type":"DoubleDown","timestamp":")" + std::to_string(kT + 23000) + "\"}"));
    // The time 0 stands for now here as well, so the answer is expected with the clock's time and
    // not with 0.
    answer("question.player_answered", 0, "100", "0");

    // Question 3: nobody answers; its start time 0 stands for now.
    startQuestion(2, "C1C2P1", "0");

    // The third entry shows what an unanswered question looks like: it has its start time, combo
    // and ids, but an empty answer, button 0 and answer time 0.
    const std::string mine =
        packed({item(kT, kT + 3000, "7001", "100", 3, "C1P1B1", R"(["201","203","205"])"),
                item(kT + 20000, now, "7002", "100", 1, "C2P2B2", R"(["202","204","206"])"),
                item(now, 0, "7003", "", 0, "C1C2P1", R"(["201","202","203"])")},
               {powerUp("7002", "Remove2", kT + 21000, R"(["202","204"])")}, "812", "77");
    // The opponent's log has the same three questions with the same start times, because a
    // question start is written to both. Only the first has an answer.
    const std::string theirs =
        packed({item(kT, kT + 6000, "7001", "203", 2, "C1P1B1", R"(["201","203","205"])"),
                item(kT + 20000, 0, "7002", "", 0, "C2P2B2", R"(["202","204","206"])"),
                item(now, 0, "7003", "", 0, "C1C2P1", R"(["201","202","203"])")},
               {powerUp("7002", "CopyCat", kT + 22000, "[]"), powerUp("7002", "DoubleDown", kT + 23000, "[]")},
               "812", "5");
    EXPECT_EQ(file("player-quiz-log-812-77.json"), mine);
    EXPECT_EQ(file("player-quiz-log-812-5.json"), theirs);
    // A power-up without ids leaves both sides of the comma empty in the message.
    EXPECT_TRUE(log().contains("--- log power up: affected answers ids ->, <-"));

    // The app restarts: a fresh scenario changes nothing, and the stored
    // quiz goes out with both logs as written.
    scenario.reset();
    // A real restart would forget the quiz in play; the store lives on in this process, so the
    // mark is cleared by hand.
    store()->clearQuizInPlay();
    // Its sources are left unset. No event is published from here on, so it has nothing to ask
    // them.
    QuizLogScenario again{QuizLogScenario::Sources()};
    ApiObject data;
    store()->getStoredUnsentQuizLogs(data);
    ASSERT_EQ(data.size(), 1);
    // Both logs must appear in the data exactly as their files hold them, which is why the texts
    // built above can be pasted in.
    EXPECT_EQ(data[0].getJSONString(),
              R"({"idQuiz":"812","timeout":"19000","myLog":)" + mine + R"(,"opponentsLog":)" + theirs + "}");
}

// Payloads as the publishers may send them, and the ones they should not.
TEST_F(QuizLogScenarioTest, PayloadTable) {
    // One event with its payload and what the player's log should hold afterwards. In the expected
    // texts the word "now" marks the place where the clock's time belongs.
    struct Case {
        const char* name;
        const char* event;
        const char* payload;
        const char* powerUps;  // the log's power-ups after the event
        const char* item;      // "idAnswer/clicked/answerTimestamp" of the entry
        bool complains;
    };
    const std::string when = std::to_string(kT + 500);
    // Buttons 0 to 3 are accepted and logged as 1 to 4; 4 and -1 are refused. A refused answer
    // leaves the entry as the question start made it, shown as "/0/0": no answer id, no button, no
    // time. Ids of a power-up are logged as a pair or not at all, so three give the first two and
    // one gives an empty list. A missing type or question refuses the whole power-up, a missing
    // time or a malformed list does not.
    const Case cases[] = {
        {"first button", "question.player_answered", R"({"buttonIndex":0,"idAnswer":"100","timestamp":1})", "[]",
         "100/1/1", false},
        {"fourth button", "question.player_answered", R"({"buttonIndex":3,"idAnswer":"206","timestamp":1})", "[]",
         "206/4/1", false},
        {"an integer answer id", "question.player_answered", R"({"buttonIndex":1,"idAnswer":100,"timestamp":1})",
         "[]", "100/2/1", false},
        {"no timestamp is now", "question.player_answered", R"({"buttonIndex":1,"idAnswer":"100"})", "[]",
         "100/2/now", false},
        {"timestamp text 0 is now", "question.player_answered",
         R"({"buttonIndex":1,"idAnswer":"100","timestamp":"0"})", "[]", "100/2/now", false},
        {"no answer id", "question.player_answered", R"({"buttonIndex":1,"timestamp":1})", "[]", "/0/0", true},
        {"no button", "question.player_answered", R"({"idAnswer":"100","timestamp":1})", "[]", "/0/0", true},
        {"button 4", "question.player_answered", R"({"buttonIndex":4,"idAnswer":"100","timestamp":1})", "[]",
         "/0/0", true},
        {"button -1", "question.player_answered", R"({"buttonIndex":-1,"idAnswer":"100","timestamp":1})", "[]",
         "/0/0", true},
        {"three ids log two", "question.player.powerup",
         R"({"idQuestion":"7001","type":"Remove2","affectedAsnwersIds":["201","203","205"],"timestamp":9})",
         R"([{"idQuestion":"7001","type":"Remove2","timestamp":"9","affectedAsnwersIds":["201","203"]}])", "/0/0",
         false},
        {"one id logs none", "question.player.powerup",
         R"({"idQuestion":"7001","type":"Remove2","affectedAsnwersIds":["201"],"timestamp":9})",
         R"([{"idQuestion":"7001","type":"Remove2","timestamp":"9","affectedAsnwersIds":[]}])", "/0/0", false},
        {"ids not a list", "question.player.powerup",
         R"({"idQuestion":"7001","type":"Remove2","affectedAsnwersIds":"201,203","timestamp":9})",
         R"([{"idQuestion":"7001","type":"Remove2","timestamp":"9","affectedAsnwersIds":[]}])", "/0/0", false},
        {"no timestamp", "question.player.powerup", R"({"idQuestion":"7001","type":"DoubleDown"})",
         R"([{"idQuestion":"7001","type":"DoubleDown","timestamp":"now","affectedAsnwersIds":[]}])", "/0/0", false},
        {"no type", "question.player.powerup", R"({"idQuestion":"7001","timestamp":9})", "[]", "/0/0", true},
        {"no question", "question.player.powerup", R"({"type":"CopyCat","timestamp":9})", "[]", "/0/0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log().clear();
        // The folder is not emptied between the cases. Starting quiz 812 again begins both its
        // logs afresh, so a power-up from an earlier row must not show up in this one.
        startQuiz("812", 1);
        startQuestion(0, "C1P1B1", when);
        const ApiObject payload = parsed(c.payload);
        const std::string before = payload.getJSONString();
        publish(c.event, payload);
        EXPECT_EQ(payload.getJSONString(), before) << "the publisher's payload is not written to";
        // Compared both ways: a message about a good payload fails the row just as silence about a
        // bad one does.
        EXPECT_EQ(log().contains("not logged"), c.complains);

        // Reads the log back from disk, so the event must have been written at once and not merely
        // kept in memory.
        zv::PlayerQuizLog mine;
        ASSERT_TRUE(mine.loadFromDisk("812", "77"));
        ApiObject powerUps;
        zv::PlayerQuizLog::packPowerUps(mine.getPowerUps(), powerUps);
        const std::string now = std::to_string(zv::Lib::getTimestampInMillis());
        std::string expected = c.powerUps;
        // Puts the time in place of the three letters. One replacement is enough, as no row has
        // more than one: "100/2/now" becomes "100/2/" followed by the clock's number.
        if (expected.find("now") != std::string::npos) expected.replace(expected.find("now"), 3, now);
        EXPECT_EQ(powerUps.getJSONString(), expected);
        const zv::PlayerQuizLogItem& entry = mine.getItems().at(0);
        std::string shown = entry.idAnswer + "/" + std::to_string(entry.clicked) + "/" +
                            std::to_string(entry.answerTimestamp);
        std::string wanted = c.item;
        if (wanted.find("now") != std::string::npos) wanted.replace(wanted.find("now"), 3, now);
        EXPECT_EQ(shown, wanted);
        // The start time comes from the question's own event, and neither an answer nor a power-up
        // may change it.
        EXPECT_EQ(entry.questionBeginTimestamp, kT + 500);
        // The opponent's log is not touched by the player's events.
        zv::PlayerQuizLog theirs;
        // This file exists although the opponent did nothing, because the question start wrote
        // both logs.
        ASSERT_TRUE(theirs.loadFromDisk("812", "5"));
        EXPECT_TRUE(theirs.getPowerUps().empty());
        EXPECT_EQ(theirs.getItems().at(0).clicked, 0);
    }
}

// The header's timeout is the quiz's own: the question time is a float of
// the quiz's milliseconds / 1000, and cutting its product would give 250
// for a 251 ms quiz.
TEST_F(QuizLogScenarioTest, TimeoutIsTheQuizsMilliseconds) {
    const int millis[] = {19000, 251, 15500, 17300, 9999, 1000, 120000};
    for (int ms : millis) {
        SCOPED_TRACE(ms);
        // The division is done in float, so 15500 becomes 15.5 exactly while 251 becomes a value
        // that is only near 0.251. Both must come back as whole milliseconds, which takes
        // rounding.
        config()->questionTime = static_cast<float>(ms) / 1000;
        // The same id is used in each round, so this also shows that a new start overwrites the
        // header with the new timeout.
        startQuiz("812");
        zv::newclass::QuizLog header;
        ASSERT_TRUE(header.loadFromDisk("812"));
        EXPECT_EQ(header.getTimeout(), std::to_string(ms));
    }
    // A negative time cannot be a timeout: the header gets "0", and the log says so.
    config()->questionTime = -1.0f;
    startQuiz("812");
    EXPECT_NE(file("quiz-log-v2-812.json").find(R"("timeout":"0")"), std::string::npos);
    EXPECT_TRUE(log().contains("is no time"));
}

// Events with no quiz to log into, or before the current quiz's first
// question, write nothing.
TEST_F(QuizLogScenarioTest, NothingIsWrittenOutsideAQuiz) {
    // Both payloads are well formed, so the missing quiz or question is what keeps them from being
    // logged.
    const ApiObject click = parsed(R"({"buttonIndex":1,"idAnswer":"100","timestamp":1})");
    const ApiObject remove2 =
        parsed(R"({"idQuestion":"7001","type":"Remove2","affectedAsnwersIds":["201","203"],"timestamp":1})");
    // A current question is set here for the same reason: the lack of a started quiz must be
    // enough to stop the question start.
    current = std::make_shared<zv::QuestionModel>(parsed(R"({"id":1})"));
    publish("question.start", parsed(R"({"timestamp":1})"));
    publish("question.player_answered", click);
    publish("question.player.powerup", remove2);
    EXPECT_TRUE(allFiles().empty());
    EXPECT_TRUE(log().contains("while no quiz is logged"));

    // A quiz without a usable id is not logged at all.
    for (const std::string& id : {std::string(), std::string("\"../x\""), std::string("\"a/b\"")}) {
        SCOPED_TRACE(id);
        log().clear();
        quiz.set(id.empty() ? std::string(R"({"questions":[]})") : R"({"id":)" + id + R"(,"questions":[]})");
        publish("quiz.start");
        publish("question.start", parsed(R"({"timestamp":1})"));
        publish("question.opponent_answered", click);
        EXPECT_TRUE(allFiles().empty());
        EXPECT_TRUE(log().contains("has no usable id"));
        // A quiz that is not logged must not be marked as in play either.
        EXPECT_EQ(store()->getQuizInPlay(), "");
    }

    // Before the first question: only the header.
    startQuiz("812");
    // The question set above is still current, but quiz 812 has not announced one yet. It is the
    // question start event that opens the logs, not the presence of a question.
    publish("question.player_answered", click);
    publish("question.opponent_answered", click);
    publish("question.player.powerup", remove2);
    publish("question.log_opponent_powerup", remove2);
    EXPECT_EQ(allFiles(), (std::set<std::string>{"quiz-log-v2-812.json", kList}));

    // A question started with no current question is skipped.
    current.reset();
    publish("question.start", parsed(R"({"timestamp":1})"));
    // The quiz is running this time, so the null question is what stops the entry; the header and
    // the list stay as they were.
    EXPECT_EQ(allFiles(), (std::set<std::string>{"quiz-log-v2-812.json", kList}));
    EXPECT_TRUE(log().contains("no current question"));
}

// An opponent without an id of its own never writes the player's file.
TEST_F(QuizLogScenarioTest, OpponentNeverOverwritesThePlayersLog) {
    for (const std::string& opponent : {std::string("77"), std::string()}) {
        SCOPED_TRACE("opponent \"" + opponent + "\"");
        // Files of the previous round would blur the checks below, as both rounds use quiz 812 and
        // player 77.
        for (const auto& entry : fs::directory_iterator(writablePath())) fs::remove_all(entry.path());
        opponentId = opponent;
        startQuiz("812", 1);
        startQuestion(0, "C1P1B1", std::to_string(kT));
        answer("question.player_answered", 2, "100", std::to_string(kT + 3000));
        // The opponent answers last on purpose. If its log went to the player's file, that file
        // would now hold 201 and button 1 instead of 100 and button 3.
        answer("question.opponent_answered", 0, "201", std::to_string(kT + 4000));
        zv::PlayerQuizLog mine;
        ASSERT_TRUE(mine.loadFromDisk("812", "77"));
        ASSERT_EQ(mine.getItems().size(), 1u);
        EXPECT_EQ(mine.getItems()[0].idAnswer, "100");
        EXPECT_EQ(mine.getItems()[0].clicked, 3);
        // An empty opponent id would give this name; the log is not written at all instead.
        EXPECT_FALSE(fs::exists(writablePath() + "player-quiz-log-812-.json"));
        ApiObject data;
        store()->getStoredUnsentQuizLogs(data);
        // With no opponent log of its own the quiz is not whole, so it is left out of the data.
        EXPECT_EQ(data.size(), 0);
    }
    // An empty player id keeps its place in the name.
    playerId = "";
    opponentId = "0";
    // The empty id and "0" are different ids, so here both logs get a file: one name ends in
    // "-813-.json", the other in "-813-0.json".
    startQuiz("813", 1);
    startQuestion(0, "C1P1B1", std::to_string(kT));
    EXPECT_TRUE(fs::exists(writablePath() + "player-quiz-log-813-.json"));
    EXPECT_TRUE(fs::exists(writablePath() + "player-quiz-log-813-0.json"));
}

// Two quizzes in a row: the second starts both logs afresh and leaves the
// first one's files as they were.
TEST_F(QuizLogScenarioTest, SecondQuizLeavesTheFirstAlone) {
    startQuiz("812", 2);
    startQuestion(0, "C1P1B1", std::to_string(kT));
    answer("question.player_answered", 2, "100", std::to_string(kT + 3000));
    // Taken while quiz 812 still has a second question to come, so any late write to its files
    // would change these texts.
    const std::string first = file("player-quiz-log-812-77.json");
    const std::string firstOpponent = file("player-quiz-log-812-5.json");

    // Takes effect with the next quiz start: the header of 813 names opponent 0, while the files
    // of 812 keep opponent 5.
    opponentId = "0";
    startQuiz("813", 2);
    EXPECT_EQ(store()->getQuizInPlay(), "813");
    // The click falls between the quiz start and its first question. It must reach neither the
    // finished log of 812 nor the first entry of 813, which is checked below by its button still
    // being 0.
    answer("question.player_answered", 1, "100", std::to_string(kT + 9000));  // no question of 813 yet
    startQuestion(0, "B1B2C2", std::to_string(kT + 60000));
    EXPECT_EQ(file("player-quiz-log-812-77.json"), first);
    EXPECT_EQ(file("player-quiz-log-812-5.json"), firstOpponent);
    zv::PlayerQuizLog mine;
    ASSERT_TRUE(mine.loadFromDisk("813", "77"));
    // A single entry shows that the question of 812 was not carried over into the new log.
    ASSERT_EQ(mine.getItems().size(), 1u);
    EXPECT_EQ(mine.getItems()[0].questionBeginTimestamp, kT + 60000);
    EXPECT_EQ(mine.getItems()[0].clicked, 0);
    EXPECT_EQ(file("quiz-log-v2-813.json"),
              R"({"idQuiz":"813","idUserMy":"77","idUserOpponent":"0","timeout":"19000"})");
    EXPECT_EQ(listed(), (std::vector<std::string>{"812", "813"}));
}

// A background flush while a quiz is played: the quiz in play and a quiz
// listed after the flush assembled its data both stay stored.
TEST_F(QuizLogScenarioTest, QuizInPlayAndQuizListedAfterAssemblySurviveAFlush) {
    // Nobody answers in this quiz. It can still be sent, since the question start alone writes
    // both player files.
    startQuiz("811", 1);
    startQuestion(0, "C1P1B1", std::to_string(kT));
    store()->clearQuizInPlay();  // its game's own send has ended, without a reply

    startQuiz("812", 2);
    startQuestion(0, "C1P1B1", std::to_string(kT + 60000));
    ApiObject data;
    // The start of 812 has marked it as in play, so the data holds 811 alone although both are
    // listed.
    store()->getStoredUnsentQuizLogsExceptInPlay(data);
    ASSERT_EQ(data.size(), 1);
    EXPECT_EQ(data[0]["idQuiz"].getString(), "811");

    // A new quiz begins while the flush's call runs, then the reply arrives.
    startQuiz("813", 1);
    // From here 813 is the quiz in play and 812 no longer is. What protects 812 in the removal
    // below is that the data does not name it, not the mark.
    startQuestion(0, "C1P1B1", std::to_string(kT + 120000));
    store()->removeSentQuizLogs(data);
    EXPECT_EQ(listed(), (std::vector<std::string>{"812", "813"}));
    // All three files of both quizzes must be there: a list entry without them would leave a quiz
    // that can no longer be sent.
    for (const std::string quiz : {"812", "813"}) {
        EXPECT_TRUE(fs::exists(writablePath() + "quiz-log-v2-" + quiz + ".json"));
        EXPECT_TRUE(fs::exists(writablePath() + "player-quiz-log-" + quiz + "-77.json"));
        EXPECT_TRUE(fs::exists(writablePath() + "player-quiz-log-" + quiz + "-5.json"));
    }
    // The quiz that was sent is gone, so the removal did run and the files above did not survive
    // merely because nothing happened.
    EXPECT_FALSE(fs::exists(writablePath() + "quiz-log-v2-811.json"));
    EXPECT_FALSE(fs::exists(writablePath() + "player-quiz-log-811-77.json"));
}

}  // namespace
