/*
 * Checks how textures and sprite frames are loaded, shared under a key and purged, using PNG and
 * JPEG bytes that are generated at run time and written below the test's directory. Both caches
 * are reached through getInstance, so the exact counts expected here need caches that start empty.
 * Lifetime goes by references: a purge drops an entry that only its cache still holds, while a
 * RefPtr, a frame using a texture or the autorelease pool keeps one alive. The last test parses
 * geometry strings and needs no fixture.
 */
#include "engine/textures/Image.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"

#include "ServicesFixture.h"
#include "support/TestImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using engine::Rect;
using engine::Size;
using engine::SpriteFrame;
using engine::SpriteFrameCache;
using engine::Texture2D;
using engine::TextureCache;
using engine::Vec2;

// The cache pointers handed to the tests are plain ones and own nothing. A test that needs an
// object to outlive a purge has to hold it in a RefPtr.
class TextureCacheTest : public ServicesTest {
protected:
    // The base part runs first because the directory and the file services used next are inherited
    // from it. The folder is made before the pictures are written into it.
    void SetUp() override {
        ServicesTest::SetUp();
        files()->createDirectory(dir.file("res/pics"));
        writePng("res/pics/a.png", 20, 10);
        writePng("res/pics/b.png", 8, 8);
        writePng("res/pics/sheet.png", 64, 32);
        // This path is relative, yet the tests expect "a.png" to get a key below the test's own
        // directory, so the lookup has to resolve it against that directory.
        files()->setSearchPaths({"res/pics"});
    }

    // An ASSERT in a helper leaves only the helper: after a failed write SetUp goes on with the
    // next picture, but the test body is then not run.
    void writePng(const std::string& name, int w, int h) {
        const test_images::Bytes png = test_images::makePng(w, h, 6);
        ASSERT_TRUE(files()->writeDataToFile(png.data(), png.size(), dir.file(name)));
    }

    static TextureCache* textures() { return TextureCache::getInstance(); }
    static SpriteFrameCache* frames() { return SpriteFrameCache::getInstance(); }
    // Gives up the pool's references to new objects. Until this is called, a freshly created frame
    // counts as used even if nobody but the cache wants it.
    static void drainPool() { engine::AutoreleasePool::getInstance().clear(); }
};

