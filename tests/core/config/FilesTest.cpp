/*
 * Checks zv::Files, which reads, writes and removes text files and property lists by name in the
 * writable folder. Reading returns no error: a missing, empty or broken file gives an empty string
 * or map, with a log line where a property list cannot be used. Writing returns false on failure
 * and leaves the previous file as it was. The fixture's helpers go around zv::Files, so that its
 * output can be checked, and bad input planted, independently.
 */
#include "core/config/Files.h"
#include "support/EngineFixture.h"
#include "support/FileSizeLimit.h"

#include "engine/storage/FileUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

class FilesTest : public testing_support::EngineFixture {
protected:
    zv::Files* files() { return zv::Files::getInstance(); }

    std::string onDisk(const std::string& name) {
        std::ifstream in(writablePath() + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void putOnDisk(const std::string& name, const std::string& text) {
        std::ofstream(writablePath() + name, std::ios::binary) << text;
    }
    // Names in the writable folder, so that stray temporary files show.
    std::vector<std::string> folderNames() {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(writablePath()))
            names.push_back(entry.path().filename().string());
        // Directory iteration has no fixed order, so the names are sorted before a test compares
        // the whole list.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(FilesTest, StringsLiveInTheWritableFolderAndEachWriteReplacesTheWholeFile) {
    EXPECT_EQ(files()->getFullPath("notes.txt"), writablePath() + "notes.txt");
    ASSERT_TRUE(files()->writeStringToFile("a long first text\nwith two lines", "notes.txt"));
    EXPECT_EQ(onDisk("notes.txt"), "a long first text\nwith two lines");

    // Shorter than the first text, so overwriting in place without truncation would leave the tail
    // of the longer one behind.
    ASSERT_TRUE(files()->writeStringToFile("short", "notes.txt"));
    EXPECT_EQ(files()->readStringFromFile("notes.txt"), "short");
    EXPECT_EQ(folderNames(), (std::vector<std::string>{"notes.txt"}));

    // The length is passed because a plain C string would end at the zero byte after "a"; 0xff is
    // a byte that valid UTF-8 never contains.
    const std::string binary("a\0b\xff", 4);
    ASSERT_TRUE(files()->writeStringToFile(binary, "blob"));
    EXPECT_EQ(files()->readStringFromFile("blob"), binary);
}

TEST_F(FilesTest, FilesAreReadFromTheWritableFolderOnlyNotTheSearchPaths) {
    engine::FileUtils::getInstance()->setSearchPaths({"res"});
    // "DroidSans.ttf" exists under res/, but not in the writable folder.
    EXPECT_EQ(files()->readStringFromFile("DroidSans.ttf"), "");
    EXPECT_TRUE(files()->readValueMapFromFile("DroidSans.ttf").empty());
}

TEST_F(FilesTest, MissingAndEmptyFilesReadAsEmpty) {
    EXPECT_EQ(files()->readStringFromFile("missing.txt"), "");
    EXPECT_TRUE(files()->readValueMapFromFile("missing.plist").empty());
    putOnDisk("empty.txt", "");
    EXPECT_EQ(files()->readStringFromFile("empty.txt"), "");
    EXPECT_TRUE(files()->readValueMapFromFile("empty.txt").empty());
}

TEST_F(FilesTest, PropertyListsRoundTrip) {
    ValueMap map;
    // The markup characters have to be escaped on writing and restored on reading. Among the
    // values below, 0.25 has an exact binary form, so it can be compared for equality after the
    // trip through text.
    map["name"] = Value("owl & \"friends\" <3>");
    map["count"] = Value(42);
    map["ratio"] = Value(0.25);
    map["on"] = Value(true);
    map["list"] = Value(ValueVector{Value("a"), Value(7)});
    ValueMap inner;
    inner["id"] = Value("gam_1");
    map["inner"] = Value(inner);
    map["blank"] = Value("");

    ASSERT_TRUE(files()->writeValueMapToFile(map, "prefs.plist"));
    // With position 0, rfind matches only at the start, so this asks whether the file begins with
    // an XML declaration.
    EXPECT_EQ(onDisk("prefs.plist").rfind("<?xml", 0), 0u);
    const ValueMap back = files()->readValueMapFromFile("prefs.plist");
    EXPECT_EQ(Value(back), Value(map));

    ASSERT_TRUE(files()->writeValueMapToFile(ValueMap{}, "prefs.plist"));
    EXPECT_TRUE(files()->readValueMapFromFile("prefs.plist").empty());
}

TEST_F(FilesTest, UnreadablePropertyListsReadAsEmptyWithALogLine) {
    struct Case {
        const char* what;
        const char* text;
    };
    // The array is a well-formed property list, but its top level is not a dictionary, so it
    // cannot become a map.
    const Case cases[] = {
        {"not xml", "{\"json\": true}"},
        {"cut short", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key>"},
        {"an array", "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>a</string></array></plist>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        putOnDisk("bad.plist", c.text);
        log().clear();
        EXPECT_TRUE(files()->readValueMapFromFile("bad.plist").empty());
        EXPECT_TRUE(log().contains("bad.plist"));
    }
}

TEST_F(FilesTest, RemovingAFileAndAMissingOne) {
    ASSERT_TRUE(files()->writeStringToFile("x", "gone.txt"));
    EXPECT_TRUE(files()->removeFile("gone.txt"));
    EXPECT_EQ(files()->readStringFromFile("gone.txt"), "");
    // The file is already gone; removal counts as success when there is nothing to remove.
    EXPECT_TRUE(files()->removeFile("gone.txt"));
}

TEST_F(FilesTest, AFailedWriteKeepsThePreviousFileWhole) {
    ValueMap map;
    map["kept"] = Value("yes");
    ASSERT_TRUE(files()->writeStringToFile("old text", "notes.txt"));
    ASSERT_TRUE(files()->writeValueMapToFile(map, "prefs.plist"));
    {
        // Eight bytes are just the size of "old text", so neither new content fits. The old files
        // can only survive if the new content is not written straight over them, and the list of
        // names below shows that no partial file stays behind.
        testing_support::FileSizeLimit fullDisk(8);
        EXPECT_FALSE(files()->writeStringToFile(std::string(4096, 'n'), "notes.txt"));
        ValueMap bigger = map;
        bigger["more"] = Value(std::string(4096, 'm'));
        EXPECT_FALSE(files()->writeValueMapToFile(bigger, "prefs.plist"));
    }
    EXPECT_EQ(files()->readStringFromFile("notes.txt"), "old text");
    EXPECT_EQ(Value(files()->readValueMapFromFile("prefs.plist")), Value(map));
    EXPECT_EQ(folderNames(), (std::vector<std::string>{"notes.txt", "prefs.plist"}));
    EXPECT_TRUE(log().contains("cannot write notes.txt"));
}

}  // namespace
