/*
 * Checks an image node that holds two sprites and cross-fades between them. Setting a picture
 * fills the current sprite while the other stays transparent; a fade makes the other sprite
 * current and runs both opacities over the fade duration. Tests move time forward by fixed amounts
 * and read opacities midway and after the end. Failed picture loads are checked through the log.
 */
#include "ui/FadableImage.h"

#include "support/EngineFixture.h"

#include "engine/storage/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

#include <gtest/gtest.h>

namespace {

using zv::FadableImage;

class FadableImageTest : public testing_support::EngineFixture {
protected:
    // Creation may fail here without an assertion; SetUp then stops the test before the pointer is
    // used.
    FadableImageTest() {
        engine::FileUtils::getInstance()->setSearchPaths({"res/iphone6plus/common-images"});
        image = FadableImage::create();
        if (image) scene()->addChild(image);
    }
    void SetUp() override { ASSERT_NE(image, nullptr); }

    // The null check comes first because a sprite may have no frame yet.
    static bool showsFrame(const engine::Sprite* sprite, const std::string& name) {
        return sprite->getSpriteFrame() &&
               sprite->isFrameDisplayed(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
    }

    FadableImage* image = nullptr;
};

TEST_F(FadableImageTest, SetImageShowsThePictureAndTakesItsSize) {
    image->setImage("bg-common.jpg");
    EXPECT_EQ(image->getContentSize(), engine::Size(1080, 1920));
    EXPECT_TRUE(showsFrame(image->getImage(), "bg-common.jpg"));
    EXPECT_EQ(image->getNewImage()->getOpacity(), 0);
    EXPECT_EQ(image->getImage()->getAnchorPoint(), engine::Vec2(0, 0));
}

TEST_F(FadableImageTest, AMissingPictureIsLoggedAndChangesNothing) {
    image->setImage("bg-common.jpg");
    // A failed load must leave the earlier picture in place, which is why a valid one is set
    // first.
    image->setImage("no-such-picture.png");
    EXPECT_TRUE(log().contains("FadableImage::setImageSpriteFrame: cannot get sprite frame for: no-such-picture.png"));
    EXPECT_TRUE(showsFrame(image->getImage(), "bg-common.jpg"));
    image->fadeToImage("missing-too.png");
    EXPECT_TRUE(log().contains("FadableImage::setNewImageSpriteFrame: cannot get sprite frame for: missing-too.png"));
    image->setNewImageFromImageCache("not-cached");
    EXPECT_TRUE(log().contains("FadableImage::setNewImageFromImageCache: cannot get texture from cache: not-cached"));
}

TEST_F(FadableImageTest, CrossFadeSwapsTheSpritesOverTheFadeDuration) {
    image->setImage("bg-common.jpg");
    engine::Sprite* first = image->getImage();
    image->setFadeDuration(1.0f);
    image->fadeToImage("bg-common-black.jpg");
    // The sprites change roles as soon as the fade starts, so getImage already returns the
    // incoming one while it is still fading in.
    engine::Sprite* second = image->getImage();
    EXPECT_NE(second, first);
    EXPECT_TRUE(showsFrame(second, "bg-common-black.jpg"));
    // Half of a 1 s fade puts the opacity near 127; the bounds of 100 and 155 leave room for frame
    // steps.
    advance(0.5);
    EXPECT_GT(second->getOpacity(), 100);
    EXPECT_LT(second->getOpacity(), 155);
    // 1.1 s in total, just past the end of the fade.
    advance(0.6);
    EXPECT_EQ(second->getOpacity(), 255);
    EXPECT_EQ(first->getOpacity(), 0);

    // Without a new picture, fade only swaps the two sprites back.
    image->fade();
    EXPECT_EQ(image->getImage(), first) << "two fades show the first image again";
    advance(1.1);
    EXPECT_EQ(first->getOpacity(), 255);
}

TEST_F(FadableImageTest, HideKeepsItsShortFadeWhateverTheCrossFadeDuration) {
    image->setImage("bg-common.jpg");
    image->setFadeDuration(0.3f);
    // The second sprite is normally transparent; it is made opaque so that its own fade-out can be
    // seen.
    image->getNewImage()->setOpacity(255);
    image->hideImage();
    // 0.15 s lies between the two durations: the 0.1 s fade is over, the 0.3 s one is about half
    // done.
    advance(0.15);
    EXPECT_EQ(image->getNewImage()->getOpacity(), 0) << "0.1 s";
    EXPECT_GT(image->getImage()->getOpacity(), 0) << "0.3 s";
    // 0.35 s in total, past the longer fade as well.
    advance(0.2);
    EXPECT_EQ(image->getImage()->getOpacity(), 0);
}

TEST_F(FadableImageTest, OpacityAndAnchorGoToTheSprites) {
    image->setOpacity(90);
    EXPECT_EQ(image->getImage()->getOpacity(), 90);
    // Opacity goes to the current sprite alone; otherwise the hidden one would show through.
    EXPECT_EQ(image->getNewImage()->getOpacity(), 0);
    image->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(image->getImage()->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(image->getNewImage()->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    // Both sprites take the anchor, while the node still reports its own as (0, 0).
    EXPECT_EQ(image->getAnchorPoint(), engine::Vec2(0, 0));
}

}  // namespace
