/*
 * Checks that file lookups are remembered, and that a remembered answer is dropped when a change
 * could make it wrong. The fixture lays out small files in a temporary folder, and the tests
 * compare both the path found and the engine's count of existence checks: an unchanged count means
 * the answer came from memory. Changes made through the engine must be noticed at once. Changes
 * made directly on the disk go unannounced, and the last two tests cover how those are handled.
 */
#include "engine/storage/FileUtils.h"

#include "ServicesFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

namespace {

// A lookup before and after one change, on the files laid out by the
// fixture. Paths are below the temporary folder; "" is not found.
struct LookupChange {
    const char* what;
    const char* name;
    // Picks the lookup: true asks for a directory, false for a file. Both give an empty string
    // when nothing is found.
    bool folder;
    // The one change under test, made through the engine's own calls so that it has the chance to
    // forget what it remembered.
    std::function<void(engine::FileUtils*, const testing_support::TempDir&)> change;
    const char* before;
    const char* after;
};

}  // namespace

// Gives each test the same files and search paths, and can restore them in the middle of a test.
class FileLookupCacheTest : public ServicesTest {
protected:
    void SetUp() override {
        // The base comes first, since the layout needs its temporary folder and its file services.
        ServicesTest::SetUp();
        layOut();
    }

    // Device folders, two search paths holding one name, a resource root
    // elsewhere; the search paths of a device.
    void layOut() {
        place("res/iphone5/logo.png", "5");
        place("res/iphone6/logo.png", "6");
        place("res/iphone5/badge.png", "5");
        place("badge.png", "root");
        place("res/a/x.png", "a");
        place("res/b/x.png", "b");
        place("res/b/only-b.png", "b");
        place("res/c/only-c.png", "c");
        place("other/res/a/x.png", "other");
        std::filesystem::create_directories(dir.file("res/b/sub"));
        std::filesystem::create_directories(dir.file("res/b/nested"));
        // Order decides the winner: x.png lies in both res/a and res/b and is found in res/a.
        // res/iphone6 and res/c are left out on purpose, so that a test can bring them in.
        files()->setSearchPaths({"res/iphone5", "res/a", "res/b"});
    }

    // Straight to the disk: the layout needs no safe write.
    void place(const std::string& name, const std::string& contents) {
        const std::filesystem::path path(dir.file(name));
        // Opening a stream does not create missing folders, so they are made first.
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << contents;
    }

    // Everything back as SetUp left it, on fresh engine services.
    void startAgain() {
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove_all(entry.path());
        // The base versions are named outright, so the override in this class does not run and lay
        // out the files twice. The teardown here pairs with the earlier set-up, and the new set-up
        // is paired by the test's own teardown.
        ServicesTest::TearDown();
        ServicesTest::SetUp();
        layOut();
    }

    std::string lookUp(const std::string& name, bool folder) {
        return folder ? files()->fullPathForDirectory(name) : files()->findFullPath(name);
    }

    // An empty expectation stays empty instead of becoming a path, to match what a failed lookup
    // returns.
    std::string expected(const char* path) const { return *path ? dir.file(path) : std::string(); }

    std::uint64_t checks() const { return files()->getExistenceChecks(); }
};

