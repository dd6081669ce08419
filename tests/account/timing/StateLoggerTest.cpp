/*
 * Publishes named events on the event bus under a virtual clock and checks the timing records that
 * the scenario builds from them. A record is first written to a JSON file, then sent to the
 * server, and leaves the file once the request that carried it has been answered with success.
 * Quiz-loading records hold absolute times in milliseconds, so the tests note `base` when the
 * scenario is made and state their expectations as offsets from it. Session, profile and stored
 * file can each be changed between events, which shows when a request picks up the session id and
 * the player's id.
 */
#include "SessionFixture.h"

#include "account/feed/FeedLoggerCtrl.h"
#include "account/timing/StateLoggerCtrl.h"
#include "account/timing/StateLoggerScenario.h"
#include "core/Lib.h"
#include "game/models/ModelsCtrl.h"
#include "core/events/EventBus.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using account_test::SessionFixture;
using zv::StateLoggerCtrl;

const char* const kTiming = "Logging.saveMixedTiming";
const char* const kMatching = "OpponentMatchingScreenState";
const char* const kQuestion = "QSQuestionScreenState";

// The session on the fake server, the player's profile, and the scenario as
// the registry builds it.
class StateLoggerTest : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        zv::ModelsCtrl::install(&models);
        models.playerProfile.set(R"({"id":"u7"})");
    }
    void TearDown() override {
        // The scenario goes while the models are still installed, and the installed pointer is
        // cleared before the member it points to is destroyed.
        scenario.reset();
        zv::ModelsCtrl::install(nullptr);
        SessionFixture::TearDown();
    }

    void startSession() {
        init();
        ASSERT_TRUE(answered("Auth.createSession", 1));
        // Forgets the create call, so request counts and sent() begin at zero for the test. An
        // ASSERT that fails in this helper ends the helper and not the test.
        server.reset();
    }
    void makeScenario() {
        scenario = std::make_unique<zv::StateLoggerScenario>(api);
        // The clock moves through advance(), so an event published right after this has offset 0.
        base = zv::Lib::getTimestampInMillis();
    }
    void publish(const std::string& name, const std::string& json = "{}") {
        zv::ApiObject data;
        data.parseJSON(json);
        zv::EventBus::instance()->publish(name, data);
    }
    void transition(const char* phase, const std::string& from, const std::string& to) {
        // The names are put into the JSON as they are, without escaping, so they must hold no
        // quotes or backslashes.
        publish(std::string("screens.makeTransition.") + phase, R"({"from":")" + from + R"(","to":")" + to + "\"}");
    }
    // Until every call has been answered and handled.
    void quiet() {
        ASSERT_TRUE(settle());
        pump();
    }

    // The "args" of each timing request, in order.
    std::vector<rapidjson::Document> sent() {
        std::vector<rapidjson::Document> out;
        for (const auto& request : server.requests(kTiming)) out.push_back(args(request));
        return out;
    }
    // Reads what is on disk, not what the logger holds in memory. Text that does not parse leaves
    // the document null, so check IsObject() before looking up a member when the file may be
    // absent or broken.
    rapidjson::Document file() {
        rapidjson::Document document;
        document.Parse(zv::Files::getInstance()->readStringFromFile(StateLoggerCtrl::kFileName).c_str());
        return document;
    }
    // Needs both lists to be present as arrays; a document that is null or lacks one of them must
    // not be passed in.
    static size_t records(const rapidjson::Value& document) {
        return document["appLoadingLogs"].Size() + document["quizLoadingLogs"].Size();
    }
    // A quiz-loading record with times as offsets in ms from `base`; -1 for 0.
    std::string quizRecord(const char* type, int quizId, long press, long start, long end, long game) const {
        // The result is compared as text, so the order of the members and the missing spaces have
        // to match what JSONStringify writes. With a base of 1000, the offsets 0, 200, 500 and -1
        // become 1000, 1200, 1500 and 0. Offset 0 means the base itself, which is why an unset
        // time needs -1.
        auto at = [this](long offset) { return offset < 0 ? std::string("0") : std::to_string(base + offset); };
        return std::string(R"({"type":")") + type + R"(","idQuiz":)" + std::to_string(quizId) +
               R"(,"timeButtonPlayPress":)" + at(press) + R"(,"timeStartQuizLoading":)" + at(start) +
               R"(,"timeEndQuizLoading":)" + at(end) + R"(,"timeGameStarted":)" + at(game) + "}";
    }

    // Declared before `scenario`, so it is also destroyed after it.
    zv::ModelsCtrl models{api};
    std::unique_ptr<zv::StateLoggerScenario> scenario;
    uint64_t base = 0;
};

