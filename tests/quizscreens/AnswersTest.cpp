/*
 * Builds a panel of four answer buttons, drives it with taps and simulated time, and reads back
 * positions, opacities, text scales and callbacks. The fixture puts the panel on the scene and
 * records presses and releases by answer id, so a test can compare the history of taps with the
 * one it expects. Opacity and position change gradually, so tests step the clock before they check
 * an animation's end state. A press switches the whole row off, so a test that taps more than once
 * has to enable the buttons in between.
 */
#include "quizscreens/Answers.h"

#include "QuizScreensFixture.h"

#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "ui/AnswerButton.h"
#include "ui/LabelRichTTF.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Vec2;
using zv::AnswerButton;
using zv::Answers;

class AnswersTest : public quizscreens_test::QuizScreensFixture {
protected:
    // Entry i of the data goes to button i, so a tap on button 2 has to report "id2". If creation
    // fails, the constructor stops early and leaves the pointer null for SetUp to report.
    AnswersTest() {
        answers = Answers::create();
        if (!answers) return;
        answers->setPosition(280, 230);
        scene()->addChild(answers);
        for (int i = 0; i < 4; ++i) data.emplace_back("id" + std::to_string(i), i);
        answers->setAnswersData(data[0], data[1], data[2], data[3]);
        answers->setAnswerDownListener([this](zv::AnswerButtonData& d) { downs.push_back(d.answerId); });
        answers->setAnswerUpListener([this](zv::AnswerButtonData& d) { ups.push_back(d.answerId); });
    }
    // Googletest does not allow fatal assertions in a constructor, so the null check is made here;
    // when it fails, the test body is not run.
    void SetUp() override { ASSERT_NE(answers, nullptr); }

    // The reported position is the button's lower left corner with the panel's own offset already
    // added, so half the size leads to the middle. The index must be 0 to 3: for others both
    // getters return zeros, and the tap would land on the origin.
    Vec2 centre(int i) const {
        const Vec2 p = answers->getAnswerButtonPosition(i);
        const engine::Size s = answers->getAnswerButtonSize(i);
        return Vec2(p.x + 0.5f * s.width, p.y + 0.5f * s.height);
    }
    void show() { answers->showAnswers("Paris", "Rome", "Madrid", "Berlin"); }

    // A text of `count` letters "m".
    static std::string letters(int count) { return std::string(static_cast<size_t>(count), 'm'); }

    Answers* answers = nullptr;
    std::vector<zv::AnswerButtonData> data;
    std::vector<std::string> downs;
    std::vector<std::string> ups;
};

TEST_F(AnswersTest, ButtonsStackFromTheTopWithinThePanel) {
    const engine::Size panel = answers->getContentSize();
    EXPECT_EQ(panel, answers->getBackground()->getContentSize());
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const AnswerButton* button = answers->getButton(i);
        EXPECT_EQ(button->getTag(), i);
        const Vec2 local = button->getPosition();
        // The left margin is 0.009 of the 1080 width, which is 9.72.
        EXPECT_NEAR(local.x, 0.009f * 1080, 0.01);
        // Neighbours overlap by 0.004 H; the top button still lies inside the panel.
        if (i > 0) {
            // The step from one button to the next is 170 - 7.68 = 162.32, and y falls as the
            // index grows.
            EXPECT_NEAR(answers->getButton(i - 1)->getPositionY() - local.y, 170 - 0.004f * 1920, 0.01);
        }
        EXPECT_LE(local.y + button->getContentSize().height, panel.height);
        EXPECT_LE(local.x + button->getContentSize().width, panel.width);
        EXPECT_EQ(answers->getAnswerButtonPosition(i), Vec2(280, 230) + local);
    }
}

TEST_F(AnswersTest, OnePressPerQuestionUntilTheButtonsAreEnabledAgain) {
    // Buttons are enabled by the first question.
    show();
    tap(centre(2));
    // The press on button 2 has already disabled all four buttons, so this tap must leave no
    // entry.
    tap(centre(1));
    EXPECT_EQ(downs, std::vector<std::string>{"id2"});
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(answers->getButton(i)->isEnabled());

    show();
    // The answer is disabled while its label is still fading in. The fade must then end at the
    // dimmed 128, not at full opacity.
    answers->disableAnswer(1);
    EXPECT_EQ(answers->getButton(1)->getAnswerLabel()->getOpacity(), 0);  // still fading in
    advance(1);
    EXPECT_EQ(answers->getButton(1)->getAnswerLabel()->getOpacity(), 128);
    tap(centre(1));
    EXPECT_EQ(downs.size(), 1u);
    // Disabling one answer does not use up the question: the tap on button 1 is ignored, and
    // button 3 still takes the press.
    tap(centre(3));
    EXPECT_EQ(downs, (std::vector<std::string>{"id2", "id3"}));

    answers->setTouchEnabled(true);
    tap(centre(0));
    EXPECT_EQ(downs.back(), "id0");

    // Without a down listener a press turns nothing off.
    answers->setAnswerDownListener(Answers::Listener());
    // The id0 press above turned the row off, so it has to be enabled again before the case
    // without a listener means anything.
    answers->setEnabled(true);
    tap(centre(0));
    EXPECT_TRUE(answers->getButton(0)->isEnabled());
    EXPECT_EQ(ups.back(), "id0");
}

TEST_F(AnswersTest, AccentDimsTheOthers) {
    show();
    advance(1);
    answers->accentAnswer(1);
    advance(1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(answers->getButton(i)->getAnswerLabel()->getOpacity(), i == 1 ? 255 : 128) << i;
    }
    // No button has index 7, so nothing is accented and button 1 drops from 255 to 128 like the
    // rest.
    answers->accentAnswer(7);
    advance(1);
    EXPECT_EQ(answers->getButton(1)->getAnswerLabel()->getOpacity(), 128);
}

