/*
 * Exercises the question screen's controller on its own and reads the outcome from return values,
 * from the data its listeners receive and from the journal of text lines it keeps. Showing a
 * question arms the answers and one accepted press uses them up. Completion callbacks wait for an
 * engine frame, so the tests step the engine before counting them.
 */
#include "quizscreens/QSQuestionScreenCtrl.h"

#include "game/quiz/QuestionModel.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using zv::QSQuestionScreenCtrl;

class QSQuestionScreenCtrlTest : public testing_support::EngineFixture {
protected:
    QSQuestionScreenCtrlTest() {
        ctrl.setAnswerListener([this](void* index) { pressed.push_back(*static_cast<int*>(index)); });
    }
    void show() {
        zv::QuestionModel question;
        question.set(R"({"id":7001,"answers":{}})");
        ctrl.showQuestion(question);
    }

    QSQuestionScreenCtrl ctrl;
    std::vector<int> pressed;
};

TEST_F(QSQuestionScreenCtrlTest, AnswersTakeOnePressPerQuestionWhileEnabled) {
    // Off until a question is shown.
    EXPECT_FALSE(ctrl.pressAnswer(0));
    show();
    EXPECT_TRUE(ctrl.pressAnswer(2));
    // The first accepted press locks all four answers, so this one is refused and the listener has
    // heard 2 alone.
    EXPECT_FALSE(ctrl.pressAnswer(1));
    EXPECT_EQ(pressed, std::vector<int>{2});
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(ctrl.isAnswerEnabled(i));

    show();
    ctrl.disableAnswer(1);
    EXPECT_FALSE(ctrl.pressAnswer(1));
    EXPECT_TRUE(ctrl.pressAnswer(3));

    struct Off {
        const char* name;
        void (QSQuestionScreenCtrl::*call)(bool);
    };
    for (const Off& off : {Off{"setEnabled", &QSQuestionScreenCtrl::setEnabled},
                           Off{"setAnswersTouchEnabled", &QSQuestionScreenCtrl::setAnswersTouchEnabled}}) {
        SCOPED_TRACE(off.name);
        // The press that ended the last round locked the answers, so a fresh question comes first.
        // Switching off refuses a press without spending it: 0 is accepted once the switch is back
        // on.
        show();
        (ctrl.*off.call)(false);
        EXPECT_FALSE(ctrl.pressAnswer(0));
        (ctrl.*off.call)(true);
        EXPECT_TRUE(ctrl.pressAnswer(0));
    }
    EXPECT_EQ(ctrl.getJournal().front(), "showQuestion(7001)");
    // Presses leave no journal line: two were tried between the shows, yet the second show
    // directly follows the first.
    EXPECT_EQ(ctrl.getJournal()[1], "showQuestion(7001)");
    EXPECT_EQ(ctrl.getJournal()[2], "disableAnswer(1)");
}

TEST_F(QSQuestionScreenCtrlTest, CompletionCallbacksRunOnTheNextFrame) {
    int done = 0;
    ctrl.showRightPlayerAnswerLine(3, [&done](void* data) {
        EXPECT_EQ(data, nullptr);
        ++done;
    });
    ctrl.showPowerUp(4, [&done](void*) { ++done; });
    ctrl.hideQuestion(zv::Callback());
    EXPECT_EQ(done, 0);
    step();
    EXPECT_EQ(done, 2);
    EXPECT_EQ(ctrl.getJournal(),
              (std::vector<std::string>{"showRightPlayerAnswerLine(3)", "showPowerUp(4)", "hideQuestion()"}));
}

TEST_F(QSQuestionScreenCtrlTest, PowerUpReleasesCarryTheFadedIcon) {
    EXPECT_FALSE(ctrl.releasePowerUp(0));  // no listener
    std::vector<std::pair<int, int>> presses;
    ctrl.setPowerUpListener([&presses](void* data) {
        const auto* press = static_cast<zv::PowerUpPress*>(data);
        presses.emplace_back(press->buttonIndex, press->isFadedOut);
    });
    // A faded button still reports its release, with the flag beside the index: {1, 1}, against
    // {5, 0} for the untouched button 5. Index 6 is past the last button and reports nothing.
    ctrl.setPowerUpFadedOut(1, true);
    EXPECT_TRUE(ctrl.releasePowerUp(1));
    EXPECT_TRUE(ctrl.releasePowerUp(5));
    EXPECT_FALSE(ctrl.releasePowerUp(6));
    EXPECT_EQ(presses, (std::vector<std::pair<int, int>>{{1, 1}, {5, 0}}));
}

}  // namespace