TEST_F(StateLoggerTest, LeavingTheLoadingScreenSendsOneAppLoadingRecord) {
    startSession();
    makeScenario();
    // These 1.5 s up to "begun" become loadingTime 1500, and the 0.25 s from "begun" to "ended"
    // become showScreenTime 250.
    advance(1.5);
    transition("begun", "LoadingScreenState", "HomeScreenState");
    advance(0.25);
    transition("ended", "LoadingScreenState", "HomeScreenState");
    ASSERT_TRUE(answered(kTiming, 1));
    // Another screen's transition records nothing.
    transition("begun", "HomeScreenState", "SettingsScreenState");
    transition("ended", "HomeScreenState", "SettingsScreenState");
    // A new start counts from "app.started.time".
    advance(1);
    // Comes 2.75 s after the scenario was made. Counted from there, the next loadingTime would be
    // 3250; counted from this event it is 500.
    publish("app.started.time");
    advance(0.5);
    transition("begun", "LoadingScreenState", "EasyStartScreenState");
    transition("ended", "LoadingScreenState", "EasyStartScreenState");
    ASSERT_TRUE(answered(kTiming, 2));

    const auto requests = sent();
    // A record for the transition from Home to Settings would have made a third request.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(memberNames(requests[0]), (std::vector<std::string>{"sid", "id", "appLoadingLogs", "quizLoadingLogs"}));
    EXPECT_EQ(requests[0]["sid"].GetString(), zv::Session::getSid());
    EXPECT_STREQ(requests[0]["id"].GetString(), "u7");
    EXPECT_EQ(zv::JSONStringify(requests[0]["appLoadingLogs"]),
              R"([{"type":"appLoading","loadingTime":1500,"showScreenTime":250,"screen":"HomeScreenState"}])");
    EXPECT_EQ(zv::JSONStringify(requests[0]["quizLoadingLogs"]), "[]");
    EXPECT_EQ(zv::JSONStringify(requests[1]["appLoadingLogs"]),
              R"([{"type":"appLoading","loadingTime":500,"showScreenTime":0,"screen":"EasyStartScreenState"}])");
    // Sent and answered: the file keeps nothing.
    rapidjson::Document saved = file();
    ASSERT_TRUE(saved.IsObject());
    EXPECT_EQ(records(saved), 0u);
    expectNotLogged(zv::Session::getSid());
}

// One step of a quiz-load script: the virtual seconds before it, the event,
// its payload.
struct Step {
    double after;
    const char* event;
    const char* data;
};

struct QuizRow {
    const char* name;
    std::vector<Step> steps;
    // Every quiz-loading record the server received, in order, each as
    // {type, quiz id, press, start, end, game} offsets.
    struct Expected {
        const char* type;
        // -1 in the rows where no "set.quiz.id" follows the last press of the start button.
        int quizId;
        long press, start, end, game;
    };
    std::vector<Expected> expected;
};

void PrintTo(const QuizRow& row, std::ostream* out) { *out << row.name; }

