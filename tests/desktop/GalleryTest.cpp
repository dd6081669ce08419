#include "support/TempDir.h"
#include "support/CommandRun.h"

#include <png.h>

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// scripts/gallery with this build's host, one device class, the pictures
// into a fresh folder.
class GalleryTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (access(host().c_str(), X_OK) != 0) GTEST_SKIP() << "no host built at " << host();
    }

    static std::string host() { return std::string(ZV_BUILD_DIR) + "/desktop/zevolant"; }
    static std::string paths() { return std::string(ZV_SOURCE_DIR) + "/tests/desktop/scripts/gallery/"; }

    using Run = testing_support::CommandRun;
    Run gallery(const std::string& arguments) {
        const std::string command = "timeout 300 " + std::string(ZV_SOURCE_DIR) + "/scripts/gallery --no-build --build-dir " +
                                    ZV_BUILD_DIR + " --out " + out.path() + " --class iphone5 " + arguments + " 2>&1";
        return testing_support::runCommand(command);
    }

    static std::string read(const std::string& path) {
        std::ifstream in(path);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

    // Width and height of a PNG; 0x0 when it cannot be read.
    static std::pair<unsigned, unsigned> sizeOf(const std::string& path) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, path.c_str())) return {0, 0};
        const std::pair<unsigned, unsigned> size{image.width, image.height};
        png_image_free(&image);
        return size;
    }

    testing_support::TempDir out;
};

// A path kept with the gallery, from home through the menu screens and
// back: a picture of the class's frame for each of its shots, and the sheet.
TEST_F(GalleryTest, APathGivesAPictureOfEachShotAtItsClassAndASheet) {
    const Run run = gallery("--path 02-menus");
    ASSERT_EQ(run.status, 0) << run.output;
    std::istringstream lines(read(paths() + "02-menus.zvs"));
    std::vector<std::string> shots;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("shot ", 0) == 0) shots.push_back(line.substr(5));
    ASSERT_FALSE(shots.empty());
    for (const std::string& shot : shots) {
        SCOPED_TRACE(shot);
        EXPECT_EQ(sizeOf(out.path() + "iphone5/02-menus-" + shot + ".png"), std::make_pair(640u, 1136u));
    }
    const auto sheet = sizeOf(out.path() + "sheet-iphone5.png");
    EXPECT_GT(sheet.first, 640u);
    EXPECT_NE(run.output.find("gallery: " + std::to_string(shots.size()) + " screens at iphone5"), std::string::npos)
        << run.output;
}

// Taps at a share of the frame, a shown state, and a path that fails:
// named at the end, the run's status 1, the other paths' pictures kept.
TEST_F(GalleryTest, SharesOfTheFrameAndShownStatesWorkAndAFailingPathIsNamed) {
    testing_support::TempDir folder;
    write(folder.path() + "a-tap.zvs", "# profile-kind: new-guest\nwait EasyStartScreenState 60\n"
                                       "tap-at {W*0.5} {H-W*0.1}\nshot EasyStartScreenState\n");
    write(folder.path() + "b-shown.show", "# profile-kind: authorised\nSettingsScreenState\n");
    write(folder.path() + "c-stuck.zvs", "# profile-kind: new-guest\nwait HomeScreenState 3\nshot HomeScreenState\n");
    const Run run = gallery("--paths-dir " + folder.path());
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(read(out.path() + "iphone5/a-tap.log").find("(tap-at 320.0 1072.0) done"), std::string::npos);
    EXPECT_EQ(sizeOf(out.path() + "iphone5/a-tap-EasyStartScreenState.png"), std::make_pair(640u, 1136u));
    EXPECT_NE(read(out.path() + "iphone5/b-shown.log").find("zevolant: shows SettingsScreenState (from HomeScreenState)"),
              std::string::npos);
    EXPECT_EQ(sizeOf(out.path() + "iphone5/b-shown-SettingsScreenState.png"), std::make_pair(640u, 1136u));
    EXPECT_NE(run.output.find("gallery: FAILED: c-stuck at iphone5"), std::string::npos) << run.output;
    EXPECT_NE(read(out.path() + "iphone5/c-stuck.log").find("(wait HomeScreenState 3) failed"), std::string::npos);
    EXPECT_NE(run.output.find("gallery: 2 screens at iphone5"), std::string::npos) << run.output;
}

}  // namespace