TEST_F(TextureCacheTest, LoadsByPathOnceAndFindsByNameOrFullPath) {
    Texture2D* a = textures()->addImage("a.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getPixelsWide(), 20);
    EXPECT_EQ(a->getContentSize(), Size(20, 10));
    EXPECT_EQ(a->getPixelFormat(), engine::PixelFormat::RGBA8888);
    // RGBA8888 takes four bytes a pixel, so 20 x 10 pixels make 800 bytes with no row padding.
    EXPECT_EQ(a->getData().size(), 20u * 10u * 4u);
    EXPECT_EQ(textures()->addImage("a.png"), a);
    // The bare name and the full path must end in the same key. If they did not, this call would
    // load a second texture and the count below would be 2.
    EXPECT_EQ(textures()->addImage(dir.file("res/pics/a.png")), a);
    EXPECT_EQ(textures()->getTextureForKey("a.png"), a);
    EXPECT_EQ(textures()->getTextureForKey(dir.file("res/pics/a.png")), a);
    EXPECT_EQ(textures()->getKeyForTexture(a), dir.file("res/pics/a.png"));
    EXPECT_EQ(textures()->getTextureCount(), 1u);

    EXPECT_EQ(textures()->addImage("missing.png"), nullptr);
    EXPECT_TRUE(log.contains("file not found: missing.png"));
    EXPECT_EQ(textures()->getTextureForKey("missing.png"), nullptr);
    // This file is found but cannot be decoded, a different failure from the missing one above.
    // Neither may leave an entry behind, so the count stays at 1.
    put("res/pics/broken.png", "not a picture");
    EXPECT_EQ(textures()->addImage("broken.png"), nullptr);
    EXPECT_EQ(textures()->getTextureCount(), 1u);
}

// The resource root's pictures decode on first use; the writable folder's
// (downloads) at once, so that a bad one fails where it is loaded.
TEST_F(TextureCacheTest, PicturesOfTheResourceRootDecodeWhenFirstUsed) {
    // The writable folder is set apart from res/pics, since the folder a picture lies in decides
    // whether its decoding is put off.
    files()->setWritablePath(dir.file("writable"));
    struct Case {
        const char* name;
        test_images::Bytes bytes;
        engine::PixelFormat format;
    };
    // The last argument of makePng is the PNG colour type: 6 is RGBA, 0 grey, 4 grey with alpha
    // and 2 RGB. For makeJpeg, true gives a single grey channel. Each kind must keep its own pixel
    // format and not be widened to RGBA.
    const Case cases[] = {
        {"rgba.png", test_images::makePng(20, 10, 6), engine::PixelFormat::RGBA8888},
        {"grey.png", test_images::makePng(7, 3, 0), engine::PixelFormat::I8},
        {"grey-alpha.png", test_images::makePng(4, 6, 4), engine::PixelFormat::AI88},
        {"rgb.png", test_images::makePng(5, 5, 2), engine::PixelFormat::RGB888},
        {"colour.jpg", test_images::makeJpeg(16, 8, false), engine::PixelFormat::RGB888},
        {"grey.jpg", test_images::makeJpeg(8, 16, true), engine::PixelFormat::I8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(files()->writeDataToFile(c.bytes.data(), c.bytes.size(), dir.file(std::string("res/pics/") + c.name)));
        // Decoded directly from the same bytes, this image is the reference for the size and the
        // pixels of the cached texture.
        engine::Image eager;
        ASSERT_TRUE(eager.initWithImageData(c.bytes.data(), static_cast<ssize_t>(c.bytes.size())));
        Texture2D* texture = textures()->addImage(c.name);
        ASSERT_NE(texture, nullptr);
        // The order of the checks matters: size and format have to be known while the texture is
        // still undecoded, and the first getData below is what decodes it.
        EXPECT_FALSE(texture->isDecoded());
        EXPECT_EQ(texture->getPixelsWide(), eager.getWidth());
        EXPECT_EQ(texture->getPixelsHigh(), eager.getHeight());
        EXPECT_EQ(texture->getPixelFormat(), c.format);
        // Taken before decoding and compared after it: filling in the pixels late must not look
        // like a change of content.
        const uint64_t content = texture->getContentId();
        ASSERT_EQ(texture->getData().size(), static_cast<size_t>(eager.getDataLen()));
        EXPECT_TRUE(std::equal(texture->getData().begin(), texture->getData().end(), eager.getData()));
        EXPECT_TRUE(texture->isDecoded());
        EXPECT_EQ(texture->getContentId(), content);
    }

    // Cut after its header: a blank picture of its size, and a log line.
    test_images::Bytes cut = test_images::makePng(12, 12, 6);
    // A PNG ends with an IEND chunk of 12 bytes, so cutting 20 also takes 8 bytes from the chunk
    // before it. The header at the front stays whole, which is why the size can still be read.
    cut.resize(cut.size() - 20);
    ASSERT_TRUE(files()->writeDataToFile(cut.data(), cut.size(), dir.file("res/pics/cut.png")));
    Texture2D* blank = textures()->addImage("cut.png");
    ASSERT_NE(blank, nullptr);
    // The blank picture is 12 x 12 x 4 = 576 zero bytes, so callers still get a buffer that fits
    // the announced size.
    EXPECT_EQ(blank->getData(), std::vector<unsigned char>(12u * 12u * 4u, 0));
    EXPECT_TRUE(log.contains("Texture2D: cannot decode " + dir.file("res/pics/cut.png")));

    // The same bytes downloaded: refused when loaded.
    files()->createDirectory(dir.file("writable/pics"));
    ASSERT_TRUE(files()->writeDataToFile(cut.data(), cut.size(), dir.file("writable/pics/cut-download.png")));
    EXPECT_EQ(textures()->addImage(dir.file("writable/pics/cut-download.png")), nullptr);
    // A downloaded good picture is decoded at once.
    const test_images::Bytes good = test_images::makePng(3, 3, 6);
    ASSERT_TRUE(files()->writeDataToFile(good.data(), good.size(), dir.file("writable/pics/good.png")));
    Texture2D* downloaded = textures()->addImage(dir.file("writable/pics/good.png"));
    ASSERT_NE(downloaded, nullptr);
    EXPECT_TRUE(downloaded->isDecoded());
}

// Here the key is just a string given by the caller. Nothing is looked up on disk, so an address
// serves as well as a path.
TEST_F(TextureCacheTest, ADecodedImageIsAddedUnderItsKeyOnce) {
    engine::Image image;
    const test_images::Bytes png = test_images::makePng(5, 5, 0);
    ASSERT_TRUE(image.initWithImageData(png.data(), static_cast<ssize_t>(png.size())));
    Texture2D* first = textures()->addImage(&image, "http://host/pic.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getPixelFormat(), engine::PixelFormat::I8);

    engine::Image other;
    const test_images::Bytes otherPng = test_images::makePng(9, 9, 6);
    ASSERT_TRUE(other.initWithImageData(otherPng.data(), static_cast<ssize_t>(otherPng.size())));
    // The 9 x 9 picture is dropped and the caller gets the 5 x 5 texture already stored, so
    // pointers given out earlier stay valid.
    EXPECT_EQ(textures()->addImage(&other, "http://host/pic.png"), first);  // the first one stays

    // An image that was never initialised has no pixels to upload. It is refused, and its key must
    // not be left pointing to a null entry.
    engine::Image empty;
    EXPECT_EQ(textures()->addImage(&empty, "empty"), nullptr);
    EXPECT_EQ(textures()->getTextureForKey("empty"), nullptr);

    textures()->removeTextureForKey("http://host/pic.png");
    EXPECT_EQ(textures()->getTextureForKey("http://host/pic.png"), nullptr);
}

TEST_F(TextureCacheTest, PurgeKeepsWhatOthersRetain) {
    Texture2D* a = textures()->addImage("a.png");
    Texture2D* b = textures()->addImage("b.png");
    // This adds a second holder to b, while a is held by the cache alone. No pool is drained here,
    // so addImage itself must not leave a reference in it.
    engine::RefPtr<Texture2D> pinned(b);
    textures()->removeUnusedTextures();
    EXPECT_EQ(textures()->getTextureForKey("a.png"), nullptr);
    EXPECT_EQ(textures()->getTextureForKey("b.png"), b);
    (void)a;

    // With the pin gone the cache is the last holder of b, and the same purge that spared it
    // before now removes it.
    pinned.reset();
    textures()->removeUnusedTextures();
    EXPECT_EQ(textures()->getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, SpriteFramesFromATextureAndARectangle) {
    Texture2D* texture = textures()->addImage("sheet.png");
    SpriteFrame* frame = frames()->addSpriteFrameFromTexture(texture, Rect(0, 0, 16, 16), "corner");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frames()->getSpriteFrameByName("corner"), frame);
    EXPECT_EQ(frame->getTexture(), texture);
    EXPECT_EQ(frame->getRect(), Rect(0, 0, 16, 16));
    EXPECT_EQ(frame->getOriginalSize(), Size(16, 16));
    EXPECT_FALSE(frame->isRotated());
    EXPECT_EQ(frames()->getSpriteFrameByName("nothing"), nullptr);
    // A null texture gives no frame, and nothing is stored under "none": the count of 1 checked
    // further down covers only "corner".
    EXPECT_EQ(frames()->addSpriteFrameFromTexture(nullptr, Rect(0, 0, 1, 1), "none"), nullptr);

    // Replacing keeps one frame under the name.
    SpriteFrame* other = SpriteFrame::create("a.png", Rect(1, 1, 2, 2));
    ASSERT_NE(other, nullptr);
    frames()->addSpriteFrame(other, "corner");
    EXPECT_EQ(frames()->getSpriteFrameByName("corner"), other);
    EXPECT_EQ(frames()->getSpriteFrameCount(), 1u);
    frames()->removeSpriteFrameByName("corner");
    EXPECT_EQ(frames()->getSpriteFrameCount(), 0u);
}

TEST_F(TextureCacheTest, PurgeOfFramesAndTexturesSparesPinnedOnes) {
    Texture2D* texture = textures()->addImage("sheet.png");
    Texture2D* loose = textures()->addImage("a.png");
    frames()->addSpriteFrameFromTexture(texture, Rect(0, 0, 8, 8), "pinned");
    frames()->addSpriteFrameFromTexture(texture, Rect(8, 0, 8, 8), "unused");
    frames()->addSpriteFrameFromTexture(loose, Rect(0, 0, 8, 8), "loose");
    // Without this the pool would still hold all three frames, and the purge below would spare
    // "unused" and "loose" too.
    drainPool();  // the frames were autoreleased by create

    engine::RefPtr<SpriteFrame> pin(frames()->getSpriteFrameByName("pinned"));
    // In the director's order: frames first, then textures.
    frames()->removeUnusedSpriteFrames();
    // Run before the frame purge, this would keep a.png, because the "loose" frame would still be
    // holding it. With frames gone first, one pass frees both.
    textures()->removeUnusedTextures();
    EXPECT_NE(frames()->getSpriteFrameByName("pinned"), nullptr);
    EXPECT_EQ(frames()->getSpriteFrameByName("unused"), nullptr);
    EXPECT_EQ(frames()->getSpriteFrameByName("loose"), nullptr);
    EXPECT_EQ(textures()->getTextureForKey("sheet.png"), texture);  // the pinned frame holds it
    EXPECT_EQ(textures()->getTextureForKey("a.png"), nullptr);

    pin.reset();
    frames()->removeUnusedSpriteFrames();
    textures()->removeUnusedTextures();
    EXPECT_EQ(frames()->getSpriteFrameCount(), 0u);
    EXPECT_EQ(textures()->getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, FramesStillInTheAutoreleasePoolSurviveAPurge) {
    // The frame has just been created and nobody has retained it yet. The pool's reference
    // protects it from the purge until the pool is cleared.
    frames()->addSpriteFrameFromTexture(textures()->addImage("sheet.png"), Rect(0, 0, 8, 8), "fresh");
    frames()->removeUnusedSpriteFrames();
    EXPECT_NE(frames()->getSpriteFrameByName("fresh"), nullptr);
    drainPool();
    frames()->removeUnusedSpriteFrames();
    EXPECT_EQ(frames()->getSpriteFrameByName("fresh"), nullptr);
}

TEST(SpriteFrameCacheParseTest, GeometryStrings) {
    Rect rect;
    EXPECT_TRUE(SpriteFrameCache::parseRect("{{1,2},{30,40}}", rect));
    EXPECT_EQ(rect, Rect(1, 2, 30, 40));
    // Spaces around braces and numbers are accepted, as are fractions and negative values.
    EXPECT_TRUE(SpriteFrameCache::parseRect(" { {1.5, -2} , {3,4} } ", rect));
    EXPECT_EQ(rect, Rect(1.5f, -2, 3, 4));
    Vec2 point;
    EXPECT_TRUE(SpriteFrameCache::parseVec2("{-3,4.25}", point));
    EXPECT_EQ(point, Vec2(-3, 4.25f));
    Size size;
    EXPECT_TRUE(SpriteFrameCache::parseSize("{10,20}", size));
    EXPECT_EQ(size, Size(10, 20));
    // In turn: nothing, a point, a size with one number, a missing brace, text after the end, a
    // letter, a third pair, and "nan", which common number parsers would accept.
    for (const char* bad : {"", "{1,2}", "{{1,2},{3}}", "{{1,2},{3,4}", "{{1,2},{3,4}}x", "{{a,2},{3,4}}",
                            "{{1,2},{3,4},{5,6}}", "{{nan,2},{3,4}}"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(SpriteFrameCache::parseRect(bad, rect));
    }
    EXPECT_FALSE(SpriteFrameCache::parseVec2("{1}", point));
    EXPECT_FALSE(SpriteFrameCache::parseSize("{1,2,3}", size));
}