// The offsets are the running sum of the delays. QuizScreenReached waits 0.2, 0.3 and 0.4 s, which
// gives 200, 500 and 900. In the pause rows the second press comes after 0.1 + 0.1 + 5 s, hence
// 5200, and the earlier quiz id and start time no longer appear in its record. In the back key row
// the second press of the key adds nothing; the load started at 300 allows one more record, which
// keeps the press at 0 and quiz 5.
const QuizRow kQuizRows[] = {
    {"QuizScreenReached",
     {{0, "push.button.start.game", "{}"},
      {0.2, "start.loading.game", "{}"},
      {0, "set.quiz.id", R"({"quizId":77})"},
      {0.3, "end.loading.game", "{}"},
      {0.4, "screens.makeTransition.ended", R"({"from":"OpponentMatchingScreenState","to":"QSQuestionScreenState"})"}},
     {{"quizLoading", 77, 0, 200, 500, 900}}},
    {"NetworkFailureBeforeTheQuizId",
     {{0, "push.button.start.game", "{}"}, {0.1, "start.loading.game", "{}"}, {0.1, "network.fail.on.load.quiz", "{}"}},
     {{"failOnQuizLoading", -1, 0, 100, -1, -1}}},
    {"BackKeyTwiceGivesOneRecordUntilTheNextLoad",
     {{0, "push.button.start.game", "{}"},
      {0, "set.quiz.id", R"({"quizId":5})"},
      {0.1, "back.button.pressed.on.load.quiz", "{}"},
      {0.1, "back.button.pressed.on.load.quiz", "{}"},
      {0.1, "start.loading.game", "{}"},
      {0.1, "back.button.pressed.on.load.quiz", "{}"}},
     {{"backOnQuizLoading", 5, 0, -1, -1, -1}, {"backOnQuizLoading", 5, 0, 300, -1, -1}}},
    {"PauseThenResumeWithoutResetWithdrawsThePause",
     {{0, "push.button.start.game", "{}"},
      {0.1, "start.loading.game", "{}"},
      {0, "set.quiz.id", R"({"quizId":9})"},
      {0.1, "app.background", "{}"},
      {5, "not.clear.on.resume", "{}"},
      {0, "push.button.start.game", "{}"},
      {0.1, "network.fail.on.load.quiz", "{}"}},
     {{"failOnQuizLoading", -1, 5200, -1, -1, -1}}},
    {"PauseThenResumeWithResetSendsThePauseWithTheNextRecord",
     {{0, "push.button.start.game", "{}"},
      {0.1, "start.loading.game", "{}"},
      {0, "set.quiz.id", R"({"quizId":9})"},
      {0.1, "app.background", "{}"},
      {5, "clear.on.resume", "{}"},
      {0, "push.button.start.game", "{}"},
      {0.1, "network.fail.on.load.quiz", "{}"}},
     {{"pauseOnQuizLoading", 9, 0, 100, -1, -1}, {"failOnQuizLoading", -1, 5200, -1, -1, -1}}},
    {"TheQuizScreenFromElsewhereRecordsNothing",
     {{0, "push.button.start.game", "{}"},
      {0.1, "screens.makeTransition.ended", R"({"from":"HomeScreenState","to":"QSQuestionScreenState"})"}},
     {}},
};

class StateLoggerQuizTest : public StateLoggerTest, public testing::WithParamInterface<QuizRow> {};

