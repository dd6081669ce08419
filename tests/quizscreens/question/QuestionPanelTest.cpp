/*
 * Checks the panel that shows the question text in a rich-text label. Size and letter scale are
 * passed on to that label, and so is the opacity that the fades change. showQuestion sets the text
 * and restarts a fade-in of about half a second from transparent, hideQuestion starts a fade-out,
 * and setQuestion replaces the text without touching the opacity.
 */
#include "quizscreens/question/QuestionPanel.h"

#include "QuizScreensFixture.h"

#include "engine/scene/Scene.h"
#include "ui/LabelRichTTF.h"

#include <gtest/gtest.h>

namespace {

using zv::QuestionPanel;

class QuestionPanelTest : public quizscreens_test::QuizScreensFixture {
protected:
    QuestionPanelTest() {
        panel = QuestionPanel::create();
        if (panel) {
            panel->setSize(engine::Size(900, 300));
            panel->setPosition(540, 900);
            scene()->addChild(panel);
        }
    }
    void SetUp() override { ASSERT_NE(panel, nullptr); }
    uint8_t opacity() const { return panel->getLabel()->getOpacity(); }

    QuestionPanel* panel = nullptr;
};

TEST_F(QuestionPanelTest, SizeAndLettersScaleReachTheText) {
    EXPECT_EQ(panel->getSize(), engine::Size(900, 300));
    EXPECT_EQ(panel->getLabel()->getContentSize(), engine::Size(900, 300));
    EXPECT_GT(panel->getLettersHeight(), 0);
    panel->setLettersScale(1.25f);
    EXPECT_FLOAT_EQ(panel->getLettersScale(), 1.25f);
    EXPECT_FLOAT_EQ(panel->getLabel()->getScale(), 1.25f);
    EXPECT_EQ(panel->getLabel()->getFont().fontPath, "OpenSans-Semibold.ttf");
    EXPECT_EQ(panel->getLabel()->getItalicFont().fontPath, "OpenSans-SemiboldItalic.ttf");
}

TEST_F(QuestionPanelTest, ShowingTwiceRestartsTheFadeFromTransparent) {
    panel->showQuestion("Which city is the capital of France?");
    EXPECT_EQ(opacity(), 0);
    advance(0.3);
    EXPECT_GT(opacity(), 100);
    panel->showQuestion("Which river flows through Rome?");
    EXPECT_EQ(opacity(), 0);
    EXPECT_EQ(panel->getQuestion(), "Which river flows through Rome?");
    // The first fade began 0.55 s ago and would have reached 255 by now; a value below 160 shows
    // that it was stopped.
    advance(0.25);
    EXPECT_LT(opacity(), 160);
    advance(0.3);
    EXPECT_EQ(opacity(), 255);
    EXPECT_FALSE(screenshot("question-panel").empty());
}

TEST_F(QuestionPanelTest, HideDoesNotStopARunningFadeInAndSetKeepsTheOpacity) {
    panel->showQuestion("One");
    // The fade-in has about 0.3 s left when the fade-out starts, so the two overlap and the
    // fade-out ends last, within the 0.6 s below.
    advance(0.2);
    panel->hideQuestion();
    // Both fades act until they end; the later-started fade-out has the last word.
    advance(0.6);
    EXPECT_EQ(opacity(), 0);
    panel->setQuestion("Two");
    EXPECT_EQ(panel->getQuestion(), "Two");
    EXPECT_EQ(opacity(), 0);
    panel->showQuestion("Three");
    advance(0.6);
    // Tried at full opacity as well as at 0 above, so that a setQuestion that hides or reveals the
    // text would be caught.
    panel->setQuestion("Four");
    EXPECT_EQ(opacity(), 255);
}

}  // namespace
