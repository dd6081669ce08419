/*
 * Drives the question screen's controller against real widgets: answers, power-ups, answer lines,
 * the tutorial overlay, the TV picture and alerts. A base fixture adds the view, binds the
 * controller to it and records the pressed answers; two further fixtures build on it. The view
 * must be on the scene before the controller is bound, and it is removed before the controller is
 * released. Between such visits the widgets are built anew while the same controller lives on, so
 * several tests check what may carry over. Timings run on a virtual clock that the tests advance,
 * often to just before and just after a change.
 */
#include "quizscreens/QSQuestionScreenCtrl.h"

#include "QuestionScreenViewFixture.h"
#include "QuizPictures.h"

#include "engine/scene/Layer.h"
#include "game/quiz/QuestionModel.h"
#include "quizscreens/Answers.h"
#include "quizscreens/PlayerPanel.h"
#include "quizscreens/PlayersPanel.h"
#include "quizscreens/question/PointLineGlow.h"
#include "quizscreens/question/QuestionCounter.h"
#include "quizscreens/question/QuestionPanel.h"
#include "quizscreens/question/TV.h"
#include "engine/scene/Sprite.h"
#include "ui/FadableImage.h"
#include "engine/renderer/ProgramState.h"
#include "ui/AnswerButton.h"
#include "ui/ImageButton.h"
#include "ui/LabelRichTTF.h"
#include "ui/buttons/BookmarkButton.h"
#include "ui/score/FlipScore.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::Vec2;
using zv::QSQuestionScreenCtrl;

// The place in the array is the button's index: "a3", the third entry, lands on button 2.
constexpr const char* kQuestion = R"({"id":7001,"choosedAnswers":{"data":[
    {"id":"a1","text":"Paris"},{"id":"a2","text":"Rome"},{"id":"a3","text":"Madrid"},{"id":"a4","text":"Berlin"}]}})";

// The controller bound to a freshly added question screen, as the add state binds it.
class QSQuestionScreenCtrlOnScreenTest : public quizscreens_test::QuestionScreenViewFixture {
protected:
    QSQuestionScreenCtrlOnScreenTest() {
        addScreen();
        ctrl.init(&view);
        // The listener gets a pointer to the index. The value is copied out during the call and
        // the pointer isn't kept.
        ctrl.setAnswerListener([this](void* index) { pressed.push_back(*static_cast<int*>(index)); });
        question.set(kQuestion);
    }
    // Ends a visit: the view first, then the controller's binding. addScreen() and
    // ctrl.init(&view) start the next one.
    void remove() {
        removeScreen();
        ctrl.deinit();
    }
    // The position is a corner, so half the size is added on both axes to hit the middle.
    Vec2 centre(int i) const {
        const Vec2 p = ctrl.getAnswerButtonPosition(i);
        const engine::Size s = ctrl.getAnswerButtonSize(i);
        return Vec2(p.x + 0.5f * s.width, p.y + 0.5f * s.height);
    }
    // Looked up on each call, since a new visit builds new buttons.
    zv::AnswerButton* button(int i) const { return view.getAnswers()->getButton(i); }

    QSQuestionScreenCtrl ctrl;
    zv::QuestionModel question;
    std::vector<int> pressed;
};

// One press is accepted per question. The tap on 2 switches the answers off, so the tap on 0 right
// after it isn't heard.
TEST_F(QSQuestionScreenCtrlOnScreenTest, TapsReachTheAnswerListenerOncePerQuestion) {
    // Bound with the answers off.
    tap(centre(1));
    EXPECT_TRUE(pressed.empty());
    ctrl.showQuestion(question);
    EXPECT_EQ(button(2)->getData().answerId, "a3");
    EXPECT_EQ(button(0)->getAnswerLabel()->getString(), "Paris");
    tap(centre(2));
    tap(centre(0));
    EXPECT_EQ(pressed, std::vector<int>{2});
    EXPECT_FALSE(ctrl.isAnswerEnabled(0));

    // Showing the question again enables the answers anew. Disabling 3 then affects that button
    // alone, so 1 still reports and the list becomes {2, 1}.
    ctrl.showQuestion(question);
    ctrl.disableAnswer(3);
    tap(centre(3));
    tap(centre(1));
    EXPECT_EQ(pressed, (std::vector<int>{2, 1}));
    EXPECT_EQ(ctrl.getJournal().front(), "showQuestion(7001)");
}

