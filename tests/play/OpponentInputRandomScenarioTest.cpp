// The simulated opponent behind the standing play scenarios, on the virtual
// clock, with its random draws scripted where a case needs exact values.
#include "PlayFixture.h"
#include "ScriptedDraws.h"

#include "game/logic/QuestionLogic.h"
#include "game/logs/PlayerQuizLog.h"
#include "game/logs/QuizLogCtrl.h"
#include "game/logs/QuizLogScenario.h"
#include "play/OpponentInputRandomScenario.h"

#include <functional>
#include <map>

namespace {

using play_test::ApiObject;
using play_test::Heard;

class OpponentInputRandomScenarioTest : public play_test::PlayFixture {
protected:
    OpponentInputRandomScenarioTest() {
        // Runs before the opponent's own "question.start", after the quiz
        // flow's draws for the question: what it queues the opponent draws.
        beforeOpponent = zv::EventBus::instance()->subscribe("question.start", [this](const zv::Event& event) {
            const int index = event.getData()["questionIndex"].getInt();
            if (onQuestion) onQuestion(index);
        });
    }
    ~OpponentInputRandomScenarioTest() override {
        opponent.reset();
        zv::EventBus::instance()->unsubscribe(beforeOpponent, "question.start");
    }
    void makeOpponent(int rightPercent, bool usePowerUps) {
        opponent = std::make_unique<zv::OpponentInputRandomScenario>();
        opponent->setUsePowerUps(usePowerUps);
        opponent->setRightPercentSource([rightPercent] { return rightPercent; });
        opponent->setQuestionScreen(&screen);
    }
    uint64_t startStamp(size_t question = 0) const {
        return all("question.start").at(question)->data["timestamp"].getULLInt();
    }
    double startAt(size_t question = 0) const { return all("question.start").at(question)->at; }
    // The opponent's first answer heard during question q, or null.
    const Heard* answerOf(int q) const {
        int started = -1;
        for (const Heard& h : heard) {
            if (h.name == "question.start") ++started;
            if (started == q && h.name == "question.opponent_answered") return &h;
            if (started > q) break;
        }
        return nullptr;
    }

