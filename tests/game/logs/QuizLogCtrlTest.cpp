/*
 * Exercises the stored quiz logs on disk: a quiz's header file, the list of stored ids and the two
 * player files, from writing and listing to assembling the data of a send and removing what was
 * sent. The tests fill the writable folder through playQuiz or with raw text, then compare what
 * the store returns and which files remain. Assembly is more than a read: it also drops or sets
 * aside quizzes that cannot be sent, so the folder is checked after it. The store is one shared
 * instance, so its mark of the quiz in play is cleared around every test.
 */
#include "game/logs/QuizLogCtrl.h"

#include "core/config/Files.h"
#include "game/logs/PlayerQuizLog.h"
#include "game/logs/QuizLog.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using zv::ApiObject;
using zv::PlayerQuizLog;
using zv::newclass::QuizLog;
using zv::newclass::QuizLogCtrl;

// A fixed base for the logged times: question q of playQuiz starts at kT + 10000 * q, so the
// second one starts at 1700000010000 whatever the clock says.
constexpr uint64_t kT = 1700000000000ULL;
// This file outlives its entries: once the last quiz is removed the list is empty but still on
// disk, so the expected file sets keep naming it.
const char* const kList = "quiz-log-v2-ids.plist";

class QuizLogCtrlTest : public testing_support::EngineFixture {
protected:
    // The mark belongs to the shared store and not to the folder, so a fresh folder alone would
    // not remove what an earlier test had set.
    QuizLogCtrlTest() { store()->clearQuizInPlay(); }
    ~QuizLogCtrlTest() override { store()->clearQuizInPlay(); }

    QuizLogCtrl* store() { return QuizLogCtrl::getInstance(); }
    zv::Files* files() { return zv::Files::getInstance(); }
    std::string file(const std::string& name) { return files()->readStringFromFile(name); }
    bool exists(const std::string& name) { return fs::exists(writablePath() + name); }
    // Names are relative to the writable folder and include those in subfolders; directories
    // themselves are left out. Comparing the whole set catches an unexpected file as well as a
    // missing one.
    std::set<std::string> allFiles() {
        std::set<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(writablePath()))
            if (entry.is_regular_file()) names.insert(fs::relative(entry.path(), writablePath()).string());
        return names;
    }
    // Lets one test run several cases: the folder itself stays, while the list goes with the other
    // files, so a quiz of the previous case is no longer listed.
    void emptyFolder() {
        for (const auto& entry : fs::directory_iterator(writablePath())) fs::remove_all(entry.path());
    }
    std::vector<std::string> listed() {
        std::vector<std::string> ids;
        store()->getStoredQuizLogsIds(ids);
        return ids;
    }
    // Keeps the order of the data, so a comparison with its result checks the order of the quizzes
    // too.
    static std::vector<std::string> quizzesOf(const ApiObject& data) {
        std::vector<std::string> ids;
        for (int i = 0; i < data.size(); ++i) ids.push_back(data[i]["idQuiz"].getString());
        return ids;
    }

    // A quiz logged as the game logs it: the header at its start, then both
    // logs per question; the player answers, the opponent answers the first.
    void playQuiz(const std::string& quiz, const std::string& me, const std::string& opponent, int questions = 2) {
        QuizLog header;
        header.clear(quiz);
        header.set(me, opponent, "19000");
        PlayerQuizLog mine;
        PlayerQuizLog theirs;
        mine.clear(quiz, me);
        theirs.clear(quiz, opponent);
        // Tells the opponent's log whose file it must leave alone. With the same id for both
        // players the two logs would have one file name, so this has to be set before the first
        // question is logged.
        theirs.spareFileOf(me);
        for (int q = 0; q < questions; ++q) {
            const std::string id = "q" + std::to_string(q);
            const uint64_t start = kT + 10000 * q;
            // The ids follow the order of the types in the combo below: 201 for C1, 203 for P1 and
            // 205 for B1.
            ApiObject comboIds;
            comboIds.pushBack(std::string("201"));
            comboIds.pushBack(std::string("203"));
            comboIds.pushBack(std::string("205"));
            for (PlayerQuizLog* log : {&mine, &theirs}) {
                // Opens the question's entry, which the calls after it fill in; it therefore comes
                // first for both logs.
                log->logQuestion(id, start);
                log->logAnswerCombo("C1P1B1");
                log->logAnswersComboIds(comboIds);
                log->logExplanationDisplayedTime(4000);
            }
            mine.logAnswer("100", 2, start + 3000);
            // The opponent's later questions stay unanswered on purpose: a quiz with such entries
            // is still whole and is sent.
            if (q == 0) theirs.logAnswer("201", 1, start + 5000);
        }
    }
    // The names are spelled out here instead of being asked of the store, so a change in how files
    // are named makes the tests fail.
    std::set<std::string> quizFiles(const std::string& quiz, const std::string& me, const std::string& opponent) {
        return {"quiz-log-v2-" + quiz + ".json", "player-quiz-log-" + quiz + "-" + me + ".json",
                "player-quiz-log-" + quiz + "-" + opponent + ".json"};
    }
};