TEST_F(FileLookupCacheTest, AnswersAfterEachChangeAsAFreshLookupWould) {
    using Files = engine::FileUtils;
    using Dir = testing_support::TempDir;
    // The rows cover three ways an answer goes stale. A better match appears: only-b.png is found
    // in res/b until one is written to res/a, which is searched earlier. The match goes away: with
    // res/a/x.png removed, res/b/x.png takes over. Or a remembered miss becomes a hit, as with
    // fresh.png.
    const LookupChange cases[] = {
        {"search paths reordered", "x.png", false,
         [](Files* f, const Dir&) { f->setSearchPaths({"res/b", "res/a"}); }, "res/a/x.png", "res/b/x.png"},
        {"device folder changed", "logo.png", false,
         [](Files* f, const Dir&) { f->setSearchPaths({"res/iphone6", "res/a", "res/b"}); },
         "res/iphone5/logo.png", "res/iphone6/logo.png"},
        {"device folder without the picture falls back to the root", "badge.png", false,
         [](Files* f, const Dir&) { f->setSearchPaths({"res/iphone6", "res/a", "res/b"}); },
         "res/iphone5/badge.png", "badge.png"},
        {"search path put in front", "x.png", false, [](Files* f, const Dir&) { f->addSearchPath("res/b", true); },
         "res/a/x.png", "res/b/x.png"},
        {"search path added at the back", "only-c.png", false,
         [](Files* f, const Dir&) { f->addSearchPath("res/c"); }, "", "res/c/only-c.png"},
        {"resource root moved", "x.png", false,
         [](Files* f, const Dir& d) { f->setResourceRootPath(d.file("other")); }, "res/a/x.png",
         "other/res/a/x.png"},
        {"file written in an earlier search path", "only-b.png", false,
         [](Files* f, const Dir& d) { f->writeStringToFile("a", d.file("res/a/only-b.png")); }, "res/b/only-b.png",
         "res/a/only-b.png"},
        {"missing file written", "fresh.png", false,
         [](Files* f, const Dir& d) {
             const unsigned char byte = 1;
             f->writeDataToFile(&byte, 1, d.file("res/b/fresh.png"));
         },
         "", "res/b/fresh.png"},
        {"file written below a search path", "nested/deep.png", false,
         [](Files* f, const Dir& d) { f->writeStringToFile("deep", d.file("res/b/nested/deep.png")); }, "",
         "res/b/nested/deep.png"},
        {"property list written", "table.plist", false,
         [](Files* f, const Dir& d) { f->writeValueMapToFile(engine::ValueMap(), d.file("res/a/table.plist")); }, "",
         "res/a/table.plist"},
        {"file removed", "x.png", false, [](Files* f, const Dir& d) { f->removeFile(d.file("res/a/x.png")); },
         "res/a/x.png", "res/b/x.png"},
        {"file renamed away", "x.png", false,
         [](Files* f, const Dir& d) { f->renameFile(d.file("res/a/x.png"), d.file("res/a/y.png")); }, "res/a/x.png",
         "res/b/x.png"},
        {"folder renamed", "x.png", false,
         [](Files* f, const Dir& d) { f->renameFile(d.file("res/a"), d.file("res/z")); }, "res/a/x.png",
         "res/b/x.png"},
        {"folder removed", "x.png", false, [](Files* f, const Dir& d) { f->removeDirectory(d.file("res/a")); },
         "res/a/x.png", "res/b/x.png"},
        {"folder created in an earlier search path", "sub", true,
         [](Files* f, const Dir& d) { f->createDirectory(d.file("res/a/sub")); }, "res/b/sub", "res/a/sub"},
    };
    for (const LookupChange& row : cases) {
        SCOPED_TRACE(row.what);
        // Changes such as a removed folder would otherwise carry over into the next row.
        startAgain();

        EXPECT_EQ(lookUp(row.name, row.folder), expected(row.before));
        // The count is taken after the first lookup, which may go to the disk; the repeat must
        // leave it as it is.
        std::uint64_t asked = checks();
        EXPECT_EQ(lookUp(row.name, row.folder), expected(row.before));
        EXPECT_EQ(checks(), asked) << "the second lookup went to the disk";

        row.change(files(), dir);
        EXPECT_EQ(lookUp(row.name, row.folder), expected(row.after));
        // Forgetting is not enough: the new answer has to be remembered in its turn.
        asked = checks();
        EXPECT_EQ(lookUp(row.name, row.folder), expected(row.after));
        EXPECT_EQ(checks(), asked) << "the lookup after the change was not kept";
    }
}

