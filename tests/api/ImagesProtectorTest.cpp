/*
 * Checks that pictures handed to `zv::ImagesProtector` survive the engine's cache purge while they
 * are pinned and go at the first purge after their last pin. Each test makes a PNG in memory or on
 * disk, pins it under a name, runs `purge()` and looks the name up in the sprite frame and texture
 * caches. Those caches are engine-wide singletons, so the order of steps matters: the test drops
 * its own references first, then purges, then looks.
 */
#include "api/ImagesProtector.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/app/Director.h"
#include "engine/storage/FileUtils.h"
#include "engine/textures/Image.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"
#include "support/EngineFixture.h"
#include "support/TestImages.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using test_images::Bytes;

class ImagesProtectorTest : public testing_support::EngineFixture {
protected:
    // A decoded picture of the given size; the caller releases it.
    static engine::Image* decoded(int width, int height) {
        const Bytes png = test_images::makePng(width, height, 2);
        auto* image = new engine::Image();
        // A non-fatal check, because gtest's ASSERT macros can only be used in functions that
        // return void.
        EXPECT_TRUE(image->initWithImageData(png.data(), static_cast<ssize_t>(png.size())));
        return image;
    }

    // The engine's purge after a transition, once this frame's pool is drained.
    void purge() {
        // The pool has to go first: a reference still waiting in it would count as a user of the
        // picture, and an unpinned one could then outlast the purge.
        engine::AutoreleasePool::getInstance().clear();
        director().purgeCachedData();
    }

    // Null for a key the cache does not hold, which is how the tests see that a purge took the
    // picture.
    static engine::Texture2D* texture(const std::string& key) {
        return engine::TextureCache::getInstance()->getTextureForKey(key);
    }
    static engine::SpriteFrame* frame(const std::string& name) {
        return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    }

    void writePicture(const std::string& path, int width, int height) {
        const Bytes png = test_images::makePng(width, height, 6);
        // A failure here ends only this helper; the calling test runs on.
        ASSERT_TRUE(engine::FileUtils::getInstance()->writeDataToFile(png.data(), png.size(), path));
    }
};

TEST_F(ImagesProtectorTest, PinnedPicturesOutliveThePurgeUntilReleased) {
    zv::ImagesProtector protector;
    engine::Image* image = decoded(30, 20);
    protector.protectAndCacheImage(image, "https://pictures/q1.png");
    // With the test's own reference gone, the picture's survival below is due to the pin.
    image->release();
    EXPECT_TRUE(protector.isProtected("https://pictures/q1.png"));

    purge();
    ASSERT_NE(nullptr, frame("https://pictures/q1.png"));
    ASSERT_NE(nullptr, texture("https://pictures/q1.png"));
    // The frame and the texture share one key, and the frame must draw from that very texture, not
    // from a second copy.
    EXPECT_EQ(texture("https://pictures/q1.png"), frame("https://pictures/q1.png")->getTexture());
    EXPECT_EQ(30, frame("https://pictures/q1.png")->getRect().size.width);
    EXPECT_EQ(20, frame("https://pictures/q1.png")->getRect().size.height);

    protector.unprotectCachedImage("https://pictures/q1.png");
    EXPECT_FALSE(protector.isProtected("https://pictures/q1.png"));
    // The caches keep it until their next purge.
    EXPECT_NE(nullptr, frame("https://pictures/q1.png"));
    purge();
    EXPECT_EQ(nullptr, frame("https://pictures/q1.png"));
    EXPECT_EQ(nullptr, texture("https://pictures/q1.png"));
}

TEST_F(ImagesProtectorTest, TheFirstPictureUnderANameStays) {
    zv::ImagesProtector protector;
    engine::Image* first = decoded(10, 10);
    engine::Image* second = decoded(40, 40);
    protector.protectAndCacheImage(first, "pic");
    // The widths tell the two apart: 10 pixels after the purge means the first stayed, and a size
    // of 1 means the second call added no pin.
    protector.protectAndCacheImage(second, "pic");
    first->release();
    second->release();
    purge();
    ASSERT_NE(nullptr, frame("pic"));
    EXPECT_EQ(10, frame("pic")->getTexture()->getPixelsWide());
    EXPECT_EQ(1u, protector.size());
}

