/*
 * Checks where the question screen's widgets stand and how they slide. One helper recomputes the
 * layout from the screen size and the widgets' own content sizes, and it is run for a 1080 x 1920
 * screen, a taller one and one with adaptation off. The animation tests advance engine time in
 * steps and look at positions, visibility and callback counts in between. A test adds the screen
 * before it asks for a widget, and after removal the getters checked here give null.
 */
#include "quizscreens/QSQuestionScreenView.h"

#include "QuestionScreenViewFixture.h"
#include "QuizPictures.h"

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "quizscreens/Answers.h"
#include "quizscreens/PlayersPanel.h"
#include "quizscreens/question/QuestionCounter.h"
#include "quizscreens/question/QuestionPanel.h"
#include "quizscreens/question/TV.h"
#include "ui/Hourglass.h"
#include "ui/AnswerButton.h"
#include "ui/buttons/BookmarkButton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double kFrame = testing_support::EngineHarness::kFrame;

using engine::Size;
using engine::Vec2;
using zv::QSQuestionScreenView;

using quizscreens_test::QuestionScreenViewFixture;

class QSQuestionScreenViewTest : public QuestionScreenViewFixture {};

// The expected values are fractions of the screen: for 1080 x 1920 the TV may take 993.6 by 672,
// the players' strip is 211.2 high and the answers start at 230.4. With adaptation off the
// positions follow the same fractions, but the TV, answers, letters and buttons keep scale 1.
void expectLayout(QSQuestionScreenView& view, const Size& size, bool adapted) {
    const float w = size.width;
    const float h = size.height;
    const std::vector<engine::Node*>& nodes = view.getScreenWidgets().getNodes();
    // The indexes below go up to 12, so a shorter list must stop here. ASSERT leaves just this
    // helper; the calling test goes on.
    ASSERT_EQ(nodes.size(), 13u);
    EXPECT_EQ(nodes[0], view.getQuestionCounter());
    EXPECT_EQ(nodes[1], view.getQuestionTV());
    EXPECT_EQ(nodes[2], view.getPlayersPanel());
    EXPECT_EQ(nodes[3], view.getAnswers());
    for (int i = 0; i < 6; ++i) EXPECT_EQ(nodes[4 + i], view.getPowerUpButton(i));
    EXPECT_EQ(nodes[10], view.getAlertTV());
    EXPECT_EQ(nodes[11], view.getQuestionPanel());
    EXPECT_EQ(nodes[12], view.getTutorialLayer());

    // The counter spans the width at the top, adapted or not.
    zv::QuestionCounter* counter = view.getQuestionCounter();
    EXPECT_FLOAT_EQ(counter->getContentSize().width * counter->getScale(), w);
    const float c = counter->getContentSize().height * counter->getScale();
    EXPECT_GT(c, 0);
    EXPECT_EQ(counter->getPosition(), Vec2(0, h - c));

    // The TV below it, centred: adapted it takes 0.35 H unless 0.92 W is reached first.
    zv::TV* tv = view.getQuestionTV();
    const float tvWidth = tv->getContentSize().width * tv->getScale();
    const float tvScaledHeight = tv->getContentSize().height * tv->getScale();
    // Without adaptation the TV keeps its own size, yet 0.35 H stays reserved for it, 672 of 1920.
    // With adaptation the real scaled height replaces this, which is less when the width limit is
    // reached first.
    float tvHeight = 0.35f * h;
    if (adapted) {
        EXPECT_LE(tvWidth, 0.92f * w + 0.01f);
        EXPECT_LE(tvScaledHeight, 0.35f * h + 0.01f);
        // Staying under both limits is not enough: the scale must be the largest that fits, so one
        // of them has to be met to within 0.01.
        EXPECT_TRUE(std::abs(tvWidth - 0.92f * w) < 0.01f || std::abs(tvScaledHeight - 0.35f * h) < 0.01f);
        tvHeight = tvScaledHeight;
    } else {
        EXPECT_FLOAT_EQ(tv->getScale(), 1);
    }
    const float tvBottom = h - tvHeight - c - 0.005f * h;
    EXPECT_NEAR(tv->getPositionX(), 0.5f * (w - tvWidth), 0.01f);
    EXPECT_NEAR(tv->getPositionY(), tvBottom, 0.01f);
    zv::TV* alert = view.getAlertTV();
    EXPECT_EQ(alert->getPosition(), tv->getPosition());
    EXPECT_FLOAT_EQ(alert->getScale(), tv->getScale());
    EXPECT_FALSE(alert->isVisible());

    EXPECT_EQ(view.getPlayersPanel()->getContentSize(), Size(0.94f * w, 0.11f * h));
    EXPECT_EQ(view.getPlayersPanel()->getPosition(), Vec2(0.03f * w, 0));
    zv::Answers* answers = view.getAnswers();
    const float answersWidth = answers->getContentSize().width * answers->getScale();
    // 1 % of H above the 11 %-high strip, centred, never wider than the screen.
    EXPECT_FLOAT_EQ(answers->getPositionY(), 0.12f * h);
    EXPECT_FLOAT_EQ(answers->getPositionX(), 0.5f * (w - answersWidth));
    EXPECT_LE(answersWidth, w + 0.01f);
    EXPECT_EQ(answers->getLocalZOrder(), 2);
    if (!adapted) {
        EXPECT_FLOAT_EQ(answers->getScale(), 1);
    }
    // The question text is centred between the answers' top and the TV's bottom.
    zv::QuestionPanel* question = view.getQuestionPanel();
    const float answersTop = 0.12f * h + answers->getContentSize().height * answers->getScale();
    EXPECT_FLOAT_EQ(question->getPositionX(), 0.5f * w);
    EXPECT_NEAR(question->getPositionY(), 0.5f * (tvBottom + answersTop), 0.01f);
    EXPECT_LT(answersTop, tvBottom);
    // Adapted letters are 0.04 H high, 76.8 for 1920. The panel's size is in unscaled units, so
    // its width times the letters' scale has to give 0.84 W, 907.2 for 1080.
    const float letters = adapted ? 0.04f * h / question->getLettersHeight() : 1;
    EXPECT_NEAR(question->getLettersScale(), letters, 1e-4);
    EXPECT_NEAR(question->getSize().width * letters, 0.84f * w, 0.01f);
    EXPECT_EQ(question->getLocalZOrder(), 100);

    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const zv::BookmarkButton* button = view.getPowerUpButton(i);
        const float bw = button->getContentSize().width * button->getScale();
        EXPECT_FALSE(button->isVisible());
        EXPECT_EQ(button->getLocalZOrder(), 10);
        EXPECT_EQ(button->getPosition(), view.getPowerUpHiddenPosition(i));
        const Vec2 shown = view.getPowerUpShownPosition(i);
        // Positions are button centres. With a button 200 wide on a 1080 screen, the left column
        // shows at 100 and hides at -100, the right one shows at 980 and hides at 1180, so a
        // hidden button lies just outside the edge.
        EXPECT_FLOAT_EQ(shown.x, i < 3 ? 0.5f * bw : w - 0.5f * bw);
        EXPECT_FLOAT_EQ(view.getPowerUpHiddenPosition(i).x, i < 3 ? -0.5f * bw : w + 0.5f * bw);
        if (adapted) {
            EXPECT_NEAR(button->getContentSize().height * button->getScale(), 0.087148f * h, 0.01);
        }
        if (!adapted) {
            EXPECT_FLOAT_EQ(button->getScale(), 1);
        }
        // Buttons 1 and 4 are level with the middle of the TV. This takes the TV's real height,
        // not the reserved one, as the two can differ when nothing is scaled.
        if (i % 3 == 1) {
            EXPECT_NEAR(shown.y, tvBottom + 0.5f * tvScaledHeight, 0.01f);
        }
        // Remove-2 on top, double-down at the bottom; the right column mirrors the left.
        if (i % 3 > 0) {
            EXPECT_LT(shown.y, view.getPowerUpShownPosition(i - 1).y);
        }
        if (i >= 3) {
            EXPECT_FLOAT_EQ(shown.y, view.getPowerUpShownPosition(i - 3).y);
        }
        EXPECT_FALSE(view.isPowerUpFadedOut(i));
    }
    EXPECT_FALSE(view.getTutorialLayer()->isVisible());
    EXPECT_EQ(view.getTutorialLayer()->getLocalZOrder(), 103);
}