TEST_F(FileLookupCacheTest, AWriteForgetsOnlyTheNamesItMayAnswer) {
    EXPECT_EQ(files()->findFullPath("x.png"), dir.file("res/a/x.png"));
    EXPECT_EQ(files()->findFullPath("nested/x.png"), "");
    EXPECT_EQ(files()->findFullPath("logo.png"), dir.file("res/iphone5/logo.png"));
    const std::uint64_t asked = checks();

    // Neither path could answer x.png or logo.png, so both must still come from memory. A cache
    // emptied on each write would raise the count.
    ASSERT_TRUE(files()->writeStringToFile("settings", dir.file("settings.plist")));
    ASSERT_TRUE(files()->removeFile(dir.file("res/b/only-b.png")));
    EXPECT_EQ(files()->findFullPath("x.png"), dir.file("res/a/x.png"));
    EXPECT_EQ(files()->findFullPath("logo.png"), dir.file("res/iphone5/logo.png"));
    EXPECT_EQ(checks(), asked);

    // This turns a remembered miss into a hit. The bare x.png shares the last part of the name but
    // must still resolve to res/a; here the answers are compared, not the count.
    ASSERT_TRUE(files()->writeStringToFile("n", dir.file("res/b/nested/x.png")));
    EXPECT_EQ(files()->findFullPath("nested/x.png"), dir.file("res/b/nested/x.png"));
    EXPECT_EQ(files()->findFullPath("x.png"), dir.file("res/a/x.png"));
    EXPECT_EQ(files()->findFullPath("logo.png"), dir.file("res/iphone5/logo.png"));
}

TEST_F(FileLookupCacheTest, MissingFilesAreRememberedAndStillNoticedEachTime) {
    EXPECT_EQ(files()->fullPathForFilename("absent.png"), "");
    const std::uint64_t asked = checks();
    EXPECT_EQ(files()->fullPathForFilename("absent.png"), "");
    EXPECT_FALSE(files()->isFileExist("absent.png"));
    EXPECT_EQ(files()->getStringFromFile("absent.png"), "");
    EXPECT_EQ(checks(), asked);
    // Four calls ask for the missing name and exactly three lines are expected, so answering from
    // memory must not silence the message.
    const auto lines = log.lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("file not found: absent.png") != std::string::npos; }),
              3);
}

TEST_F(FileLookupCacheTest, FilesAndFoldersOfOneNameAreKeptApart) {
    // res/a is searched before res/b, so the file is met first. The directory lookup has to pass
    // over it and find the folder in res/b.
    put("res/a/sub", "a file named like the folder");
    EXPECT_EQ(files()->fullPathForDirectory("sub"), dir.file("res/b/sub"));
    EXPECT_EQ(files()->findFullPath("sub"), dir.file("res/a/sub"));
    EXPECT_TRUE(files()->isDirectoryExist("sub"));
    EXPECT_TRUE(files()->isFileExist("sub"));
}

TEST_F(FileLookupCacheTest, AbsoluteNamesAlwaysAskTheDisk) {
    const std::string path = dir.file("res/a/late.png");
    // If this miss were remembered, the file written next behind the engine's back would stay
    // invisible.
    EXPECT_FALSE(files()->isFileExist(path));
    // Written by something other than the engine.
    std::ofstream(path) << "late";
    const std::uint64_t asked = checks();
    EXPECT_TRUE(files()->isFileExist(path));
    EXPECT_GT(checks(), asked);
    EXPECT_EQ(files()->getStringFromFile(path), "late");
}

TEST_F(FileLookupCacheTest, AFileGoneBehindTheEnginesBackIsLookedForAgain) {
    place("res/b/logo.png", "b");
    EXPECT_EQ(files()->getStringFromFile("logo.png"), "5");
    std::filesystem::remove(dir.file("res/iphone5/logo.png"));
    // The remembered path no longer opens, so the name is searched again and the copy in res/b is
    // read.
    EXPECT_EQ(files()->getStringFromFile("logo.png"), "b");
    EXPECT_EQ(files()->findFullPath("logo.png"), dir.file("res/b/logo.png"));
    std::filesystem::remove(dir.file("res/b/logo.png"));
    EXPECT_EQ(files()->getStringFromFile("logo.png"), "");
    EXPECT_TRUE(log.contains("file not found: " + dir.file("res/b/logo.png")));
    // After the failed read the dead path must not be handed out again.
    EXPECT_EQ(files()->findFullPath("logo.png"), "");

    // Contents of different length tell the copies apart: 1 byte in res/a, 3 in res/b.
    place("res/b/x.png", "bee");
    EXPECT_EQ(files()->getFileSize("x.png"), 1);
    std::filesystem::remove(dir.file("res/a/x.png"));
    EXPECT_EQ(files()->getFileSize("x.png"), 3);
}
