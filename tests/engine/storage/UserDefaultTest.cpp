/*
 * Checks the settings store, which answers from memory and writes its changes to an XML file in
 * the writable folder. Most tests set values, drop the singletons to imitate a new process, and
 * read the values back from that file. Others put a damaged, replaced or unwritable file in its
 * place to see what survives. The last one writes from several threads at once.
 */
#include "engine/storage/UserDefault.h"

#include "ServicesFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using engine::UserDefault;

class UserDefaultTest : public ServicesTest {
protected:
    // The instance is looked up on each call, so a test can go on using settings() after restart()
    // has destroyed the previous one.
    static UserDefault* settings() { return UserDefault::getInstance(); }

    // A new process: fresh file utilities pointing at the same folder.
    void restart() {
        // The settings go first, so they never outlive the file utilities that give access to
        // their file.
        UserDefault::destroyInstance();
        engine::FileUtils::destroyInstance();
        // The new file utilities do not know the test folder. It must be set before settings() is
        // next called, or the store would look for its file elsewhere.
        files()->setWritablePath(dir.path());
    }
};

TEST_F(UserDefaultTest, MissingKeysGiveTheDefaults) {
    EXPECT_EQ(settings()->getStringForKey("zv.server.address"), "");
    EXPECT_EQ(settings()->getStringForKey("zv.server.address", "fallback"), "fallback");
    EXPECT_FALSE(settings()->getBoolForKey("zV.firstRun"));
    EXPECT_TRUE(settings()->getBoolForKey("zV.firstRun", true));
    EXPECT_EQ(settings()->getIntegerForKey("countPlayedGames", 3), 3);
    EXPECT_EQ(settings()->getFloatForKey("f", 1.5f), 1.5f);
    EXPECT_EQ(settings()->getDoubleForKey("d", 2.5), 2.5);
    EXPECT_FALSE(settings()->hasKey("anything"));
    // Asking with a default does not store that default, so reads alone never create the file.
    EXPECT_FALSE(files()->isFileExist(settings()->getFilePath()));  // nothing written yet
}