TEST_F(QSQuestionScreenViewTest, LayoutAndASecondVisitRebuildsEverything) {
    addScreen();
    expectLayout(view, size, true);
    zv::Answers* first = view.getAnswers();
    view.setPowerUpFadedOut(4, true);
    removeScreen();
    EXPECT_EQ(view.getAnswers(), nullptr);
    EXPECT_EQ(view.getPowerUpButton(0), nullptr);
    // Removing the screen drops the fade mark of button 4 along with the widgets, so a second
    // visit starts unfaded.
    EXPECT_FALSE(view.isPowerUpFadedOut(4));
    addScreen();
    EXPECT_NE(view.getAnswers(), first);
    expectLayout(view, size, true);
}

class TallQuestionScreenViewTest : public QuestionScreenViewFixture {
protected:
    TallQuestionScreenViewTest() : QuestionScreenViewFixture(Size(1080, 2340), true) {}
};

TEST_F(TallQuestionScreenViewTest, LayoutFollowsTheVisibleSize) {
    addScreen();
    expectLayout(view, size, true);
    view.getAnswers()->showAnswers("Paris", "Rome", "Madrid", "Berlin");
    view.getQuestionPanel()->showQuestion("Which city is the capital of Italy?");
    advance(0.6);
    EXPECT_FALSE(screenshot("question-screen-tall").empty());
    // The size is passed because isFlat samples 1080 x 1920 by default and would leave part of
    // this taller frame out.
    EXPECT_FALSE(quizscreens_test::isFlat(*this, 1080, 2340));
}

class PlainQuestionScreenViewTest : public QuestionScreenViewFixture {
protected:
    PlainQuestionScreenViewTest() : QuestionScreenViewFixture(Size(1080, 1920), false) {}
};

