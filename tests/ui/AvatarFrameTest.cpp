/*
 * Checks how an AvatarFrame lays out, loads, fades and reports touches on a player's picture,
 * level and nickname. The fixture puts one frame with the wood border into the scene, and tests
 * write pictures into the writable folder to act as downloads. Several tests set an odd opacity by
 * hand and look for it later: if it is still there, the call in between did no work. Fades are
 * checked by advancing the clock beyond their length.
 */
#include "ui/AvatarFrame.h"

#include "UiFixture.h"
#include "support/TestImages.h"

#include "engine/storage/FileUtils.h"
#include "engine/text/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/TextureCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using engine::Vec2;
using zv::AvatarFrame;

class AvatarFrameTest : public ui_test::UiFixture {
protected:
    // ASSERT cannot be used in a constructor, so a failed create leaves the pointer null and SetUp
    // stops the test before its body runs.
    AvatarFrameTest() {
        frame = AvatarFrame::create("user-border-wood.png");
        if (!frame) return;
        frame->setPosition(500, 500);
        scene()->addChild(frame);
    }
    void SetUp() override { ASSERT_NE(frame, nullptr); }

    // A copy of a generated picture under a new name in the writable folder.
    std::string downloaded(const std::string& name) const {
        // The bytes are copied unchanged and the bare name is returned, ready for setAvatar. The
        // write is checked with EXPECT because ASSERT cannot be used in a function that returns a
        // value.
        engine::FileUtils* files = engine::FileUtils::getInstance();
        const std::string data = files->getStringFromFile("zevolant-avatar.png");
        EXPECT_TRUE(files->writeStringToFile(data, writablePath() + "/" + name));
        return name;
    }

    AvatarFrame* frame = nullptr;
};

TEST_F(AvatarFrameTest, BuiltAroundTheBorderWithTheOwnCharacter) {
    // The wood border is 330 x 380, shown at 0.8.
    EXPECT_EQ(engine::Size(264, 304), frame->getContentSize());
    EXPECT_EQ(0.8f, frame->getAvatarBorder()->getScale());
    EXPECT_EQ("zevolant-avatar.png", frame->getAvatar());
    EXPECT_TRUE(frame->isPictureShown());
    EXPECT_EQ(255, frame->getPicture()->getOpacity());
    // The picture is 0.8 of the shown border's height.
    EXPECT_FLOAT_EQ(380 * 0.8f * 0.8f, frame->getPicture()->getContentSize().height * frame->getPicture()->getScale());
    EXPECT_EQ(0, frame->getGlow()->getOpacity());
    EXPECT_EQ(Vec2(0, 0.02f * 304), frame->getPicture()->getPosition());
    EXPECT_EQ(Vec2(-0.02f * 264, -0.33f * 304), frame->getLevelLabel()->getPosition());
    EXPECT_EQ(Vec2(0, -0.62f * 304), frame->getNicknameLabel()->getPosition());
}

// Downloaded avatars come in any shape (a player's own may be 3:2): each fits
// whole into the box a square avatar takes, 0.8 of the shown border's
// height across and up, centred where the square one is, so nothing stands
// out of the border on either axis.
TEST_F(AvatarFrameTest, PicturesOfEveryShapeFitTheSquareBoxWhole) {
    // Wide, very wide, tall and square pictures, and one smaller than the box. The last has to be
    // enlarged: 40 becomes 243.2, a scale of 6.08.
    const struct {
        int width;
        int height;
    } shapes[] = {{360, 240}, {900, 100}, {240, 360}, {300, 300}, {40, 40}};
    const float box = 380 * 0.8f * 0.8f;
    for (const auto& shape : shapes) {
        const std::string name = "shape-" + std::to_string(shape.width) + "x" + std::to_string(shape.height) + ".png";
        SCOPED_TRACE(name);
        const test_images::Bytes png = test_images::makePng(shape.width, shape.height, 6);
        ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile(std::string(png.begin(), png.end()),
                                                                        writablePath() + "/" + name));
        frame->setAvatar(name);
        // A failed load would keep the previous picture, and the measurements below would then be
        // taken from the wrong one.
        ASSERT_EQ(name, frame->getAvatar());
        const engine::Sprite* picture = frame->getPicture();
        const float shownWidth = picture->getContentSize().width * picture->getScaleX();
        const float shownHeight = picture->getContentSize().height * picture->getScaleY();
        // The longer side fills the box and the shorter follows from the ratio: 360 x 240 is shown
        // as 243.2 x 162.1, and 900 x 100 as 243.2 x 27.0.
        EXPECT_NEAR(std::max(shownWidth, shownHeight), box, 0.01f);
        EXPECT_LE(shownWidth, box + 0.01f);
        EXPECT_LE(shownHeight, box + 0.01f);
        EXPECT_NEAR(shownWidth / shownHeight, static_cast<float>(shape.width) / shape.height, 0.001f);
        // Within the border on both axes.
        const engine::Rect border = frame->getAvatarBorder()->getBoundingBox();
        const engine::Rect shown = picture->getBoundingBox();
        EXPECT_GE(shown.getMinX(), border.getMinX());
        EXPECT_LE(shown.getMaxX(), border.getMaxX());
        EXPECT_GE(shown.getMinY(), border.getMinY());
        EXPECT_LE(shown.getMaxY(), border.getMaxY());
        EXPECT_EQ(Vec2(0, 0.02f * 304), picture->getPosition());
    }
    // Uses the file that the first round of the loop wrote.
    frame->setAvatar("shape-360x240.png");
    screenshot("avatar-frame-wide-picture");
}