TEST_F(UserDefaultTest, EveryTypeSurvivesARestart) {
    settings()->setStringForKey("zv.server.address", "game.example.test");
    // Outer spaces, markup characters and quotes would be lost or break the XML if they were
    // trimmed or left unescaped.
    settings()->setStringForKey("SIGNUP2SCREEN.USER_NAME", "  spaced <name> & \"quotes\"  ");
    settings()->setStringForKey("empty", "");
    settings()->setBoolForKey("zV.firstRun", true);
    settings()->setBoolForKey("off", false);
    settings()->setIntegerForKey("countPlayedGames", -42);
    settings()->setFloatForKey("ratio", 0.1f);
    settings()->setDoubleForKey("precise", 0.1);
    settings()->setStringForKey("1 odd key with spaces", "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(settings()->getFilePath(), dir.file("UserDefault.xml"));

    restart();
    EXPECT_EQ(settings()->getStringForKey("zv.server.address"), "game.example.test");
    EXPECT_EQ(settings()->getStringForKey("SIGNUP2SCREEN.USER_NAME"), "  spaced <name> & \"quotes\"  ");
    // An empty string is also what a missing key gives without a default, so presence is tested
    // separately, and the next line passes a default that must not be used.
    EXPECT_TRUE(settings()->hasKey("empty"));
    EXPECT_EQ(settings()->getStringForKey("empty", "default"), "");
    EXPECT_TRUE(settings()->getBoolForKey("zV.firstRun"));
    // The default is the opposite of the stored value, so a lost key would show.
    EXPECT_FALSE(settings()->getBoolForKey("off", true));
    EXPECT_EQ(settings()->getIntegerForKey("countPlayedGames"), -42);
    // The comparison is exact, so the stored text needs enough digits to restore the same float;
    // the same holds for the double below.
    EXPECT_EQ(settings()->getFloatForKey("ratio"), 0.1f);
    EXPECT_EQ(settings()->getDoubleForKey("precise"), 0.1);
    EXPECT_EQ(settings()->getStringForKey("1 odd key with spaces"), "\xC3\xA9t\xC3\xA9");
}

TEST_F(UserDefaultTest, DeletedKeysAreGoneAfterARestart) {
    settings()->setStringForKey("zV.session", "abc");
    settings()->setStringForKey("keep", "1");
    settings()->deleteValueForKey("zV.session");
    // Deleting a key that was never set does no harm.
    settings()->deleteValueForKey("never-set");
    EXPECT_EQ(settings()->getStringForKey("zV.session", "none"), "none");
    restart();
    EXPECT_FALSE(settings()->hasKey("zV.session"));
    EXPECT_EQ(settings()->getStringForKey("keep"), "1");
}

TEST_F(UserDefaultTest, TextThatIsNotOfTheAskedTypeGivesTheDefault) {
    settings()->setStringForKey("n", "12abc");
    settings()->setStringForKey("b", "1");
    // The whole text has to be a number: "12abc" gives the default 7, not the leading 12.
    EXPECT_EQ(settings()->getIntegerForKey("n", 7), 7);
    EXPECT_EQ(settings()->getDoubleForKey("n", 7.5), 7.5);
    EXPECT_TRUE(settings()->getBoolForKey("b", true));
    settings()->setIntegerForKey("n", 12);
    // Values carry no fixed type, so an integer replaces the earlier string under the same key and
    // can be read as text.
    EXPECT_EQ(settings()->getStringForKey("n"), "12");
}

TEST_F(UserDefaultTest, ReloadReadsTheFileAgain) {
    settings()->setStringForKey("a", "1");
    // Another writer replaces the file; reload sees it.
    put("UserDefault.xml",
        "<?xml version=\"1.0\"?><userDefaultRoot><entry key=\"a\">2</entry><entry key=\"b\">3</entry>"
        "</userDefaultRoot>");
    // The store keeps answering from memory, so a change made to the file by others stays unseen
    // until reload().
    EXPECT_EQ(settings()->getStringForKey("a"), "1");
    settings()->reload();
    EXPECT_EQ(settings()->getStringForKey("a"), "2");
    EXPECT_EQ(settings()->getStringForKey("b"), "3");
}

TEST_F(UserDefaultTest, AnUnreadableFileStartsEmptyWithALogLine) {
    // The file is put in place before the test first calls settings(), so it is met on first
    // loading.
    put("UserDefault.xml", "<userDefaultRoot><entry key=\"a\">1</entry>");  // cut short
    // The entry for "a" is complete in the damaged text but is dropped with the rest; a file that
    // cannot be parsed gives no values.
    EXPECT_EQ(settings()->getStringForKey("a", "default"), "default");
    EXPECT_TRUE(log.contains("UserDefault"));
    // The next change writes a complete new file over the damaged one, as the restart below shows.
    settings()->setStringForKey("a", "fresh");
    restart();
    EXPECT_EQ(settings()->getStringForKey("a"), "fresh");
}

TEST_F(UserDefaultTest, AFailedWriteKeepsTheValueForTheRun) {
    settings()->setStringForKey("a", "1");
    // The settings file's name is taken by a folder: every write fails.
    files()->removeFile(settings()->getFilePath());
    // The old file had to go first, since a folder cannot be created under a name that a file
    // still holds.
    files()->createDirectory(settings()->getFilePath());
    settings()->setStringForKey("a", "2");
    EXPECT_EQ(settings()->getStringForKey("a"), "2");
    EXPECT_TRUE(log.contains("settings kept in memory only"));
}

TEST_F(UserDefaultTest, ConcurrentWritersAllLand) {
    // Four threads with 25 keys each make 100 entries. A key such as t2k7 holds 2 * 1000 + 7 =
    // 2007, so a value stored under the wrong key is noticed.
    constexpr int kThreads = 4;
    constexpr int kKeys = 25;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int k = 0; k < kKeys; ++k) {
                const std::string key = "t" + std::to_string(t) + "k" + std::to_string(k);
                UserDefault::getInstance()->setIntegerForKey(key, t * 1000 + k);
                // The result is ignored; the read is there to run while other threads are writing.
                UserDefault::getInstance()->getIntegerForKey(key);
            }
        });
    }
    // All threads must finish before restart(), which destroys the instance they use.
    for (auto& thread : threads) thread.join();
    // Reading after a restart checks the file, where an update lost between two overlapping writes
    // would show as the default -1, a value no thread writes.
    restart();
    for (int t = 0; t < kThreads; ++t)
        for (int k = 0; k < kKeys; ++k)
            EXPECT_EQ(settings()->getIntegerForKey("t" + std::to_string(t) + "k" + std::to_string(k), -1),
                      t * 1000 + k);
}
