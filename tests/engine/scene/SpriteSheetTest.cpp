/*
 * Tests loading sprite sheet lists into the shared frame cache, and removing them again. Most
 * tests build a small property list as text, write it beside a generated picture, load it by bare
 * name and then look frames up by name. Two outcomes are kept apart: a bad frame is skipped while
 * the rest of its list loads, whereas a bad list or a missing texture makes the whole load fail.
 * The last fixture runs the same cache against the real sheets in the build directory, once per
 * device folder.
 */
#include "engine/storage/Plist.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"

#include "ServicesFixture.h"
#include "support/TestImages.h"

#include <gtest/gtest.h>

#include <cstdio>

using engine::Rect;
using engine::Size;
using engine::SpriteFrame;
using engine::SpriteFrameCache;
using engine::Vec2;

namespace {

// Wraps ready-made frame entries in a complete list with its metadata. The entries are inserted as
// they are, so a test can pass broken ones. The texture name matters when the caller of the cache
// gives none.
std::string sheet(const std::string& frames, int format, const std::string& texture = "sheet.png") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>frames</key><dict>" +
           frames +
           "</dict><key>metadata</key><dict><key>format</key><integer>" + std::to_string(format) +
           "</integer><key>textureFileName</key><string>" + texture + "</string></dict></dict></plist>";
}

// Builds one frame entry. Rect, offset and size stay strings so that malformed values such as
// "{x}" can reach the parser.
std::string format2(const std::string& name, const std::string& rect, bool rotated, const std::string& offset,
                    const std::string& sourceSize) {
    return "<key>" + name + "</key><dict><key>frame</key><string>" + rect + "</string><key>offset</key><string>" +
           offset + "</string><key>rotated</key>" + (rotated ? "<true/>" : "<false/>") +
           "<key>sourceSize</key><string>" + sourceSize + "</string></dict>";
}

}  // namespace

class SpriteSheetTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        files()->createDirectory(dir.file("res/sheets"));
        // The picture is 128 by 64, and these are the bounds that the frame rects in the tests
        // below are measured against.
        const test_images::Bytes png = test_images::makePng(128, 64, 6);
        ASSERT_TRUE(files()->writeDataToFile(png.data(), png.size(), dir.file("res/sheets/sheet.png")));
        // Lets the tests name lists and pictures without their folder, as in "things.plist".
        files()->setSearchPaths({"res/sheets"});
    }

    static SpriteFrameCache* frames() { return SpriteFrameCache::getInstance(); }
};

TEST_F(SpriteSheetTest, Format2FramesWithRotationOffsetsAndTrimming) {
    put("res/sheets/things.plist",
        sheet(format2("Hourglass-1.png", "{{0,0},{30,40}}", false, "{0,0}", "{30,40}") +
                  format2("Hourglass-Flip-1.png", "{{40,0},{50,20}}", true, "{2,-3}", "{60,26}"),
              2));
    ASSERT_TRUE(frames()->addSpriteFramesWithFile("things.plist", "sheet.png"));
    EXPECT_TRUE(frames()->isSpriteFramesWithFileLoaded("things.plist"));

    SpriteFrame* plain = frames()->getSpriteFrameByName("Hourglass-1.png");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getRect(), Rect(0, 0, 30, 40));
    EXPECT_FALSE(plain->isRotated());
    // The texture is cached under the name passed to the load, not under its full path.
    EXPECT_EQ(plain->getTexture(), engine::TextureCache::getInstance()->getTextureForKey("sheet.png"));

    SpriteFrame* turned = frames()->getSpriteFrameByName("Hourglass-Flip-1.png");
    ASSERT_NE(turned, nullptr);
    // The rect keeps the size written in the list. Only the area it covers in the picture is
    // turned, here x 40 to 60 and y 0 to 50.
    EXPECT_EQ(turned->getRect(), Rect(40, 0, 50, 20));  // covers 20 x 50 texels
    EXPECT_TRUE(turned->isRotated());
    EXPECT_EQ(turned->getOffset(), Vec2(2, -3));
    EXPECT_EQ(turned->getOriginalSize(), Size(60, 26));
}

