/*
 * Logs a quiz step by step, checks the JSON file this leaves in the writable folder, and loads it
 * back. clear sets the quiz and player ids, which also name the file; logQuestion opens an entry
 * that the following calls fill, and the file is rewritten as they go. The tests also cover text
 * that cannot be loaded, ids that cannot name a file, and an opponent's log that must not replace
 * the player's.
 */
#include "game/logs/PlayerQuizLog.h"

#include "core/config/Files.h"
#include "engine/base/Clock.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using zv::ApiObject;
using zv::PlayerQuizLog;

constexpr uint64_t kT = 1700000000000ULL;

// setArray comes before the first push. A question whose combo ids were never logged packs them as
// {} instead, as EveryStepIsOnDiskAtOnce shows.
ApiObject ids(const std::vector<std::string>& values) {
    ApiObject list;
    list.setArray();
    for (const std::string& value : values) list.pushBack(value);
    return list;
}

class PlayerQuizLogTest : public testing_support::EngineFixture {
protected:
    zv::Files* files() { return zv::Files::getInstance(); }
    std::string file(const std::string& name) { return files()->readStringFromFile(name); }
    // Every file under the writable folder, by its path inside it.
    std::set<std::string> allFiles() {
        // Directories are left out, so a test may create some and still expect an empty set.
        std::set<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(writablePath()))
            if (entry.is_regular_file()) names.insert(fs::relative(entry.path(), writablePath()).string());
        return names;
    }
    // One answered and one unanswered question, a remove-2 and a double-down.
    void logQuiz(PlayerQuizLog& log, const std::string& quiz, const std::string& player) {
        // clear has to come first, since it sets the ids. The answer calls name no question and go
        // to the latest one, so those for q1 must precede the logging of q2; a power-up carries
        // its question id itself. q2 gets no answer, which is why it packs with answerTimestamp
        // "0", an empty idAnswer and clicked "0".
        log.clear(quiz, player);
        log.logQuestion("q1", kT);
        log.logAnswerCombo("C1C2P1");
        log.logAnswersComboIds(ids({"201", "202", "203"}));
        log.logExplanationDisplayedTime(4000);
        log.logPowerUp("q1", "Remove2", kT + 1500, {"202", "203"});
        log.logAnswer("100", 3, kT + 4000);
        log.logQuestion("q2", kT + 9000);
        log.logAnswerCombo("P2B2B1");
        log.logAnswersComboIds(ids({"205", "207", "206"}));
        log.logExplanationDisplayedTime(4000);
        log.logPowerUp("q2", "DoubleDown", kT + 9100, {});
    }
};

// What logQuiz packs to for quiz 812 and player 77. Numbers are written as strings, so 3 becomes
// "3", and the key order and the spelling affectedAsnwersIds are part of the format, because the
// comparison is by byte.
const char* const kPacked =
    R"({"items":[)"
    R"({"questionBeginTimestamp":"1700000000000","answerTimestamp":"1700000004000","idQuestion":"q1",)"
    R"("idAnswer":"100","clicked":"3","answersCombo":"C1C2P1","answersComboIds":["201","202","203"],)"
    R"("explanationDisplayedTime":"4000"},)"
    R"({"questionBeginTimestamp":"1700000009000","answerTimestamp":"0","idQuestion":"q2",)"
    R"("idAnswer":"","clicked":"0","answersCombo":"P2B2B1","answersComboIds":["205","207","206"],)"
    R"("explanationDisplayedTime":"4000"}],)"
    R"("powerUps":[)"
    R"({"idQuestion":"q1","type":"Remove2","timestamp":"1700000001500","affectedAsnwersIds":["202","203"]},)"
    R"({"idQuestion":"q2","type":"DoubleDown","timestamp":"1700000009100","affectedAsnwersIds":[]}],)"
    R"("idQuiz":"812","idUser":"77"})";

std::string expectedPacked() { return kPacked; }

