// Whole quizzes of the fake server's question bank through the standing
// play scenarios in the registry's order, the quiz log included, against a
// seeded simulated opponent and against a replayed friend, without a server.
#include "PlayFixture.h"

#include "core/config/Files.h"
#include "game/logic/QuestionLogic.h"
#include "game/logs/QuizLogCtrl.h"
#include "game/logs/QuizLogScenario.h"
#include "play/OpponentInputFromAnswersDataScenario.h"
#include "play/OpponentInputRandomScenario.h"

#include <cstdio>
#include <functional>
#include <map>

namespace {

using play_test::ApiObject;
using play_test::Heard;

// A ten-question quiz as the fake server's bank hands it out.
std::string bankQuiz() {
    // The path to the server's sources goes into a single-quoted Python string inside the shell's
    // double quotes, so neither kind of quote may appear in ZV_SOURCE_DIR. The lambda turns each
    // name the bank passes it into a local URL.
    const std::string command = std::string("/usr/bin/python3 -c \"import sys, json; sys.path.insert(0, '") +
                                ZV_SOURCE_DIR +
                                "/tools/fake-server'); from services.question_bank import QuestionBank; "
                                "print(json.dumps(QuestionBank().make_quiz(lambda n: 'http://127.0.0.1/' + n)))\"";
    std::string text;
    FILE* pipe = popen(command.c_str(), "r");
    // popen only fails when the shell cannot be started. A Python that is missing or stops with an
    // error before printing still gives a pipe, and its message goes to stderr, so both cases end
    // as empty text, which the tests assert against.
    if (!pipe) return text;
    char buffer[4096];
    size_t read = 0;
    while ((read = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, read);
    pclose(pipe);
    return text;
}

// What the player does on one question, at seconds after its start.
struct PlayerTurn {
    // Counted from the moment the question's start was heard, not from the start of the quiz.
    double at;
    enum { Right, Wrong, Remove2, CopyCat, DoubleDown } what;
};

// Plays a scripted player against whichever opponent scenario a test puts in `opponent`, then
// judges the quiz from the events heard. Points are worked out again from the events' time stamps
// and compared with the game's results, sounds, markers and log files, so a test needs no fixed
// scores.
class WholeQuizTest : public play_test::PlayFixture {
protected:
    WholeQuizTest() {
        // The game's opponent comes last, as the registry builds it.
        rebuildFlowsWithQuizLog();
        // In seconds; `recomputed` scores with the same length as 15000 milliseconds, so the two
        // must change together.
        config()->questionTime = 15.0f;  // the bank's "timeout"
    }
    // The opponent scenario was given the address of the fixture's screen, so it has to go while
    // the base fixture still stands.
    ~WholeQuizTest() override { opponent.reset(); }

    // Plays the quiz with the player's turns by question index.
    void play(const std::string& json, const std::map<int, std::vector<PlayerTurn>>& turns) {
        // An ASSERT in here returns from `play` alone, so each test asks HasFatalFailure before it
        // goes on to check the quiz.
        startQuiz(json);
        for (int q = 0; q < 10; ++q) {
            // Starts are counted from the beginning of the round: question q is on when start q +
            // 1 has been heard. This holds only if `heard` was emptied before a second round.
            ASSERT_TRUE(runUntil("question.start", q + 1, 40)) << q;
            const double begun = all("question.start")[q]->at;
            auto mine = turns.find(q);
            if (mine != turns.end()) {
                for (const PlayerTurn& turn : mine->second) {
                    while (elapsed() - begun < turn.at && count("question.start") == q + 1) step();
                    // The question may end before a turn is due. The rest of its turns are then
                    // dropped, or a late press would land on the next question.
                    if (count("question.start") != q + 1) break;
                    switch (turn.what) {
                        case PlayerTurn::Right: screen.pressAnswer(right()); break;
                        case PlayerTurn::Wrong: screen.pressAnswer(wrong()); break;
                        case PlayerTurn::Remove2: screen.releasePowerUp(0); break;
                        case PlayerTurn::CopyCat: screen.releasePowerUp(1); break;
                        case PlayerTurn::DoubleDown: screen.releasePowerUp(2); break;
                    }
                }
            }
        }
        // The tenth question has no later start to wait for, so the quiz's end closes it.
        ASSERT_TRUE(runUntil("quiz.ended", 1, 40));
    }

    // The heard events of question q, from its start to the next one's.
    std::vector<const Heard*> ofQuestion(int q) const {
        // The pointers lead into `heard` and are of no use once it is cleared.
        std::vector<const Heard*> out;
        // Starting at -1 leaves out whatever was heard before the first question. The start event
        // itself comes first in the result, and question 9 also takes in everything up to the end
        // of the quiz.
        int started = -1;
        for (const Heard& h : heard) {
            if (h.name == "question.start") ++started;
            if (started == q) out.push_back(&h);
        }
        return out;
    }

    // Both sides' points of question q recomputed from its events' time stamps.
    std::pair<int, int> recomputed(int q) const {
        // The front element is the question's start record, so question q must have started before
        // this is called.
        const auto events = ofQuestion(q);
        const ApiObject record = events.front()->data;
        const uint64_t begun = record["timestamp"].getULLInt();
        const int rightButton = record["choosedAnswers"]["rightAnswerIndex"].getInt();
        const Heard* player = nullptr;
        const Heard* opponent = nullptr;
        bool playerDouble = false;
        bool opponentDouble = false;
        // Only what comes before the result is shown counts, and only the first answer of each
        // side. A double-down counts wherever it falls in that span.
        for (const Heard* h : events) {
            if (h->name == "question.show_result") break;
            if (h->name == "question.player_answered" && !player) player = h;
            if (h->name == "question.opponent_answered" && !opponent) opponent = h;
            if (h->name == "question.player.powerup.double_down") playerDouble = true;
            if (h->name == "question.opponent.powerup.double_down") opponentDouble = true;
        }
        // No answer or a wrong button gives 0. On question 2 the player doubles at 0.5 s and
        // answers right at about 1.5 s, so the points for some 1500 ms out of 15000 are taken
        // twice.
        auto points = [&](const Heard* answer, bool doubled) {
            if (!answer || answer->data["buttonIndex"].getInt() != rightButton) return 0;
            const uint64_t at = answer->data["timestamp"].getULLInt();
            const int got = zv::QuestionLogic::pointsForAnswerTime(static_cast<int32_t>(at - begun), 15000);
            return doubled ? 2 * got : got;
        };
        return {points(player, playerDouble), points(opponent, opponentDouble)};
    }

    // What every whole quiz shows, whoever the opponent is.
    void checkQuiz() {
        const auto starts = all("question.start");
        ASSERT_EQ(starts.size(), 10u);
        for (int q = 0; q < 10; ++q) EXPECT_EQ(starts[q]->data["questionIndex"].getInt(), q);
        ASSERT_EQ(count("quiz.ended"), 1);
        int playerTotal = 0;
        int opponentTotal = 0;
        int rightAnswers = 0;
        for (int q = 0; q < 10; ++q) {
            SCOPED_TRACE(q);
            const auto points = recomputed(q);
            const auto results = all("question.calc_result");
            ASSERT_EQ(results.size(), 10u);
            EXPECT_EQ(results[q]->data["playerPoints"].getInt(), points.first);
            EXPECT_EQ(results[q]->data["opponentPoints"].getInt(), points.second);
            playerTotal += points.first;
            opponentTotal += points.second;
            // Scoring stands for being right here, so a right answer worth 0 points would be
            // expected to show marker 3 and play no sound.
            if (points.first > 0) ++rightAnswers;
            EXPECT_TRUE(journalHas("showQuestionActiveMarker(" + std::to_string(q) + ")"));
            // Marker 2 goes with points and 3 with none; 4 is accepted in either case.
            EXPECT_TRUE(journalHas("showQuestionMarker(" + std::to_string(q) + "," + (points.first > 0 ? "2" : "3") +
                                   ")") ||
                        journalHas("showQuestionMarker(" + std::to_string(q) + ",4)"));
            // Nothing of a question's opponent lands after its end.
            bool ended = false;
            for (const Heard* h : ofQuestion(q)) {
                if (h->name == "question.show_result") ended = true;
                if (ended) {
                    EXPECT_NE(h->name, "question.opponent_answered");
                }
            }
        }
        const ApiObject totals = all("quiz.ended")[0]->data;
        EXPECT_EQ(totals["playerPoints"].getInt(), playerTotal);
        EXPECT_EQ(totals["opponentPoints"].getInt(), opponentTotal);
        const std::vector<std::string> played = sounds();
        EXPECT_EQ(std::count(played.begin(), played.end(), "cute_check_2.wav"), rightAnswers);
        EXPECT_EQ(count("question.state_error"), 0);

        // The player's quiz log holds each question's answer as it happened.
        const std::string name = "player-quiz-log-" + models.quiz.getId() + "-77.json";
        ApiObject log;
        log.parseJSON(zv::Files::getInstance()->readStringFromFile(name));
        ASSERT_EQ(log["items"].size(), 10) << name;
        for (int q = 0; q < 10; ++q) {
            SCOPED_TRACE(q);
            const ApiObject item(log["items"][q]);
            EXPECT_EQ(item["idQuestion"].getString(), starts[q]->data["id"].getString());
            // The log keeps time stamps as strings while the events carry integers, hence the
            // conversion.
            EXPECT_EQ(item["questionBeginTimestamp"].getString(), std::to_string(starts[q]->data["timestamp"].getULLInt()));
            const Heard* answer = nullptr;
            for (const Heard* h : ofQuestion(q))
                if (h->name == "question.player_answered" && !answer) answer = h;
            // For a question left unanswered only its id and start time are compared.
            if (!answer) continue;
            EXPECT_EQ(item["idAnswer"].getString(), answer->data["idAnswer"].getString());
            EXPECT_EQ(item["answerTimestamp"].getString(), std::to_string(answer->data["timestamp"].getULLInt()));
        }
        EXPECT_EQ(log["powerUps"].size(), count("question.player.powerup"));
        // Of the opponent's log only the length is checked: ten items, even when some questions
        // went unanswered.
        const std::string theirs = "player-quiz-log-" + models.quiz.getId() + "-88.json";
        ApiObject opponentLog;
        opponentLog.parseJSON(zv::Files::getInstance()->readStringFromFile(theirs));
        EXPECT_EQ(opponentLog["items"].size(), 10);
    }

    // Turns of one question must be in rising order of time, since `play` waits for them one after
    // another. Question 7 has no entry and gets no press; question 5 is answered at 14 s, one
    // second before time runs out.
    const std::map<int, std::vector<PlayerTurn>> kTurns = {
        {0, {{1.0, PlayerTurn::Right}}},
        {1, {{3.0, PlayerTurn::Wrong}}},
        {2, {{0.5, PlayerTurn::DoubleDown}, {1.5, PlayerTurn::Right}}},
        {3, {{6.0, PlayerTurn::Right}}},
        {4, {{0.5, PlayerTurn::CopyCat}}},
        {5, {{14.0, PlayerTurn::Right}}},
        {6, {{0.5, PlayerTurn::Remove2}, {2.0, PlayerTurn::Right}}},
        {8, {{9.0, PlayerTurn::Wrong}}},
        {9, {{0.2, PlayerTurn::Right}}},
    };

    std::unique_ptr<zv::Scenario> opponent;
};

TEST_F(WholeQuizTest, AgainstASeededSimulatedOpponent) {
    const std::string quiz = bankQuiz();
    ASSERT_FALSE(quiz.empty());
    for (unsigned seed : {3u, 11u}) {
        SCOPED_TRACE(seed);
        // What the last round left would spoil this one: `ofQuestion` would find the old questions
        // first, and the sounds are compared with this round's right answers alone.
        heard.clear();
        screen.clearJournal();
        engine::AudioEngine::getInstance()->clearCalls();
        // Seeded before the scenario is built, so that its draws repeat from run to run; the trace
        // names the seed of a failing round.
        zv::Lib::seed(seed);
        auto simulated = std::make_unique<zv::OpponentInputRandomScenario>();
        simulated->setRightPercentSource([] { return 70; });
        simulated->setQuestionScreen(&screen);
        // The first round's opponent lives until this assignment, which comes before `play`, so a
        // single opponent takes part in each quiz.
        opponent = std::move(simulated);
        play(quiz, kTurns);
        if (HasFatalFailure()) return;
        checkQuiz();
        EXPECT_GT(count("question.opponent_answered"), 0);
        // One analytics entry is expected for each power-up of the player; the list is emptied
        // below so that the next round counts from zero.
        EXPECT_EQ(analytics.size(), static_cast<size_t>(count("question.player.powerup")));
        analytics.clear();
    }
}

TEST_F(WholeQuizTest, AgainstAReplayedFriend) {
    const std::string quiz = bankQuiz();
    ASSERT_FALSE(quiz.empty());
    ApiObject questions;
    questions.parseJSON(quiz);
    // The friend: right on even questions, the closest wrong answer on odd
    // ones, later and later; a power-up on three of them; none on the last.
    ApiObject answers;
    answers.setArray();
    const char* powerUps[10] = {"", "DoubleDown", "", "Remove2", "", "CopyCat", "", "", "", ""};
    for (int q = 0; q < 10; ++q) {
        ApiObject record;
        const ApiObject shown(questions["questions"][q]["answers"]);
        record["idAnswer"] = q == 9 ? std::string() : shown[q % 2 ? "C1" : "R"]["id"].getString();
        // From 2500 on question 0 to 8100 on question 8, so the power-up time of 1000 always comes
        // before the answer.
        record["time"] = 2500 + q * 700;
        record["powerUp"] = std::string(powerUps[q]);
        record["powerUpTime"] = 1000;
        answers.pushBack(record);
    }
    auto replayed = std::make_unique<zv::OpponentInputFromAnswersDataScenario>();
    replayed->setQuestionScreen(&screen);
    opponent = std::move(replayed);
    ApiObject init;
    init["opponentAnswers"] = answers;
    // The answers are handed over once the scenario is in place and before the quiz starts.
    publish("quiz.init.with_friend", init);
    play(quiz, kTurns);
    if (HasFatalFailure()) return;
    checkQuiz();
    // The friend's three power-ups were granted, its answers replayed or
    // shown as missing.
    EXPECT_EQ(count("question.opponent.powerup"), 3);
    // Only question 1 carries a DoubleDown among the friend's three power-ups.
    EXPECT_EQ(count("question.opponent.powerup.double_down"), 1);
    // Nine of the ten records name an answer, so the bound leaves room for one that is not heard.
    EXPECT_GE(count("question.opponent_answered"), 8);
}

}  // namespace