TEST_F(PlainQuestionScreenViewTest, WithoutAdaptationNothingIsScaled) {
    addScreen();
    expectLayout(view, size, false);
}

TEST_F(QSQuestionScreenViewTest, PowerUpsSlideInOneAfterAnother) {
    addScreen();
    view.showLeftPowerUps();
    // Counted from the call, the looks come at about 0.1, 0.3, 0.75 and 0.95 s, and the half frame
    // keeps them off exact frame borders. Button 0 is in place at 0.75 s while button 2, which
    // started later, is still moving.
    advance(0.1 + 0.5 * kFrame);
    EXPECT_TRUE(view.getPowerUpButton(0)->isVisible());
    EXPECT_FALSE(view.getPowerUpButton(1)->isVisible());
    advance(0.2);
    EXPECT_TRUE(view.getPowerUpButton(2)->isVisible());
    advance(0.45);
    EXPECT_EQ(view.getPowerUpButton(0)->getPosition(), view.getPowerUpShownPosition(0));
    EXPECT_NE(view.getPowerUpButton(2)->getPosition(), view.getPowerUpShownPosition(2));
    advance(0.2);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(view.getPowerUpButton(i)->getPosition(), view.getPowerUpShownPosition(i));

    // Hiding one that is not shown calls back at once.
    int done = 0;
    view.hidePowerUp(5, [&done](void* d) {
        EXPECT_EQ(d, nullptr);
        ++done;
    });
    EXPECT_EQ(done, 1);
    int hidden = 0;
    view.hideLeftPowerUps([&hidden](void*) { ++hidden; });
    advance(0.3 + 0.25);
    // Showing a button that slides out stops that slide.
    view.showPowerUp(2, [&done](void*) { ++done; });
    advance(0.6);
    // The group's callback is lost with the slide that was cut off, so code waiting for it must
    // not show one of these buttons meanwhile. The 2 in done is one from hiding button 5 and one
    // from showing button 2.
    EXPECT_EQ(hidden, 0);
    EXPECT_EQ(done, 2);
    EXPECT_TRUE(view.getPowerUpButton(2)->isVisible());
    EXPECT_EQ(view.getPowerUpButton(2)->getPosition(), view.getPowerUpShownPosition(2));
    EXPECT_FALSE(view.getPowerUpButton(0)->isVisible());

    // This takes effect within the call: no time passes before the checks.
    view.setLeftPowerUpsHidden();
    EXPECT_FALSE(view.getPowerUpButton(2)->isVisible());
    EXPECT_EQ(view.getPowerUpButton(2)->getPosition(), view.getPowerUpHiddenPosition(2));
}

TEST_F(QSQuestionScreenViewTest, DisabledPowerUpsShowTheirFadedIcon) {
    addScreen();
    view.setPowerUpEnabled(1, false);
    EXPECT_TRUE(view.isPowerUpFadedOut(1));
    view.setPowerUpEnabled(1, true);
    EXPECT_FALSE(view.isPowerUpFadedOut(1));
    // Valid indexes run from 0 to 5. On either side of that range the calls are tolerated: the
    // button does not count as faded and its position reads (0, 0).
    for (int bad : {-1, 6}) {
        view.setPowerUpEnabled(bad, false);
        view.showPowerUp(bad, zv::Callback());
        EXPECT_FALSE(view.isPowerUpFadedOut(bad));
        EXPECT_EQ(view.getPowerUpShownPosition(bad), Vec2(0, 0));
    }
    EXPECT_TRUE(log().contains("no power-up button 6"));

    for (int i = 0; i < 6; ++i) view.showPowerUp(i, zv::Callback());
    view.setPowerUpEnabled(4, false);
    view.getAnswers()->showAnswers("Paris", "Rome", "Madrid", "Berlin");
    advance(1);
    EXPECT_FALSE(screenshot("question-screen-powerups").empty());
    EXPECT_FALSE(quizscreens_test::isFlat(*this));
    // The flows take the answers away before the tutorial comes.
    view.getAnswers()->setVisible(false);
    view.getTutorialLayer()->setVisible(true);
    EXPECT_FALSE(screenshot("question-screen-tutorial").empty());
    EXPECT_FALSE(quizscreens_test::isFlat(*this));
}

TEST_F(QSQuestionScreenViewTest, MorphSlidesTheHourglassDownAndTheAnswersOut) {
    addScreen();
    int done = 0;
    view.transformFromQuestionScreenToWinLoseScreen([&done](void*) { ++done; });
    advance(0.6);
    // At 0.6 s the hourglass has arrived, yet the morph still has a part to run. Its callback
    // comes once, by 0.9 s.
    EXPECT_EQ(done, 0);
    EXPECT_EQ(view.getPlayersPanel()->getTimer()->getPosition(), view.getPlayersPanel()->getHourglassAwayPosition());
    advance(0.3);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(screenshot("question-screen-slide-out").empty());
    EXPECT_FALSE(quizscreens_test::isFlat(*this));
}

}  // namespace
