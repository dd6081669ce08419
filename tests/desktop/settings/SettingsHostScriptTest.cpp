#include "screens/frame/HeaderCtrl.h"
#include "support/FakeGameServer.h"
#include "support/TempDir.h"
#include "support/CommandRun.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testing_support::FakeGameServer;

// The built host, headless, running scripts against fake game servers, as a
// player would go through the settings screen and a tester through the test
// mode.
class SettingsHostScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(first.isRunning()) << first.startError();
        ASSERT_TRUE(first.setProfileKind("authorised"));
        if (access(host().c_str(), X_OK) != 0) GTEST_SKIP() << "no host built at " << host();
        // The shots are kept with the other test pictures, a folder per test.
        shotFolder = std::string(ZV_BUILD_DIR) + "/test-artefacts/" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
        std::error_code ignored;
        std::filesystem::remove_all(shotFolder, ignored);
    }

    static std::string host() { return std::string(ZV_BUILD_DIR) + "/desktop/zevolant"; }

    using Run = testing_support::CommandRun;
    // One host process on the writable folder, bounded in time; the socket
    // channel of `server` (its port is a deployment setting).
    Run launch(const FakeGameServer& server, const std::string& script, const std::string& options,
               const std::string& environment = "") const {
        const std::string command = environment + " ZV_SOCKET_SCHEME=wss ZV_SOCKET_PORT=" + std::to_string(server.socketPort()) +
                                    " ZV_SOCKET_AUTH_KEY=" + server.socketKey() + " timeout 100 " + host() +
                                    " --headless --writable " + writable() + " --script " + script + " --shot-dir " +
                                    shots() + " " + options + " 2>/dev/null";
        return testing_support::runCommand(command);
    }
    // The report without the header's taps, which stay out of every log.
    static std::string shown(const Run& run) {
        std::istringstream lines(run.output);
        std::string out;
        for (std::string line; std::getline(lines, line);)
            if (line.find("tap Header") == std::string::npos) out += line + "\n";
        return out;
    }

    std::string writable() const { return folder.path() + "/writable"; }
    const std::string& shots() const { return shotFolder; }
    std::string readFile(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string write(const std::string& name, const std::string& text) const {
        const std::string path = folder.file(name);
        std::ofstream(path) << text;
        return path;
    }

    // A shot as RGBA pixels; empty when it cannot be read.
    static std::vector<uint8_t> pixels(const std::string& path) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
        image.format = PNG_FORMAT_RGBA;
        std::vector<uint8_t> out(PNG_IMAGE_SIZE(image));
        if (!png_image_finish_read(&image, nullptr, out.data(), 0, nullptr)) return {};
        return out;
    }
    // A shot that shows a screen, not one flat fill: several colours, and a
    // tenth of it at least unlike its first pixel.
    static void expectDrawn(const std::vector<uint8_t>& shot, const std::string& name) {
        ASSERT_FALSE(shot.empty()) << name;
        std::set<uint32_t> colours;
        size_t differing = 0;
        for (size_t i = 0; i + 3 < shot.size(); i += 4) {
            colours.insert(static_cast<uint32_t>(shot[i]) << 16 | static_cast<uint32_t>(shot[i + 1]) << 8 | shot[i + 2]);
            differing += shot[i] != shot[0] || shot[i + 1] != shot[1] || shot[i + 2] != shot[2];
        }
        EXPECT_GE(colours.size(), 16u) << name;
        EXPECT_GT(differing, shot.size() / 4 / 10) << name;
    }
    static std::string lastBody(const FakeGameServer& server, const std::string& target) {
        const auto found = server.requests(target);
        return found.empty() ? "" : found.back().body;
    }

    // Opens the test mode with the header's tap sequence.
    static std::string openTestMode() {
        std::string steps;
        for (int32_t button : zv::HeaderCtrl::testModeTapCodeSetting())
            steps += "tap Header " + std::to_string(button) + "\n";
        return steps + "run 0.5\n";
    }

    FakeGameServer first;
    testing_support::TempDir folder;
    std::string shotFolder;
};