// The second entry has a text but no id and counts as missing, just like the two that aren't
// there. Of the four buttons only button 0 can be pressed.
TEST_F(QSQuestionScreenCtrlOnScreenTest, AShortAnswersListLeavesTheMissingButtonsEmptyAndOff) {
    question.set(R"({"id":7002,"choosedAnswers":{"data":[{"id":"a1","text":"Yes"},{"text":"No id"}]}})");
    ctrl.showQuestion(question);
    EXPECT_TRUE(button(0)->isEnabled());
    for (int i = 1; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(button(i)->isEnabled());
        EXPECT_FALSE(ctrl.isAnswerEnabled(i));
    }
    // The log names the answer by its index, here the last button.
    EXPECT_TRUE(log().contains("answer 3 lacks"));
    tap(centre(1));
    EXPECT_TRUE(pressed.empty());
    tap(centre(0));
    EXPECT_EQ(pressed, std::vector<int>{0});
}

// Button 0 is the player's and button 4 the opponent's. The controller disables the player's
// button while the listener runs and enables it again afterwards; it does neither for the
// opponent's.
TEST_F(QSQuestionScreenCtrlOnScreenTest, PowerUpReleaseDisablesThePlayersButtonDuringTheListener) {
    std::vector<std::pair<int, int>> presses;
    std::vector<bool> enabledDuring;
    ctrl.setPowerUpListener([&](void* data) {
        const auto* press = static_cast<zv::PowerUpPress*>(data);
        presses.emplace_back(press->buttonIndex, press->isFadedOut);
        // Read before the listener changes anything, so it shows the state the controller itself
        // set.
        enabledDuring.push_back(view.getPowerUpButton(press->buttonIndex)->getImageButton()->isEnabled());
        // The flow fades and disables the button it used.
        ctrl.setPowerUpEnabled(press->buttonIndex, false);
    });
    EXPECT_TRUE(ctrl.releasePowerUp(0));
    EXPECT_TRUE(ctrl.releasePowerUp(0));
    EXPECT_TRUE(ctrl.releasePowerUp(4));
    // The listener's own disabling fades the icon, so the second press of button 0 reports 1 where
    // the first reported 0. A faded button still reports presses.
    EXPECT_EQ(presses, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {4, 0}}));
    EXPECT_EQ(enabledDuring, (std::vector<bool>{false, false, true}));
    // The player's button is enabled again with its faded icon; the opponent's stays as the flow left it.
    EXPECT_TRUE(view.getPowerUpButton(0)->getImageButton()->isEnabled());
    EXPECT_TRUE(view.isPowerUpFadedOut(0));
    EXPECT_FALSE(view.getPowerUpButton(4)->getImageButton()->isEnabled());
}

// The faded state belongs to the visit, not to the controller. If it were carried over, the press
// after rebuilding would report 1 although the new button looks active.
TEST_F(QSQuestionScreenCtrlOnScreenTest, APressReportsTheButtonAsTheVisitShowsIt) {
    std::vector<int> faded;
    ctrl.setPowerUpListener([&](void* data) { faded.push_back(static_cast<zv::PowerUpPress*>(data)->isFadedOut); });
    // Disabling a power-up fades it as well, so both ways must give the same reports.
    const std::vector<std::pair<const char*, std::function<void(int)>>> fades = {
        {"faded out", [this](int i) { ctrl.setPowerUpFadedOut(i, true); }},
        {"disabled", [this](int i) { ctrl.setPowerUpEnabled(i, false); }},
    };
    for (const auto& fade : fades) {
        SCOPED_TRACE(fade.first);
        // The first visit fades the double-down; the next one builds it active.
        fade.second(2);
        faded.clear();
        ASSERT_TRUE(ctrl.releasePowerUp(2));
        remove();
        addScreen();
        ctrl.init(&view);
        ASSERT_FALSE(view.isPowerUpFadedOut(2));
        EXPECT_FALSE(ctrl.isPowerUpFadedOut(2));
        ASSERT_TRUE(ctrl.releasePowerUp(2));
        // Faded again on this visit: the press says so.
        fade.second(2);
        ASSERT_TRUE(ctrl.releasePowerUp(2));
        // Faded on the first visit, active on the fresh one, then faded again.
        EXPECT_EQ(faded, (std::vector<int>{1, 0, 1}));
        // Leaves a fresh visit behind, so the second way of fading starts from an active button.
        remove();
        addScreen();
        ctrl.init(&view);
    }
}

