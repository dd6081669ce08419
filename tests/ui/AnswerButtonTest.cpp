/*
 * Drives an AnswerButton in a running scene with simulated touches and stepped time, then reads
 * its label, markers and button state back. The fixture builds one button for each test and counts
 * click sounds from the audio engine's call log. Fades are checked by advancing the clock past
 * their length before reading the opacity. The last test covers CommonButton, which has the same
 * kind of label but its own skin and an optional icon.
 */
#include "ui/AnswerButton.h"

#include "UiFixture.h"

#include "core/config/Config.h"
#include "engine/app/AudioEngine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "core/services/AudioController.h"
#include "support/InstalledAppCtrl.h"
#include "ui/CommonButton.h"
#include "ui/FadableImage.h"
#include "ui/ImageButton.h"
#include "ui/LabelRichTTF.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using engine::Vec2;
using zv::AnswerButton;
using zv::CommonButton;

// Two of these frames are added to a fade's length when waiting, so the fade has surely ended when
// the opacity is read.
constexpr double kFrame = testing_support::EngineHarness::kFrame;

class AnswerButtonTest : public ui_test::UiFixture {
protected:
    // The device type is set before the button is created. The call log belongs to a shared engine
    // object, so it is cleared to let clicks() start from 0. A constructor cannot use ASSERT, so a
    // failed create just returns here and SetUp reports it.
    AnswerButtonTest() {
        zv::Config::getInstance()->setDeviceType("iphone6plus");
        engine::AudioEngine::getInstance()->clearCalls();
        button = AnswerButton::create();
        if (!button) return;
        // The answer skin is 500 x 170: the button spans (290..790, 415..585).
        button->setPosition(290, 415);
        scene()->addChild(button);
    }
    void SetUp() override { ASSERT_NE(button, nullptr); }

    // Counts the effects played from the click sound's file, so other sounds in the log do not
    // disturb the number.
    int clicks() const {
        int count = 0;
        for (const auto& call : engine::AudioEngine::getInstance()->getCalls()) {
            if (call.op == engine::AudioEngine::Op::PLAY_EFFECT && call.path.find("Click-2.wav") != std::string::npos) {
                ++count;
            }
        }
        return count;
    }

    // The click sound plays through its sound effects.
    testing_support::InstalledAppCtrl appCtrl;
    AnswerButton* button = nullptr;
};

TEST_F(AnswerButtonTest, BuiltFromTheAnswerSkin) {
    EXPECT_EQ(engine::Size(500, 170), button->getContentSize());
    EXPECT_EQ(AnswerButton::kNoMarker, button->getPlayer1Marker());
    EXPECT_EQ(AnswerButton::kNoMarker, button->getPlayer2Marker());
    // A button without an answer holds a single space, not an empty string.
    EXPECT_EQ(" ", button->getAnswerLabel()->getString());
    // The label sits at half the width and slightly above the middle: 0.53 * 170 = 90.1. Its box
    // is 0.95 of the skin each way, 475 by 161.5.
    EXPECT_EQ(Vec2(250, 0.53f * 170), button->getAnswerLabel()->getPosition());
    EXPECT_EQ(engine::Size(475, 161.5f), button->getAnswerLabel()->getContentSize());
    // The markers are 60 x 60 outside and 40 x 40 inside.
    EXPECT_EQ(Vec2(-18, -6), button->getMarker(1, false)->getPosition());
    // The markers mirror each other. The left one covers -18 to 42 and the right one 458 to 518,
    // so both stand out by 18.
    EXPECT_EQ(Vec2(500 - 42, -6), button->getMarker(2, false)->getPosition());
    // An unused marker is present but fully transparent.
    EXPECT_EQ(0, button->getMarker(1, false)->getImage()->getOpacity());
    EXPECT_TRUE(button->isEnabled());
}

