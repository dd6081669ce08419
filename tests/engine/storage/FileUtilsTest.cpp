/*
 * Exercises the file utilities on real files below a temporary folder: finding a name through the
 * search paths, telling files from folders, reading and writing whole files, removing and
 * renaming. The fixture supplies the folder, the captured log and put(), which writes a file and
 * hands back its path. Tests of failing writes compare the target and the folder listing
 * afterwards, because a write must either replace the whole file or leave the old one.
 * Process-wide settings such as the file size limit are restored before the results are checked.
 */
#include "engine/storage/FileUtils.h"

#include "ServicesFixture.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>

namespace {

// Names of the files in a folder, to see that no temporary file is left.
std::vector<std::string> listing(const std::string& folder) {
    // Directory iteration has no defined order, so the names are sorted to make the comparison
    // with a fixed list stable.
    std::vector<std::string> names;
    // Only the last path component is kept, and subfolders are listed by name too, without
    // descending into them.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

class FileUtilsTest : public ServicesTest {};

TEST_F(FileUtilsTest, WritablePathEndsInASlashAndIsCreated) {
    files()->setWritablePath(dir.path() + "nested/writable");
    EXPECT_EQ(files()->getWritablePath(), dir.path() + "nested/writable/");
    EXPECT_TRUE(files()->isDirectoryExist(files()->getWritablePath()));
}

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrderThenTheResourceRoot) {
    put("res/first/shared.png", "first");
    put("res/second/shared.png", "second");
    put("res/second/only-second.png", "2");
    put("res/root-only.txt", "root");
    put("top.txt", "top");
    // The entries are relative and mix forms with and without a trailing slash; lookups accept
    // both, and getSearchPaths returns them exactly as given.
    files()->setSearchPaths({"res/first", "res/second/", "res"});
    EXPECT_EQ(files()->getSearchPaths(), (std::vector<std::string>{"res/first", "res/second/", "res"}));

    EXPECT_EQ(files()->fullPathForFilename("shared.png"), dir.file("res/first/shared.png"));
    EXPECT_EQ(files()->fullPathForFilename("only-second.png"), dir.file("res/second/only-second.png"));
    // The first two folders lack this name, so the third entry answers.
    EXPECT_EQ(files()->fullPathForFilename("root-only.txt"), dir.file("res/root-only.txt"));
    // None of the three entries holds top.txt, so the lookup ends at the folder above res.
    EXPECT_EQ(files()->fullPathForFilename("top.txt"), dir.file("top.txt"));
    EXPECT_EQ(files()->getStringFromFile("shared.png"), "first");

    // Replacing the list changes the order.
    files()->setSearchPaths({"res/second", "res/first"});
    // The same name was resolved to res/first a moment ago, so a result remembered across
    // setSearchPaths would still give "first" here.
    EXPECT_EQ(files()->getStringFromFile("shared.png"), "second");

    // Absolute search paths and names pass through.
    files()->setSearchPaths({dir.file("res/second")});
    EXPECT_EQ(files()->fullPathForFilename("shared.png"), dir.file("res/second/shared.png"));
    // An absolute name comes back unchanged even though nothing exists there, so a non-empty
    // result does not prove that the file exists.
    EXPECT_EQ(files()->fullPathForFilename("/no/such/file"), "/no/such/file");
}

TEST_F(FileUtilsTest, MissingFilesAreLoggedWhileNoticesAreOn) {
    EXPECT_EQ(files()->fullPathForFilename("absent.png"), "");
    EXPECT_TRUE(log.contains("file not found: absent.png"));

    // The line logged above would otherwise make the later check for an empty log fail.
    log.clear();
    files()->setNotifyMissingFiles(false);
    EXPECT_EQ(files()->fullPathForFilename("absent.png"), "");
    EXPECT_EQ(files()->getStringFromFile("absent.png"), "");
    EXPECT_EQ(files()->getStringFromFile(dir.file("absent.png")), "");  // absolute names too
    EXPECT_TRUE(log.lines().empty());

    files()->setNotifyMissingFiles(true);
    EXPECT_EQ(files()->getStringFromFile(dir.file("absent.png")), "");
    EXPECT_TRUE(log.contains("file not found: " + dir.file("absent.png")));
    log.clear();
    EXPECT_FALSE(files()->isFileExist("absent.png"));  // a question, never a notice
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(FileUtilsTest, ExistenceTellsFilesAndFoldersApart) {
    put("folder/file.txt", "x");
    EXPECT_TRUE(files()->isFileExist("folder/file.txt"));
    EXPECT_FALSE(files()->isFileExist("folder"));
    EXPECT_TRUE(files()->isDirectoryExist("folder"));
    EXPECT_FALSE(files()->isDirectoryExist("folder/file.txt"));
    EXPECT_TRUE(files()->isFileExist(dir.file("folder/file.txt")));
    // The file holds the single byte "x". A missing file gives -1, which leaves 0 free to mean an
    // empty file.
    EXPECT_EQ(files()->getFileSize("folder/file.txt"), 1);
    EXPECT_EQ(files()->getFileSize("nothing"), -1);
}

TEST_F(FileUtilsTest, WholeFilesRoundTripTextAndBytes) {
    const std::string text = "line one\nline two\n";
    ASSERT_TRUE(files()->writeStringToFile(text, dir.file("a.txt")));
    EXPECT_EQ(files()->getStringFromFile(dir.file("a.txt")), text);

    // Zero bytes at the start and in the middle show that the length decides how much is stored,
    // not a terminator; the 10 is a line feed that must pass untranslated.
    const unsigned char bytes[] = {0, 1, 2, 255, 0, 10};
    ASSERT_TRUE(files()->writeDataToFile(bytes, sizeof bytes, dir.file("b.bin")));
    EXPECT_EQ(files()->getDataFromFile(dir.file("b.bin")), std::vector<unsigned char>(bytes, bytes + sizeof bytes));

    ASSERT_TRUE(files()->writeStringToFile("", dir.file("empty.txt")));
    // Starting from "stale" shows that reading an empty file succeeds and clears the output,
    // instead of leaving it as it was.
    std::string contents = "stale";
    EXPECT_TRUE(files()->readFile(dir.file("empty.txt"), contents));
    EXPECT_EQ(contents, "");
    EXPECT_FALSE(files()->readFile(dir.file("missing.txt"), contents));

    // Overwriting replaces the whole file and leaves no temporary file.
    ASSERT_TRUE(files()->writeStringToFile("short", dir.file("a.txt")));
    // The old text had 18 bytes and the new one has 5, so writing over it without truncation would
    // leave 13 old bytes behind.
    EXPECT_EQ(files()->getStringFromFile(dir.file("a.txt")), "short");
    EXPECT_EQ(listing(dir.path()), (std::vector<std::string>{"a.txt", "b.bin", "empty.txt"}));
}

TEST_F(FileUtilsTest, FailedWritesLeaveTheOldFileAndNoTemporaryFile) {
    const std::string target = put("keep/settings.xml", "old contents");
    const std::string folder = dir.file("keep");

    // The target's name is taken by a folder: the rename fails.
    files()->createDirectory(dir.file("keep/taken"));
    EXPECT_FALSE(files()->writeStringToFile("new", dir.file("keep/taken")));
    EXPECT_TRUE(files()->isDirectoryExist(dir.file("keep/taken")));
    EXPECT_TRUE(log.contains("cannot write"));

    // The folder of the target does not exist.
    EXPECT_FALSE(files()->writeStringToFile("new", dir.file("keep/none/settings.xml")));
    // A file stands where a folder should be.
    EXPECT_FALSE(files()->writeStringToFile("new", target + "/child"));
    // The name ends in a slash and denotes the existing folder itself, so there is no file name to
    // write to.
    EXPECT_FALSE(files()->writeStringToFile("new", dir.file("keep/")));

    // The disk refuses the data half way (a file size limit).
    struct rlimit previous;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    // Exceeding the size limit raises SIGXFSZ, whose default action ends the process. Once it is
    // ignored, the write call reports an error instead and the utilities can handle it.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = previous;
    // Eight bytes is far below the 4096 written below. Only the soft limit is lowered, because an
    // ordinary process could not raise the hard limit again.
    small.rlim_cur = 8;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept in a variable so that no assertion runs under the limit, where output by
    // the test framework to a file could fail as well.
    const bool written = files()->writeStringToFile(std::string(4096, 'n'), target);
    // The limit goes back before the signal handler does; in the other order, a write between the
    // two calls could still end the process.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(written);

    EXPECT_EQ(files()->getStringFromFile(target), "old contents");
    // One listing covers all the failures above: a leftover from any attempt inside this folder
    // would appear as an extra name.
    EXPECT_EQ(listing(folder), (std::vector<std::string>{"settings.xml", "taken"}));
}

TEST_F(FileUtilsTest, WritesIntoAReadOnlyFolderFailAndKeepTheOldFile) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the super-user";
    const std::string target = put("ro/file.txt", "old");
    // The folder loses its write bit, not the file. Creating or renaming an entry needs write
    // permission on the folder, so a replacement through a temporary file cannot start.
    ASSERT_EQ(chmod(dir.file("ro").c_str(), 0555), 0);
    EXPECT_FALSE(files()->writeStringToFile("new", target));
    // Entries cannot be removed from a folder without write permission, so it is given back before
    // the test ends. The check above is an EXPECT, so this line runs even if it fails.
    chmod(dir.file("ro").c_str(), 0755);
    EXPECT_EQ(files()->getStringFromFile(target), "old");
}

TEST_F(FileUtilsTest, RemovingFilesAndFolders) {
    const std::string file = put("gone.txt", "x");
    EXPECT_TRUE(files()->removeFile(file));
    EXPECT_FALSE(files()->isFileExist(file));
    EXPECT_TRUE(files()->removeFile(file));  // a missing file is no error

    EXPECT_TRUE(files()->createDirectory(dir.file("a/b/c")));
    EXPECT_TRUE(files()->createDirectory(dir.file("a/b/c")));  // exists already
    // A file at the deepest level means that removeDirectory has to clear the whole tree, not just
    // an empty folder.
    put("a/b/c/deep.txt", "x");
    EXPECT_FALSE(files()->removeFile(dir.file("a")));  // a folder is not a file
    EXPECT_TRUE(files()->removeDirectory(dir.file("a")));
    EXPECT_FALSE(files()->isDirectoryExist(dir.file("a")));
    // As with files, removing what is already gone counts as success.
    EXPECT_TRUE(files()->removeDirectory(dir.file("a")));

    put("blocker", "x");
    EXPECT_FALSE(files()->createDirectory(dir.file("blocker/sub")));
    EXPECT_TRUE(files()->renameFile(dir.file("blocker"), dir.file("moved")));
    EXPECT_EQ(files()->getStringFromFile(dir.file("moved")), "x");
}

TEST_F(FileUtilsTest, DestroyingTheInstanceStartsAgainFromDefaults) {
    files()->setSearchPaths({"x"});
    files()->setNotifyMissingFiles(false);
    // Later calls go through files() again and so reach a new instance; a pointer kept from before
    // this line must not be used.
    engine::FileUtils::destroyInstance();
    EXPECT_TRUE(files()->getSearchPaths().empty());
    EXPECT_TRUE(files()->isNotifyMissingFiles());
}
