/*
 * Checks the quiz television: an empty screen, a picture over it and a text over both. Pictures
 * are looked up in the image cache by name, stretched to the empty screen and cross-faded between
 * the two sprites of a FadableImage. Texts use one label, so a visible text has to fade out before
 * the next can replace it. Each fade takes about half a second, which is why the tests advance
 * 0.25 s to look at the middle and 0.6 s to be past the end.
 */
#include "quizscreens/question/TV.h"

#include "QuizPictures.h"
#include "QuizScreensFixture.h"

#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/Texture2D.h"
#include "ui/FadableImage.h"
#include "ui/LabelRichTTF.h"

#include <gtest/gtest.h>

namespace {

using engine::Size;
using engine::Vec2;
using zv::TV;

class TVTest : public quizscreens_test::QuizScreensFixture {
protected:
    TVTest() {
        tv = TV::create();
        if (tv) {
            tv->setPosition(150, 1000);
            scene()->addChild(tv);
        }
        // The two pictures are 4:1 and 2:5, one wider and one taller than a square, so stretching
        // is tested along both axes.
        quizscreens_test::cachePicture("wide.png", 400, 100, engine::Color4B(40, 90, 200, 255));
        quizscreens_test::cachePicture("tall.png", 120, 300, engine::Color4B(200, 60, 40, 255));
    }
    void SetUp() override { ASSERT_NE(tv, nullptr); }

    engine::Sprite* shown() const { return tv->getFadableImage()->getImage(); }
    // The content size is that of the unscaled picture; the size on screen comes from multiplying
    // it by the scale of each axis.
    static Size scaledSize(const engine::Node* node) {
        return Size(node->getContentSize().width * node->getScaleX(), node->getContentSize().height * node->getScaleY());
    }
    uint8_t textOpacity() const { return tv->getText()->getOpacity(); }

    TV* tv = nullptr;
};

TEST_F(TVTest, FrameAboveTheTextAboveThePictureAboveTheEmptyScreen) {
    const Size frame = tv->getContentSize();
    EXPECT_GT(frame.width, 0);
    engine::Sprite* logo = tv->getLogo();
    EXPECT_EQ(logo->getPosition(), Vec2(0.5f * frame.width, 0.5f * frame.height));
    const auto& children = tv->getChildren();
    ASSERT_EQ(children.size(), 5u);
    EXPECT_EQ(children[1], logo);
    EXPECT_EQ(children[2], tv->getFadableImage());
    EXPECT_EQ(children[3], tv->getText());
    // The picture starts at the empty screen's lower left corner; the text is invisible.
    EXPECT_EQ(tv->getFadableImage()->getPosition(),
              logo->getPosition() - Vec2(0.5f * logo->getContentSize().width, 0.5f * logo->getContentSize().height));
    EXPECT_EQ(textOpacity(), 0);
    EXPECT_EQ(tv->getText()->getContentSize().width, 0.7f * frame.width);
}

TEST_F(TVTest, PicturesOfAnyProportionFillTheEmptyScreenExactly) {
    const Size logo = tv->getLogo()->getContentSize();
    for (const char* name : {"wide.png", "tall.png"}) {
        SCOPED_TRACE(name);
        tv->showImage(name);
        EXPECT_EQ(tv->getImage(), name);
        // Measured before any frame has passed: the incoming picture is already the one getImage()
        // returns, and it has its final size while still fading in.
        const Size size = scaledSize(shown());
        EXPECT_NEAR(size.width, logo.width, 0.01f);
        EXPECT_NEAR(size.height, logo.height, 0.01f);
        advance(0.6);
        EXPECT_EQ(shown()->getOpacity(), 255);
        EXPECT_EQ(tv->getFadableImage()->getNewImage()->getOpacity(), 0);
    }
    EXPECT_FALSE(screenshot("tv-picture").empty());
    tv->setImage("wide.png");
    EXPECT_NEAR(scaledSize(shown()).height, logo.height, 0.01f);
}

TEST_F(TVTest, APictureTheCacheLacksFadesTheShownOneOut) {
    // Two shows leave a picture in both sprites, so a failed third one could wrongly bring back
    // the older of them.
    tv->showImage("wide.png");
    advance(0.6);
    tv->showImage("tall.png");
    advance(0.6);
    for (const char* missing : {"gone.png", ""}) {
        SCOPED_TRACE(missing);
        log().clear();
        tv->showImage(missing);
        EXPECT_TRUE(log().contains(std::string("FadableImage::setNewImageFromImageCache: cannot get texture from cache: ") +
                                   missing));
        advance(0.6);
        // Neither picture comes back: the one of two shows ago stays out.
        EXPECT_EQ(tv->getFadableImage()->getImage()->getOpacity(), 0);
        EXPECT_EQ(tv->getFadableImage()->getNewImage()->getOpacity(), 0);
    }
    tv->showImage("wide.png");
    advance(0.6);
    EXPECT_EQ(shown()->getOpacity(), 255);
}

TEST_F(TVTest, TextFadesInAtOnceWhenEmptyOtherwiseOutFirst) {
    tv->showImageText("First");
    EXPECT_EQ(tv->getText()->getString(), "First");
    advance(0.25);
    EXPECT_GT(textOpacity(), 100);
    EXPECT_LT(textOpacity(), 160);
    advance(0.3);
    EXPECT_EQ(textOpacity(), 255);

    tv->showImageText("Second");
    advance(0.25);
    // The old text stays in the label while it fades out; the new one is set once it is invisible.
    EXPECT_EQ(tv->getText()->getString(), "First");
    EXPECT_LT(textOpacity(), 160);
    // Asked again during the fade: it starts over from where it stands.
    tv->showImageText("Third");
    // The new fade-out takes its full 0.5 s although the text was already half transparent. After
    // 0.55 s the third text has just begun to appear, and the second was never shown.
    advance(0.55);
    EXPECT_EQ(tv->getText()->getString(), "Third");
    EXPECT_LT(textOpacity(), 60);
    advance(0.5);
    EXPECT_EQ(textOpacity(), 255);
    tv->showImage("wide.png");
    advance(0.6);
    EXPECT_FALSE(screenshot("tv-text-on-picture").empty());

    tv->hideImageText();
    advance(0.3);
    // Hiding empties the string at the end of the fade, not at its start.
    EXPECT_EQ(tv->getText()->getString(), "Third");
    advance(0.3);
    EXPECT_EQ(tv->getText()->getString(), "");
    EXPECT_EQ(textOpacity(), 0);
}

TEST_F(TVTest, HiddenAndOpacityReachTheParts) {
    tv->showImage("wide.png");
    tv->setImageText("Now");
    EXPECT_EQ(textOpacity(), 255);
    advance(0.6);
    tv->setImageHidden();
    EXPECT_EQ(shown()->getOpacity(), 0);
    EXPECT_EQ(textOpacity(), 0);

    // The value goes to each part as it stands, so the picture and text hidden above become
    // visible at 100.
    tv->setOpacity(100);
    EXPECT_EQ(tv->getOpacity(), 100);
    EXPECT_EQ(tv->getLogo()->getOpacity(), 100);
    EXPECT_EQ(textOpacity(), 100);
    EXPECT_EQ(shown()->getOpacity(), 100);
}

}  // namespace
