/*
 * Checks zv::DataStore, a shared key-value store with two layers: items of the current run, kept
 * in memory, and persisted items, written to data-store.json in the writable folder. The last
 * argument of setItem picks the layer, and a lookup prefers the run's item. A persisted write is
 * in the file by the time setItem returns, so the tests compare the raw text; reload stands in for
 * a restart.
 */
#include "core/config/DataStore.h"
#include "support/EngineFixture.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"

#include "engine/storage/FileUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

class DataStoreTest : public testing_support::EngineFixture {
protected:
    zv::DataStore* store() { return zv::DataStore::getInstance(); }

    std::string path() { return writablePath() + "data-store.json"; }
    std::string onDisk() {
        std::ifstream in(path(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void putOnDisk(const std::string& text) { std::ofstream(path(), std::ios::binary) << text; }
};

TEST_F(DataStoreTest, TheFileAppearsWithTheFirstPersistedItemAndHoldsOnlyThose) {
    store()->setItem("zV.run", "r", false);
    EXPECT_EQ(store()->getItem("zV.absent", "dflt"), "dflt");
    EXPECT_FALSE(store()->isItemExists("zV.absent"));
    EXPECT_FALSE(std::filesystem::exists(path()));

    store()->setItem("zV.showOnce.stats", "1", true);
    // Looking up absent keys added nothing to the file.
    EXPECT_EQ(onDisk(), "{\"zV.showOnce.stats\":\"1\"}");
    store()->setItem("levelup_message_shown_42", "0", true);
    // Members stand in the order they were added, not sorted, and without spaces between them.
    EXPECT_EQ(onDisk(), "{\"zV.showOnce.stats\":\"1\",\"levelup_message_shown_42\":\"0\"}");
}

TEST_F(DataStoreTest, AnItemOfTheRunWinsOverAPersistedOneUntilTheRestart) {
    store()->setItem("k", "persisted", true);
    EXPECT_EQ(store()->getItem("k", ""), "persisted");
    store()->setItem("k", "for the run", false);
    EXPECT_EQ(store()->getItem("k", ""), "for the run");
    // The write goes to the persisted layer although the run's item still hides it; reload drops
    // the run's item and the newer text shows.
    store()->setItem("k", "persisted again", true);
    EXPECT_EQ(store()->getItem("k", ""), "for the run");

    store()->reload();
    EXPECT_EQ(store()->getItem("k", ""), "persisted again");
}

TEST_F(DataStoreTest, ItemsOnlyTheFileHoldsExistAfterLoading) {
    putOnDisk("{\"zV.firstRun\":\"\",\"n\":7,\"none\":null}");
    store()->reload();
    EXPECT_TRUE(store()->isItemExists("zV.firstRun"));
    // An item stored as empty text counts as present, so the default is not used. A number is read
    // back as its text, and a null member still exists.
    EXPECT_EQ(store()->getItem("zV.firstRun", "dflt"), "");
    EXPECT_EQ(store()->getItem("n", ""), "7");
    EXPECT_TRUE(store()->isItemExists("none"));
    EXPECT_FALSE(store()->isItemExists("other"));
}

TEST_F(DataStoreTest, AnUnreadableFileIsLoggedReadAsEmptyAndReplacedByTheNextWrite) {
    // The first two texts do not parse; the other four are valid JSON but have no object at the
    // top.
    const char* texts[] = {"{\"zV.settings.soundEnabled\":\"0\"", "not json", "[\"a\",\"b\"]", "\"text\"", "null",
                           "12"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        putOnDisk(text);
        log().clear();
        store()->reload();
        EXPECT_TRUE(log().contains("data-store.json is not a JSON object"));
        EXPECT_FALSE(store()->isItemExists("zV.settings.soundEnabled"));
        EXPECT_EQ(store()->getItem("a", "dflt"), "dflt");

        store()->setItem("zV.showOnce.powerUps", "1", true);
        EXPECT_EQ(onDisk(), "{\"zV.showOnce.powerUps\":\"1\"}");
    }
}

TEST_F(DataStoreTest, AnEmptyFileIsAnEmptyStoreWithoutComplaint) {
    putOnDisk("");
    store()->reload();
    EXPECT_FALSE(store()->isItemExists("a"));
    EXPECT_FALSE(log().contains("data-store.json"));
}

TEST_F(DataStoreTest, AFullDiskNeverLosesThePersistedItems) {
    store()->setItem("zV.showOnce.stats", "1", true);
    const std::string before = onDisk();
    {
        // The file holds 25 bytes, so the limit is 29, far too little for the 4096-character
        // value. The block ends the limit before the file is read again.
        testing_support::FileSizeLimit fullDisk(before.size() + 4);
        store()->setItem("big", std::string(4096, 'b'), true);
    }
    // The new value stays for the run; the file keeps what it had.
    EXPECT_EQ(store()->getItem("big", "").size(), 4096u);
    EXPECT_EQ(onDisk(), before);
    store()->reload();
    EXPECT_EQ(store()->getItem("zV.showOnce.stats", ""), "1");
    EXPECT_FALSE(store()->isItemExists("big"));
}

TEST_F(DataStoreTest, TheStoreFollowsTheWritableFolder) {
    store()->setItem("here", "1", true);
    store()->setItem("run", "1", false);
    testing_support::TempDir other;
    engine::FileUtils::getInstance()->setWritablePath(other.path());
    // No reload is called: the store notices the changed path by itself and shows items of neither
    // layer. Back in the first folder, the persisted item is found again.
    EXPECT_FALSE(store()->isItemExists("here"));
    EXPECT_FALSE(store()->isItemExists("run"));
    engine::FileUtils::getInstance()->setWritablePath(writablePath());
    EXPECT_EQ(store()->getItem("here", ""), "1");
}

}  // namespace
