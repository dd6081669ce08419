// One question at a time through the standing play scenarios, with the
// opponent's moves published by the test at chosen virtual times.
#include "PlayFixture.h"

#include "game/logic/QuestionLogic.h"

#include "engine/scene/Scene.h"

#include <algorithm>
#include <set>

namespace {

using play_test::ApiObject;
using play_test::Heard;

// Player moves go in through the screen's own presses and releases, so they pass its checks. The
// opponent's moves reach the flow through the fixture's helper or a published event.
enum class Move {
    PlayerRight,
    PlayerWrong,
    OpponentRight,
    OpponentWrong,
    OpponentGivesUp,
    PlayerCopyCat,
    PlayerDoubleDown,
    OpponentCopyCat,
    // The announcement itself, as the power-ups publish it.
    DoubleDownAnnounced,
};

// Steps must stand in ascending time. run() only waits for a time not yet reached, so a step with
// an earlier time than the one before it would be played at once after it.
struct Step {
    double at;  // seconds after the question's start
    Move move;
};

// A row of the scenario table: the moves to play and what must be seen when the quiz is over. The
// outcomes must match exactly, in order and number.
struct Script {
    const char* name;
    bool onePlayer;
    std::vector<Step> steps;
    std::vector<std::string> outcomes;
    bool playerScores;
    bool opponentScores;
    // Compared with the second argument of showQuestionMarker(0, state). In the table it is 2
    // where the player scores, 3 where the player does not, and 4 for the copy that finds nothing
    // to copy.
    int counterState;
    const char* sound;  // "" for none
    // The default of -1 skips the fixed check. The points are still compared with those worked out
    // from the time stamps.
    int playerPoints = -1;  // when the case fixes them
};

// outcomes() keeps just these names out of everything heard. The state error is among them so that
// an unexpected one makes the comparison fail instead of passing unnoticed.
const std::set<std::string> kOutcomes = {
    "question.player_answered_opponent_not",     "question.opponent_answered_player_not",
    "question.opponent_no_answer_player_not",    "question.question_ended_by_player_answer",
    "question.question_ended_by_opponent_answer", "question.question_ended_by_opponent_no_answer",
    "question.timeout_on_player_answer",         "question.timeout_on_opponent_answer",
    "question.timeout_both_not_answered",        "question.state_error",
};

const char* const kRight = "cute_check_2.wav";
const char* const kWrong = "microphone_bump.wav";

class QuestionFlowTest : public play_test::PlayFixture {
protected:
    // A failed ASSERT leaves this function only, not its caller. The script would play on, and the
    // test notices through HasFatalFailure() once run() is back.
    void play(Move move) {
        switch (move) {
            case Move::PlayerRight: ASSERT_TRUE(screen.pressAnswer(right())); break;
            case Move::PlayerWrong: ASSERT_TRUE(screen.pressAnswer(wrong())); break;
            case Move::OpponentRight: opponentAnswers(right()); break;
            case Move::OpponentWrong: opponentAnswers(wrong()); break;
            case Move::OpponentGivesUp: publish("question.opponent_no_answer"); break;
            case Move::PlayerCopyCat: ASSERT_TRUE(screen.releasePowerUp(1)); break;
            case Move::PlayerDoubleDown: ASSERT_TRUE(screen.releasePowerUp(2)); break;
            case Move::DoubleDownAnnounced: publish("question.player.powerup.double_down"); break;
            case Move::OpponentCopyCat:
                // The time stamp is written into the JSON as a bare number, taken from the virtual
                // clock at the moment of the move.
                publish("opponent.powerup.request",
                        parsed(R"({"type":"CopyCat","timestamp":)" + std::to_string(now()) + "}"));
                break;
        }
    }
    // Plays one script on a quiz of a single question and returns when the quiz has ended. The
    // question time is set before the quiz starts; 10 s for the question and 4 s for its result
    // fit within the 20 s limit.
    void run(const Script& script) {
        config()->questionTime = 10.0f;
        startQuiz(play_test::quizJson(1),
                  script.onePlayer ? "quiz.prepare_for_one_player" : "quiz.prepare_for_two_players");
        // Step times count from here, so a script does not depend on how much virtual time earlier
        // scripts used. A move is played on the first frame at or after its time.
        const double begun = elapsed();
        for (const Step& step : script.steps) {
            while (elapsed() - begun < step.at) this->step();
            play(step.move);
        }
        ASSERT_TRUE(runUntil("quiz.ended", 1, 20));
    }
    // Keeps the order heard and any repeats, so an outcome published twice fails the comparison
    // with the script.
    std::vector<std::string> outcomes() const {
        std::vector<std::string> out;
        for (const Heard& h : heard)
            if (kOutcomes.count(h.name)) out.push_back(h.name);
        return out;
    }
    // Points of the first answer of `event`'s side, from the time stamps heard.
    int pointsOf(const std::string& event, bool doubled) const {
        const auto answers = all(event);
        // A side that never answered gets 0, the same as a wrong answer below. The start is not
        // looked up in that case.
        if (answers.empty()) return 0;
        // Both stamps are read as unsigned 64-bit numbers, although the player's answer carries
        // its own as decimal text.
        const uint64_t begun = all("question.start").front()->data["timestamp"].getULLInt();
        const uint64_t at = answers.front()->data["timestamp"].getULLInt();
        if (answers.front()->data["buttonIndex"].getInt() != right()) return 0;
        // The difference is in milliseconds and 10000 is the question time run() sets, so the two
        // must change together. An answer at 1 s gives a difference of about 1000 and 90 points,
        // or 180 when doubled, as the double-down scripts fix.
        const int points = zv::QuestionLogic::pointsForAnswerTime(static_cast<int32_t>(at - begun), 10000);
        return doubled ? 2 * points : points;
    }
};

TEST_F(QuestionFlowTest, EachScriptEndsWithItsOutcomesPointsMarkersAndSound) {
    // The scripts cover either side answering first, one side alone, nobody, giving up, one-player
    // games and the power-ups. A copy made before the opponent answers waits for that answer: the
    // player copies at 1 s, the opponent answers at 3 s, and the question then ends by the
    // player's answer with both sides scoring. With no opponent to copy, the same move ends in the
    // time-out for both.
    const std::vector<Script> scripts = {
        {"player first", false, {{1, Move::PlayerRight}, {3, Move::OpponentWrong}},
         {"question.player_answered_opponent_not", "question.question_ended_by_opponent_answer"}, true, false, 2,
         kRight},
        {"opponent first", false, {{1, Move::OpponentRight}, {2.5, Move::PlayerWrong}},
         {"question.opponent_answered_player_not", "question.question_ended_by_player_answer"}, false, true, 3,
         kWrong},
        {"player alone", false, {{3, Move::PlayerRight}},
         {"question.player_answered_opponent_not", "question.timeout_on_opponent_answer"}, true, false, 2, kRight},
        {"opponent alone", false, {{4, Move::OpponentRight}},
         {"question.opponent_answered_player_not", "question.timeout_on_player_answer"}, false, true, 3, kWrong},
        {"nobody", false, {}, {"question.timeout_both_not_answered"}, false, false, 3, kWrong},
        {"opponent gives up after the player", false, {{1, Move::PlayerRight}, {2, Move::OpponentGivesUp}},
         {"question.player_answered_opponent_not", "question.question_ended_by_opponent_no_answer"}, true, false, 2,
         kRight},
        {"one player answers", true, {{1, Move::PlayerRight}},
         {"question.player_answered_opponent_not", "question.timeout_on_opponent_answer"}, true, false, 2, kRight},
        {"one player copies", true, {{1, Move::PlayerCopyCat}}, {"question.timeout_both_not_answered"}, false, false,
         4, ""},
        {"player copies, then the opponent answers", false, {{1, Move::PlayerCopyCat}, {3, Move::OpponentRight}},
         {"question.opponent_answered_player_not", "question.question_ended_by_player_answer"}, true, true, 2,
         kRight},
        {"opponent copies the player's answer", false, {{1, Move::PlayerRight}, {2, Move::OpponentCopyCat}},
         {"question.player_answered_opponent_not", "question.question_ended_by_opponent_answer"}, true, true, 2,
         kRight},
        {"double-down after the answer", false,
         {{1, Move::PlayerRight}, {1.5, Move::DoubleDownAnnounced}, {3, Move::OpponentWrong}},
         {"question.player_answered_opponent_not", "question.question_ended_by_opponent_answer"}, true, false, 2,
         kRight, 180},
        {"double-down before the answer", false,
         {{0.5, Move::PlayerDoubleDown}, {1, Move::PlayerRight}, {3, Move::OpponentWrong}},
         {"question.player_answered_opponent_not", "question.question_ended_by_opponent_answer"}, true, false, 2,
         kRight, 180},
    };
    for (const Script& script : scripts) {
        SCOPED_TRACE(script.name);
        // All scripts share one fixture, so events, screen journal and audio calls are emptied
        // first. Otherwise the counts and the first entries read below would belong to an earlier
        // script.
        heard.clear();
        screen.clearJournal();
        engine::AudioEngine::getInstance()->clearCalls();
        run(script);
        // A fatal failure inside run() returns from run() only. Without this check the lines below
        // would read events that may never have been heard.
        if (HasFatalFailure()) return;
        EXPECT_EQ(outcomes(), script.outcomes);

        // Doubling is read from the announcement, not from the script, so it covers both the
        // power-up released by the player and the one the test announces. It counts even after the
        // answer: 1.5 s against an answer at 1 s still gives 180.
        const bool doubled = count("question.player.powerup.double_down") == 1;
        const int player = pointsOf("question.player_answered", doubled);
        const int opponent = pointsOf("question.opponent_answered", false);
        EXPECT_EQ(player > 0, script.playerScores);
        if (script.playerPoints >= 0) {
            EXPECT_EQ(player, script.playerPoints);
        }
        EXPECT_EQ(opponent > 0, script.opponentScores);
        // The question must be scored exactly once. The quiz has one question, so its totals at
        // the end must equal the same two numbers.
        const auto result = all("question.calc_result");
        ASSERT_EQ(result.size(), 1u);
        EXPECT_EQ(result[0]->data["playerPoints"].getInt(), player);
        EXPECT_EQ(result[0]->data["opponentPoints"].getInt(), opponent);
        const auto ended = all("quiz.ended");
        EXPECT_EQ(ended[0]->data["playerPoints"].getInt(), player);
        EXPECT_EQ(ended[0]->data["opponentPoints"].getInt(), opponent);

        EXPECT_TRUE(journalHas("showQuestionMarker(0," + std::to_string(script.counterState) + ")"));
        // The right answer is accented in every script, also when nobody answered or both were
        // wrong.
        EXPECT_TRUE(journalHas("accentAnswer(" + std::to_string(right()) + ")"));
        const auto playerAnswer = all("question.player_answered");
        if (!playerAnswer.empty()) {
            // The marker goes on the button named in the event, which matters for a copied answer
            // that no press chose. Its second argument is 4 on the right button and 3 on any
            // other.
            const int button = playerAnswer[0]->data["buttonIndex"].getInt();
            EXPECT_TRUE(journalHas("showPlayer1Marker(" + std::to_string(button) + "," +
                                   (button == right() ? "4" : "3") + ")"));
        }
        const auto opponentAnswer = all("question.opponent_answered");
        // One-player games are left out, since no marker or line for a second player is expected
        // there.
        if (!opponentAnswer.empty() && !script.onePlayer) {
            const int button = opponentAnswer[0]->data["buttonIndex"].getInt();
            EXPECT_TRUE(journalHas("showPlayer2Marker(" + std::to_string(button) + "," +
                                   (button == right() ? "4" : "3") + ")"));
            EXPECT_TRUE(journalHas("showRightPlayerAnswerLine(" + std::to_string(button) + ")"));
        }
        const std::vector<std::string> expectedSounds =
            *script.sound ? std::vector<std::string>{script.sound} : std::vector<std::string>{};
        // The ticking sound starts 4.5 s before the end when nobody stopped it earlier.
        std::vector<std::string> played = sounds();
        // Scripts that run to the time-out pass the start of the ticking and those that end early
        // do not, so it is removed before comparing. What remains must be the result sound alone.
        played.erase(std::remove(played.begin(), played.end(), "Ticking - 5s.wav"), played.end());
        EXPECT_EQ(played, expectedSounds);
        // Every question shows, then ends after the result time.
        EXPECT_EQ(count("question.show"), 1);
        // The result stays up for 4 s, measured between the two events, so it holds however the
        // question ended.
        const double shown = all("question.show_result")[0]->at;
        EXPECT_NEAR(all("question.ended")[0]->at - shown, 4.0, 0.1);
    }
}

// Nobody answers here, so no timer is cut short and each one can be measured from question.start.
TEST_F(QuestionFlowTest, TimersOfATenSecondQuestionFireAtTheirTimes) {
    config()->questionTime = 10.0f;
    startQuiz(play_test::quizJson(1));
    ASSERT_TRUE(runUntil("quiz.ended", 1, 20));
    const double begun = all("question.start")[0]->at;
    EXPECT_TRUE(journalHas("setTimer(10000)"));
    // For 10 s the half is at 5.0, the ticking at 10 - 4.5 = 5.5 and the second wiggle at three
    // quarters, 7.5. The result comes with the time-out, and the end 4 s later at 14.
    const std::vector<std::pair<const char*, double>> times = {
        {"question.hourglass.wiggle", 5.0},  {"sound.play_ticking", 5.5}, {"question.hourglass.wiggle_twice", 7.5},
        {"question.timeout", 10.0},          {"question.show_result", 10.0}, {"question.ended", 14.0},
    };
    for (const auto& time : times) {
        SCOPED_TRACE(time.first);
        // Asserted before the first entry is read, as there would be none if the event were
        // missing. It also catches a timer that fires twice.
        ASSERT_EQ(count(time.first), 1);
        EXPECT_NEAR(all(time.first)[0]->at - begun, time.second, 0.05);
    }
    // At the time-out: answers off, ticking stopped, then the time-out itself.
    const auto order = names();
    // With no answer given, the first disabling is the one of the time-out. The next two events
    // must follow directly, with nothing heard in between.
    const auto disable = std::find(order.begin(), order.end(), "question.disable_answer");
    ASSERT_NE(disable, order.end());
    EXPECT_EQ(*(disable + 1), "sound.stop_play_ticking");
    EXPECT_EQ(*(disable + 2), "question.timeout");
    EXPECT_TRUE(journalHas("setAnswersTouchEnabled(false)"));
    EXPECT_FALSE(screen.isAnswerEnabled(0));
    EXPECT_TRUE(journalHas("wiggleHourglass(0.500000)"));
    EXPECT_TRUE(journalHas("wiggleTwiceHourglass(1.000000)"));
    // The ticking sound played is the one stopped.
    EXPECT_TRUE(tickingStopped());
}

// Leaves the question time as the fixture has it. At 16 s the ticking has started while the second
// wiggle is still to come, and the press has to cancel both.
TEST_F(QuestionFlowTest, AnAnswerAfterTheTickingStartsStopsItAndTheAlmostTimer) {
    startQuiz(play_test::quizJson(1));
    while (elapsed() < 16.0) step();
    ASSERT_EQ(count("sound.play_ticking"), 1);
    ASSERT_TRUE(screen.pressAnswer(right()));
    EXPECT_TRUE(tickingStopped());
    ASSERT_TRUE(runUntil("quiz.ended", 1, 30));
    // Checked after the whole quiz, so a timer that outlived the answer would have had time to
    // fire.
    EXPECT_EQ(count("question.hourglass.wiggle_twice"), 0);
}

TEST_F(QuestionFlowTest, APressReachesTheFlowOncePerQuestion) {
    startQuiz(play_test::quizJson(2));
    step();
    ASSERT_TRUE(screen.pressAnswer(right()));
    // The screen refuses the second press itself, which is why the flow hears one answer.
    EXPECT_FALSE(screen.pressAnswer(wrong()));
    EXPECT_EQ(count("question.player_answered"), 1);
    const ApiObject answer = all("question.player_answered")[0]->data;
    EXPECT_EQ(answer["idAnswer"].getString(), "100");
    EXPECT_EQ(answer["buttonIndex"].getInt(), right());
    // Decimal text, not a number.
    EXPECT_TRUE(answer["timestamp"].getData().IsString());
    // Virtual time stands still between the press and this line, so the stamp can be compared
    // exactly.
    EXPECT_EQ(answer["timestamp"].getString(), std::to_string(now()));
    // The next question's answers take presses again.
    ASSERT_TRUE(runUntil("question.start", 2, 30));
    step();
    EXPECT_TRUE(screen.isAnswerEnabled(0));
}

// Covers a normal short quiz, a quiz without questions, and a start that skips the preparation.
TEST_F(QuestionFlowTest, ShortAndEmptyQuizzesEndAndAQuestionBeforePreparingIsIgnored) {
    startQuiz(play_test::quizJson(3));
    ASSERT_TRUE(runUntil("quiz.ended", 1, 100));
    EXPECT_EQ(count("question.start"), 3);

    heard.clear();
    startQuiz(play_test::quizJson(0));
    // The empty quiz has ended by the time startQuiz() returns, so no frames are run. The totals
    // are zeros and no question starts.
    ASSERT_EQ(count("quiz.ended"), 1);
    EXPECT_EQ(all("quiz.ended")[0]->data.getJSONString(), R"({"playerPoints":0,"opponentPoints":0})");
    EXPECT_EQ(count("question.start"), 0);

    // A fresh question flow has no rules until a game prepares its quiz.
    question = std::make_unique<zv::QuestionScenario>();
    // The quiz is set and started by hand below because startQuiz() would also prepare it. The new
    // scenario then hears question.start without rules: it logs the message and shows nothing.
    question->setQuestionScreen(&screen);
    heard.clear();
    models.quiz.set(play_test::quizJson(2));
    publish("quiz.start");
    EXPECT_EQ(count("question.start"), 1);
    EXPECT_EQ(count("question.show"), 0);
    EXPECT_TRUE(log().contains("question.start before the quiz was prepared"));
}

// The test publishes the results itself, so the labels depend on the given points and not on
// answer times.
TEST_F(QuestionFlowTest, ScoreLabelsShowThePointsThenTheTotals) {
    startQuiz(play_test::quizJson(3));
    // Totals add up over the questions: 90 + 0 + 164 = 254 for the left player and 0 + 0 + 81 = 81
    // for the right.
    const std::vector<std::pair<int, int>> points = {{90, 0}, {0, 0}, {164, 81}};
    for (size_t q = 0; q < points.size(); ++q) {
        screen.clearJournal();
        ApiObject result;
        result["playerPoints"] = points[q].first;
        result["opponentPoints"] = points[q].second;
        publish("question.calc_result", result);
        step();
        // Long enough for the totals to follow the points of this question, so both appear in the
        // same journal.
        advance(1.1);
        std::vector<std::string> labels;
        for (const std::string& line : screen.getJournal())
            if (line.find("Score(") != std::string::npos) labels.push_back(line);
        // A side with 0 points gets neither label, so the second question shows nothing at all.
        // When both score, both point labels come before both totals.
        const std::vector<std::vector<std::string>> expected = {
            {"setLeftPlayerScore(+90)", "showLeftPlayerScore(90)"},
            {},
            {"setLeftPlayerScore(+164)", "setRightPlayerScore(+81)", "showLeftPlayerScore(254)",
             "showRightPlayerScore(81)"},
        };
        EXPECT_EQ(labels, expected[q]) << q;
    }
}

// The outcome is there as soon as the publish returns. The single question.timeout at the end
// shows that the question's own timer did not add a second one.
TEST_F(QuestionFlowTest, SkippingAPausedQuestionEndsItAsItsTimeOut) {
    startQuiz(play_test::quizJson(1));
    advance(2.0);
    publish("skip.question.after.pause");
    EXPECT_EQ(count("question.timeout_both_not_answered"), 1);
    ASSERT_TRUE(runUntil("quiz.ended", 1, 10));
    EXPECT_EQ(count("question.timeout"), 1);
}

// The skip comes about 2 s into the question, before any timer is due, with the answers of the
// case already given. The outcome names the side that had not answered.
TEST_F(QuestionFlowTest, SkippingAPausedQuestionStopsEveryTimerWhicheverSideAnswered) {
    struct Case {
        const char* name;
        std::vector<Move> before;
        const char* outcome;
    };
    const std::vector<Case> cases = {
        {"nobody answered", {}, "question.timeout_both_not_answered"},
        {"only the player answered", {Move::PlayerRight}, "question.timeout_on_opponent_answer"},
        {"only the opponent answered", {Move::OpponentRight}, "question.timeout_on_player_answer"},
    };
    const char* const keys[] = {"Timeout", "TimeoutHalf", "TimeoutAlmost", "TimeoutTickingSound"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        screen.clearJournal();
        engine::AudioEngine::getInstance()->clearCalls();
        startQuiz(play_test::quizJson(1));
        const double begun = elapsed();
        advance(1.0);
        for (Move move : c.before) play(move);
        advance(1.0);
        // Marks where the skip begins in the list of events, so that names(skipped) below holds
        // only what was heard from then on.
        const size_t skipped = heard.size();
        publish("skip.question.after.pause");
        step();
        // Asks the scene directly. A timer left behind would otherwise show up only later, during
        // the result or the next question.
        for (const char* key : keys) EXPECT_FALSE(scene()->isScheduled(key)) << key;
        EXPECT_EQ(count(c.outcome), 1);
        ASSERT_TRUE(runUntil("quiz.ended", 1, 10));
        // The hourglass stopped at the skip.
        EXPECT_TRUE(journalHas("pauseTimer()"));
        // Nothing of the skipped question's time goes on past its result.
        while (elapsed() - begun < 20.0) step();
        // The quiz has ended by now, but frames went on to 20 s after the start. A timer that
        // survived the skip would have been heard in that time.
        const std::vector<std::string> after = names(skipped);
        for (const char* late : {"question.hourglass.wiggle", "question.hourglass.wiggle_twice", "sound.play_ticking"})
            EXPECT_EQ(std::count(after.begin(), after.end(), late), 0) << late;
        EXPECT_EQ(count("question.timeout"), 1);
        for (const std::string& sound : sounds()) EXPECT_NE(sound, "Ticking - 5s.wav");
    }
}

TEST_F(QuestionFlowTest, AnswerTextIsShownOverTheTvBackgroundAtTheResult) {
    std::string json = play_test::quizJson(1);
    // Replacing zero characters inserts the new field in front of the question text and leaves the
    // rest of the JSON as it was.
    json.replace(json.find(R"("questionText")"), 0, R"("answerTextOnImage":"It is so",)");
    startQuiz(json);
    ASSERT_TRUE(runUntil("question.show_result", 1, 30));
    step();
    const auto& journal = screen.getJournal();
    const auto text = std::find(journal.begin(), journal.end(), "showTextOnImage(It is so)");
    ASSERT_NE(text, journal.end());
    // The background must be the very next call after the text, so the journal order is checked
    // and not just its presence.
    EXPECT_EQ(*(text + 1), "showImage(text-in-tv-bg.jpg)");
}

}  // namespace

