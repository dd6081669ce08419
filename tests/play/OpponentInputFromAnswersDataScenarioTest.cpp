// The replayed friend behind the standing play scenarios, on the virtual clock.
#include "PlayFixture.h"

#include "game/logic/QuestionLogic.h"
#include "play/OpponentInputFromAnswersDataScenario.h"

namespace {

using play_test::ApiObject;
using play_test::Heard;

// A case first publishes the friend's recorded answers, then starts a quiz and steps the clock,
// and the events heard tell when and how the friend answered. The record at a question's position
// in the list belongs to that question. Recorded times are milliseconds from the question's start,
// while the moments at which events are heard are in seconds. An answer keeps its recorded
// timestamp even when the player's answer brings it forward, so both are checked.
class OpponentInputFromAnswersDataScenarioTest : public play_test::PlayFixture {
protected:
    OpponentInputFromAnswersDataScenarioTest() {
        friendAnswers = std::make_unique<zv::OpponentInputFromAnswersDataScenario>();
        friendAnswers->setQuestionScreen(&screen);
    }
    ~OpponentInputFromAnswersDataScenarioTest() override { friendAnswers.reset(); }

    // The list is pasted in as raw JSON, so a case can also pass something that is not a list.
    // Call it before startQuiz, so that the friend knows the answers when the first question
    // starts.
    void record(const std::string& answersJson) { publish("quiz.init.with_friend", parsed(R"({"opponentAnswers":)" + answersJson + "}")); }
    // Valid only once a "question.start" has been heard, since it takes the first entry without a
    // check. The same holds for startAt and advanceTo.
    uint64_t startStamp() const { return all("question.start")[0]->data["timestamp"].getULLInt(); }
    double startAt() const { return all("question.start")[0]->at; }
    // Counts from the start of the first question, not from now, and returns at once if that
    // moment has passed.
    void advanceTo(double seconds) {
        while (elapsed() - startAt() < seconds) step();
    }

    std::unique_ptr<zv::OpponentInputFromAnswersDataScenario> friendAnswers;
};

TEST_F(OpponentInputFromAnswersDataScenarioTest, ReadsTheRecordedList) {
    // Ids and times come as numbers in one record and as strings in the other; both must be read
    // alike.
    record(R"([{"idAnswer":"100","time":4200,"powerUp":"","powerUpTime":0},
               {"idAnswer":201,"time":"900","powerUp":"CopyCat","powerUpTime":"300"}])");
    const auto& answers = friendAnswers->getRecordedAnswers();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].idAnswer, "100");
    EXPECT_EQ(answers[0].time, 4200);
    EXPECT_EQ(answers[1].idAnswer, "201");
    EXPECT_EQ(answers[1].time, 900);
    EXPECT_EQ(answers[1].powerUp, "CopyCat");
    EXPECT_EQ(answers[1].powerUpTime, 300);
    // Data of the wrong shape replaces the earlier two records with an empty list, so no old
    // answers are replayed.
    record(R"({"not":"a list"})");
    EXPECT_TRUE(friendAnswers->getRecordedAnswers().empty());
}

TEST_F(OpponentInputFromAnswersDataScenarioTest, TheRecordedAnswerComesAtItsTime) {
    record(R"([{"idAnswer":"100","time":4200,"powerUp":"","powerUpTime":0}])");
    startQuiz(play_test::quizJson(1));
    ASSERT_TRUE(runUntil("question.opponent_answered", 1, 6));
    const Heard* answer = all("question.opponent_answered")[0];
    // 4200 ms is 4.2 s after the start, with some room because the answer lands on a frame. The
    // timestamp below is exact, as it comes from the record and not from the frame.
    EXPECT_NEAR(answer->at - startAt(), 4.2, 0.05);
    EXPECT_EQ(answer->data["timestamp"].getULLInt(), startStamp() + 4200);
    EXPECT_EQ(answer->data["buttonIndex"].getInt(), right());
    EXPECT_EQ(answer->data["idAnswer"].getString(), "100");
    // The player's later answer starts no second one.
    ASSERT_TRUE(screen.pressAnswer(wrong()));
    ASSERT_TRUE(runUntil("quiz.ended", 1, 10));
    EXPECT_EQ(count("question.opponent_answered"), 1);
    // The points follow from the recorded 4200 ms out of the question's 19000 ms.
    EXPECT_EQ(all("quiz.ended")[0]->data["opponentPoints"].getInt(),
              zv::QuestionLogic::pointsForAnswerTime(4200, 19000));
}

TEST_F(OpponentInputFromAnswersDataScenarioTest, AfterAnEarlierPlayerAnswerItFollowsWithTheRecordedTime) {
    record(R"([{"idAnswer":"100","time":4200,"powerUp":"","powerUpTime":0}])");
    startQuiz(play_test::quizJson(1));
    advanceTo(1.0);
    ASSERT_TRUE(screen.pressAnswer(right()));
    // The limit of 2 s matters: waiting for the recorded moment would take another 3.2 s, so only
    // an answer brought forward passes.
    ASSERT_TRUE(runUntil("question.opponent_answered", 1, 2));
    const Heard* answer = all("question.opponent_answered")[0];
    EXPECT_NEAR(answer->at - all("question.player_answered")[0]->at, 0.5, 0.05);
    // Given about 1.5 s after the start but still stamped with 4.2 s, so answering early earns the
    // friend no extra points.
    EXPECT_EQ(answer->data["timestamp"].getULLInt(), startStamp() + 4200);
    ASSERT_TRUE(runUntil("quiz.ended", 1, 10));
    EXPECT_EQ(count("question.opponent_answered"), 1);
}