TEST_F(AvatarFrameTest, SamePathLoadsOnceUntilCleared) {
    const std::string name = downloaded("friend-1.png");
    frame->setAvatar(name);
    EXPECT_EQ(name, frame->getAvatar());
    // The texture is cached under the full path in the writable folder and not under the bare
    // name.
    EXPECT_NE(nullptr, engine::TextureCache::getInstance()->getTextureForKey(engine::FileUtils::getInstance()->getWritablePath() + name));
    // 40 serves as a mark. A second load would bring the picture back to 255, so finding 40 shows
    // that the same name was skipped.
    frame->getPicture()->setOpacity(40);
    frame->setAvatar(name);
    EXPECT_EQ(40, frame->getPicture()->getOpacity());
    // Clearing forgets the name, so the same avatar is loaded again afterwards and its opacity
    // returns to 255. The level becomes a single space.
    frame->clear();
    EXPECT_EQ("", frame->getAvatar());
    EXPECT_EQ(" ", frame->getLevel());
    frame->setAvatar(name);
    EXPECT_EQ(255, frame->getPicture()->getOpacity());
}

TEST_F(AvatarFrameTest, MissingPictureIsLoggedAndTheOldStays) {
    engine::Texture2D* before = frame->getPicture()->getTexture();
    // After a failed load both the texture and the stored name stay as they were. An empty name
    // changes nothing either.
    frame->setAvatar("nope.png");
    EXPECT_TRUE(log().contains("PlayerPanel::setAvatar: cannot get texture: nope.png"));
    EXPECT_EQ(before, frame->getPicture()->getTexture());
    EXPECT_EQ("zevolant-avatar.png", frame->getAvatar());
    frame->setAvatar("");
    EXPECT_EQ("zevolant-avatar.png", frame->getAvatar());

    // Downloaded late: asking again shows it, both ways.
    for (bool fade : {false, true}) {
        const std::string name = fade ? "late-2.png" : "late-1.png";
        if (fade) frame->showAvatar(name); else frame->setAvatar(name);
        EXPECT_NE(name, frame->getAvatar());
        downloaded(name);
        if (fade) frame->showAvatar(name); else frame->setAvatar(name);
        EXPECT_EQ(name, frame->getAvatar());
        EXPECT_NE(before, frame->getPicture()->getTexture());
        // Gives the fade of showAvatar time to finish. setAvatar needs no wait but passes the same
        // check.
        advance(1);
        EXPECT_EQ(255, frame->getPicture()->getOpacity());
    }
}

TEST_F(AvatarFrameTest, OpacitySkipsAPictureNeverLoaded) {
    // After clear the picture is at 0 and must stay there, while border and nickname take the 200.
    // Otherwise a cleared picture would show again.
    frame->clear();
    frame->setOpacity(200);
    EXPECT_EQ(0, frame->getPicture()->getOpacity());
    EXPECT_EQ(200, frame->getAvatarBorder()->getOpacity());
    EXPECT_EQ(200, frame->getNicknameLabel()->getOpacity());
    frame->setAvatar("zevolant-avatar.png");
    frame->setNickname("nick");
    // Acts on picture, border and level but leaves the nickname out, which reads 255 at the end.
    frame->setOpacityOfFrame(0);
    EXPECT_EQ(0, frame->getPicture()->getOpacity());
    EXPECT_EQ(0, frame->getAvatarBorder()->getOpacity());
    EXPECT_EQ(0, frame->getLevelLabel()->getOpacity());
    EXPECT_EQ(255, frame->getNicknameLabel()->getOpacity());
}

TEST_F(AvatarFrameTest, TextsChangeOnlyWhenDifferent) {
    frame->setLevel("5");
    EXPECT_EQ("5", frame->getLevel());
    // The same trick with a mark of 10: setting an equal level leaves the label untouched.
    frame->getLevelLabel()->setOpacity(10);
    frame->setLevel("5");
    EXPECT_EQ(10, frame->getLevelLabel()->getOpacity());
    // The new nickname starts fully transparent and takes half a second to appear.
    frame->showNickname("Ann");
    EXPECT_EQ(0, frame->getNicknameLabel()->getOpacity());
    advance(0.5 + 2 * testing_support::EngineHarness::kFrame);
    EXPECT_EQ(255, frame->getNicknameLabel()->getOpacity());
    EXPECT_EQ("Ann", frame->getNickname());
}

TEST_F(AvatarFrameTest, OnlyATapOnThePictureOfAnEnabledFrameCounts) {
    int taps = 0;
    frame->setTouchListener([&taps, this](void* sender) {
        EXPECT_EQ(frame, sender);
        ++taps;
    });
    // Half the shown width of the picture. For a square one this is 121.6, so the tap 5 further
    // out lands at x = 626.6: beside the picture but inside the border, which reaches 500 + 132 =
    // 632.
    const float half = 0.5f * frame->getPicture()->getContentSize().width * frame->getPicture()->getScale();
    tap(Vec2(500, 500));
    EXPECT_EQ(1, taps);
    // Inside the border, beside the picture.
    tap(Vec2(500 + half + 5, 500));
    EXPECT_EQ(1, taps);
    // The listener stays set, so the count of 1 shows that the disabled frame itself ignores the
    // tap.
    frame->setEnabled(false);
    tap(Vec2(500, 500));
    EXPECT_EQ(1, taps);
}

// The glow takes 0.2 seconds each way. Two more frames are waited so that the last step of the
// fade is done.
TEST_F(AvatarFrameTest, GlowFadesInAndOut) {
    frame->showBorderGlow();
    advance(0.2 + 2 * testing_support::EngineHarness::kFrame);
    EXPECT_EQ(255, frame->getGlow()->getOpacity());
    frame->hideBorderGlow();
    advance(0.2 + 2 * testing_support::EngineHarness::kFrame);
    EXPECT_EQ(0, frame->getGlow()->getOpacity());
}

}  // namespace