TEST_F(PlayerQuizLogTest, FileHoldsThePackedLogToTheByte) {
    PlayerQuizLog log;
    logQuiz(log, "812", "77");
    EXPECT_EQ(file("player-quiz-log-812-77.json"), expectedPacked());
    EXPECT_EQ(PlayerQuizLog::getJSON(log), expectedPacked());
    EXPECT_EQ(allFiles(), std::set<std::string>{"player-quiz-log-812-77.json"});
}

TEST_F(PlayerQuizLogTest, EveryStepIsOnDiskAtOnce) {
    PlayerQuizLog log;
    log.clear("812", "77");
    EXPECT_TRUE(allFiles().empty()) << "clear writes nothing";
    log.logQuestion("q1", kT);
    EXPECT_EQ(file("player-quiz-log-812-77.json"),
              R"({"items":[{"questionBeginTimestamp":"1700000000000","answerTimestamp":"0","idQuestion":"q1",)"
              R"("idAnswer":"","clicked":"0","answersCombo":"","answersComboIds":{},)"
              R"("explanationDisplayedTime":"0"}],"powerUps":[],"idQuiz":"812","idUser":"77"})");
    log.logAnswer("100", 1, kT + 1);
    EXPECT_NE(file("player-quiz-log-812-77.json").find(R"("answerTimestamp":"1700000000001")"), std::string::npos);

    // A new quiz starts empty and writes nothing until its first question.
    log.clear("813", "77");
    EXPECT_EQ(log.getItems().size(), 0u);
    EXPECT_EQ(allFiles(), std::set<std::string>{"player-quiz-log-812-77.json"});
}

TEST_F(PlayerQuizLogTest, TimestampZeroIsNow) {
    advance(2.5);
    // The clock is not stepped between this reading and the three log calls, so the times must be
    // equal, not just close.
    const uint64_t now = engine::Clock::nowMillis();
    PlayerQuizLog log;
    log.clear("1", "2");
    log.logQuestion("q", 0);
    log.logAnswer("a", 2, 0);
    log.logPowerUp("q", "CopyCat", 0, {});
    EXPECT_EQ(log.getItems()[0].questionBeginTimestamp, now);
    EXPECT_EQ(log.getItems()[0].answerTimestamp, now);
    EXPECT_EQ(log.getPowerUps()[0].timestamp, now);
}

TEST_F(PlayerQuizLogTest, LoadGivesBackWhatWasLogged) {
    PlayerQuizLog written;
    logQuiz(written, "812", "77");
    PlayerQuizLog read;
    read.clear("other", "ids");
    ASSERT_TRUE(read.loadFromDisk("812", "77"));
    EXPECT_EQ(read.getQuizId(), "812");
    EXPECT_EQ(read.getPlayerId(), "77");
    EXPECT_EQ(PlayerQuizLog::getJSON(read), expectedPacked());
    ASSERT_EQ(read.getPowerUps().size(), 2u);
    EXPECT_EQ(read.getPowerUps()[0].affectedAsnwersIds, (std::vector<std::string>{"202", "203"}));

    // The ids inside the file win over the ones that chose it.
    files()->writeStringToFile(file("player-quiz-log-812-77.json"), "player-quiz-log-9-9.json");
    PlayerQuizLog moved;
    ASSERT_TRUE(moved.loadFromDisk("9", "9"));
    EXPECT_EQ(moved.getQuizId(), "812");

    // Extreme values survive the text form.
    PlayerQuizLog edges;
    edges.clear("e", "u");
    // The largest uint64_t, which a trip through a double would not survive.
    edges.logQuestion("q", 18446744073709551615ULL);
    // Written as a subtraction because 2147483648 does not fit an int, so -2147483648 would not be
    // an int expression.
    edges.logExplanationDisplayedTime(-2147483647 - 1);
    // The timestamp is 1 since 0 would be replaced by the current time.
    edges.logAnswer("a", 2147483647, 1);
    PlayerQuizLog back;
    ASSERT_TRUE(back.loadFromDisk("e", "u"));
    EXPECT_EQ(back.getItems()[0].questionBeginTimestamp, 18446744073709551615ULL);
    EXPECT_EQ(back.getItems()[0].explanationDisplayedTime, -2147483647 - 1);
    EXPECT_EQ(back.getItems()[0].clicked, 2147483647);
}