TEST_F(SpriteSheetTest, TheListAloneNamesItsTexture) {
    put("res/sheets/named.plist", sheet(format2("a", "{{0,0},{8,8}}", false, "{0,0}", "{8,8}"), 2));
    // No picture is passed, so the name comes from the list's metadata, "sheet.png" by default.
    ASSERT_TRUE(frames()->addSpriteFramesWithFile("named.plist"));
    EXPECT_NE(frames()->getSpriteFrameByName("a"), nullptr);

    // The frame itself is valid. Its picture does not exist, so the load fails and "b" must not be
    // left in the cache.
    put("res/sheets/other.plist", sheet(format2("b", "{{0,0},{8,8}}", false, "{0,0}", "{8,8}"), 2, "absent.png"));
    EXPECT_FALSE(frames()->addSpriteFramesWithFile("other.plist"));
    EXPECT_TRUE(log.contains("no texture"));
    EXPECT_EQ(frames()->getSpriteFrameByName("b"), nullptr);
}

TEST_F(SpriteSheetTest, Format3AliasesAndFormat0Numbers) {
    put("res/sheets/three.plist",
        sheet("<key>star.png</key><dict><key>textureRect</key><string>{{10,10},{20,30}}</string>"
              "<key>spriteOffset</key><string>{1,1}</string><key>textureRotated</key><false/>"
              "<key>spriteSourceSize</key><string>{22,32}</string><key>spriteSize</key><string>{20,30}</string>"
              "<key>aliases</key><array><string>star-alias.png</string></array></dict>",
              3));
    ASSERT_TRUE(frames()->addSpriteFramesWithFile("three.plist", "sheet.png"));
    SpriteFrame* star = frames()->getSpriteFrameByName("star.png");
    ASSERT_NE(star, nullptr);
    // An alias leads to the same frame object, not to a copy.
    EXPECT_EQ(frames()->getSpriteFrameByName("star-alias.png"), star);
    // The original size comes from spriteSourceSize, not from spriteSize, which is {20,30} here.
    EXPECT_EQ(star->getOriginalSize(), Size(22, 32));

    // Format 0 stores each number under its own key instead of in brace strings. The original
    // width is written as -8 and must come out as 8.
    put("res/sheets/zero.plist",
        sheet("<key>old.png</key><dict><key>x</key><integer>4</integer><key>y</key><integer>5</integer>"
              "<key>width</key><integer>6</integer><key>height</key><integer>7</integer>"
              "<key>offsetX</key><real>0.5</real><key>offsetY</key><real>-1</real>"
              "<key>originalWidth</key><integer>-8</integer><key>originalHeight</key><integer>9</integer></dict>",
              0));
    ASSERT_TRUE(frames()->addSpriteFramesWithFile("zero.plist", "sheet.png"));
    SpriteFrame* old = frames()->getSpriteFrameByName("old.png");
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->getRect(), Rect(4, 5, 6, 7));
    EXPECT_EQ(old->getOffset(), Vec2(0.5f, -1));
    EXPECT_EQ(old->getOriginalSize(), Size(8, 9));

    // An alias counts as the cache's own reference: unpinned, all names go.
    engine::AutoreleasePool::getInstance().clear();
    // The plain pointers star and old hold no reference, so they must not be used after this call.
    frames()->removeUnusedSpriteFrames();
    EXPECT_EQ(frames()->getSpriteFrameByName("star.png"), nullptr);
    EXPECT_EQ(frames()->getSpriteFrameByName("star-alias.png"), nullptr);
}

TEST_F(SpriteSheetTest, MalformedFramesAreSkippedWithALogLine) {
    // The picture is 128 by 64. "outside" ends at x 120 + 20 = 140, past the right edge.
    // "rotated-fits" is 10 by 100 but covers 100 by 10, so it fits only because it is turned.
    // "rotated-outside" is 100 by 10 and covers 10 by 100, taller than 64. The others fail on a
    // rect with a number missing, a negative width, an offset that is no number pair, and an entry
    // that is not a dictionary.
    put("res/sheets/mixed.plist",
        sheet(format2("good", "{{0,0},{10,10}}", false, "{0,0}", "{10,10}") +
                  format2("bad-rect", "{{0,0},{10}}", false, "{0,0}", "{10,10}") +
                  format2("outside", "{{120,0},{20,10}}", false, "{0,0}", "{20,10}") +
                  format2("rotated-fits", "{{0,0},{10,100}}", true, "{0,0}", "{10,100}") +
                  format2("rotated-outside", "{{0,0},{100,10}}", true, "{0,0}", "{100,10}") +
                  format2("negative", "{{0,0},{-1,10}}", false, "{0,0}", "{1,10}") +
                  format2("bad-offset", "{{0,0},{4,4}}", false, "{x}", "{4,4}") +
                  "<key>not-a-dict</key><string>x</string>",
              2));
    // Skipped frames do not make the load fail.
    ASSERT_TRUE(frames()->addSpriteFramesWithFile("mixed.plist", "sheet.png"));
    EXPECT_EQ(frames()->getSpriteFrameNames(), (std::vector<std::string>{"good", "rotated-fits"}));
    EXPECT_TRUE(log.contains("frame bad-rect of"));
    EXPECT_TRUE(log.contains("frame outside of"));
    EXPECT_TRUE(log.contains("frame rotated-outside of"));
    EXPECT_TRUE(log.contains("frame negative of"));
    EXPECT_TRUE(log.contains("frame bad-offset of"));
}