// Follows the line through its two uniforms. begPos runs from 1 to 0 as the line is drawn, and
// endPos from 1 to 0 as it is withdrawn. The answer is marked between the two, at about half a
// second, and the callback comes last.
TEST_F(QSQuestionScreenCtrlOnScreenTest, TheOpponentsLineMarksTheAnswerThenCallsBack) {
    ctrl.showQuestion(question);
    int done = 0;
    ctrl.showRightPlayerAnswerLine(2, [&done](void*) { ++done; });
    zv::PointLineGlow* line = view.getPlayersPanel()->getRightPlayerPanel()->getAnswerLine();
    // Looked up on each call, so the lambda gives the value of the moment and not the one at its
    // creation.
    const auto begin = [line] { return line->getLineProgramState()->findUniformValue("begPos")->asFloat(); };
    const auto end = [line] { return line->getLineProgramState()->findUniformValue("endPos")->asFloat(); };
    EXPECT_FLOAT_EQ(begin(), 1);
    advance(0.45);
    EXPECT_EQ(button(2)->getPlayer2Marker(), zv::AnswerButton::kNoMarker);
    EXPECT_FLOAT_EQ(begin(), 0);
    // 0.55 s in all. The marker was still missing at 0.45 s although the line was already fully
    // drawn.
    advance(0.1);
    EXPECT_EQ(button(2)->getPlayer2Marker(), zv::AnswerButton::kChosen);
    // The line ends at 92.1 % of the button's width, at its middle height.
    const Vec2 p = ctrl.getAnswerButtonPosition(2);
    const engine::Size s = ctrl.getAnswerButtonSize(2);
    // The target is in the line's own coordinates, the button's position in the world's, so it is
    // converted before comparing.
    EXPECT_NEAR(line->convertToWorldSpace(line->getTarget()).x, p.x + 0.921f * s.width, 0.01f);
    EXPECT_NEAR(line->convertToWorldSpace(line->getTarget()).y, p.y + 0.5f * s.height, 0.01f);
    EXPECT_FALSE(screenshot("question-screen-opponent-line").empty());
    EXPECT_FALSE(quizscreens_test::isFlat(*this));
    // Withdrawn after a pause from 1.0 s; `done` only once it has.
    advance(0.6);
    EXPECT_FLOAT_EQ(end(), 1);
    EXPECT_EQ(done, 0);
    // 1.55 s in all, after the withdrawal has finished.
    advance(0.4);
    EXPECT_FLOAT_EQ(end(), 0);
    EXPECT_EQ(done, 1);

    // The mirror image of the opponent's line: 0.079 is 1 - 0.921. The target is set by the call
    // itself, so it can be checked before any time passes.
    ctrl.showLeftPlayerAnswerWithAnswerLine(1);
    // The player's line ends at 7.9 % of the button, near the player's side.
    zv::PointLineGlow* left = view.getPlayersPanel()->getLeftPlayerPanel()->getAnswerLine();
    EXPECT_NEAR(left->convertToWorldSpace(left->getTarget()).x,
                ctrl.getAnswerButtonPosition(1).x + 0.079f * ctrl.getAnswerButtonSize(1).width, 0.01f);
    ctrl.setLeftPlayerScore("30");
    ctrl.showRightPlayerScore("20");
    ctrl.showLeftPlayerNickname("Alice");
    // Long enough for the line to arrive and its marker to be set.
    advance(1);
    EXPECT_EQ(button(1)->getPlayer1Marker(), zv::AnswerButton::kChosen);
    EXPECT_EQ(view.getPlayersPanel()->getLeftPlayerPanel()->getScore()->getValueStr(), "30");
    EXPECT_FALSE(screenshot("question-screen-markers").empty());
    EXPECT_FALSE(quizscreens_test::isFlat(*this));
}

// Two animations are still running when the screen goes, and more calls follow without widgets.
// None of their callbacks may come, since the listener's world may have moved on, but the calls
// are still journaled.
TEST_F(QSQuestionScreenCtrlOnScreenTest, NothingIsTouchedOrCalledBackOnceTheScreenWent) {
    ctrl.showQuestion(question);
    int done = 0;
    ctrl.showRightPlayerAnswerLine(2, [&done](void*) { ++done; });
    ctrl.hideLeftPowerUps([&done](void*) { ++done; });
    remove();
    ctrl.showQuestion(question);
    ctrl.disableAnswer(1);
    ctrl.showPowerUp(1, [&done](void*) { ++done; });
    ctrl.hideQuestion([&done](void*) { ++done; });
    ctrl.setLeftPlayerScore("10");
    ctrl.runTimer();
    ctrl.showLeftPlayerAnswerWithAnswerLine(0);
    // Without widgets the size is zero instead of a value from the last visit.
    EXPECT_EQ(ctrl.getAnswerButtonSize(0), engine::Size(0, 0));
    // Longer than the answer line needs, so a callback left over from before the removal would
    // have come by now.
    advance(2);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(ctrl.getJournal().back(), "showLeftPlayerAnswerWithAnswerLine(0)");

    // The next visit binds the fresh widgets.
    addScreen();
    ctrl.init(&view);
    ctrl.showPowerUp(1, [&done](void*) { ++done; });
    advance(0.6);
    // Exactly one: the new visit's callback works, and none of the four earlier ones has turned up
    // late.
    EXPECT_EQ(done, 1);
}

}  // namespace

