/*
 * Checks the reader of host scripts, which turns text with one step a line into a list of typed
 * steps or a single error string. Tables of good and bad lines go through parse() one row at a
 * time, and further tests cover line numbering, reuse of one script object and loading from disk.
 * Text given to a type step must reach the step unchanged but never appear in messages, and
 * several checks guard that.
 */
#include "desktop/script/HostScript.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using desktop::HostScript;
using Kind = HostScript::Kind;

// A source line and the fields its step should have. Fields that a kind of step does not use are
// expected to be zero or empty.
struct Good {
    const char* line;
    Kind kind;
    std::string name;
    int index;
    float x, y;
    double seconds;
    std::string text;
};

TEST(HostScriptTest, EveryStepIsReadWithItsArguments) {
    // Points the rows pin down: a wait without a number takes the default limit; tabs and runs of
    // spaces separate words; the text of a type step keeps its inner double space; an alert's
    // caption may hold spaces; and a shot name gains ".png" only when it lacks it.
    const std::vector<Good> cases = {
        {"wait HomeScreenState", Kind::Wait, "HomeScreenState", 0, 0, 0, HostScript::kDefaultWaitSeconds, ""},
        {"wait QSResultScreenState 90.5", Kind::Wait, "QSResultScreenState", 0, 0, 0, 90.5, ""},
        {"  tap\tHomeScreen   3  ", Kind::Tap, "HomeScreen", 3, 0, 0, 0, ""},
        {"tap Header 0", Kind::Tap, "Header", 0, 0, 0, 0, ""},
        {"tap-at 180 376.5", Kind::TapAt, "", 0, 180, 376.5f, 0, ""},
        {"type SignUpScreen 0 new.player@example.org", Kind::Type, "SignUpScreen", 0, 0, 0, 0,
         "new.player@example.org"},
        {"type AddAFriendScreen 1 two  words", Kind::Type, "AddAFriendScreen", 1, 0, 0, 0, "two  words"},
        {"alert positive", Kind::Alert, "positive", 0, 0, 0, 0, ""},
        {"alert Not now", Kind::Alert, "Not now", 0, 0, 0, 0, ""},
        {"back", Kind::Back, "", 0, 0, 0, 0, ""},
        {"back  ", Kind::Back, "", 0, 0, 0, 0, ""},
        {"run 0.25", Kind::Run, "", 0, 0, 0, 0.25, ""},
        {"shot 01-easy-start", Kind::Shot, "01-easy-start.png", 0, 0, 0, 0, ""},
        {"shot result.png", Kind::Shot, "result.png", 0, 0, 0, 0, ""},
    };
    for (const Good& row : cases) {
        SCOPED_TRACE(row.line);
        HostScript script;
        std::string error;
        ASSERT_TRUE(HostScript::parse(row.line, script, error)) << error;
        // Fatal, because the first step is read right after and would not exist in an empty list.
        ASSERT_EQ(script.steps().size(), 1u);
        const HostScript::Step& step = script.steps()[0];
        EXPECT_EQ(step.kind, row.kind);
        EXPECT_EQ(step.name, row.name);
        EXPECT_EQ(step.index, row.index);
        EXPECT_FLOAT_EQ(step.x, row.x);
        EXPECT_FLOAT_EQ(step.y, row.y);
        EXPECT_DOUBLE_EQ(step.seconds, row.seconds);
        EXPECT_EQ(step.text, row.text);
        EXPECT_EQ(step.line, 1);
    }
}