TEST_F(AnswerButtonTest, PressClicksAndReleaseCallsTheListener) {
    // This tap comes before a listener is set: the button must cope without one and still click
    // once.
    tap(Vec2(540, 500));
    EXPECT_EQ(1, clicks());
    int downs = 0;
    int ups = 0;
    button->setButtonDownListener([&](engine::Ref* sender) {
        EXPECT_EQ(button, sender);
        // The click comes first.
        EXPECT_EQ(downs + 2, clicks());
        ++downs;
    });
    button->setButtonUpListener([&](engine::Ref* sender) {
        EXPECT_EQ(button, sender);
        ++ups;
    });
    touchBegan(Vec2(540, 500));
    EXPECT_EQ(1, downs);
    EXPECT_EQ(0, ups);
    touchEnded(Vec2(540, 500));
    EXPECT_EQ(1, ups);
    // Still 2, so the release makes no sound of its own.
    EXPECT_EQ(2, clicks());
    // Released away from the button: no release.
    touchBegan(Vec2(540, 500));
    touchMoved(Vec2(100, 100));
    touchEnded(Vec2(100, 100));
    EXPECT_EQ(1, ups);
    EXPECT_EQ(2, downs);
}

// A disabled button neither calls the listener nor clicks. The listener survives the switch and
// works again once the button is enabled.
TEST_F(AnswerButtonTest, DisabledButtonTakesNoTouches) {
    int ups = 0;
    button->setButtonUpListener([&](engine::Ref*) { ++ups; });
    button->setEnabled(false);
    EXPECT_FALSE(button->isEnabled());
    tap(Vec2(540, 500));
    EXPECT_EQ(0, ups);
    EXPECT_EQ(0, clicks());
    button->setEnabled(true);
    tap(Vec2(540, 500));
    EXPECT_EQ(1, ups);
}

TEST_F(AnswerButtonTest, MarkersCrossFadeOncePerKind) {
    zv::FadableImage* outer = button->getMarker(1, false);
    button->showPlayer1Marker(AnswerButton::kChosen);
    // Stops halfway through the 0.2 second fade. Asking for the same kind again must not start a
    // new one, so the marker still shows the same sprite.
    advance(0.1);
    const engine::Sprite* shown = outer->getImage();
    button->showPlayer1Marker(AnswerButton::kChosen);
    EXPECT_EQ(shown, outer->getImage());
    advance(0.2 + 2 * kFrame);
    EXPECT_TRUE(showsFrame(outer->getImage(), "ans-left-chosen.png"));
    EXPECT_EQ(255, outer->getImage()->getOpacity());
    button->showPlayer1Marker(AnswerButton::kWrong);
    advance(0.2 + 2 * kFrame);
    EXPECT_TRUE(showsFrame(outer->getImage(), "ans-left-wrong.png"));
    // The inner marker changes along with the outer one, each with its own picture.
    EXPECT_TRUE(showsFrame(button->getMarker(1, true)->getImage(), "ans-left-wrong-inner.png"));

    // A number that is none of the kinds used here is stored as given, and a valid kind can still
    // be shown after it.
    button->showPlayer2Marker(7);
    EXPECT_EQ(7, button->getPlayer2Marker());
    button->showPlayer2Marker(AnswerButton::kRight);
    advance(0.2 + 2 * kFrame);
    EXPECT_TRUE(showsFrame(button->getMarker(2, false)->getImage(), "ans-right-right.png"));
    button->showPlayer2Marker(AnswerButton::kNoMarker);
    advance(0.2 + 2 * kFrame);
    EXPECT_EQ(0, button->getMarker(2, false)->getImage()->getOpacity());

    // Unlike showing kNoMarker, which is given time to fade, this takes effect at once: no time is
    // advanced before the check.
    button->clearPlayersMarkers();
    EXPECT_EQ(0, outer->getImage()->getOpacity());
    EXPECT_EQ(AnswerButton::kNoMarker, button->getPlayer1Marker());
}