TEST_F(SettingsHostScriptTest, ThePlayerChangesThePictureSwitchesSoundAndSpeedAndSendsFeedback) {
    const std::string feedback = "Scripted words for the team";
    const std::string settings = write("desktop.json", "{\"feedbackText\": \"" + feedback + "\"}");
    const std::string script = std::string(ZV_SOURCE_DIR) + "/tests/desktop/scripts/settings-round-trip.zvs";
    const Run run = launch(first, script, "--server " + first.address() + " --ca-file " + first.caFile() +
                                              " --desktop-settings " + settings);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("all 24 steps done"), std::string::npos) << run.output;

    std::map<std::string, std::vector<uint8_t>> shot;
    for (const char* name : {"settings", "gallery", "settings-new-picture", "settings-sound-off-faster"}) {
        shot[name] = pixels(shots() + name + ".png");
        expectDrawn(shot[name], name);
    }
    EXPECT_NE(shot["settings"], shot["settings-new-picture"]) << "the new picture shows";

    // The picture: downloaded, named to the server, the profile read again.
    ASSERT_EQ(first.count("Auth.updateAvatar"), 1u);
    const std::string update = lastBody(first, "Auth.updateAvatar");
    const size_t at = update.find("\"filename\":\"");
    ASSERT_NE(at, std::string::npos) << update;
    const std::string file = update.substr(at + 12, update.find('"', at + 12) - at - 12);
    EXPECT_FALSE(file.empty());
    EXPECT_TRUE(std::ifstream(writable() + "/" + file).good()) << file;
    const auto requests = first.requests();
    bool profileAfter = false;
    for (size_t i = 0, seen = 0; i < requests.size(); ++i) {
        if (requests[i].target == "Auth.updateAvatar") seen = 1;
        if (seen && requests[i].target == "Auth.getMyProfile") profileAfter = true;
    }
    EXPECT_TRUE(profileAfter);

    // Sound ends off; the speed went to the server; the feedback too, and
    // nowhere else.
    EXPECT_NE(readFile(writable() + "/data-store.json").find("\"zV.settings.soundEnabled\":\"0\""), std::string::npos);
    ASSERT_EQ(first.count("Game.setDefaultSpeed"), 1u);
    EXPECT_NE(lastBody(first, "Game.setDefaultSpeed").find("\"value\":\"faster\""), std::string::npos);
    ASSERT_EQ(first.count("Auth.sendFeedback"), 1u);
    EXPECT_NE(lastBody(first, "Auth.sendFeedback").find(feedback), std::string::npos);
    EXPECT_EQ(run.output.find(feedback), std::string::npos);
    EXPECT_EQ(readFile(writable() + "/desktop-java-part.log").find(feedback), std::string::npos);
}

TEST_F(SettingsHostScriptTest, TheTestModeSwitchesServersAcrossARestart) {
    FakeGameServer second;
    ASSERT_TRUE(second.isRunning()) << second.startError();
    ASSERT_TRUE(second.setProfileKind("authorised"));
    // One bundle trusts both servers' authorities.
    const std::string bundle = write("ca-bundle.pem", readFile(first.caFile()) + "\n" + readFile(second.caFile()));
    // Frame pixels at 1080x1920: the second server's radio button, then Save in the top-left corner.
    const std::string choose = write("choose.script", "wait HomeScreenState 60\n" + openTestMode() +
                                                          "shot test-mode\n"
                                                          "tap-at 540 533\n"
                                                          "run 0.5\n"
                                                          "shot second-chosen\n"
                                                          "tap-at 108 108\n"
                                                          "run 1\n"
                                                          "shot saved\n");
    // The test mode's servers are the two fake ones.
    const std::string servers = "ZV_TEST_SERVERS=" + first.address() + "," + second.address();
    const Run before = launch(first, choose, "--server " + first.address() + " --ca-file " + bundle, servers);
    ASSERT_EQ(before.status, 0) << shown(before);
    for (const char* name : {"test-mode", "second-chosen", "saved"}) expectDrawn(pixels(shots() + name + ".png"), name);
    EXPECT_EQ(second.requests().size(), 0u);
    const std::string stored = readFile(writable() + "/UserDefault.xml");
    EXPECT_NE(stored.find(second.address()), std::string::npos) << stored;

    // A new process without a server given reads the stored one.
    const size_t firstBefore = first.requests().size();
    const std::string again = write("again.script", "wait HomeScreenState 60\n"
                                                    "run 2\n"
                                                    "shot second-home\n" +
                                                        openTestMode() + "shot test-mode-second\n");
    const Run after = launch(second, again, "--ca-file " + bundle, servers);
    ASSERT_EQ(after.status, 0) << shown(after);
    expectDrawn(pixels(shots() + "second-home.png"), "second-home");
    EXPECT_EQ(first.requests().size(), firstBefore) << "the first server hears nothing after the restart";
    EXPECT_GE(second.count("Auth.createSession"), 1u) << "the emptied session is made anew";
    EXPECT_GE(second.count("Auth.getMyProfile"), 1u);
    size_t accepted = 0;
    for (const auto& attempt : second.socketSubscriptionAttempts()) accepted += attempt.second ? 1 : 0;
    EXPECT_GE(accepted, 1u) << "the push channel is the second server's";
    // After the restart the test mode shows the second server chosen: its
    // server rows look as they did once it was tapped, not as at first.
    const auto rows = [](const std::vector<uint8_t>& shot) {
        const size_t row = 1080 * 4;
        return shot.size() < 600 * row ? std::vector<uint8_t>()
                                       : std::vector<uint8_t>(shot.begin() + 320 * row, shot.begin() + 590 * row);
    };
    const std::vector<uint8_t> chosenRows = rows(pixels(shots() + "second-chosen.png"));
    ASSERT_FALSE(chosenRows.empty());
    EXPECT_EQ(rows(pixels(shots() + "test-mode-second.png")), chosenRows);
    EXPECT_NE(rows(pixels(shots() + "test-mode.png")), chosenRows);
}

}  // namespace