// The header is compared as text, so the order of its keys and the quotes around the timeout count
// as well as the values.
TEST_F(QuizLogCtrlTest, HeaderAndListToTheByte) {
    QuizLog header;
    header.clear("812");
    EXPECT_EQ(header.getTimeout(), "0");
    EXPECT_TRUE(allFiles().empty()) << "clear writes nothing";
    // This one call both writes the header and enters the quiz in the list, hence the two files
    // expected below.
    header.set("77", "0", "19000");
    EXPECT_EQ(file("quiz-log-v2-812.json"),
              R"({"idQuiz":"812","idUserMy":"77","idUserOpponent":"0","timeout":"19000"})");
    EXPECT_EQ(allFiles(), (std::set<std::string>{"quiz-log-v2-812.json", kList}));
    const engine::ValueMap list = files()->readValueMapFromFile(kList);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.at("812").getType(), engine::Value::Type::STRING);
    EXPECT_EQ(list.at("812").asString(), "812");
    // Looks at the raw text too, because reading the map back would not show how the key and the
    // value are laid out in the file.
    EXPECT_NE(file(kList).find("<key>812</key>"), std::string::npos);
    EXPECT_NE(file(kList).find("<string>812</string>"), std::string::npos);

    QuizLog read;
    ASSERT_TRUE(read.loadFromDisk("812"));
    EXPECT_EQ(read.getIdUserMy(), "77");
    EXPECT_EQ(read.getIdUserOpponent(), "0");
    EXPECT_EQ(read.getTimeout(), "19000");
    // A header without "timeout" keeps the reader's.
    files()->writeStringToFile(R"({"idQuiz":"812","idUserMy":"5","idUserOpponent":"6"})", "quiz-log-v2-812.json");
    // The same reader is loaded again while it still holds 19000 from before: the user id changes
    // from 77 to 5, the timeout stays.
    ASSERT_TRUE(read.loadFromDisk("812"));
    EXPECT_EQ(read.getIdUserMy(), "5");
    EXPECT_EQ(read.getTimeout(), "19000");
}

TEST_F(QuizLogCtrlTest, ListingTwiceWritesNothingAndUnlistedRemovesNothing) {
    store()->addStoredQuizLogId("812");
    // Dates the list an hour back, so a rewrite would show as a jump to the present even where
    // file times are coarse.
    const auto old = fs::last_write_time(writablePath() + kList) - std::chrono::hours(1);
    fs::last_write_time(writablePath() + kList, old);
    store()->addStoredQuizLogId("812");
    EXPECT_EQ(fs::last_write_time(writablePath() + kList), old);
    EXPECT_EQ(listed(), std::vector<std::string>{"812"});

    playQuiz("900", "77", "0");
    // Empties the list behind the store's back while the three files stay. Removal goes by the
    // list, so an id missing from it must leave them alone.
    files()->writeValueMapToFile({}, kList);
    store()->removeStoredQuizLog("900");
    for (const std::string& name : quizFiles("900", "77", "0")) EXPECT_TRUE(exists(name)) << name;
}