TEST_F(SpriteSheetTest, FramesWithNumbersThatAreNotFiniteAreSkipped) {
    // Format 0 reads reals; NaN compares false with every bound.
    auto frame = [](const std::string& name, const std::string& key, const std::string& real) {
        // Every field is 4 except the one named by key, so each entry has exactly one bad number.
        // An empty key matches no field and gives a wholly valid frame.
        std::string entry = "<key>" + name + "</key><dict>";
        for (const char* k : {"x", "y", "width", "height", "offsetX", "offsetY", "originalWidth", "originalHeight"})
            entry += std::string("<key>") + k + "</key><real>" + (k == key ? real : "4") + "</real>";
        return entry + "</dict>";
    };
    std::string entries = frame("good", "", "");
    const char* keys[] = {"x", "y", "width", "height", "offsetX", "offsetY", "originalWidth", "originalHeight"};
    // Eight fields times four values give 32 bad entries, named like "x-nan". 1e300 is finite as a
    // double but far beyond the range of a float, so it has to be refused as well.
    for (const char* key : keys)
        for (const char* real : {"nan", "inf", "-inf", "1e300"}) entries += frame(std::string(key) + "-" + real, key, real);
    put("res/sheets/nan.plist", sheet(entries, 0));
    ASSERT_TRUE(frames()->addSpriteFramesWithFile("nan.plist", "sheet.png"));
    EXPECT_EQ(frames()->getSpriteFrameNames(), (std::vector<std::string>{"good"}));
    EXPECT_TRUE(log.contains("frame x-nan of"));
    EXPECT_TRUE(log.contains("frame originalHeight-1e300 of"));

    // The same check for format 2, where the numbers are parsed out of brace strings: one bad
    // value each in rect, offset and source size.
    put("res/sheets/nan2.plist", sheet(format2("rect-nan", "{{nan,0},{4,4}}", false, "{0,0}", "{4,4}") +
                                           format2("offset-inf", "{{0,0},{4,4}}", false, "{inf,0}", "{4,4}") +
                                           format2("size-nan", "{{0,0},{4,4}}", false, "{0,0}", "{nan,4}"),
                                       2));
    // The load succeeds although none of its three frames is kept. "good" below is still the one
    // from the previous list.
    ASSERT_TRUE(frames()->addSpriteFramesWithFile("nan2.plist", "sheet.png"));
    EXPECT_EQ(frames()->getSpriteFrameNames(), (std::vector<std::string>{"good"}));
}

