#include "desktop/script/HostScript.h"

#include "support/EngineHarness.h"
#include "support/FakeGameServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <png.h>
#include <rapidjson/document.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 360;
constexpr int kHeight = 640;
constexpr const char* kEmail = "new.player@example.org";
constexpr const char* kPassword = "secret-pass-1";
constexpr const char* kNickname = "Newbie7";
constexpr const char* kPeer = "p106";  // Femi

std::string scriptPath() { return std::string(ZV_SOURCE_DIR) + "/tests/desktop/scripts/new-player.zvs"; }
std::string host() { return std::string(ZV_BUILD_DIR) + "/desktop/zevolant"; }

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Picture {
    unsigned width = 0;
    unsigned height = 0;
    std::vector<uint8_t> rgba;
};

bool readPng(const std::string& path, Picture& picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGBA;
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr)) return false;
    picture.width = image.width;
    picture.height = image.height;
    return true;
}

// Distinct colours, counted up to `enough`.
size_t colours(const Picture& picture, size_t enough) {
    std::set<uint32_t> seen;
    for (size_t i = 0; i + 3 < picture.rgba.size() && seen.size() < enough; i += 4)
        seen.insert(uint32_t(picture.rgba[i]) << 16 | uint32_t(picture.rgba[i + 1]) << 8 | picture.rgba[i + 2]);
    return seen.size();
}

// The built host runs the new player's script headless against the fake
// game server, with roster player Femi accepting invitations at once: from
// the launch through a single game, both sign-up steps, adding Femi by
// nickname and a new game with Femi up to its question screen.
class NewPlayerPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.isRunning()) << server.startError();
        if (access(host().c_str(), X_OK) != 0) GTEST_SKIP() << "no host built at " << host();
        std::string error;
        ASSERT_TRUE(desktop::HostScript::load(scriptPath(), script, error)) << error;
        ASSERT_TRUE(server.rosterAcceptsAtOnce(kPeer, true));
        std::error_code ignored;
        std::filesystem::remove_all(shotFolder, ignored);
        std::filesystem::create_directories(folder.path() + "app", ignored);
    }

    // The run, bounded in time; stdout and stderr.
    int run(std::string& output, std::string& log) {
        const std::string logPath = folder.path() + "host-log.txt";
        // The push channel too, as scripts/run gives it.
        const std::string channel = "ZV_SOCKET_SCHEME=wss ZV_SOCKET_PORT=" + std::to_string(server.socketPort()) +
                                    " ZV_SOCKET_AUTH_KEY=" + server.socketKey() + " ";
        const std::string command = channel + "timeout 400 " + host() + " --headless --frame-size " + std::to_string(kWidth) +
                                    "x" + std::to_string(kHeight) + " --writable " + folder.path() + "app --server " +
                                    server.address() + " --ca-file " + server.caFile() + " --script " + scriptPath() +
                                    " --shot-dir " + shotFolder + " 2>" + logPath;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return -1;
        std::array<char, 4096> buffer{};
        while (fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
        const int status = pclose(pipe);
        log = readFile(logPath);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The "sid" of the first call of that target, read from its body.
    std::string sidOf(const std::string& target) {
        for (const auto& request : server.requests(target)) {
            rapidjson::Document body;
            body.Parse(request.body.c_str());
            if (body.IsObject() && body.HasMember("args") && body["args"].IsObject() &&
                body["args"].HasMember("sid") && body["args"]["sid"].IsString())
                return body["args"]["sid"].GetString();
        }
        return {};
    }

    testing_support::FakeGameServer server;
    testing_support::TempDir folder;
    // Kept with the other test pictures, to look at.
    const std::string shotFolder = testing_support::EngineHarness::artefactsFolder() + "new-player-path/";
    desktop::HostScript script;
};

TEST_F(NewPlayerPathTest, ANewPlayerSignsUpAddsAFriendAndStartsAGameWithThem) {
    std::string output, log;
    const int status = run(output, log);
    ASSERT_EQ(status, 0) << output << "\n--- host log (end) ---\n"
                         << log.substr(log.size() > 6000 ? log.size() - 6000 : 0);

    // Every step was reached, in order, and the whole script.
    size_t at = 0;
    for (const desktop::HostScript::Step& step : script.steps()) {
        const std::string line = "zevolant script: " + step.describe() + " done\n";
        const size_t found = output.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << output;
        at = found + line.size();
    }
    EXPECT_NE(output.find("zevolant script: all " + std::to_string(script.steps().size()) + " steps done"),
              std::string::npos);

    // Each shot is a picture of the frame with a screen on it.
    size_t shots = 0;
    for (const desktop::HostScript::Step& step : script.steps()) {
        if (step.kind != desktop::HostScript::Kind::Shot) continue;
        ++shots;
        SCOPED_TRACE(step.name);
        Picture picture;
        ASSERT_TRUE(readPng(shotFolder + step.name, picture));
        EXPECT_EQ(picture.width, static_cast<unsigned>(kWidth));
        EXPECT_EQ(picture.height, static_cast<unsigned>(kHeight));
        EXPECT_GE(colours(picture, 16), 16u);
    }
    EXPECT_GE(shots, 8u);

    // The server holds the new player: the account with its nickname, the
    // friendship with Femi and the new game against her.
    rapidjson::Document account;
    account.Parse(server.account(kEmail).c_str());
    ASSERT_TRUE(account.IsObject()) << server.account(kEmail);
    EXPECT_STREQ(account["nickname"].GetString(), kNickname);
    EXPECT_EQ(account["authLevel"].GetInt(), 1);
    EXPECT_EQ(account["userNameRequired"].GetInt(), 0);

    const std::string sid = sidOf("Auth.register");
    ASSERT_FALSE(sid.empty());
    EXPECT_EQ(sidOf("GameWithFriend.startNewGame"), sid);
    rapidjson::Document session;
    session.Parse(server.sessionState(sid).c_str());
    ASSERT_TRUE(session.IsObject());
    EXPECT_STREQ(session["profile"]["nickname"].GetString(), kNickname);
    EXPECT_STREQ(session["profile"]["email"].GetString(), kEmail);
    bool friendAccepted = false;
    for (const auto& record : session["friends"].GetArray())
        if (std::string(record["id"].GetString()) == kPeer)
            friendAccepted = record["status"].IsNull() || std::string(record["status"].GetString()).empty();
    EXPECT_TRUE(friendAccepted) << server.sessionState(sid);
    size_t gamesWithPeer = 0;
    for (const auto& game : session["games"].GetArray())
        if (std::string(game["friend"]["id"].GetString()) == kPeer &&
            std::string(game["stage"].GetString()) == "wait")
            ++gamesWithPeer;
    EXPECT_EQ(gamesWithPeer, 1u) << server.sessionState(sid);
    EXPECT_EQ(server.count("Friends.addFriend"), 1u);
    EXPECT_EQ(server.count("GameWithFriend.startNewGame"), 1u);

    // Neither the password, the session id nor the feed key reached a log.
    for (const std::string& text : {output, log, server.log(), readFile(folder.path() + "app/desktop-java-part.log")}) {
        EXPECT_EQ(text.find(kPassword), std::string::npos);
        EXPECT_EQ(text.find(sid), std::string::npos);
        EXPECT_EQ(text.find(server.socketKey()), std::string::npos);
    }
}

}  // namespace