TEST_F(QuizLogCtrlTest, BadHeadersReadAsNone) {
    // Each text fails in its own way: no content, no JSON, an array, a number as quiz id, the id
    // of another quiz than the file name says, no player id, and a timeout that is a number
    // instead of text.
    const std::vector<std::string> bad = {
        "", "garbled", "[]", R"({"idQuiz":812,"idUserMy":"77","idUserOpponent":"0"})",
        R"({"idQuiz":"813","idUserMy":"77","idUserOpponent":"0"})", R"({"idQuiz":"812","idUserOpponent":"0"})",
        R"({"idQuiz":"812","idUserMy":"77","idUserOpponent":"0","timeout":19000})",
    };
    for (const std::string& text : bad) {
        files()->writeStringToFile(text, "quiz-log-v2-812.json");
        QuizLog header;
        // Gives the reader a known id, so that a failed load can be seen to leave it unchanged.
        header.clear("keep");
        EXPECT_FALSE(header.loadFromDisk("812")) << text;
        EXPECT_EQ(header.getIdQuiz(), "keep");
    }
}

// The app is killed at a moment of a quiz; the next run rebuilds
// everything from the disk and assembles the "data" of a send.
TEST_F(QuizLogCtrlTest, KillAndRestartTable) {
    // Whether a quiz is sent does not tell what becomes of its files: those of an unsent one may
    // be deleted, renamed with "refused-" in front, or left where they are. So the two are given
    // separately.
    struct Case {
        const char* name;
        std::function<void()> after;  // what the kill left, on top of a whole quiz
        bool sent;
        std::set<std::string> kept;  // the quiz's files after assembly
    };
    const std::set<std::string> whole = quizFiles("812", "77", "0");
    const std::string header = "quiz-log-v2-812.json";
    const std::string mine = "player-quiz-log-812-77.json";
    const std::string theirs = "player-quiz-log-812-0.json";
    const Case cases[] = {
        {"complete", [] {}, true, whole},
        {"killed before the first question",
         [&] {
             fs::remove(writablePath() + mine);
             fs::remove(writablePath() + theirs);
         },
         false,
         {}},
        {"no player file", [&] { fs::remove(writablePath() + mine); }, false, {}},
        // Both logs are written at each question's start: a missing or
        // unreadable opponent log never comes, so the quiz is set aside.
        {"no opponent file", [&] { fs::remove(writablePath() + theirs); }, false,
         {"refused-" + header, "refused-" + mine}},
        {"garbled player file", [&] { files()->writeStringToFile(R"({"items":[{"questionBegin)", mine); }, false, {}},
        {"player file of another player",
         [&] { files()->writeStringToFile(file(theirs), mine); }, false, {}},
        {"garbled opponent file", [&] { files()->writeStringToFile("{", theirs); }, false,
         {"refused-" + header, "refused-" + mine, "refused-" + theirs}},
        // The player files cannot be named without the header; they stay behind.
        {"garbled header", [&] { files()->writeStringToFile("{\"idQuiz\":", header); }, false, {mine, theirs}},
        {"no header", [&] { fs::remove(writablePath() + header); }, false, {mine, theirs}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptyFolder();
        playQuiz("812", "77", "0");
        // Damages the quiz only after it was fully written and listed, as the list is what leads
        // assembly to it.
        c.after();

        ApiObject data;
        store()->getStoredUnsentQuizLogs(data);
        EXPECT_EQ(quizzesOf(data), c.sent ? std::vector<std::string>{"812"} : std::vector<std::string>{});
        std::set<std::string> left = c.kept;
        left.insert(kList);
        EXPECT_EQ(allFiles(), left);
        // The count is 1 or 0: the quiz stays listed exactly when its header is still there under
        // its own name, and a header renamed to "refused-" does not count.
        EXPECT_EQ(listed().size(), c.kept.count(header));

        // Passes on the very data that assembly gave. For an unsent quiz it is empty, and then the
        // files must stay as they were.
        store()->removeSentQuizLogs(data);
        if (c.sent) left = {kList};
        EXPECT_EQ(allFiles(), left);
    }
}

TEST_F(QuizLogCtrlTest, DataHoldsEveryWholeQuizInListOrder) {
    ApiObject data;
    store()->getStoredUnsentQuizLogs(data);
    // With nothing stored the result is an empty array, not null.
    EXPECT_EQ(data.getJSONString(), "[]");

    // Stored in the order 813, 812 but expected as 812, 813: the data follows the list, not the
    // order of play.
    playQuiz("813", "77", "0", 1);
    playQuiz("812", "77", "5");
    store()->getStoredUnsentQuizLogs(data);
    ASSERT_EQ(quizzesOf(data), (std::vector<std::string>{"812", "813"}));
    PlayerQuizLog mine;
    ASSERT_TRUE(mine.loadFromDisk("813", "77"));
    PlayerQuizLog theirs;
    ASSERT_TRUE(theirs.loadFromDisk("813", "0"));
    EXPECT_EQ(data[1].getJSONString(), R"({"idQuiz":"813","timeout":"19000","myLog":)" + PlayerQuizLog::getJSON(mine) +
                                           R"(,"opponentsLog":)" + PlayerQuizLog::getJSON(theirs) + "}");
    EXPECT_EQ(data[0]["opponentsLog"]["idUser"].getString(), "5");

    // A header without "timeout" sends an empty one.
    files()->writeStringToFile(R"({"idQuiz":"813","idUserMy":"77","idUserOpponent":"0"})", "quiz-log-v2-813.json");
    store()->getStoredUnsentQuizLogs(data);
    EXPECT_EQ(data[1]["timeout"].getString(), "");
    // Checks the JSON type as well, so that the field is there as an empty text and not as null.
    EXPECT_TRUE(data[1]["timeout"].getData().IsString());

    // Starts with five blank headers; two at the end show that the call replaces the content
    // instead of adding to it.
    std::vector<QuizLog> headers(5);
    store()->getStoredUnsentQuizLogs(headers);
    ASSERT_EQ(headers.size(), 2u);
    EXPECT_EQ(headers[0].getIdUserOpponent(), "5");
    EXPECT_EQ(headers[1].getIdQuiz(), "813");
}

// A send removes what it carried: a quiz stored while the call ran and the
// quiz in play stay; the one without an opponent log is set aside.
TEST_F(QuizLogCtrlTest, SendRemovesExactlyTheSentQuizzes) {
    playQuiz("1", "77", "0");
    playQuiz("2", "77", "0");
    // Leaves quiz 2 without its opponent log, so assembly sets it aside and the send carries quiz
    // 1 alone.
    fs::remove(writablePath() + "player-quiz-log-2-0.json");
    playQuiz("3", "77", "0");
    store()->setQuizInPlay("3");
    ApiObject data;
    store()->getStoredUnsentQuizLogsExceptInPlay(data);
    EXPECT_EQ(quizzesOf(data), std::vector<std::string>{"1"});
    playQuiz("4", "77", "0");  // stored while the call ran
    // Removal goes by the ids in the data and not by the list, which by now also holds 4;
    // otherwise a quiz that was never sent would be lost.
    store()->removeSentQuizLogs(data);
    EXPECT_EQ(listed(), (std::vector<std::string>{"3", "4"}));
    EXPECT_TRUE(exists("refused-quiz-log-v2-2.json"));
    for (const std::string& name : quizFiles("1", "77", "0")) EXPECT_FALSE(exists(name)) << name;
    for (const std::string& name : quizFiles("3", "77", "0")) EXPECT_TRUE(exists(name)) << name;
    for (const std::string& name : quizFiles("4", "77", "0")) EXPECT_TRUE(exists(name)) << name;

    // Once its game's own send is over, the quiz is no longer in play.
    store()->clearQuizInPlay();
    store()->getStoredUnsentQuizLogsExceptInPlay(data);
    EXPECT_EQ(quizzesOf(data), (std::vector<std::string>{"3", "4"}));
    // With no quiz in play both calls give the same result. The data is reused without clearing,
    // and it still holds two quizzes, not four.
    store()->getStoredUnsentQuizLogs(data);
    EXPECT_EQ(quizzesOf(data), (std::vector<std::string>{"3", "4"}));

    // Clears the quizzes still listed, 3 and 4. The files of quiz 2 were set aside and are off the
    // list, so they stay.
    store()->removeStoredUnsentQuizLogs();
    EXPECT_TRUE(listed().empty());
    EXPECT_EQ(allFiles(),
              (std::set<std::string>{kList, "refused-quiz-log-v2-2.json", "refused-player-quiz-log-2-77.json"}));
}

// An opponent id that is empty or the player's: the player's file stays
// the player's, and the quiz is never sent with it as the opponent's; it is
// set aside, not left listed for good.
TEST_F(QuizLogCtrlTest, OpponentWithoutAnIdOfItsOwnIsNotSent) {
    for (const std::string& opponent : {std::string("77"), std::string()}) {
        SCOPED_TRACE("opponent \"" + opponent + "\"");
        emptyFolder();
        // Drops the messages of the previous round, so that the checks below see those of this
        // opponent.
        log().clear();
        playQuiz("812", "77", opponent);
        EXPECT_TRUE(log().contains("is empty or the player's"));
        PlayerQuizLog mine;
        ASSERT_TRUE(mine.loadFromDisk("812", "77"));
        // Both entries must hold the player's 100, not the 201 that playQuiz logs for the
        // opponent.
        EXPECT_EQ(mine.getItems()[0].idAnswer, "100");
        EXPECT_EQ(mine.getItems()[1].idAnswer, "100");
        EXPECT_FALSE(exists("player-quiz-log-812-.json"));
        ApiObject data;
        store()->getStoredUnsentQuizLogs(data);
        EXPECT_EQ(data.size(), 0);
        EXPECT_TRUE(listed().empty());
        // Two files and not three are set aside, since no opponent file was ever written.
        EXPECT_EQ(allFiles(),
                  (std::set<std::string>{kList, "refused-quiz-log-v2-812.json", "refused-player-quiz-log-812-77.json"}));
        EXPECT_TRUE(log().contains("set aside"));
    }
}

TEST_F(QuizLogCtrlTest, UnsafeIdsNeverNameAFile) {
    // These folders make the climbing paths real: "quiz-log-v2-" + "/../sub/victim" + ".json"
    // leads to sub/victim.json only if a folder "quiz-log-v2-" exists. Without them such a path
    // would fail by itself and the test would prove nothing.
    fs::create_directories(writablePath() + "quiz-log-v2-");
    fs::create_directories(writablePath() + "player-quiz-log-812-");
    fs::create_directories(writablePath() + "sub");
    files()->writeStringToFile("keep", "sub/victim.json");
    // Holds just sub/victim.json, so the later comparison also shows that no list file was created
    // for the refused ids.
    const std::set<std::string> before = allFiles();

    QuizLog header;
    header.clear("/../sub/victim");
    header.set("77", "0", "19000");
    EXPECT_TRUE(listed().empty());
    store()->addStoredQuizLogId("../x");
    store()->addStoredQuizLogId("a/b");
    EXPECT_TRUE(listed().empty());
    EXPECT_EQ(allFiles(), before);

    // A list edited by hand: the unsafe id is dropped, nothing outside is touched.
    engine::ValueMap list;
    // Written straight to the file, past addStoredQuizLogId, so assembly has to check the id by
    // itself.
    list["/../sub/victim"] = engine::Value("/../sub/victim");
    files()->writeValueMapToFile(list, kList);
    ApiObject data;
    store()->getStoredUnsentQuizLogs(data);
    EXPECT_EQ(data.size(), 0);
    EXPECT_TRUE(listed().empty());
    EXPECT_EQ(file("sub/victim.json"), "keep");

    // A header naming an unsafe player: dropped, the file it names is kept.
    files()->writeStringToFile(R"({"idQuiz":"812","idUserMy":"/../sub/victim","idUserOpponent":"0"})",
                               "quiz-log-v2-812.json");
    // The id 812 is fine and gets listed; it is the player id inside the header that would lead
    // "player-quiz-log-812-" + "/../sub/victim" + ".json" to the kept file.
    store()->addStoredQuizLogId("812");
    store()->getStoredUnsentQuizLogs(data);
    EXPECT_TRUE(listed().empty());
    EXPECT_EQ(file("sub/victim.json"), "keep");
    EXPECT_FALSE(exists("quiz-log-v2-812.json"));
}

}  // namespace