TEST_F(SpriteSheetTest, BadListsFail) {
    // The first 120 characters end inside the entry of frame "a", so no element around it is
    // closed.
    put("res/sheets/broken.plist", sheet(format2("a", "{{0,0},{8,8}}", false, "{0,0}", "{8,8}"), 2).substr(0, 120));
    EXPECT_FALSE(frames()->addSpriteFramesWithFile("broken.plist", "sheet.png"));
    put("res/sheets/noframes.plist",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>metadata</key><dict/></dict></plist>");
    EXPECT_FALSE(frames()->addSpriteFramesWithFile("noframes.plist", "sheet.png"));
    // The list is well formed and its frames are merely empty; the other tests here load formats
    // 0, 2 and 3.
    put("res/sheets/format9.plist", sheet("", 9));
    EXPECT_FALSE(frames()->addSpriteFramesWithFile("format9.plist", "sheet.png"));
    EXPECT_FALSE(frames()->addSpriteFramesWithFile("absent.plist", "sheet.png"));
    // A failed load must not mark the list as loaded.
    EXPECT_FALSE(frames()->isSpriteFramesWithFileLoaded("broken.plist"));
}

TEST_F(SpriteSheetTest, RemovingASheetsFramesLetsItLoadAgain) {
    put("res/sheets/again.plist", sheet(format2("x", "{{0,0},{8,8}}", false, "{0,0}", "{8,8}"), 2));
    ASSERT_TRUE(frames()->addSpriteFramesWithFile("again.plist", "sheet.png"));
    // Removing by list drops both its frames and its loaded mark, and the add that follows has to
    // bring "x" back.
    frames()->removeSpriteFramesFromFile("again.plist");
    EXPECT_EQ(frames()->getSpriteFrameByName("x"), nullptr);
    EXPECT_FALSE(frames()->isSpriteFramesWithFileLoaded("again.plist"));
    ASSERT_TRUE(frames()->addSpriteFramesWithFile("again.plist", "sheet.png"));
    EXPECT_NE(frames()->getSpriteFrameByName("x"), nullptr);

    // Taking out a single frame by name also clears the loaded mark of its list, since the list is
    // no longer complete in the cache.
    frames()->removeSpriteFrameByName("x");
    EXPECT_FALSE(frames()->isSpriteFramesWithFileLoaded("again.plist"));
    // This has to restore "x", because the next statement reads the texture through the frame it
    // looks up.
    frames()->addSpriteFramesWithFile("again.plist", "sheet.png");
    frames()->removeSpriteFramesFromTexture(frames()->getSpriteFrameByName("x")->getTexture());
    EXPECT_EQ(frames()->getSpriteFrameCount(), 0u);
}

// The sheets and pictures the build generates into res/.
class GeneratedAssetsTest : public ServicesTest {
protected:
    // The search paths set in the test are relative, such as "res/iphone5", and are resolved
    // against the build directory.
    void SetUp() override {
        ServicesTest::SetUp();
        files()->setResourceRootPath(ZV_BUILD_DIR);
    }
    static SpriteFrameCache* frames() { return SpriteFrameCache::getInstance(); }
};

TEST_F(GeneratedAssetsTest, EveryDeviceFolderHasTheHourglassAndFlipScoreSheets) {
    for (const char* device : {"iphone4s", "iphone5", "iphone6", "iphone6plus"}) {
        SCOPED_TRACE(device);
        // Every device uses the same sheet names, so frames and textures left from the previous
        // folder could satisfy the lookups for this one. Both caches therefore start empty on each
        // pass.
        SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        const std::string folder = std::string("res/") + device;
        // The device's own folder comes first, followed by the shared ones and the device's common
        // pictures.
        files()->setSearchPaths({folder, "res", "res/audio", folder + "/common-images"});
        ASSERT_TRUE(frames()->addSpriteFramesWithFile("hourglass-sprite.plist", "hourglass-sprite.png"));
        char name[64];
        // Numbering starts at 1 and has no gaps, and each missing frame is reported by name
        // without stopping the loop.
        for (int i = 1; i <= 98; ++i) {
            std::snprintf(name, sizeof name, "Hourglass-%d.png", i);
            EXPECT_NE(frames()->getSpriteFrameByName(name), nullptr) << name;
        }
        for (int i = 1; i <= 13; ++i) {
            std::snprintf(name, sizeof name, "Hourglass-Flip-%d.png", i);
            EXPECT_NE(frames()->getSpriteFrameByName(name), nullptr) << name;
        }
        ASSERT_TRUE(frames()->addSpriteFramesWithFile("flipscore.plist", "flipscore.png"));
        EXPECT_NE(frames()->getSpriteFrameByName("flipscore-pin.png"), nullptr);
        // This picture is a file of its own in a subfolder, not a frame of the sheet, so it is
        // looked up through the search paths.
        EXPECT_TRUE(files()->isFileExist("flipscore/flipscore-left-upper.png"));
        EXPECT_TRUE(files()->isFileExist("bg-common.jpg"));
        EXPECT_TRUE(files()->isFileExist("Click-2.wav"));
        EXPECT_TRUE(files()->isFileExist("Ticking - 5s.wav"));
        EXPECT_TRUE(files()->isFileExist("OpenSans-Semibold.ttf"));
        EXPECT_TRUE(files()->isFileExist("DroidSans-Bold.ttf"));
    }
    // The log is not cleared between devices, so a line containing "skipped" from any of the four
    // passes fails here.
    EXPECT_FALSE(log.contains("skipped"));
}