// The rule depends on the widest text's width t against the label width l. At 0.9 the scale is 1,
// just past 1.0 it is l / t, at 1.22 and 1.5 it is 1 again, and at 2.0 and 2.1 it is 1.9 * l / t.
// From 2.3 the tuning fails and leaves the old scale.
TEST_F(AnswersTest, LettersScaleFitsTheWidestText) {
    AnswerButton* first = answers->getButton(0);
    first->accentAnswer(true);
    const float l = first->getAnswerLabelWidth();
    // With a zero width each target would be zero too, and textOf would return a single letter for
    // every ratio.
    ASSERT_GT(l, 0);
    // The shortest run of letters at least `ratio` times the label width.
    const auto textOf = [&](float ratio) {
        // Whole letters rarely hit the ratio exactly, so the result is slightly wider than asked;
        // the cap of 2000 ends the search if the target is never reached.
        int n = 1;
        while (first->getAnswerTextWidth(letters(n)) < ratio * l && n < 2000) ++n;
        return letters(n);
    };
    struct Case {
        float ratio;
        const char* rule;
    };
    for (const Case& c : {Case{0.9f, "one"}, Case{1.0f, "shrink"}, Case{1.22f, "one"}, Case{1.5f, "one"},
                          Case{2.0f, "fit"}, Case{2.1f, "fit"}, Case{2.3f, "kept"}, Case{2.5f, "kept"}}) {
        SCOPED_TRACE(c.ratio);
        // None of the rules yields 0.77, so finding it afterwards proves that the scale was left
        // untouched.
        for (int i = 0; i < 4; ++i) answers->getButton(i)->setLettersTuneScale(0.77f);
        const std::string widest = textOf(c.ratio);
        const float t = first->getAnswerTextWidth(widest);
        const std::string rule = c.rule;
        float expected = 0.77f;
        if (rule == "one") expected = 1;
        if (rule == "shrink") expected = t < l ? 1 : l / t;
        // For a text 2.1 labels wide this gives 1.9 / 2.1, about 0.905. The measured t is used
        // because it can exceed the requested ratio.
        if (rule == "fit") expected = 1.9f * l / t;
        // The widest text sits in second place, yet all four buttons must receive the same scale.
        EXPECT_EQ(answers->tuneLettersScale({"a", widest, "b", "c"}), rule != "kept");
        for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(answers->getButton(i)->getLettersTuneScale(), expected);
    }
    // A failed tuning still shows the texts.
    const std::string tooWide = textOf(2.5f);
    answers->showAnswers(tooWide, "b", "c", "d");
    EXPECT_EQ(answers->getButton(0)->getAnswerLabel()->getString(), tooWide);
    EXPECT_TRUE(answers->getButton(3)->isEnabled());
}

TEST_F(AnswersTest, SlideOutCallsBackOnceAfterTheFourthButton) {
    show();
    const Vec2 home = answers->getAnswerButtonPosition(1);
    int done = 0;
    double at = 0;
    answers->slideToRightAnswerButtons([&](void* d) {
        EXPECT_EQ(d, nullptr);
        ++done;
        at = elapsed();
    });
    const double start = elapsed();
    // Halfway through, button 1 is still at home and the callback has not run, so the buttons do
    // not all leave at once.
    advance(0.5);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(answers->getAnswerButtonPosition(1), home);
    screenshot("answers-slide-out");
    // Running well past the end also shows that the callback is not repeated.
    advance(1);
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(at - start, 0.7, 0.04);
    for (int i = 0; i < 4; ++i) {
        // The resting x is 1.1 * 1080 = 1188, beyond the 1080 layout width.
        EXPECT_FLOAT_EQ(answers->getButton(i)->getPositionX(), 1.1f * 1080) << i;
        EXPECT_FALSE(answers->getButton(i)->isEnabled()) << i;
    }
    EXPECT_EQ(answers->getBackground()->getOpacity(), 0);
}

TEST_F(AnswersTest, OutOfRangeIndicesAreLoggedAndIgnored) {
    // These are the nearest invalid indices on each side of 0 to 3. The getters answer with zeros,
    // and the other calls must simply return.
    for (int bad : {-1, 4}) {
        EXPECT_EQ(answers->getAnswerButtonSize(bad), engine::Size(0, 0));
        EXPECT_EQ(answers->getAnswerButtonPosition(bad), Vec2(0, 0));
        answers->disableAnswer(bad);
        answers->showPlayer1Marker(bad, AnswerButton::kChosen);
        answers->showPlayer2Marker(bad, AnswerButton::kRight);
    }
    EXPECT_TRUE(log().contains("no button 4"));
}

TEST_F(AnswersTest, MarkersAndScreenshot) {
    show();
    answers->showPlayer1Marker(0, AnswerButton::kRight);
    answers->showPlayer2Marker(2, AnswerButton::kWrong);
    advance(1);
    EXPECT_EQ(answers->getButton(0)->getPlayer1Marker(), AnswerButton::kRight);
    EXPECT_EQ(answers->getButton(2)->getPlayer2Marker(), AnswerButton::kWrong);
    // The picture is taken before the markers are hidden, otherwise it would not show them.
    const std::string path = screenshot("answers-markers");
    EXPECT_FALSE(path.empty());
    answers->hidePlayersMarkers();
    EXPECT_EQ(answers->getButton(0)->getPlayer1Marker(), AnswerButton::kNoMarker);
    EXPECT_EQ(answers->getButton(2)->getPlayer2Marker(), AnswerButton::kNoMarker);
}

}  // namespace