namespace {

// The new scenario gets its screen before any quiz runs, and its first quiz must be enough to make
// presses arrive as answers.
TEST_F(QuestionFlowTest, PlayerInputBuiltBeforeItsScreenBindsAtTheFirstQuiz) {
    input = std::make_unique<zv::PlayerInputScenario>();
    input->setQuestionScreen(&screen);
    startQuiz(play_test::quizJson(1));
    step();
    ASSERT_TRUE(screen.pressAnswer(2));
    ASSERT_EQ(count("question.player_answered"), 1);
    EXPECT_EQ(all("question.player_answered")[0]->data["idAnswer"].getString(), current()->getIdAnswer(2));
    // A replaced scenario's listeners do nothing.
    input.reset();
    heard.clear();
    // The first press used up the question's answers, so they are enabled again by hand. The
    // screen then accepts the press, and the missing event can only come from the scenario being
    // gone.
    screen.setAnswersTouchEnabled(true);
    EXPECT_TRUE(screen.pressAnswer(1));
    EXPECT_EQ(count("question.player_answered"), 0);
}

}  // namespace

namespace {

// The group of comboList a combo belongs to; -1 for none.
int groupOf(const std::string& combo) {
    for (size_t g = 0; g < zv::comboList.size(); ++g)
        for (const std::string& entry : zv::comboList[g])
            if (entry == combo) return static_cast<int>(g);
    return -1;
}

// The level starts at 2, a right answer moves it to 1 and a wrong one back to 2. The third
// question is answered by the opponent alone, so the level stays at 2 for the fourth.
TEST_F(QuestionFlowTest, ThePlayersAnswersMoveTheWrongAnswersShownAndTheOpponentsDoNot) {
    // A question of 3 s and its 4 s result make at most about 7 s, which fits the 10 s limits
    // below.
    config()->questionTime = 3.0f;
    startQuiz(play_test::quizJson(5));
    // Reads the q-th start since heard was last cleared, so the new quiz counts from 0 again. at()
    // throws if that question has not started yet.
    auto comboOf = [this](int q) { return all("question.start").at(q)->data["answerCombo"].getString(); };
    // Question 0 at the middle level; each question then follows the answer before.
    EXPECT_EQ(groupOf(comboOf(0)), 2);
    step();
    ASSERT_TRUE(screen.pressAnswer(right()));
    ASSERT_TRUE(runUntil("question.start", 2, 10));
    EXPECT_EQ(groupOf(comboOf(1)), 1);
    step();
    ASSERT_TRUE(screen.pressAnswer(wrong()));
    ASSERT_TRUE(runUntil("question.start", 3, 10));
    EXPECT_EQ(groupOf(comboOf(2)), 2);
    step();
    opponentAnswers(right());
    ASSERT_TRUE(runUntil("question.start", 4, 10));
    EXPECT_EQ(groupOf(comboOf(3)), 2);
    // A new quiz goes on from the level reached.
    step();
    ASSERT_TRUE(screen.pressAnswer(right()));
    ASSERT_TRUE(runUntil("question.start", 5, 10));
    heard.clear();
    startQuiz(play_test::quizJson(2, "502"));
    // The right answer to the fourth question had moved the level from 2 to 1. The new quiz opens
    // there and not at the middle, while its question index starts again from 0.
    EXPECT_EQ(groupOf(comboOf(0)), 1);
    EXPECT_EQ(all("question.start")[0]->data["questionIndex"].getInt(), 0);
}

// With 5 s for the question the ticking is due at 0.5 s. Its event is still published with the
// sound off; only the audio engine must see no call to play or stop an effect.
TEST_F(QuestionFlowTest, WithSoundOffTheTickingStoresNothingToStop) {
    audio->setSoundEnabled(false);
    config()->questionTime = 5.0f;
    startQuiz(play_test::quizJson(1));
    ASSERT_TRUE(runUntil("quiz.ended", 1, 15));
    EXPECT_EQ(count("sound.play_ticking"), 1);
    // Nothing played, and the stored id 0 stops nothing.
    for (const auto& call : engine::AudioEngine::getInstance()->getCalls()) {
        EXPECT_NE(call.op, engine::AudioEngine::Op::PLAY_EFFECT) << call.path;
        EXPECT_NE(call.op, engine::AudioEngine::Op::STOP_EFFECT) << call.id;
    }
}

}  // namespace