    std::unique_ptr<zv::OpponentInputRandomScenario> opponent;
    std::function<void(int)> onQuestion;
    int64_t beforeOpponent = 0;
};

TEST_F(OpponentInputRandomScenarioTest, EachDelayBandAnswersAtItsTime) {
    struct Case {
        double band;      // the band draw
        double within;    // the draw within the band
        double expected;  // seconds after the start; -1 for no answer of its own
    };
    const std::vector<Case> cases = {
        {0.05, 0.5, 1.5}, {0.05, 0.1, 0.5}, {0.12, 0.5, 4.0}, {0.3, 0.5, 8.5}, {0.7, 0.5, 14.0}, {0.97, 0.5, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.band);
        heard.clear();
        play_test::ScriptedDraws draws;
        makeOpponent(100, false);
        onQuestion = [&](int) { draws.fractions({0.5, c.band, c.within}); };
        startQuiz(play_test::quizJson(1));
        ASSERT_TRUE(runUntil("quiz.ended", 1, 40));
        if (c.expected < 0) {
            EXPECT_EQ(count("question.opponent_answered"), 0);
            EXPECT_EQ(count("question.timeout_both_not_answered"), 1);
            continue;
        }
        const uint64_t planned = startStamp() + static_cast<uint64_t>(c.expected * 1000);
        ASSERT_EQ(count("question.opponent_answered"), 1);
        const Heard* answer = all("question.opponent_answered")[0];
        EXPECT_NEAR(static_cast<double>(answer->data["timestamp"].getULLInt()), static_cast<double>(planned), 1.0);
        EXPECT_NEAR(answer->at - startAt(), c.expected, 0.05);
        EXPECT_EQ(answer->data["buttonIndex"].getInt(), right());
        EXPECT_EQ(answer->data["idAnswer"].getString(), "100");
    }
}

TEST_F(OpponentInputRandomScenarioTest, RightPercentDecidesTheAnswerExceptOnItsPowerUpQuestions) {
    for (int percent : {0, 100}) {
        int planned = 0;
        int plannedRight = 0;
        for (unsigned seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE(std::to_string(percent) + " seed " + std::to_string(seed));
            heard.clear();
            zv::Lib::seed(seed);
            makeOpponent(percent, true);
            startQuiz(play_test::quizJson(10));
            ASSERT_TRUE(runUntil("quiz.ended", 1, 400));
            ASSERT_EQ(count("question.start"), 10);
            // The power-up of each question, by the question's id.
            std::map<std::string, std::string> powerUps;
            // With the player silent each planned power-up is requested.
            for (const Heard* request : all("opponent.powerup.request"))
                powerUps[request->data["idQuestion"].getString()] = request->data["type"].getString();
            size_t answered = 0;
            for (size_t q = 0; q < 10; ++q) {
                const ApiObject record = all("question.start")[q]->data;
                const std::string id = record["id"].getString();
                const Heard* given = answerOf(static_cast<int>(q));
                if (!given) continue;
                ++answered;
                const int button = given->data["buttonIndex"].getInt();
                const int rightButton = record["choosedAnswers"]["rightAnswerIndex"].getInt();
                const int hardest = record["choosedAnswers"]["hardestWrongAnswerIndex"].getInt();
                const std::string type = powerUps.count(id) ? powerUps[id] : "";
                if (type == "Remove2" || type == "DoubleDown") {
                    ++planned;
                    if (button == rightButton) ++plannedRight;
                } else {
                    EXPECT_EQ(button, percent == 100 ? rightButton : hardest) << "question " << q;
                }
            }
            EXPECT_GT(answered, 0u);
        }
        // Right with 0.95 on the questions of its remove-2 and double-down.
        ASSERT_GT(planned, 10);
        EXPECT_GT(plannedRight, planned * 8 / 10) << percent;
    }
}

TEST_F(OpponentInputRandomScenarioTest, TheFirstQuestionIsPlannedWithTheQuizsPercent) {
    // The quiz flow starts question 0 inside its "quiz.start": the opponent
    // plans the quiz there, before its own "quiz.start".
    for (unsigned seed = 1; seed <= 5; ++seed) {
        heard.clear();
        zv::Lib::seed(seed);
        makeOpponent(100, false);
        startQuiz(play_test::quizJson(2));
        // A single plan a quiz: the quiz's own "quiz.start" plans nothing again.
        runUntil("quiz.ended", 1, 60);
        const Heard* given = answerOf(0);
        if (!given) continue;
        const ApiObject record = all("question.start")[0]->data;
        EXPECT_EQ(given->data["buttonIndex"].getInt(), record["choosedAnswers"]["rightAnswerIndex"].getInt());
    }
}

TEST_F(OpponentInputRandomScenarioTest, AfterThePlayersAnswerItAnswersWithinItsWindow) {
    struct Case {
        int remaining;  // ms of question time left at the player's answer
        double low;     // seconds after the player's answer
        double high;
    };
    const std::vector<Case> cases = {
        {5000, 0.5, 2.1}, {2750, 0.5, 1.4}, {2000, 0.5, 0.7}, {1000, 0.5, 0.5}, {300, 0, 0},
    };
    for (const Case& c : cases) {
        for (unsigned seed = 1; seed <= 4; ++seed) {
            SCOPED_TRACE(std::to_string(c.remaining) + " seed " + std::to_string(seed));
            heard.clear();
            play_test::ScriptedDraws draws(seed);
            makeOpponent(100, false);
            // No answer of its own: only the player's answer makes it answer.
            onQuestion = [&](int) { draws.fractions({0.5, 0.99}); };
            startQuiz(play_test::quizJson(1));
            while (startStamp() + 19000 - now() > static_cast<uint64_t>(c.remaining)) step();
            const uint64_t pressed = now();
            ASSERT_TRUE(screen.pressAnswer(wrong()));
            ASSERT_TRUE(runUntil("question.opponent_answered", 1, 3));
            const Heard* answer = all("question.opponent_answered")[0];
            const double after =
                static_cast<double>(answer->data["timestamp"].getULLInt() - pressed) / 1000.0;
            EXPECT_GE(after, c.low - 0.002);
            EXPECT_LE(after, c.high + 0.002);
            EXPECT_NEAR(answer->at - all("question.player_answered")[0]->at, after, 0.05);
            runUntil("quiz.ended", 1, 10);
        }
    }
}

TEST_F(OpponentInputRandomScenarioTest, OnItsCopyCatQuestionItCopiesThePlayer) {
    play_test::ScriptedDraws draws;
    makeOpponent(100, true);
    onQuestion = [&](int index) {
        if (index != 0) return;
        // The quiz's plan: no double-down, copy-cat on the hardest question
        // (question 0), no remove-2.
        draws.fractions({0.9, 0.1});
        draws.raw(0);
        draws.fractions({0.99});
        // Question 0: its answer at 5.0 s, the copy-cat at 1.5 s.
        draws.fractions({0.5, 0.3, 0.0, 0.05, 0.5});
    };
    startQuiz(play_test::quizJson(10));
    while (elapsed() - startAt() < 3.0) step();
    ASSERT_EQ(count("question.opponent.powerup"), 1);
    EXPECT_EQ(all("question.opponent.powerup")[0]->data["type"].getString(), "CopyCat");
    EXPECT_NEAR(all("opponent.powerup.request")[0]->at - startAt(), 1.5, 0.05);
    EXPECT_TRUE(journalHas("showPowerUp(4)"));
    EXPECT_EQ(count("question.opponent_answered"), 0);

    ASSERT_TRUE(screen.pressAnswer(wrong()));
    // The player's answer, then the opponent's copy of it within the press.
    const auto order = names();
    const auto pressed = std::find(order.begin(), order.end(), "question.player_answered");
    const auto copied = std::find(order.begin(), order.end(), "question.opponent_answered");
    ASSERT_NE(copied, order.end());
    EXPECT_LT(pressed - order.begin(), copied - order.begin());
    EXPECT_EQ(all("question.opponent_answered")[0]->at, all("question.player_answered")[0]->at);
    EXPECT_EQ(count("question.question_ended_by_opponent_answer"), 1);
    EXPECT_EQ(all("question.opponent_answered")[0]->data.getJSONString(),
              all("question.player_answered")[0]->data.getJSONString());
    // Its own answer timer was given up: nothing more from it this question.
    ASSERT_TRUE(runUntil("question.start", 2, 20));
    EXPECT_EQ(count("question.opponent_answered"), 1);
}

TEST_F(OpponentInputRandomScenarioTest, PowerUpAndAnswerDueTogetherFireInScheduleOrder) {
    play_test::ScriptedDraws draws;
    makeOpponent(0, true);
    onQuestion = [&](int index) {
        if (index != 0) return;
        // One question: double-down there; copy-cat and remove-2 find no
        // other question and are planned nowhere.
        draws.fractions({0.1});
        draws.raw(0);
        draws.fractions({0.1, 0.1});
        // Right (0.95), a delay of 0.3 s, the power-up at once: both at 0.5 s.
        draws.fractions({0.5, 0.05, 0.1, 0.0});
    };
    startQuiz(play_test::quizJson(1));
    // Announced when carried out, not when planned.
    EXPECT_EQ(count("question.opponent.powerup"), 0);
    ASSERT_TRUE(runUntil("question.opponent_answered", 1, 2));
    const auto order = names();
    const auto request = std::find(order.begin(), order.end(), "opponent.powerup.request");
    const auto answer = std::find(order.begin(), order.end(), "question.opponent_answered");
    ASSERT_NE(request, order.end());
    EXPECT_LT(request - order.begin(), answer - order.begin());
    EXPECT_EQ(count("question.opponent.powerup.double_down"), 1);
    EXPECT_EQ(count("question.opponent.powerup"), 1);
    const Heard* answered = all("question.opponent_answered")[0];
    EXPECT_EQ(answered->data["timestamp"].getULLInt(), startStamp() + 500);
    EXPECT_NEAR(answered->at - startAt(), 0.5, 0.05);
    ASSERT_TRUE(runUntil("quiz.ended", 1, 30));
    EXPECT_EQ(all("quiz.ended")[0]->data["opponentPoints"].getInt(), 180);
}

TEST_F(OpponentInputRandomScenarioTest, NoPlannedAnswerLandsAfterItsQuestionOrFromAReplacedOpponent) {
    // Planned at 14 s on a 3 s question: the question's end drops it.
    config()->questionTime = 3.0f;
    {
        play_test::ScriptedDraws draws;
        makeOpponent(100, false);
        onQuestion = [&](int) { draws.fractions({0.5, 0.7, 0.5}); };
        startQuiz(play_test::quizJson(2));
        ASSERT_TRUE(runUntil("quiz.ended", 1, 40));
        advance(20);
        EXPECT_EQ(count("question.opponent_answered"), 0);
        EXPECT_EQ(count("question.state_error"), 0);
    }
    // Replaced while its answer is pending: nothing comes of it.
    config()->questionTime = 19.0f;
    heard.clear();
    {
        play_test::ScriptedDraws draws;
        makeOpponent(100, false);
        onQuestion = [&](int) { draws.fractions({0.5, 0.05, 0.5}); };
        startQuiz(play_test::quizJson(1));
        advance(0.5);
        onQuestion = nullptr;
        opponent = std::make_unique<zv::OpponentInputRandomScenario>();
        advance(3);
        EXPECT_EQ(count("question.opponent_answered"), 0);
    }
}

// The opponent against the quiz log, built in the registry's order: the log
// before the quiz and question flows, the power-ups after them.
class OpponentQuizLogTest : public OpponentInputRandomScenarioTest {
protected:
    OpponentQuizLogTest() { rebuildFlowsWithQuizLog(); }
    ~OpponentQuizLogTest() override { opponent.reset(); }
};

TEST_F(OpponentQuizLogTest, OnlyAnswersAndDoubleDownsGivenOnScreenReachTheLog) {
    using Draws = play_test::ScriptedDraws;
    // A one-question quiz with the double-down there (copy-cat and remove-2
    // find no other question), its answer right.
    auto doubleDownPlan = [](Draws& draws) {
        draws.fractions({0.1});
        draws.raw(0);
        draws.fractions({0.1, 0.1});
    };
    struct Case {
        const char* name;
        int questions;
        float questionTime;
        bool usePowerUps;
        std::function<void(Draws&)> plan;  // the draws of the quiz's and question 0's plan
        double pressAt;                     // seconds after the start; -1: the player gives no answer
        std::function<void(Draws&)> replan;  // the draws of the re-plan at the player's answer
        bool answered;                      // the opponent's answer is shown
        bool doubled;                       // its double-down is carried out
    };
    const std::vector<Case> cases = {
        {"an answer given at 4 s", 1, 19.0f, false, [](Draws& d) { d.fractions({0.5, 0.12, 0.5}); }, -1, nullptr,
         true, false},
        {"an answer planned past a short time-out", 1, 3.0f, false,
         [](Draws& d) { d.fractions({0.5, 0.7, 0.5}); }, -1, nullptr, false, false},
        {"a copy-cat question the player leaves unanswered", 10, 19.0f, true,
         [](Draws& d) {
             // No double-down, the copy-cat on question 0, no remove-2; its
             // answer at 5 s given up, the copy-cat at 1.5 s.
             d.fractions({0.9, 0.1});
             d.raw(0);
             d.fractions({0.99});
             d.fractions({0.5, 0.3, 0.0, 0.05, 0.5});
         },
         -1, nullptr, false, false},
        {"a double-down carried out before its answer", 1, 19.0f, true,
         [&](Draws& d) {
             doubleDownPlan(d);
             // A delay of 0.3 s: the power-up, then the answer, both at 0.5 s.
             d.fractions({0.5, 0.05, 0.1, 0.0});
         },
         -1, nullptr, true, true},
        {"a double-down overtaken by the answer after the player's", 1, 19.0f, true,
         [&](Draws& d) {
             doubleDownPlan(d);
             d.fractions({0.5, 0.7, 0.5, 0.5});
         },
         // The answer, then the power-up, both due 0.5 s after the player's.
         1.0, [](Draws& d) { d.fractions({0.1, 0.5}); }, true, false},
        {"a double-down left behind by a player's answer in the last half second", 1, 5.0f, true,
         [&](Draws& d) {
             doubleDownPlan(d);
             // The answer at 14 s, the power-up at about 7 s: past the time-out.
             d.fractions({0.5, 0.7, 0.5, 0.5});
         },
         4.7, nullptr, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        config()->questionTime = c.questionTime;
        Draws draws;
        makeOpponent(100, c.usePowerUps);
        onQuestion = [&](int index) {
            if (index == 0) c.plan(draws);
        };
        startQuiz(play_test::quizJson(c.questions));
        if (c.pressAt >= 0) {
            while (elapsed() - startAt() < c.pressAt) step();
            if (c.replan) c.replan(draws);
            ASSERT_TRUE(screen.pressAnswer(wrong()));
        }
        ASSERT_TRUE(runUntil("question.ended", 1, 40));
        EXPECT_EQ(count("question.opponent_answered"), c.answered ? 1 : 0);
        EXPECT_EQ(count("question.opponent.powerup.double_down"), c.doubled ? 1 : 0);

        zv::PlayerQuizLog log;
        ASSERT_TRUE(log.loadFromDisk("501", "88"));
        ASSERT_FALSE(log.getItems().empty());
        const zv::PlayerQuizLogItem& item = log.getItems()[0];
        if (c.answered) {
            const ApiObject given = all("question.opponent_answered")[0]->data;
            EXPECT_EQ(item.idAnswer, given["idAnswer"].getString());
            EXPECT_EQ(item.clicked, given["buttonIndex"].getInt() + 1);
            EXPECT_EQ(item.answerTimestamp, given["timestamp"].getULLInt());
        } else {
            EXPECT_EQ(item.idAnswer, "");
            EXPECT_EQ(item.clicked, 0);
            EXPECT_EQ(item.answerTimestamp, 0u);
        }
        int doubleDowns = 0;
        for (const zv::QuizLogPowerUp& powerUp : log.getPowerUps())
            if (powerUp.type == "DoubleDown") ++doubleDowns;
        EXPECT_EQ(doubleDowns, c.doubled ? 1 : 0);

        // What the server counts from the log is what the screen counted.
        int counted = 0;
        if (item.idAnswer == "100")
            counted = zv::QuestionLogic::pointsForAnswerTime(
                static_cast<int32_t>(item.answerTimestamp - item.questionBeginTimestamp),
                static_cast<int>(c.questionTime * 1000));
        if (doubleDowns > 0) counted *= 2;
        ASSERT_EQ(count("question.calc_result"), 1);
        EXPECT_EQ(all("question.calc_result")[0]->data["opponentPoints"].getInt(), counted);
        ASSERT_TRUE(runUntil("quiz.ended", 1, 400));
        onQuestion = nullptr;
    }
}

TEST_F(OpponentInputRandomScenarioTest, WithoutPowerUpsItPlansNone) {
    for (unsigned seed = 1; seed <= 5; ++seed) {
        zv::Lib::seed(seed);
        makeOpponent(50, false);
        startQuiz(play_test::quizJson(10));
        ASSERT_TRUE(runUntil("quiz.ended", 1, 400));
    }
    EXPECT_EQ(count("opponent.powerup.request"), 0);
    EXPECT_EQ(count("question.log_opponent_powerup"), 0);
    EXPECT_EQ(count("question.opponent.powerup"), 0);
}

}  // namespace