TEST_F(PlayerQuizLogTest, UnpackPowerUpsAppends) {
    std::vector<zv::QuizLogPowerUp> list(1);
    list[0].type = "CopyCat";
    ApiObject packed;
    PlayerQuizLog::packPowerUps(list, packed);
    // `list` still holds its entry and unpacking adds the copy behind it, giving 1 + 1 = 2. A
    // caller who wants just the unpacked entries has to pass an empty vector.
    PlayerQuizLog::unpackPowerUps(packed, list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].type, "CopyCat");
    EXPECT_EQ(packed.getJSONString(),
              R"([{"idQuestion":"","type":"CopyCat","timestamp":"0","affectedAsnwersIds":[]}])");
}

TEST_F(PlayerQuizLogTest, EmptyPlayerIdKeepsItsEmptyNamePart) {
    PlayerQuizLog log;
    log.clear("812", "");
    log.logQuestion("q", kT);
    EXPECT_EQ(allFiles(), std::set<std::string>{"player-quiz-log-812-.json"});
    PlayerQuizLog read;
    EXPECT_TRUE(read.loadFromDisk("812", ""));
}

// Text that is no log leaves the log as it was and reads as no file.
TEST_F(PlayerQuizLogTest, LoadOfTextThatIsNoLogIsFalse) {
    PlayerQuizLog valid;
    logQuiz(valid, "812", "77");
    const std::string good = file("player-quiz-log-812-77.json");
    // Swaps the first match, so an edit of "clicked":"3" hits q1. If the text to replace is
    // absent, find returns npos and replace throws std::out_of_range, so an outdated pattern
    // cannot pass unnoticed.
    auto with = [&good](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // The rows made by `with` break one rule of a good log: numbers are quoted, free of spaces,
    // letters and exponents, and within range. 2147483648 is one above the largest int and
    // 18446744073709551616 one above the largest uint64_t; -1 is refused as a timestamp but
    // accepted for clicked at the end of the test. In the last row the added brace closes the new
    // object, so the JSON stays valid and it is the shape of items that is refused.
    const std::vector<std::string> bad = {
        "",
        "not json",
        "[]",
        "{}",
        good.substr(0, good.size() / 2),
        with(R"("clicked":"3")", R"("clicked":3)"),
        with(R"("clicked":"3")", R"("clicked":"3a")"),
        with(R"("clicked":"3")", R"("clicked":" 3")"),
        with(R"("clicked":"3")", R"("clicked":"2147483648")"),
        with(R"("clicked":"3")", R"("clicked":"")"),
        with(R"("answerTimestamp":"0")", R"("answerTimestamp":"-1")"),
        with(R"("answerTimestamp":"0")", R"("answerTimestamp":"18446744073709551616")"),
        with(R"("answerTimestamp":"0")", R"("answerTimestamp":0)"),
        with(R"("explanationDisplayedTime":"4000"})", R"("explanationDisplayedTime":"4e3"})"),
        with(R"("timestamp":"1700000001500")", R"("timestamp":"1.7e12")"),
        with(R"(["202","203"])", R"(["202",203])"),
        with(R"(,"answersComboIds":["201","202","203"])", ""),
        with(R"("idUser":"77")", R"("idUser":77)"),
        with(R"("idQuestion":"q1")", R"("idQuestion":null)"),
        with(R"("powerUps":[)", R"("powerUpz":[)"),
        with(R"("items":[)", R"("items":{"a":[)") + "}",
    };
    for (const std::string& text : bad) {
        files()->writeStringToFile(text, "player-quiz-log-5-6.json");
        PlayerQuizLog log;
        logQuiz(log, "kept", "ids");
        // Some rows go wrong late, such as in idUser after both lists, so the text has to be
        // checked to its end before the log is changed.
        EXPECT_FALSE(log.loadFromDisk("5", "6")) << text;
        EXPECT_EQ(log.getQuizId(), "kept");
        EXPECT_EQ(log.getItems().size(), 2u);
        EXPECT_EQ(log.getPowerUps().size(), 2u);
    }
    // No file at all.
    PlayerQuizLog log;
    log.clear("a", "b");
    EXPECT_FALSE(log.loadFromDisk("none", "none"));
    EXPECT_EQ(log.getQuizId(), "a");
    // A negative number written signed is a log.
    files()->writeStringToFile(with(R"("clicked":"3")", R"("clicked":"-1")"), "player-quiz-log-5-6.json");
    EXPECT_TRUE(log.loadFromDisk("5", "6"));
}

TEST_F(PlayerQuizLogTest, LoggingBeforeAnyQuestionIsIgnored) {
    PlayerQuizLog log;
    log.clear("812", "77");
    log.logAnswerCombo("C1C2P1");
    log.logAnswersComboIds(ids({"1"}));
    log.logExplanationDisplayedTime(4000);
    log.logAnswer("100", 1, kT);
    EXPECT_TRUE(log.getItems().empty());
    EXPECT_TRUE(allFiles().empty());
    // The local `log` hides the fixture's log() here, hence this->.
    EXPECT_TRUE(this->log().contains("before any question, ignored"));
    // A power-up needs no question entry.
    log.logPowerUp("q1", "DoubleDown", kT, {});
    EXPECT_EQ(log.getPowerUps().size(), 1u);
}

TEST_F(PlayerQuizLogTest, IdsThatWouldLeaveTheFolderNameNoFile) {
    // With this directory in place, the quiz id /../sub/x would make the path
    // player-quiz-log-/../sub/x-77.json, which leads into sub. A log that did write there would be
    // found by allFiles.
    fs::create_directory(writablePath() + "player-quiz-log-");
    fs::create_directory(writablePath() + "sub");
    // The pairs contain two dots in a row, a backslash or a control character. The length 3 keeps
    // the embedded NUL in the string, and splitting the literal stops \0 and 7 from being read as
    // one octal escape.
    const std::vector<std::pair<std::string, std::string>> unsafe = {
        {"/../sub/x", "77"}, {"812", "/../../sub/y"}, {"..", "77"}, {"812", ".."}, {"8..12", "77"},
        {"a\\b", "77"},      {"812", "7\n7"},         {"812", std::string("7\0" "7", 3)}, {"8\x7f", "77"},
        {"812", "\t"},
    };
    for (const auto& [quiz, player] : unsafe) {
        log().clear();
        PlayerQuizLog log;
        log.clear(quiz, player);
        log.logQuestion("q", kT);
        log.logPowerUp("q", "DoubleDown", kT, {});
        EXPECT_FALSE(log.saveToDisk());
        EXPECT_TRUE(this->log().contains("may not name a file")) << quiz << " " << player;
        EXPECT_FALSE(log.loadFromDisk(quiz, player));
    }
    EXPECT_TRUE(allFiles().empty());
}

// An opponent id that is empty or the player's never overwrites the player's file.
TEST_F(PlayerQuizLogTest, OpponentLogSparesThePlayersFile) {
    PlayerQuizLog mine;
    logQuiz(mine, "812", "77");
    for (const std::string& opponentId : {std::string("77"), std::string()}) {
        PlayerQuizLog theirs;
        theirs.clear("812", opponentId);
        // Set before the first log call, since that one would already write. Id 77 would name the
        // player's own file; the empty id would give player-quiz-log-812-.json, which is allowed
        // without this call but not with it.
        theirs.spareFileOf("77");
        theirs.logQuestion("q1", kT);
        theirs.logAnswer("999", 4, kT + 100);
        EXPECT_FALSE(theirs.saveToDisk());
        EXPECT_EQ(theirs.getItems().size(), 1u) << "still kept in memory";
    }
    EXPECT_EQ(file("player-quiz-log-812-77.json"), expectedPacked());
    EXPECT_EQ(allFiles(), std::set<std::string>{"player-quiz-log-812-77.json"});
    // A real opponent id writes its own file.
    PlayerQuizLog theirs;
    theirs.clear("812", "0");
    theirs.spareFileOf("77");
    theirs.logQuestion("q1", kT);
    EXPECT_EQ(allFiles(), (std::set<std::string>{"player-quiz-log-812-77.json", "player-quiz-log-812-0.json"}));
}

}  // namespace
