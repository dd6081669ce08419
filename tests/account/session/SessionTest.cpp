/*
 * Runs one table-driven test over the ways a stored session can look at start-up and the ways the
 * server can answer. Each row seeds files and settings, restarts, runs init and then compares the
 * requests, the callbacks and what is left on disk with the row's expectations. Rows with done 1
 * end with a usable session and no old spans, while rows with done 0 must keep the stored id and
 * the spans. The cached quizzes and the played-games count follow another rule: they go whenever
 * the last call is a create call.
 */
#include "SessionFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using account_test::SessionFixture;

// None leaves the key unset and Empty stores an empty text under it. Both lead straight to a
// create call, but hasStoredSid() tells them apart when the call fails.
enum class Stored { None, Empty, Known, Forgotten };

struct Row {
    // Becomes the suffix of the test's name, so it has to be unique and made of letters, digits or
    // underscores. The body also compares it with "DroppedConnection".
    const char* name;
    Stored stored;
    // Old spans on disk: (begin, end) as stored text.
    std::vector<std::pair<std::string, std::string>> spans;
    // How the server answers, before init.
    std::function<void(testing_support::FakeGameServer&)> script;
    std::vector<std::string> calls;  // targets in order
    // End minus begin as text, so 1000 to 4000 gives "3000". An end before its begin gives "0"
    // rather than a negative number, and the span ending at "0" is not sent at all.
    std::vector<std::string> durations;
    std::vector<std::string> timestamps;
    int done;  // calls of done; 0 also means nothing stored changed
};

const std::vector<std::pair<std::string, std::string>> kTwoSpans = {{"1000", "4000"}, {"5000", "5500"}};
const char* kCheck = "Auth.checkSession";
const char* kCreate = "Auth.createSession";