TEST_F(ImagesProtectorTest, NothingIsPinnedForPicturesThatCannotBeHad) {
    zv::ImagesProtector protector;
    // Never given any data, so there is no picture in it to make a texture from.
    engine::Image empty;
    protector.protectAndCacheImage(&empty, "empty");
    protector.protectAndCacheImage(nullptr, "null");
    protector.protectAndCacheImageFromDisk("nowhere/missing.png");
    protector.protectCachedSpriteFrameName("no-such-frame");
    EXPECT_EQ(0u, protector.size());
    EXPECT_EQ(nullptr, frame("empty"));
    EXPECT_FALSE(log().contains("missing.png"));

    // Missing-file notices of the engine are back on.
    EXPECT_TRUE(engine::FileUtils::getInstance()->isNotifyMissingFiles());
    // Looks up another missing file to show that the notices really are logged again, beyond what
    // the flag says.
    engine::FileUtils::getInstance()->fullPathForFilename("other-missing.png");
    EXPECT_TRUE(log().contains("other-missing.png"));

    // Releasing an unknown name changes nothing; the size stays 0.
    protector.unprotectCachedImage("never-pinned");
    EXPECT_EQ(0u, protector.size());
}

TEST_F(ImagesProtectorTest, PicturesFromDiskArePinnedUnderTheirPath) {
    // Only below the writable folder.
    ASSERT_TRUE(engine::FileUtils::getInstance()->createDirectory(writablePath() + "/avatars"));
    writePicture(writablePath() + "/avatars/a1.png", 16, 12);
    writePicture(writablePath() + "/avatars/a2.png", 8, 8);
    zv::ImagesProtector protector;
    // The relative strings given here are also the cache keys, although the files were written
    // through absolute paths.
    protector.protectAndCacheImagesFromDisk({"avatars/a1.png", "avatars/a2.png"});
    purge();
    ASSERT_NE(nullptr, frame("avatars/a1.png"));
    EXPECT_EQ(16, frame("avatars/a1.png")->getTexture()->getPixelsWide());
    ASSERT_NE(nullptr, frame("avatars/a2.png"));
    EXPECT_TRUE(protector.isProtected("avatars/a1.png"));

    // An absolute path, found as it is.
    writePicture(writablePath() + "/b.png", 4, 4);
    protector.protectAndCacheImageFromDisk(writablePath() + "/b.png");
    EXPECT_TRUE(protector.isProtected(writablePath() + "/b.png"));

    // Three pins are held by now, so releasing the two avatars leaves b.png.
    protector.unprotectCachedImages({"avatars/a1.png", "avatars/a2.png"});
    EXPECT_EQ(1u, protector.size());
    protector.unprotectAll();
    EXPECT_EQ(0u, protector.size());
    purge();
    EXPECT_EQ(nullptr, frame("avatars/a1.png"));
}

TEST_F(ImagesProtectorTest, SheetFramesArePinnedByName) {
    engine::Image* image = decoded(64, 64);
    engine::Texture2D* sheet = engine::TextureCache::getInstance()->addImage(image, "sheet.png");
    image->release();
    engine::SpriteFrameCache::getInstance()->addSpriteFrameFromTexture(sheet, engine::Rect(0, 0, 32, 32), "button.png");
    zv::ImagesProtector protector;
    // Only the frame's name is pinned. The sheet's texture has no pin under its own key and must
    // last through the frame that uses it.
    protector.protectCachedSpriteFrameName("button.png");
    purge();
    ASSERT_NE(nullptr, frame("button.png"));
    EXPECT_NE(nullptr, texture("sheet.png"));
    protector.unprotectAll();
    purge();
    EXPECT_EQ(nullptr, frame("button.png"));
    EXPECT_EQ(nullptr, texture("sheet.png"));
}

TEST_F(ImagesProtectorTest, CopiesHoldTheirOwnPins) {
    engine::Image* image = decoded(8, 8);
    auto original = std::make_unique<zv::ImagesProtector>();
    original->protectAndCacheImage(image, "shared");
    image->release();
    zv::ImagesProtector copy(*original);
    zv::ImagesProtector assigned;
    assigned = *original;
    // Destroying the original may give back only its own pin; the copy-constructed and the
    // copy-assigned protector each still hold one.
    original.reset();
    purge();
    EXPECT_NE(nullptr, frame("shared"));
    copy.unprotectAll();
    purge();
    EXPECT_NE(nullptr, frame("shared"));
    // A move hands the pin over instead of adding one: the source drops to 0, and `moved` is the
    // last holder, so its release lets the next purge take the picture.
    zv::ImagesProtector moved(std::move(assigned));
    EXPECT_EQ(0u, assigned.size());
    moved.unprotectAll();
    purge();
    EXPECT_EQ(nullptr, frame("shared"));
}

}  // namespace