namespace {

// Adds nothing to the base but a suite name of its own.
class PowerUpsTutorialTest : public QSQuestionScreenCtrlOnScreenTest {};

// OK counts only between the end of the fade-in and the start of the hiding, so a press during
// either movement is ignored.
TEST_F(PowerUpsTutorialTest, OkIsInertUntilTheOverlayIsShownAndFromItsHide) {
    int oks = 0;
    ctrl.setButtonPowerUpsTutorialOkListener([&oks](void*) { ++oks; });
    engine::Layer* layer = view.getTutorialLayer();
    // Hidden beforehand, so that the later check shows hidePowerUpsTutorial() itself bringing the
    // answers back.
    view.getAnswers()->setVisible(false);
    ctrl.showPowerUpsTutorial();
    EXPECT_TRUE(layer->isVisible());
    EXPECT_EQ(layer->getOpacity(), 0);
    advance(0.95);
    ctrl.releaseTutorialOk();
    EXPECT_EQ(oks, 0);
    // 1.05 s in all. At 0.95 s the press was still ignored.
    advance(0.1);
    EXPECT_EQ(layer->getOpacity(), 255);
    EXPECT_FALSE(screenshot("question-screen-tutorial-shown").empty());
    EXPECT_FALSE(quizscreens_test::isFlat(*this));
    ctrl.releaseTutorialOk();
    EXPECT_EQ(oks, 1);

    // Kept before the hiding starts, because that call moves the answers 1080 to the right at once
    // and lets them slide back here.
    const Vec2 home = view.getAnswers()->getPosition();
    ctrl.hidePowerUpsTutorial();
    ctrl.releaseTutorialOk();
    EXPECT_EQ(oks, 1);
    EXPECT_TRUE(view.getAnswers()->isVisible());
    EXPECT_FLOAT_EQ(view.getAnswers()->getPositionX(), home.x + 1080);
    advance(0.6);
    EXPECT_EQ(view.getAnswers()->getPosition(), home);
    EXPECT_FALSE(layer->isVisible());
    // The overlay is hidden, not removed: it keeps its parent, and the view still returns the same
    // layer.
    EXPECT_NE(layer->getParent(), nullptr);
    EXPECT_EQ(view.getTutorialLayer(), layer);
}

}  // namespace