TEST_F(AnswerButtonTest, LettersScaleWithTheTuneFactor) {
    // The factor alone leaves the label at 1.0. It is applied when the next answer is set, which
    // then gives 0.8.
    button->setLettersTuneScale(0.8f);
    EXPECT_EQ(1.0f, button->getAnswerLabel()->getLettersScale());
    button->setAnswer("answer");
    EXPECT_FLOAT_EQ(0.8f, button->getAnswerLabel()->getLettersScale());
    button->setLettersTuneScale(1);
    button->setLettersScale(1.1f, 0.9f);
    EXPECT_FLOAT_EQ(1.1f, button->getAnswerLabel()->getLettersScaleX());
    // getStringWidth leaves the letter scale out, while getAnswerTextWidth multiplies by the
    // horizontal scale: 100 would become 110. The vertical 0.9 plays no part.
    const float plain = button->getAnswerLabel()->getStringWidth("word");
    EXPECT_FLOAT_EQ(plain * 1.1f, button->getAnswerTextWidth("word"));
}

TEST_F(AnswerButtonTest, ShowAnswerFadesInThePlainFont) {
    // The outlined font is set first, so the test proves that showAnswer goes back to the plain
    // one.
    button->accentAnswer(true);
    EXPECT_EQ(zv::Config::getInstance()->fonts.answerOutlinedFont, button->getAnswerLabel()->getFont());
    button->showAnswer("Paris");
    EXPECT_EQ(zv::Config::getInstance()->fonts.answerFont, button->getAnswerLabel()->getFont());
    EXPECT_EQ(0, button->getAnswerLabel()->getOpacity());
    advance(0.5 + 2 * kFrame);
    EXPECT_EQ(255, button->getAnswerLabel()->getOpacity());
    EXPECT_EQ("Paris", button->getAnswerLabel()->getString());
    button->fadeHalfAnswer();
    advance(0.2 + 2 * kFrame);
    // Half of 255 is 127.5, which is rounded up to 128.
    EXPECT_EQ(128, button->getAnswerLabel()->getOpacity());
    button->hideAnswer();
    advance(0.5 + 2 * kFrame);
    EXPECT_EQ(0, button->getAnswerLabel()->getOpacity());
}

TEST_F(AnswerButtonTest, HidingKeepsAShownMarker) {
    button->showPlayer1Marker(AnswerButton::kRight);
    advance(0.2 + 2 * kFrame);
    // Hiding acts on the parts and not on the button node: image and label go, while the marker
    // and the node itself still report being visible.
    button->setVisible(false);
    EXPECT_FALSE(button->getImageButton()->isVisible());
    EXPECT_FALSE(button->getAnswerLabel()->isVisible());
    EXPECT_TRUE(button->getMarker(1, false)->isVisible());
    EXPECT_TRUE(button->isVisible());
}

TEST_F(AnswerButtonTest, CommonButtonHasItsSkinCaptionAndIcon) {
    CommonButton* common = CommonButton::create();
    ASSERT_NE(common, nullptr);
    EXPECT_EQ(engine::Size(620, 150), common->getContentSize());
    EXPECT_EQ(zv::Config::getInstance()->fonts.buttonFont, common->getAnswerLabel()->getFont());
    EXPECT_EQ(nullptr, common->getIcon());
    common->setText("Reconnect");
    EXPECT_EQ("Reconnect", common->getAnswerLabel()->getString());
    common->setImage("fb-logo.png");
    ASSERT_NE(nullptr, common->getIcon());
    // The icon sits in the centre of the 620 x 150 skin. Setting an empty name removes it again.
    EXPECT_EQ(Vec2(310, 75), common->getIcon()->getPosition());
    common->setImage("");
    EXPECT_EQ(nullptr, common->getIcon());
    CommonButton* wide = CommonButton::createWide();
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(engine::Size(500, 170), wide->getContentSize());
}

}  // namespace