TEST_P(StateLoggerQuizTest, AQuizLoadGivesItsRecords) {
    const QuizRow& row = GetParam();
    startSession();
    makeScenario();
    for (const Step& step : row.steps) {
        advance(step.after);
        publish(step.event, step.data);
        // Waits after each step, so a reply has taken its record out of the file before the next
        // event. Otherwise the next request could carry the same record again.
        quiet();
    }
    std::vector<std::string> received;
    // Joins the records of all requests into one list: a row states which records arrive and in
    // what order, not how they are split over requests.
    for (const auto& request : sent())
        for (const auto& record : request["quizLoadingLogs"].GetArray()) received.push_back(zv::JSONStringify(record));
    std::vector<std::string> expected;
    for (const auto& e : row.expected) expected.push_back(quizRecord(e.type, e.quizId, e.press, e.start, e.end, e.game));
    EXPECT_EQ(received, expected);
    rapidjson::Document saved = file();
    // A row without records may never have written the file, so it is read just where something
    // must have been saved.
    if (!expected.empty()) {
        ASSERT_TRUE(saved.IsObject());
        EXPECT_EQ(records(saved), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Scripts, StateLoggerQuizTest, testing::ValuesIn(kQuizRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StateLoggerTest, AReplyRemovesOnlyTheRecordsItsRequestCarried) {
    startSession();
    makeScenario();
    // Keeps the first timing call unanswered until release(), which gives the test time to store
    // another record in between.
    ASSERT_TRUE(server.hold(kTiming, 30, 1));
    publish("push.button.start.game");
    publish("network.fail.on.load.quiz");
    ASSERT_TRUE(waitForRequests(kTiming, 1));
    // A pause stored while the first request waits.
    publish("push.button.start.game");
    publish("set.quiz.id", R"({"quizId":3})");
    publish("app.background");
    rapidjson::Document saved = file();
    // The failure record is still there because its request has no reply yet; the pause is the
    // second.
    ASSERT_EQ(saved["quizLoadingLogs"].Size(), 2u);

    ASSERT_EQ(server.release(kTiming), 1);
    ASSERT_TRUE(answered(kTiming, 1));
    saved = file();
    ASSERT_EQ(saved["quizLoadingLogs"].Size(), 1u);
    // The clock never moved, so the press is at offset 0. No "start.loading.game" was published,
    // so the start stays unset.
    EXPECT_EQ(zv::JSONStringify(saved["quizLoadingLogs"][0]), quizRecord("pauseOnQuizLoading", 3, 0, -1, -1, -1));

    // It leaves with the next record.
    publish("clear.on.resume");
    publish("push.button.start.game");
    publish("network.fail.on.load.quiz");
    ASSERT_TRUE(answered(kTiming, 2));
    const auto requests = sent();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0]["quizLoadingLogs"].Size(), 1u);
    // The pause was not sent when it was stored. It travels with this failure record and stands
    // before it, as the older of the two.
    ASSERT_EQ(requests[1]["quizLoadingLogs"].Size(), 2u);
    EXPECT_STREQ(requests[1]["quizLoadingLogs"][0]["type"].GetString(), "pauseOnQuizLoading");
    EXPECT_STREQ(requests[1]["quizLoadingLogs"][1]["type"].GetString(), "failOnQuizLoading");
    EXPECT_EQ(records(file()), 0u);
}

TEST_F(StateLoggerTest, ReachingTheQuizScreenSendsTheFeedRemovalsFirst) {
    // The instance is shared by the whole program, so it is reset at both ends of the test to keep
    // tips from passing between tests.
    zv::FeedLoggerCtrl::resetForTests();
    startSession();
    zv::FeedLoggerCtrl::getInstance()->addTip("t1", zv::FeedLoggerCtrl::kDismissTip);
    makeScenario();
    publish("push.button.start.game");
    transition("ended", kMatching, kQuestion);
    ASSERT_TRUE(answered("Tips.dismissTip", 1));
    ASSERT_TRUE(answered(kTiming, 1));
    quiet();
    EXPECT_STREQ(args(server.requests("Tips.dismissTip").at(0))["id"].GetString(), "t1");
    EXPECT_TRUE(zv::FeedLoggerCtrl::getInstance()->getTips().empty());
    // The removal leaves before the timing record.
    const auto lines = log().lines();
    // Finds the first line that holds the text. The results point into one list, so the smaller
    // one is the earlier line and EXPECT_LT compares the order in the log.
    const auto at = [&lines](const std::string& text) {
        return std::find_if(lines.begin(), lines.end(),
                            [&text](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    EXPECT_LT(at("--- api call: dismissTip"), at("--- api call: saveMixedTiming"));

    // Nothing left to remove: the next arrival sends only its record.
    publish("push.button.start.game");
    transition("ended", kMatching, kQuestion);
    ASSERT_TRUE(answered(kTiming, 2));
    quiet();
    // The count covers the whole test and has to stay at the one removal from the first arrival.
    EXPECT_EQ(server.count("Tips.dismissTip"), 1u);
    zv::FeedLoggerCtrl::resetForTests();
}

TEST_F(StateLoggerTest, ADamagedFileReadsAsEmptyAndIsReplacedByTheNextSave) {
    // The text breaks off inside a record, as a write cut short would leave it.
    zv::Files::getInstance()->writeStringToFile(R"({"sid":"old","appLoadingLogs":[{"type":)",
                                                StateLoggerCtrl::kFileName);
    startSession();
    makeScenario();
    publish("push.button.start.game");
    publish("network.fail.on.load.quiz");
    EXPECT_TRUE(log().contains("state-logger.json is damaged"));
    // Read before the reply is awaited: the new record has been saved but not yet removed. After
    // the reply the list would be empty again.
    rapidjson::Document saved = file();
    ASSERT_TRUE(saved.IsObject());
    EXPECT_EQ(saved["quizLoadingLogs"].Size(), 1u);
    ASSERT_TRUE(answered(kTiming, 1));
    EXPECT_EQ(sent()[0]["quizLoadingLogs"].Size(), 1u);
}

TEST_F(StateLoggerTest, RecordsOfAnEarlierRunGoUnderTheCurrentSessionOnceStartUpHasEnded) {
    // The stored session id and player id differ from the current ones. Both have to be replaced
    // in the request, while the record itself is kept.
    zv::Files::getInstance()->writeStringToFile(
        std::string(R"({"sid":"0123456789abcdef","id":"u1","appLoadingLogs":[],"quizLoadingLogs":[)") +
            R"({"type":"failOnQuizLoading","idQuiz":4,"timeButtonPlayPress":10,"timeStartQuizLoading":0,)"
            R"("timeEndQuizLoading":0,"timeGameStarted":0}]})",
        StateLoggerCtrl::kFileName);
    startSession();
    makeScenario();
    // Sends what the file holds without adding a record of its own.
    publish("state.logger.send.logs");
    ASSERT_TRUE(answered(kTiming, 1));
    const auto requests = sent();
    EXPECT_EQ(requests[0]["sid"].GetString(), zv::Session::getSid());
    EXPECT_STREQ(requests[0]["id"].GetString(), "u7");
    EXPECT_EQ(requests[0]["quizLoadingLogs"].Size(), 1u);
    EXPECT_EQ(records(file()), 0u);
    // Nothing left: no call.
    publish("state.logger.send.logs");
    quiet();
    EXPECT_EQ(server.count(kTiming), 1u);
}

TEST_F(StateLoggerTest, ADocumentMadeBeforeTheSessionTakesItsIdAndNoSidReachesALog) {
    makeScenario();
    publish("push.button.start.game");
    publish("network.fail.on.load.quiz");
    // Without a session the server refuses the call; the record stays.
    ASSERT_TRUE(answered(kTiming, 1));
    // A refusal is an answer as well, but it must not remove the record, or the timing would be
    // lost.
    EXPECT_EQ(records(file()), 1u);
    EXPECT_STREQ(file()["sid"].GetString(), "");

    // This also clears the server's requests, so the single request counted below is the one made
    // under the new session.
    startSession();
    publish("push.button.start.game");
    publish("back.button.pressed.on.load.quiz");
    ASSERT_TRUE(answered(kTiming, 1));
    const auto requests = sent();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["sid"].GetString(), zv::Session::getSid());
    // The refused failure record goes along with the new one for the back key.
    EXPECT_EQ(requests[0]["quizLoadingLogs"].Size(), 2u);
    EXPECT_EQ(file()["sid"].GetString(), zv::Session::getSid());
    EXPECT_EQ(records(file()), 0u);
    expectNotLogged(zv::Session::getSid());
}

TEST_F(StateLoggerTest, AChangedProfileSetsTheRecordsIdAndTheAnalyticsUserId) {
    startSession();
    makeScenario();
    publish("push.button.start.game");
    publish("network.fail.on.load.quiz");
    ASSERT_TRUE(answered(kTiming, 1));
    models.playerProfile.set(R"({"id":"u9"})");
    // The model already holds the new id; the event is what makes the scenario pass it on.
    publish("profile.changed");
    const auto ids = java.calls("setFirebaseUserId");
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(ids[0].args.at(0).asString(), api.getServerAddress().substr(0, 4) + "_u9");
    publish("push.button.start.game");
    publish("network.fail.on.load.quiz");
    ASSERT_TRUE(answered(kTiming, 2));
    EXPECT_STREQ(sent()[1]["id"].GetString(), "u9");
}

TEST(StateLoggerCtrlTest, WithdrawingAQuizRemovesEachOfItsRecords) {
    // Declared first, so it outlives the api and the logger, which are destroyed in reverse order.
    testing_support::EngineHarness harness;
    zv::Api api;
    StateLoggerCtrl logger(api);
    // Two neighbouring 4s and another after the 5 would expose a removal that stops at the first
    // match or skips the element after an erased one.
    for (int quiz : {4, 4, 5, 4}) {
        zv::ApiObject record;
        record["type"] = "pauseOnQuizLoading";
        record["idQuiz"] = quiz;
        logger.saveLog(record);
    }
    zv::ApiObject other;
    // A type that is neither kind of loading must end up in neither list, as the two sizes below
    // show.
    other["type"] = "somethingElse";
    logger.saveLog(other);
    // The id is given as text while the records hold it as a number; the two still have to match.
    logger.removeQuizLoadingLog("4");
    zv::ApiObject document = logger.getDocument();
    ASSERT_EQ(document["quizLoadingLogs"].size(), 1);
    EXPECT_EQ(document["quizLoadingLogs"][0]["idQuiz"].getInt(), 5);
    EXPECT_EQ(document["appLoadingLogs"].size(), 0);
}

}  // namespace
