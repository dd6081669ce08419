/*
 * Starts the built program as a separate process against a fake server and judges it by its exit
 * status, its printed lines and the requests the server counted. What a launch finds depends on
 * two things that outlast it: the writable folder, which carries the session from one launch to
 * the next, and the profile kind set on the server. Tests therefore launch twice on one folder to
 * act as a returning player, and take a new folder to act as a new installation. The order of
 * events within a run is read from the positions of lines in its output.
 */
#include "support/FakeGameServer.h"
#include "support/TempDir.h"
#include "support/CommandRun.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <memory>
#include <regex>
#include <string>
#include <unistd.h>

namespace {

// The built host, headless, against the fake game server: each launch runs
// to its first screen and reports it.
class HostLaunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A server that did not start fails the test, while a host that was not built only skips
        // it.
        ASSERT_TRUE(server.isRunning()) << server.startError();
        if (access(host().c_str(), X_OK) != 0) GTEST_SKIP() << "no host built at " << host();
    }

    static std::string host() { return std::string(ZV_BUILD_DIR) + "/desktop/zevolant"; }

    using Run = testing_support::CommandRun;
    // One launch on the folder, bounded in time.
    Run launch(const std::string& extra = "") {
        // The time limit turns a hanging host into a nonzero status. Extra arguments are joined on
        // directly, so they must begin with a space. Standard error is dropped, leaving only
        // standard output to search.
        const std::string command = "timeout 90 " + host() + " --headless --writable " + folder->path() + " --server " +
                                    server.address() + " --ca-file " + server.caFile() + extra + " 2>/dev/null";
        return testing_support::runCommand(command);
    }
    static bool reportsFirstScreen(const Run& run, const std::string& state) {
        // The words around the state tie the match to its full name. The other two searches only
        // require that the transition time and a size in kB were printed as well.
        return run.output.find("zevolant: first screen " + state + " after ") != std::string::npos &&
               run.output.find("its transition began after ") != std::string::npos &&
               run.output.find(" kB") != std::string::npos;
    }

    testing_support::FakeGameServer server;
    // A new installation's writable folder.
    std::unique_ptr<testing_support::TempDir> folder = std::make_unique<testing_support::TempDir>();
};

TEST_F(HostLaunchTest, ANewGuestStartsOnEasyStartAndReturnsHomeThroughTheSessionCheck) {
    const Run first = launch();
    EXPECT_EQ(first.status, 0) << first.output;
    EXPECT_TRUE(reportsFirstScreen(first, "EasyStartScreenState")) << first.output;
    EXPECT_EQ(server.count("Auth.createSession"), 1u);

    // The same folder again: the saved session is checked and no new one is created, so the
    // createSession count stays at 1.
    const Run second = launch();
    EXPECT_EQ(second.status, 0) << second.output;
    EXPECT_TRUE(reportsFirstScreen(second, "HomeScreenState")) << second.output;
    EXPECT_EQ(server.count("Auth.createSession"), 1u);
    EXPECT_EQ(server.count("Auth.checkSession"), 1u);
}

TEST_F(HostLaunchTest, TheFirstScreenFollowsTheProfileKind) {
    struct Case {
        const char* kind;
        const char* first;
        const char* second;
    };
    // Each row gives the kind, then the first screen of launch one and of launch two. For
    // "hard-prompt" the two differ, so the second launch must see what the first one left behind.
    for (const Case& row : {Case{"user-name", "SignUp2ScreenState", "SignUp2ScreenState"},
                            Case{"hard-prompt", "EasyStartScreenState", "QSLoginHardScreenState"}}) {
        SCOPED_TRACE(row.kind);
        // A new folder for each row; otherwise the second row's first launch would find the first
        // row's session and count as a return.
        folder = std::make_unique<testing_support::TempDir>();
        ASSERT_TRUE(server.setProfileKind(row.kind));
        const Run first = launch();
        EXPECT_EQ(first.status, 0);
        EXPECT_TRUE(reportsFirstScreen(first, row.first)) << first.output;
        const Run second = launch();
        EXPECT_EQ(second.status, 0);
        EXPECT_TRUE(reportsFirstScreen(second, row.second)) << second.output;
    }
}

// With a server a shown state is reached from the launch's first screen,
// after it, so that the screen carries the player the launch loaded.
TEST_F(HostLaunchTest, AShownStateFollowsTheLaunchsFirstScreen) {
    ASSERT_TRUE(server.setProfileKind("authorised"));
    const Run run = launch(" --show SettingsScreenState");
    EXPECT_EQ(run.status, 0) << run.output;
    // Both searches give offsets into one output, so the smaller offset is the line printed
    // earlier.
    const size_t first = run.output.find("zevolant: first screen HomeScreenState after ");
    const size_t shown = run.output.find("zevolant: shows SettingsScreenState (from HomeScreenState)");
    ASSERT_NE(first, std::string::npos) << run.output;
    ASSERT_NE(shown, std::string::npos) << run.output;
    EXPECT_LT(first, shown);

    // A state no transition leads to is refused before the launch.
    const Run unknown = launch(" --show NoSuchState");
    // Status 2 sets a refused argument apart from a run that ended normally with 0.
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.output.find("zevolant: first screen"), std::string::npos) << unknown.output;
}

// A frame report measures home once the launch has settled, and the run
// ends after it.
TEST_F(HostLaunchTest, AFrameReportFollowsTheFirstScreenAndEndsTheRun) {
    ASSERT_TRUE(server.setProfileKind("authorised"));
    ASSERT_EQ(launch().status, 0);  // the session a returning player has
    const Run run = launch(" --frame-report 0.5");
    EXPECT_EQ(run.status, 0) << run.output;
    const size_t first = run.output.find("zevolant: first screen HomeScreenState after ");
    std::smatch match;
    // The groups are, in order, seconds, frames due, shown on time, late, and frames in all. The
    // two literals form one pattern, so the work line must come straight after the report line.
    const std::regex report(
        R"(zevolant: frame report over ([\d.]+) s: (\d+) frames due, (\d+) shown on time, (\d+) late, (\d+) frames\n)"
        R"(zevolant: frame work: median [\d.]+ ms, 95th percentile [\d.]+ ms, most [\d.]+ ms\n)");
    ASSERT_NE(first, std::string::npos) << run.output;
    // The match points into run.output and does not copy it, so the output must stay alive and
    // unchanged while the groups are read.
    ASSERT_TRUE(std::regex_search(run.output, match, report)) << run.output;
    EXPECT_LT(first, static_cast<size_t>(match.position(0)));
    EXPECT_GE(std::stod(match[1]), 0.5);
    const long due = std::stol(match[2]), shown = std::stol(match[3]), late = std::stol(match[4]);
    EXPECT_GT(due, 0);
    // A due frame is either on time or late, so the two counts must add up: 30 due with 28 shown
    // leaves 2 late.
    EXPECT_EQ(shown + late, due);
    // The last count covers all frames done, including late ones and ones brought forward, so it
    // may exceed those shown on time but not fall below them.
    EXPECT_GE(std::stol(match[5]), shown);
}

}  // namespace
