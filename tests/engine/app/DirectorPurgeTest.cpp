/*
 * Checks which cached textures and sprite frames survive a purge, judged by who else holds a
 * reference. The test fills both caches, pins some entries with RefPtr, drains the pool and
 * purges, then drops the last pin and purges again.
 */
#include "engine/app/Director.h"
#include "engine/textures/Image.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class DirectorPurgeTest : public testing_support::EngineFixture {
protected:
    engine::Texture2D* addTexture(const std::string& key) {
        // Four bytes for each of 4 by 4 pixels, 64 in all.
        std::vector<unsigned char> pixels(4 * 4 * 4, 0xff);
        engine::RefPtr<engine::Image> image(new engine::Image());
        // The new object already carries a reference and the RefPtr adds its own, so this leaves
        // the RefPtr as the only owner.
        image->release();
        EXPECT_TRUE(image->initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), 4, 4));
        return engine::TextureCache::getInstance()->addImage(image.get(), key);
    }
};

// After a transition the director drops what only the caches hold; a
// texture or frame somebody retains ("pinned") survives, and a frame keeps
// its texture alive.
TEST_F(DirectorPurgeTest, PurgeDropsUnretainedTexturesAndFramesAndSparesPinnedOnes) {
    auto* textures = engine::TextureCache::getInstance();
    auto* frames = engine::SpriteFrameCache::getInstance();
    addTexture("loose");
    engine::RefPtr<engine::Texture2D> pinned(addTexture("pinned"));
    engine::Texture2D* framed = addTexture("framed");
    frames->addSpriteFrameFromTexture(framed, engine::Rect(0, 0, 2, 2), "loose-frame");
    engine::RefPtr<engine::SpriteFrame> pinnedFrame(
        frames->addSpriteFrameFromTexture(framed, engine::Rect(0, 0, 4, 4), "pinned-frame"));
    // References still held by the pool would make an entry look retained, so this has to come
    // before the purge.
    step();  // drains the autorelease pool

    director().purgeCachedData();

    EXPECT_EQ(textures->getTextureForKey("loose"), nullptr);
    EXPECT_EQ(textures->getTextureForKey("pinned"), pinned.get());
    EXPECT_EQ(frames->getSpriteFrameByName("loose-frame"), nullptr);
    EXPECT_EQ(frames->getSpriteFrameByName("pinned-frame"), pinnedFrame.get());
    // Nobody pins this texture directly; the pinned frame holds it.
    EXPECT_NE(textures->getTextureForKey("framed"), nullptr);

    // One purge now removes both the frame and its texture, which works only if frames are dropped
    // before textures are examined.
    pinnedFrame.reset();
    director().purgeCachedData();
    EXPECT_EQ(textures->getTextureForKey("framed"), nullptr);
}

}  // namespace