namespace {

class QuestionScreenPicturesTest : public QSQuestionScreenCtrlOnScreenTest {
protected:
    // Stored under the name that the question data uses, so the picture is found without a file or
    // a download.
    QuestionScreenPicturesTest() { quizscreens_test::cachePicture("q-7003.png", 640, 360, engine::Color4B(30, 110, 60, 255)); }
    zv::TV* tv() const { return view.getQuestionTV(); }
};

TEST_F(QuestionScreenPicturesTest, TheQuestionChoosesItsPictureAndText) {
    struct Case {
        const char* label;
        // Pasted into the middle of the question's JSON, so a non-empty value must end with a
        // comma.
        const char* fields;
        const char* picture;  // the TV's picture afterwards, "" when it hides it
        const char* text;
    };
    // A picture of the question's own wins over the plain background, which is used when there is
    // just a text to show. With neither, the TV's picture is faded out.
    const Case cases[] = {
        {"neither", "", "", ""},
        {"text on the picture only", R"("questionTextOnImage":"1969",)", "text-in-tv-bg.jpg", "1969"},
        {"both", R"("questionImage":"q-7003.png","questionTextOnImage":"Who?",)", "q-7003.png", "Who?"},
        {"a picture only", R"("questionImage":"q-7003.png",)", "q-7003.png", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each row starts from an empty text and a picture no row expects. Otherwise the last
        // row's "Who?" or its picture could pass for this row's result.
        tv()->hideImageText();
        advance(0.6);
        tv()->showImage("no-picture-yet");
        advance(0.6);
        question.set(std::string(R"({"id":7003,"questionText":"In which year?",)") + c.fields +
                     R"("choosedAnswers":{"data":[{"id":"a1","text":"1969"},{"id":"a2","text":"1970"},
                     {"id":"a3","text":"1971"},{"id":"a4","text":"1972"}]}})");
        ctrl.showQuestion(question);
        // Leaves time for the text and the picture to finish fading before their opacity is
        // compared with 0 or 255.
        advance(1.1);
        EXPECT_EQ(view.getQuestionPanel()->getQuestion(), "In which year?");
        EXPECT_EQ(view.getQuestionPanel()->getLabel()->getOpacity(), 255);
        const bool shown = *c.picture != 0;
        // For a hidden picture the name isn't checked, as opacity 0 alone decides that row.
        if (shown) {
            EXPECT_EQ(tv()->getImage(), c.picture);
        }
        EXPECT_EQ(tv()->getFadableImage()->getImage()->getOpacity(), shown ? 255 : 0);
        EXPECT_EQ(tv()->getText()->getString(), c.text);
    }
    ctrl.showLeftPlayerAnswerWithAnswerLine(1);
    ctrl.showQuestionMarker(0, QSQuestionScreenCtrl::kCounterRight);
    ctrl.showQuestionMarker(1, QSQuestionScreenCtrl::kCounterWrong);
    ctrl.showQuestionActiveMarker(2);
    advance(0.4);
    EXPECT_FALSE(screenshot("question-screen-question").empty());
    EXPECT_FALSE(quizscreens_test::isFlat(*this));
    // 0.7 s after the markers were started; their states are read once the animation has had time
    // to end.
    advance(0.3);
    EXPECT_EQ(view.getQuestionCounter()->getQuestionState(2), QSQuestionScreenCtrl::kCounterCurrent);
    EXPECT_EQ(view.getQuestionCounter()->getQuestionState(1), QSQuestionScreenCtrl::kCounterWrong);

    // Hiding fades the text, the picture, the answers and the markers at once.
    ctrl.hideQuestion(zv::Callback());
    // The callback passed above is empty, so hiding has to work with nobody waiting for its end.
    advance(0.6);
    EXPECT_EQ(view.getQuestionPanel()->getLabel()->getOpacity(), 0);
    EXPECT_EQ(tv()->getFadableImage()->getImage()->getOpacity(), 0);
}

// The second alert comes at 1.55 s, while the first is up. It changes the words but doesn't
// restart the clock, so it goes at 3 s with the first and is seen for less than half its usual
// time.
TEST_F(QuestionScreenPicturesTest, AnAlertLastsThreeSecondsAndASecondOneOnlySwapsTheText) {
    zv::TV* alert = view.getAlertTV();
    ctrl.showAlertInTV("Copying your opponent!");
    EXPECT_TRUE(alert->isVisible());
    // Text and visibility are set at once; the fade-in then takes about half a second.
    EXPECT_EQ(alert->getOpacity(), 0);
    EXPECT_EQ(alert->getText()->getString(), "Copying your opponent!");
    advance(0.55);
    EXPECT_EQ(alert->getOpacity(), 255);
    EXPECT_FALSE(screenshot("question-screen-alert").empty());
    EXPECT_FALSE(quizscreens_test::isFlat(*this));
    advance(1.0);
    ctrl.showAlertInTV("Double points for this question!");
    EXPECT_EQ(alert->getText()->getString(), "Double points for this question!");
    EXPECT_EQ(alert->getOpacity(), 255);
    // 2.45 s in all, just before the fade-out begins. The next steps land at 2.85 s, within it,
    // and at 3.05 s, after it.
    advance(0.9);
    EXPECT_EQ(alert->getOpacity(), 255);
    // The first alert's end: fading from 2.5 s, gone at 3 s.
    advance(0.4);
    EXPECT_LT(alert->getOpacity(), 255);
    EXPECT_TRUE(alert->isVisible());
    advance(0.2);
    EXPECT_FALSE(alert->isVisible());

    // A new alert after the end runs its own three seconds.
    ctrl.showAlertInTV("Two answers have been removed!");
    // Still visible at 2.9 s and gone at 3.1 s, counted from this alert, so nothing of the earlier
    // timing is left.
    advance(2.9);
    EXPECT_TRUE(alert->isVisible());
    advance(0.2);
    EXPECT_FALSE(alert->isVisible());
    // Nothing once the screen went.
    remove();
    ctrl.showAlertInTV("late");
    // The view gives no alert TV after its removal, so the late alert has nothing to show itself
    // on.
    EXPECT_EQ(view.getAlertTV(), nullptr);
    // Lets time pass, so that an animation wrongly started by the late call would run while the
    // test is still alive.
    advance(0.6);
}

}  // namespace