const Row kRows[] = {
    {"NoStoredSid", Stored::None, kTwoSpans, nullptr, {kCreate}, {}, {}, 1},
    {"StoredEmptySid", Stored::Empty, {}, nullptr, {kCreate}, {}, {}, 1},
    {"ValidSidNoSpans", Stored::Known, {}, nullptr, {kCheck}, {}, {}, 1},
    {"ValidSidTwoSpans", Stored::Known, kTwoSpans, nullptr, {kCheck}, {"3000", "500"},
     {"1000", "4000", "5000", "5500"}, 1},
    {"EndBeforeBegin", Stored::Known, {{"5000", "4000"}, {"100", "0"}}, nullptr, {kCheck}, {"0"}, {"5000", "4000"}, 1},
    {"ForgottenSid", Stored::Forgotten, kTwoSpans, nullptr, {kCheck, kCreate}, {"3000", "500"},
     {"1000", "4000", "5000", "5500"}, 1},
    {"CodeAsNumericText", Stored::Known, {}, [](auto& s) { s.replyResult(kCheck, R"({"code":"1"})"); }, {kCheck}, {},
     {}, 1},
    {"CheckAnswersEmptyObject", Stored::Known, kTwoSpans, [](auto& s) { s.replyResult(kCheck, "{}"); }, {kCheck},
     {"3000", "500"}, {"1000", "4000", "5000", "5500"}, 0},
    {"CheckAnswersNull", Stored::Known, kTwoSpans, [](auto& s) { s.replyResult(kCheck, "null"); }, {kCheck},
     {"3000", "500"}, {"1000", "4000", "5000", "5500"}, 0},
    {"CheckCodeNotANumber", Stored::Known, {}, [](auto& s) { s.replyResult(kCheck, R"({"code":"x"})"); }, {kCheck},
     {}, {}, 0},
    {"CreateAnswersNull", Stored::None, kTwoSpans, [](auto& s) { s.replyResult(kCreate, "null"); }, {kCreate}, {}, {},
     0},
    {"CreateAnswersEmptyText", Stored::None, {}, [](auto& s) { s.replyResult(kCreate, "\"\""); }, {kCreate}, {}, {},
     0},
    {"DroppedConnection", Stored::Known, kTwoSpans, [](auto& s) { s.drop(kCheck); },
     {kCheck, kCheck, kCheck, kCheck, kCheck}, {"3000", "500"}, {"1000", "4000", "5000", "5500"}, 0},
    {"Status500FiveTimes", Stored::Known, kTwoSpans, [](auto& s) { s.replyStatus(kCheck, 500, 5); },
     {kCheck, kCheck, kCheck, kCheck, kCheck}, {"3000", "500"}, {"1000", "4000", "5000", "5500"}, 0},
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

class SessionTableTest : public SessionFixture, public testing::WithParamInterface<Row> {};

TEST_P(SessionTableTest, CreatesOrChecksTheStoredSession) {
    const Row& row = GetParam();
    // What an earlier run left: a stocked quiz with its picture, games
    // played, spans, a stored session.
    zv::Files* files = zv::Files::getInstance();
    // The question's picture ends in q1.jpg, the name of the file written next, so emptying the
    // stock has to find and delete that file too.
    files->writeStringToFile(R"([{"id":"1","isCached":1,"quizData":{"quiz":{"id":1,"questions":[)"
                             R"({"questionImage":"https://h/q1.jpg","answerImage":""}]}}}])",
                             zv::CachedQuizzesCtrl::kFileName);
    files->writeStringToFile("pixels", "quizes/q1.jpg");
    zv::Config::getInstance()->setCountPlayedGames(4);
    int id = 0;
    // The ids run from 1 to the number of spans; the loop over `old` further down relies on that
    // to find each span's file.
    for (const auto& [begin, end] : row.spans) storeSpan(++id, begin, end);
    std::string stored;
    // Written here because `stored` stays empty for this case and the general write below skips an
    // empty text.
    if (row.stored == Stored::Empty) engine::UserDefault::getInstance()->setStringForKey(zv::Session::kSessionKey, "");
    if (row.stored == Stored::Known) stored = serverSession();
    if (row.stored == Stored::Forgotten) stored = "0123456789abcdef0123456789abcdef";
    if (!stored.empty()) engine::UserDefault::getInstance()->setStringForKey(zv::Session::kSessionKey, stored);
    restart();
    foreground();
    // Read before init, so the check at the end compares the surviving span with the one that was
    // open when the request was built.
    const std::string current = std::to_string(zv::ActivityLogs::getInstance()->getCurrentActivityLog()->getId());
    if (row.script) row.script(server);

    init();
    // Waits until the last target has been answered as often as the row lists it: once for the
    // create call of ForgottenSid, five times for Status500FiveTimes.
    ASSERT_TRUE(answered(row.calls.back(), std::count(row.calls.begin(), row.calls.end(), row.calls.back())));

    // The requests in order, with their arguments.
    std::vector<std::string> targets;
    for (const auto& request : server.requests()) targets.push_back(request.target);
    // The number of dropped tries the server records is not compared exactly. Here every recorded
    // request must be a check, and droppedTriesArrived() judges the count.
    if (std::string(row.name) == "DroppedConnection") {
        EXPECT_EQ(std::count(targets.begin(), targets.end(), kCheck), static_cast<long>(targets.size()));
        EXPECT_TRUE(droppedTriesArrived(targets.size(), row.calls.size()));
    } else {
        EXPECT_EQ(targets, row.calls);
    }
    const std::vector<std::string> deviceInfo(std::begin(kDeviceInfoKeys), std::end(kDeviceInfoKeys));
    for (const auto& request : server.requests()) {
        rapidjson::Document sent = args(request);
        EXPECT_EQ(memberNames(sent["deviceInfo"]), deviceInfo);
        EXPECT_STREQ(sent["deviceInfo"]["OS"].GetString(), "v-OS");
        if (request.target == kCreate) {
            // The vectors compare in order, so moving an argument fails the test as well as adding
            // or losing one.
            EXPECT_EQ(memberNames(sent), (std::vector<std::string>{"deviceType", "deviceInfo"}));
            EXPECT_EQ(sent["deviceType"].GetString(), zv::Config::getInstance()->getDeviceType());
        } else {
            EXPECT_EQ(memberNames(sent),
                      (std::vector<std::string>{"sid", "deviceInfo", "activityDuration", "activityTimestamp"}));
            EXPECT_EQ(sent["sid"].GetString(), stored);
            EXPECT_EQ(strings(sent["activityDuration"]), row.durations);
            EXPECT_EQ(strings(sent["activityTimestamp"]), row.timestamps);
        }
    }

    // ForgottenSid gives true, so its id may differ from the stored one. ValidSidNoSpans gives
    // false and has to keep it.
    const bool created = row.done == 1 && row.calls.back() == kCreate;
    EXPECT_EQ(done, row.done);
    if (row.done == 1) {
        EXPECT_TRUE(reported.empty());
        EXPECT_EQ(zv::Session::getSid(), storedSid());
        EXPECT_TRUE(zv::Session::isInit());
        if (!created) {
            EXPECT_EQ(storedSid(), stored);
        }
        // Every old span went with the answer; the current one stays.
        EXPECT_EQ(listedSpans(), std::vector<std::string>{current});
        for (int old = 1; old <= id; ++old)
            EXPECT_FALSE(fs::exists(files->getFullPath(zv::ActivityLog::fileName(std::to_string(old)))));
    } else {
        EXPECT_FALSE(zv::Session::isInit());
        EXPECT_EQ(storedSid(), stored);
        EXPECT_EQ(hasStoredSid(), !stored.empty() || row.stored == Stored::Empty);
        // The current span counts too: two old spans leave three in the list, none leaves one.
        EXPECT_EQ(listedSpans().size(), row.spans.size() + 1);
        // Answers that are no answer report a failure; transport failures
        // went to the fail listener.
        EXPECT_TRUE(!reported.empty() || failures > 0);
        if (!reported.empty()) {
            EXPECT_EQ(reported, std::vector<int>{-1});
        }
    }
    // A new session starts without the old stock or the games played.
    const bool emptied = row.calls.back() == kCreate;
    // Depends on the call and not on done: CreateAnswersNull ends with done 0 and still finds the
    // stock gone and the count at 0.
    EXPECT_EQ(zv::CachedQuizzesCtrl::getInstance()->isQuizesCached(), !emptied);
    EXPECT_EQ(fs::exists(files->getFullPath("quizes/q1.jpg")), !emptied);
    EXPECT_EQ(zv::Config::getInstance()->getCountPlayedGames(), emptied ? 0 : 4);
    restart();
    // Read again after the restart, which would show a count that was reset in memory but not
    // stored.
    EXPECT_EQ(zv::Config::getInstance()->getCountPlayedGames(), emptied ? 0 : 4);

    // The session id reaches neither log.
    if (!stored.empty()) {
        expectNotLogged(stored);
    }
    if (created) {
        expectNotLogged(storedSid());
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, SessionTableTest, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