TEST(HostScriptTest, ABadLineIsAnErrorNamingItsNumber) {
    // The second field is a fragment to look for in the message, not the whole of it, so some rows
    // give just "expected".
    struct Bad {
        const char* line;
        const char* why;
    };
    // Numbers must be finite and within limits as well as readable: "inf", "nan", 0 seconds and
    // 99999 seconds are refused. Shot names with a path or a leading dot are refused, and step
    // words are case-sensitive.
    const std::vector<Bad> cases = {
        {"wait", "expected \"wait <state> [seconds]\""},
        {"wait HomeScreenState soon", "bad number of seconds"},
        {"wait HomeScreenState 0", "bad number of seconds"},
        {"wait HomeScreenState -3", "bad number of seconds"},
        {"wait HomeScreenState inf", "bad number of seconds"},
        {"wait HomeScreenState 99999", "bad number of seconds"},
        {"wait HomeScreenState 5 more", "expected"},
        {"tap HomeScreen", "expected \"tap <view id> <widget index>\""},
        {"tap HomeScreen -1", "bad widget index"},
        {"tap HomeScreen 1.5", "bad widget index"},
        {"tap HomeScreen one", "bad widget index"},
        {"tap HomeScreen 1 2", "expected"},
        {"tap-at 10", "expected \"tap-at <x> <y>\""},
        {"tap-at -1 10", "bad point"},
        {"tap-at 10 nan", "bad point"},
        {"type SignUpScreen 0", "expected \"type <view id> <widget index> <text>\""},
        {"type SignUpScreen x hello", "bad widget index"},
        {"alert", "expected \"alert <button>\""},
        {"back now", "expected \"back\""},
        {"run", "expected \"run <seconds>\""},
        {"run 0", "bad number of seconds"},
        {"shot", "expected \"shot <name>\""},
        {"shot ../escape", "bad shot name"},
        {"shot /tmp/x", "bad shot name"},
        {"shot .hidden", "bad shot name"},
        {"shot a b", "expected"},
        {"tapp HomeScreen 1", "unknown step \"tapp\""},
        {"Wait HomeScreenState", "unknown step \"Wait\""},
    };
    for (const Bad& row : cases) {
        SCOPED_TRACE(row.line);
        // Two good lines, a comment and a blank line before the bad one.
        const std::string source = "wait HomeScreenState\n# a comment\n\nrun 1\n" + std::string(row.line) + "\nrun 1\n";
        HostScript script;
        std::string error;
        EXPECT_FALSE(HostScript::parse(source, script, error));
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(error.rfind("line 5: ", 0), 0u) << error;
        EXPECT_NE(error.find(row.why), std::string::npos) << error;
        // A type line's text may be a password: it is never quoted.
        const bool typed = std::string(row.line).rfind("type ", 0) == 0;
        EXPECT_NE(error.find(typed ? "in \"type ***\"" : row.line), std::string::npos) << error;
        if (typed) {
            EXPECT_EQ(error.find("hello"), std::string::npos) << error;
        }
        // A failure leaves no steps at all, not even the good ones read before the bad line, so a
        // broken script cannot be half run.
        EXPECT_TRUE(script.steps().empty());
    }
}

TEST(HostScriptTest, CommentsAndBlankLinesAreSkippedAndLinesKeepTheirNumbers) {
    HostScript script;
    std::string error;
    ASSERT_TRUE(HostScript::parse("# the new player\r\n\r\n   \n\twait EasyStartScreenState 20\r\n  # indented comment\n"
                                  "tap EasyStartScreen 0\nshot first",
                                  script, error))
        << error;
    ASSERT_EQ(script.steps().size(), 3u);
    EXPECT_EQ(script.steps()[0].line, 4);
    // The stored source has lost its leading tab and its trailing carriage return.
    EXPECT_EQ(script.steps()[0].source, "wait EasyStartScreenState 20");
    EXPECT_EQ(script.steps()[1].line, 6);
    EXPECT_EQ(script.steps()[2].line, 7);
    EXPECT_EQ(script.steps()[1].describe(), "line 6 (tap EasyStartScreen 0)");
    // The same object is parsed into again: its earlier steps are replaced, not added to, so index
    // 0 is now the type step.
    ASSERT_TRUE(HostScript::parse("\ntype LogInScreen 4 secret-pass-1", script, error));
    EXPECT_EQ(script.steps()[0].text, "secret-pass-1");
    // Only the description is masked; the step itself keeps the real text, as the line above
    // shows.
    EXPECT_EQ(script.steps()[0].describe(), "line 2 (type LogInScreen 4 ***)");
    // An empty source is a valid script with no steps, not an error.
    ASSERT_TRUE(HostScript::parse("", script, error));
    EXPECT_TRUE(script.steps().empty());
}

TEST(HostScriptTest, AFileIsLoadedAndAMissingOneIsAnError) {
    testing_support::TempDir folder;
    const std::string path = folder.path() + "path.zvs";
    // The temporary stream is closed at the end of this statement, so the contents are on disk
    // before load() opens the file.
    std::ofstream(path) << "wait HomeScreenState\nrun 2\n";
    HostScript script;
    std::string error;
    ASSERT_TRUE(HostScript::load(path, script, error)) << error;
    EXPECT_EQ(script.steps().size(), 2u);

    std::ofstream(path) << "run 2\nbogus\n";
    EXPECT_FALSE(HostScript::load(path, script, error));
    // Errors from a file carry its path in front of the line number; parse() alone has no path to
    // give.
    EXPECT_EQ(error, path + ": line 2: unknown step \"bogus\" in \"bogus\"");

    EXPECT_FALSE(HostScript::load(folder.path() + "missing.zvs", script, error));
    EXPECT_NE(error.find("cannot read the script"), std::string::npos);
}

}  // namespace