TEST_F(OpponentInputFromAnswersDataScenarioTest, WithoutARecordItGivesUpAfterThePlayer) {
    struct Case {
        const char* name;
        const char* answers;
    };
    // Three ways to have no usable answer: no record for the question, a record with an empty id,
    // and an id that is not among the answers shown.
    const std::vector<Case> cases = {
        {"beyond the list", "[]"},
        {"empty id", R"([{"idAnswer":"","time":1000,"powerUp":"","powerUpTime":0}])"},
        {"an id not shown", R"([{"idAnswer":"999","time":1000,"powerUp":"","powerUpTime":0}])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        record(c.answers);
        startQuiz(play_test::quizJson(1));
        // Past the recorded 1000 ms, so an answer wrongly planned from one of these records would
        // have been heard by now.
        advanceTo(2.0);
        EXPECT_EQ(count("question.opponent_answered"), 0);
        ASSERT_TRUE(screen.pressAnswer(right()));
        ASSERT_TRUE(runUntil("question.opponent_no_answer", 1, 2));
        // The friend gives up 0.5 s after the player, the same delay as for an answer brought
        // forward.
        EXPECT_NEAR(all("question.opponent_no_answer")[0]->at - all("question.player_answered")[0]->at, 0.5, 0.05);
        EXPECT_EQ(count("question.question_ended_by_opponent_no_answer"), 1);
        ASSERT_TRUE(runUntil("quiz.ended", 1, 10));
    }
    EXPECT_TRUE(log().contains("recorded answer 999 is not shown on question 0"));
    // The look-up wrote nothing into the question's record.
    EXPECT_FALSE(current()->getData()["answers"]["idAnswerToButtonIndex"].isKeySet("999"));

    // Nobody answering: the question ends by its time-out.
    heard.clear();
    record("[]");
    startQuiz(play_test::quizJson(1));
    ASSERT_TRUE(runUntil("quiz.ended", 1, 30));
    EXPECT_EQ(count("question.timeout_both_not_answered"), 1);
    // Giving up is a reaction to the player's answer; when the player is silent too, only the
    // time-out ends the question.
    EXPECT_EQ(count("question.opponent_no_answer"), 0);
}

TEST_F(OpponentInputFromAnswersDataScenarioTest, ARecordedPowerUpIsRequestedWhenTheQuestionHasStarted) {
    record(R"([{"idAnswer":"","time":0,"powerUp":"DoubleDown","powerUpTime":1200}])");
    startQuiz(play_test::quizJson(1));
    // No clock step since startQuiz: the request goes out during the start itself and does not
    // wait for the recorded 1200 ms. Only its timestamp carries that time.
    ASSERT_EQ(count("opponent.powerup.request"), 1);
    const Heard* request = all("opponent.powerup.request")[0];
    EXPECT_EQ(request->at, startAt());
    EXPECT_EQ(request->data["type"].getString(), "DoubleDown");
    EXPECT_EQ(request->data["idQuestion"].getString(), "7001");
    EXPECT_EQ(request->data["timestamp"].getULLInt(), startStamp() + 1200);
    EXPECT_EQ(count("question.opponent.powerup.double_down"), 1);
}

TEST_F(OpponentInputFromAnswersDataScenarioTest, ARecordedCopyCatTakesThePlayersAnswer) {
    record(R"([{"idAnswer":"100","time":6000,"powerUp":"CopyCat","powerUpTime":800}])");
    startQuiz(play_test::quizJson(1));
    ASSERT_EQ(count("question.opponent.powerup"), 1);
    // Before the recorded answer at 6 s, so the friend's only answer can be the copy.
    advanceTo(2.0);
    ASSERT_TRUE(screen.pressAnswer(wrong()));
    // The copy comes within the press; the recorded answer is not given as well.
    ASSERT_EQ(count("question.opponent_answered"), 1);
    // The whole data is compared: the copy has the player's button and timestamp, not the recorded
    // id or time.
    EXPECT_EQ(all("question.opponent_answered")[0]->data.getJSONString(),
              all("question.player_answered")[0]->data.getJSONString());
    ASSERT_TRUE(runUntil("quiz.ended", 1, 10));
    // The press came at 2 s, so these 5 s lead past the recorded 6 s, where a timer left running
    // would give a second answer.
    advance(5);
    EXPECT_EQ(count("question.opponent_answered"), 1);
    EXPECT_EQ(count("question.state_error"), 0);
}

TEST_F(OpponentInputFromAnswersDataScenarioTest, ARecordedAnswerPastAShortTimeOutNeverLands) {
    // The question ends at 3 s, long before the recorded 14 s.
    config()->questionTime = 3.0f;
    record(R"([{"idAnswer":"100","time":14000,"powerUp":"","powerUpTime":0},
               {"idAnswer":"100","time":14000,"powerUp":"","powerUpTime":0}])");
    startQuiz(play_test::quizJson(2));
    ASSERT_TRUE(runUntil("quiz.ended", 1, 30));
    // Goes past the recorded time of both questions, so an answer that outlived its question would
    // show up here, or as a state error.
    advance(15);
    EXPECT_EQ(count("question.opponent_answered"), 0);
    EXPECT_EQ(count("question.state_error"), 0);
}

}  // namespace
