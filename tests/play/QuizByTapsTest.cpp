// Quizzes of the play flows on the real question screen: the view's widgets
// in the running scene, the controller bound to them, every answer a tap
// on its button.
#include "PlayFixture.h"

#include "quizscreens/QuizPictures.h"
#include "support/InstalledAppCtrl.h"

#include "engine/scene/Scene.h"
#include "play/OpponentInputRandomScenario.h"
#include "quizscreens/Answers.h"
#include "quizscreens/QSQuestionScreenView.h"
#include "quizscreens/question/QuestionCounter.h"
#include "quizscreens/question/QuestionPanel.h"
#include "quizscreens/question/TV.h"

namespace {

using play_test::ApiObject;

constexpr const char* kPicture = "quiz-picture.png";

// Each question with a picture the texture cache holds.
std::string quizWithPictures(int questions) {
    std::string json = play_test::quizJson(questions);
    const std::string text = R"("questionText":"Which?")";
    const std::string withPicture = std::string(R"("questionImage":")") + kPicture + R"(",)" + text;
    for (size_t at = json.find(text); at != std::string::npos; at = json.find(text, at + withPicture.size()))
        json.replace(at, text.size(), withPicture);
    return json;
}

class QuizByTapsTest : public play_test::PlayFixture {
protected:
    QuizByTapsTest() {
        // The buttons' sounds go through an app controller; the flows keep the fixture's models.
        zv::ModelsCtrl::install(&models);
        const std::string d = "res/iphone6plus";
        engine::FileUtils::getInstance()->setSearchPaths({d, "res", "res/audio", d + "/common-images",
                                                          d + "/question-screen", d + "/powerups"});
        config()->setDeviceType("iphone6plus");
        config()->needAdaptation = true;
        quizscreens_test::cachePicture(kPicture, 320, 180, engine::Color4B(160, 140, 60, 255));
        // As the screen framework adds the screen.
        view.initWidgets();
        view.setPositions();
        for (engine::Node* node : view.getScreenWidgets().getNodes()) scene()->addChild(node, node->getLocalZOrder());
        screen.init(&view);
    }
    ~QuizByTapsTest() override {
        for (engine::Node* node : view.getScreenWidgets().getNodes()) {
            node->stopAllActions();
            if (node->getParent()) node->getParent()->removeChild(node, true);
        }
        view.getScreenWidgets().clear();
        screen.deinit();
        config()->needAdaptation = false;
    }

    // Taps the middle of answer button k as a player does.
    void tapAnswer(int k) {
        const engine::Vec2 p = screen.getAnswerButtonPosition(k);
        const engine::Size s = screen.getAnswerButtonSize(k);
        tap(engine::Vec2(p.x + 0.5f * s.width, p.y + 0.5f * s.height));
    }
    // Frames until the question's answers take touches.
    bool waitForAnswers(double seconds = 3) {
        const double end = elapsed() + seconds;
        while (!screen.isAnswerEnabled(0) && elapsed() < end) step();
        return screen.isAnswerEnabled(0);
    }

    testing_support::InstalledAppCtrl appCtrl;
    zv::QSQuestionScreenView view;
};

TEST_F(QuizByTapsTest, ATapOnAButtonAnswersWithThatButtonsAnswer) {
    startQuiz(quizWithPictures(4));
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(runUntil("question.start", k + 1, 30));
        ASSERT_TRUE(waitForAnswers());
        const std::string id = current()->getIdAnswer(k);
        tapAnswer(k);
        // Once per question: a second tap is not an answer.
        tapAnswer((k + 1) % 4);
        ASSERT_EQ(count("question.player_answered"), k + 1);
        const ApiObject answer = all("question.player_answered")[k]->data;
        EXPECT_EQ(answer["idAnswer"].getString(), id);
        EXPECT_EQ(answer["buttonIndex"].getInt(), k);
    }
}

TEST_F(QuizByTapsTest, AWholeQuizByTapsEndsWithTheSlideOut) {
    zv::Lib::seed(5);
    auto opponent = std::make_unique<zv::OpponentInputRandomScenario>();
    opponent->setRightPercentSource([] { return 60; });
    opponent->setQuestionScreen(&screen);
    startQuiz(quizWithPictures(10));
    int rightTaps = 0;
    for (int q = 0; q < 10; ++q) {
        SCOPED_TRACE(q);
        ASSERT_TRUE(runUntil("question.start", q + 1, 40));
        // Question 7 runs out of time untouched.
        if (q == 7) continue;
        ASSERT_TRUE(waitForAnswers());
        advance(0.5 + 0.2 * q);
        if (count("question.start") != q + 1 || !screen.isAnswerEnabled(0)) continue;
        const bool rightOne = q % 3 != 1;
        tapAnswer(rightOne ? right() : wrong());
        rightTaps += rightOne;
        if (q == 3) {
            // The player's line half grown, the picture, the text and the markers so far.
            advance(0.2);
            EXPECT_FALSE(screenshot("question-screen-quiz-by-taps").empty());
            EXPECT_EQ(view.getQuestionPanel()->getQuestion(), "Which?");
            EXPECT_EQ(view.getQuestionTV()->getImage(), kPicture);
            EXPECT_EQ(view.getQuestionCounter()->getQuestionState(3), zv::QSQuestionScreenCtrl::kCounterCurrent);
        }
    }
    ASSERT_TRUE(runUntil("quiz.ended", 1, 40));
    EXPECT_EQ(count("question.player_answered"), 9);
    EXPECT_EQ(count("question.start"), 10);
    // Every question's marker is right or wrong now.
    advance(1);
    int rightMarkers = 0;
    for (int q = 0; q < 10; ++q) {
        const int state = view.getQuestionCounter()->getQuestionState(q);
        EXPECT_TRUE(state == zv::QSQuestionScreenCtrl::kCounterRight || state == zv::QSQuestionScreenCtrl::kCounterWrong)
            << q << " " << state;
        rightMarkers += state == zv::QSQuestionScreenCtrl::kCounterRight;
    }
    EXPECT_EQ(rightMarkers, rightTaps);
    EXPECT_FALSE(screenshot("question-screen-quiz-ended").empty());

    int slid = 0;
    view.transformFromQuestionScreenToWinLoseScreen([&slid](void*) { ++slid; });
    advance(0.5);
    EXPECT_EQ(slid, 0);
    advance(0.5);
    EXPECT_EQ(slid, 1);
    opponent.reset();
}

}  // namespace
