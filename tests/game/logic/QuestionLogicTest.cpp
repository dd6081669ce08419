/*
 * Drives the question logic through its outcome callbacks and compares the results with tables.
 * One table fixes the points for an answer time, question length and double-down; the other
 * replays scripts of calls and checks outcomes, final state and both scores, for the plain and the
 * one-player logic. The remaining tests cover the one-player logic's delayed end, which arrives as
 * the fixture steps its clock, also when the logic is destroyed first. The question time is a
 * shared Config value, so a scoped guard puts it back.
 */
#include "game/logic/QuestionLogic.h"
#include "game/logic/QuestionLogicOnePlayer.h"

#include "core/config/Config.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using zv::QuestionLogic;
using zv::QuestionLogicOnePlayer;

// Start time in ms for the questions here. It has to exceed the largest negative offset in the
// points table, 3000000000 ms, so that kStart plus that offset is still a positive timestamp.
constexpr uint64_t kStart = 1700000000000ULL;

// Keeps the question time of a test from reaching the next one.
class QuestionTime {
public:
    explicit QuestionTime(float seconds) : saved_(zv::Config::getInstance()->questionTime) {
        zv::Config::getInstance()->questionTime = seconds;
    }
    ~QuestionTime() { zv::Config::getInstance()->questionTime = saved_; }

private:
    float saved_;
};

// Binds all ten outcomes to names appended to `calls`.
void record(QuestionLogic& logic, std::vector<std::string>& calls) {
    // Makes one handler per name. It holds the vector by reference, so `calls` has to live as long
    // as the logic may still report, and the name as a bare pointer, which works because string
    // literals last for the whole run.
    auto to = [&calls](const char* name) { return [&calls, name](void*) { calls.push_back(name); }; };
    logic.setOnStateErrorCallback(to("StateError"));
    logic.setOnPlayerAnsweredOpponentNotCallback(to("PlayerAnsweredOpponentNot"));
    logic.setOnOpponentAnsweredPlayerNotCallback(to("OpponentAnsweredPlayerNot"));
    logic.setOnOpponentNoAnswerPlayerNotCallback(to("OpponentNoAnswerPlayerNot"));
    logic.setOnQuestionEndedByPlayerAnswerCallback(to("EndedByPlayerAnswer"));
    logic.setOnQuestionEndedByOpponentAnswerCallback(to("EndedByOpponentAnswer"));
    logic.setOnQuestionEndedByOpponentNoAnswerCallback(to("EndedByOpponentNoAnswer"));
    logic.setOnQuestionTimeoutOnPlayerAnswerCallback(to("TimeoutOnPlayerAnswer"));
    logic.setOnQuestionTimeoutOnOpponentAnswerCallback(to("TimeoutOnOpponentAnswer"));
    logic.setOnQuestionTimeoutBothNotAnsweredCallback(to("TimeoutBothNotAnswered"));
}

// One row of the points table. The expected numbers fit a straight fall from 90 at 2000 ms to 71
// at the end of the question, rounded up. For 19 s and 10000 ms that is 90 - 19 * 8000 / 17000 =
// 81.06, so 82; at 18999 ms it is just above 71, so 72. Up to 2000 ms the score stays 90, and an
// answer before the start scores 71, like a late one.
struct PointsCase {
    float questionTime;
    int64_t elapsed;  // ms from the question's start to the answer
    bool right;
    bool doubleDown;
    int points;
};

class QuestionPointsTest : public testing::TestWithParam<PointsCase> {};

// GoogleTest accepts only letters, digits and underscores in these names and needs them unique, so
// the time is written in ms and a minus sign is spelled out: {19.0f, -1, true, false} becomes
// T19000_tminus1_right.
std::string pointsName(const testing::TestParamInfo<PointsCase>& info) {
    const PointsCase& c = info.param;
    const int64_t t = c.elapsed;
    return "T" + std::to_string(static_cast<int>(c.questionTime * 1000.0f)) + "_t" + (t < 0 ? "minus" : "") +
           std::to_string(t < 0 ? -t : t) + (c.right ? "_right" : "_wrong") + (c.doubleDown ? "_doubled" : "");
}

// Each row is played by the player and, mirrored, by the opponent.
TEST_P(QuestionPointsTest, PointsFollowTheAnswerTimeAndDoubleDown) {
    const PointsCase c = GetParam();
    QuestionTime time(c.questionTime);
    for (bool player : {true, false}) {
        QuestionLogic logic;
        std::vector<std::string> calls;
        record(logic, calls);
        ASSERT_TRUE(logic.startQuestion(kStart));
        // For a negative offset the cast wraps and the unsigned sum wraps back: an elapsed time of
        // -1 gives kStart - 1, one millisecond before the start.
        const uint64_t at = kStart + static_cast<uint64_t>(c.elapsed);
        if (player) {
            logic.onPlayerAnswered(at, c.right);
            // The double-down comes after the answer here and before it in the DoubleDowns script;
            // both orders have to double the score.
            if (c.doubleDown) logic.onPlayerDoubleDown();
            logic.onOpponentNoAnswer();
        } else {
            logic.onOpponentAnswered(at, c.right);
            if (c.doubleDown) logic.onOpponentDoubleDown();
            logic.onQuestionTimeout();
        }
        int mine = 0;
        int theirs = 0;
        logic.calcPlayersPoints(mine, theirs);
        EXPECT_EQ(player ? mine : theirs, c.points) << "player " << player;
        EXPECT_EQ(player ? theirs : mine, 0) << "player " << player;
    }
}

// The rows sit on both sides of two limits, 2000 ms and the question's end. Where they conflict
// the first one wins: 1800 ms into a 1.5 s question still scores 90, although the question time is
// already over.
INSTANTIATE_TEST_SUITE_P(
    Table, QuestionPointsTest,
    testing::Values(
        // The default 19 s question: every bound, and each value the rules state.
        PointsCase{19.0f, -1, true, false, 71}, PointsCase{19.0f, 0, true, false, 90},
        PointsCase{19.0f, 1000, true, false, 90}, PointsCase{19.0f, 2000, true, false, 90},
        PointsCase{19.0f, 2001, true, false, 90}, PointsCase{19.0f, 2500, true, false, 90},
        PointsCase{19.0f, 5000, true, false, 87}, PointsCase{19.0f, 10000, true, false, 82},
        PointsCase{19.0f, 15000, true, false, 76}, PointsCase{19.0f, 18999, true, false, 72},
        PointsCase{19.0f, 19000, true, false, 71}, PointsCase{19.0f, 19001, true, false, 71},
        PointsCase{19.0f, 60000, true, false, 71},
        // A start time after the answer wraps to a negative elapsed time.
        PointsCase{19.0f, -3000000000LL, true, false, 71},
        // Double-down doubles a right answer only.
        PointsCase{19.0f, 1000, true, true, 180}, PointsCase{19.0f, 10000, true, true, 164},
        PointsCase{19.0f, 19000, true, true, 142}, PointsCase{19.0f, 1000, false, true, 0},
        PointsCase{19.0f, 1000, false, false, 0},
        // A shorter question.
        PointsCase{10.0f, -1, true, false, 71}, PointsCase{10.0f, 0, true, false, 90},
        PointsCase{10.0f, 2000, true, false, 90}, PointsCase{10.0f, 2001, true, false, 90},
        PointsCase{10.0f, 2500, true, false, 89}, PointsCase{10.0f, 6000, true, false, 81},
        PointsCase{10.0f, 9999, true, false, 72}, PointsCase{10.0f, 10000, true, false, 71},
        PointsCase{10.0f, 10001, true, false, 71},
        // In this operand order the end of a 5 s question rounds up to 72.
        PointsCase{5.0f, 5000, true, false, 72}, PointsCase{5.0f, 5001, true, false, 71},
        // 19.3 s times 1000 in single precision is 19300 ms (19299 in double).
        PointsCase{19.3f, 3821, true, false, 89}, PointsCase{19.3f, 19299, true, false, 72},
        PointsCase{19.3f, 19300, true, false, 71},
        // No time after the first two seconds: two bands only.
        PointsCase{2.0f, 2000, true, false, 90}, PointsCase{2.0f, 2001, true, false, 71},
        PointsCase{1.5f, 1800, true, false, 90}),
    pointsName);

// An operation of an outcomes script; "wait" moves the virtual clock.
struct Op {
    // Start, Player and Opponent add `ms` to kStart, Wait reads it as a duration, and the other
    // kinds ignore it. Only Player and Opponent read `right`.
    enum Kind { Start, Player, Opponent, NoAnswer, Timeout, PlayerDouble, OpponentDouble, CopyCat, Wait } kind;
    int64_t ms = 0;  // answer time after the start, or seconds × 1000 to wait
    bool right = false;
};

struct Script {
    const char* name;
    bool onePlayer;
    std::vector<Op> ops;
    // Outcome names, with "@<seconds>" where the clock stood when it came.
    std::vector<std::string> calls;
    // In the scripts this is 0 after calls made without a start, 2 after a timeout call ended the
    // question, and 3 after an answer, a give-up or the one-player logic's own delayed end closed
    // it.
    int state;
    int player;
    int opponent;
};

// The fixture supplies the steppable clock and WithParamInterface adds the parameter;
// TestWithParam would bring in a second testing::Test base.
class QuestionOutcomesTest : public testing_support::EngineFixture,
                             public testing::WithParamInterface<Script> {};

TEST_P(QuestionOutcomesTest, ScriptGivesOutcomesStateAndPoints) {
    const Script& s = GetParam();
    QuestionTime time(19.0f);
    std::shared_ptr<QuestionLogic> logic =
        s.onePlayer ? std::make_shared<QuestionLogicOnePlayer>() : std::make_shared<QuestionLogic>();
    EXPECT_EQ(logic->isOnePlayerLogic(), s.onePlayer);
    std::vector<std::string> calls;
    record(*logic, calls);
    std::vector<std::string> timed;
    size_t seen = 0;
    // Stamps the outcomes that arrived since the last call; `seen` marks how far it got. The clock
    // is rounded to the nearest whole second, so a 2 s delay reads @2 even if the summed frames
    // give 1.99 or 2.01.
    auto collect = [&] {
        for (; seen < calls.size(); ++seen) timed.push_back(calls[seen] + "@" + std::to_string(int(elapsed() + 0.5)));
    };
    for (const Op& op : s.ops) {
        switch (op.kind) {
            case Op::Start: logic->startQuestion(kStart + op.ms); break;
            case Op::Player: logic->onPlayerAnswered(kStart + op.ms, op.right); break;
            case Op::Opponent: logic->onOpponentAnswered(kStart + op.ms, op.right); break;
            case Op::NoAnswer: logic->onOpponentNoAnswer(); break;
            case Op::Timeout: logic->onQuestionTimeout(); break;
            case Op::PlayerDouble: logic->onPlayerDoubleDown(); break;
            case Op::OpponentDouble: logic->onOpponentDoubleDown(); break;
            case Op::CopyCat: logic->onPlayerCopyCat(); break;
            case Op::Wait:
                // Frame by frame, so each delayed outcome is stamped with its own time.
                for (int64_t f = 0; f < op.ms * 60 / 1000; ++f) {
                    // A wait of 1000 ms makes 1000 * 60 / 1000 = 60 steps. In OneGiveUpThenAnswer
                    // the wait runs on to 3 s, but the end must read @2.
                    step();
                    collect();
                }
                break;
        }
        collect();
    }
    EXPECT_EQ(timed, s.calls);
    EXPECT_EQ(logic->getState(), s.state);
    int player = 0;
    int opponent = 0;
    logic->calcPlayersPoints(player, opponent);
    EXPECT_EQ(player, s.player);
    EXPECT_EQ(opponent, s.opponent);
}

std::string scriptName(const testing::TestParamInfo<Script>& info) { return info.param.name; }

// In StartWhileRunning the answer at 5000 ms scores 87 from the first start; had the second start
// counted, elapsed would be 0 and the score 90. The refused start reports nothing, not even
// StateError. In PlayerTwice the second, wrong answer raises StateError and the first keeps its
// 90. After a give-up the opponent may still answer and score, and a player's answer leaves the
// question open, whereas a give-up after the player's answer ends it at once. In OneTimeout the
// opponent's answer neither reports nor scores.
INSTANTIATE_TEST_SUITE_P(
    Scripts, QuestionOutcomesTest,
    testing::Values(
        Script{"BothRight", false, {{Op::Start}, {Op::Player, 1000, true}, {Op::Opponent, 5000, true}},
               {"PlayerAnsweredOpponentNot@0", "EndedByOpponentAnswer@0"}, 3, 90, 87},
        Script{"OpponentFirst", false, {{Op::Start}, {Op::Opponent, 3000, true}, {Op::Player, 4000, false}},
               {"OpponentAnsweredPlayerNot@0", "EndedByPlayerAnswer@0"}, 3, 0, 89},
        Script{"PlayerTwice", false,
               {{Op::Start}, {Op::Player, 1000, true}, {Op::Player, 3000, false}, {Op::Timeout}},
               {"PlayerAnsweredOpponentNot@0", "StateError@0", "TimeoutOnOpponentAnswer@0"}, 2, 90, 0},
        Script{"DoubleDowns", false,
               {{Op::Start}, {Op::PlayerDouble}, {Op::Player, 10000, true}, {Op::OpponentDouble},
                {Op::Opponent, 12000, false}},
               {"PlayerAnsweredOpponentNot@0", "EndedByOpponentAnswer@0"}, 3, 164, 0},
        Script{"NobodyAnswers", false, {{Op::Start}, {Op::Timeout}}, {"TimeoutBothNotAnswered@0"}, 2, 0, 0},
        Script{"OpponentOnlyTimesOut", false, {{Op::Start}, {Op::Opponent, 7000, true}, {Op::Timeout}},
               {"OpponentAnsweredPlayerNot@0", "TimeoutOnPlayerAnswer@0"}, 2, 0, 85},
        Script{"GiveUpThenAnswer", false,
               {{Op::Start}, {Op::NoAnswer}, {Op::Player, 3000, true}, {Op::Timeout}},
               {"OpponentNoAnswerPlayerNot@0", "PlayerAnsweredOpponentNot@0", "TimeoutOnOpponentAnswer@0"}, 2,
               89, 0},
        Script{"GiveUpAfterPlayer", false, {{Op::Start}, {Op::Player, 2500, true}, {Op::NoAnswer}},
               {"PlayerAnsweredOpponentNot@0", "EndedByOpponentNoAnswer@0"}, 3, 90, 0},
        Script{"GiveUpThenOpponentAnswers", false,
               {{Op::Start}, {Op::NoAnswer}, {Op::Opponent, 5000, true}, {Op::Player, 6000, true}},
               {"OpponentNoAnswerPlayerNot@0", "OpponentAnsweredPlayerNot@0", "EndedByPlayerAnswer@0"}, 3, 86, 87},
        Script{"NothingBeforeStart", false,
               {{Op::Player, 1000, true}, {Op::Opponent, 1000, true}, {Op::NoAnswer}, {Op::Timeout}},
               {"StateError@0", "StateError@0", "StateError@0", "StateError@0"}, 0, 0, 0},
        Script{"AfterTheEnd", false,
               {{Op::Start}, {Op::Timeout}, {Op::Timeout}, {Op::Player, 1000, true}, {Op::Opponent, 1000, true}},
               {"TimeoutBothNotAnswered@0", "StateError@0", "StateError@0", "StateError@0"}, 2, 0, 0},
        // A start while running is refused and keeps the running start time.
        Script{"StartWhileRunning", false,
               {{Op::Start}, {Op::Start, 5000}, {Op::Player, 5000, true}, {Op::Opponent, 6000, false}},
               {"PlayerAnsweredOpponentNot@0", "EndedByOpponentAnswer@0"}, 3, 87, 0},
        // A new question clears the last one's double-downs and answers.
        Script{"RestartClearsDoubleDown", false,
               {{Op::Start}, {Op::PlayerDouble}, {Op::OpponentDouble}, {Op::Timeout}, {Op::Start},
                {Op::Player, 1000, true}, {Op::Opponent, 1000, true}},
               {"TimeoutBothNotAnswered@0", "PlayerAnsweredOpponentNot@0", "EndedByOpponentAnswer@0"}, 3, 90, 90},
        Script{"OneAnswerEndsLater", true,
               {{Op::Start}, {Op::Player, 4000, true}, {Op::Wait, 1000}, {Op::Opponent, 5000, true},
                {Op::Timeout}, {Op::Wait, 2000}},
               {"PlayerAnsweredOpponentNot@0", "StateError@1", "TimeoutOnOpponentAnswer@2"}, 3, 88, 0},
        Script{"OneCopyCat", true,
               {{Op::Start}, {Op::PlayerDouble}, {Op::CopyCat}, {Op::Wait, 1000}, {Op::Player, 1000, true},
                {Op::Wait, 2000}},
               {"StateError@1", "TimeoutBothNotAnswered@2"}, 3, 0, 0},
        Script{"OneTimeout", true,
               {{Op::Start}, {Op::Opponent, 1000, true}, {Op::Timeout}, {Op::CopyCat}, {Op::Wait, 3000}},
               {"TimeoutBothNotAnswered@0", "StateError@0"}, 2, 0, 0},
        Script{"OneGiveUpThenAnswer", true,
               {{Op::Start}, {Op::NoAnswer}, {Op::Player, 2000, true}, {Op::Wait, 3000}},
               {"OpponentNoAnswerPlayerNot@0", "PlayerAnsweredOpponentNot@0", "TimeoutOnOpponentAnswer@2"}, 3, 90,
               0},
        Script{"OneNothingBeforeStart", true, {{Op::Player, 1000, true}, {Op::CopyCat}, {Op::Wait, 3000}},
               {"StateError@0", "StateError@0"}, 0, 0, 0}),
    scriptName);

class QuestionLogicOnePlayerTest : public testing_support::EngineFixture {};

// The question's end arrives 2.0 s after the answer, not a frame earlier.
TEST_F(QuestionLogicOnePlayerTest, EndComesTwoSecondsAfterTheAnswer) {
    QuestionLogicOnePlayer logic;
    std::vector<std::string> calls;
    record(logic, calls);
    logic.startQuestion(kStart);
    step();
    const double answeredAt = elapsed();
    logic.onPlayerAnswered(kStart + 4000, true);
    ASSERT_EQ(calls, std::vector<std::string>{"PlayerAnsweredOpponentNot"});
    while (calls.size() == 1 && elapsed() < answeredAt + 5) step();
    // The loop gives up 5 s after the answer, so a missing end fails here instead of hanging, and
    // before calls[1] is read.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1], "TimeoutOnOpponentAnswer");
    // Half a frame of tolerance admits just the frame at 2.0 s; an end one frame early or late is
    // a whole kFrame off.
    EXPECT_NEAR(elapsed() - answeredAt, 2.0, kFrame / 2);
    advance(10);
    EXPECT_EQ(calls.size(), 2u);
}

// A logic destroyed, or replaced by the next game's, while its end is
// pending: nothing reaches the old one (the sanitizer build checks it).
TEST_F(QuestionLogicOnePlayerTest, PendingEndNeverReachesADestroyedLogic) {
    int oldEnds = 0;
    int newEnds = 0;
    auto logic = std::make_shared<QuestionLogicOnePlayer>();
    logic->setOnPlayerAnsweredOpponentNotCallback([](void*) {});
    logic->setOnQuestionTimeoutOnOpponentAnswerCallback([&oldEnds](void*) { ++oldEnds; });
    logic->setOnQuestionTimeoutBothNotAnsweredCallback([&oldEnds](void*) { ++oldEnds; });
    logic->startQuestion(kStart);
    logic->onPlayerAnswered(kStart + 1000, true);
    advance(1.0);

    auto next = std::make_shared<QuestionLogicOnePlayer>();
    next->setOnQuestionTimeoutBothNotAnsweredCallback([&newEnds](void*) { ++newEnds; });
    next->startQuestion(kStart);
    next->onPlayerCopyCat();
    // This assignment drops the last pointer to the old logic, 1 s before its end is due. The
    // reset below leaves `logic` as the sole owner of the new one, which the later logic.reset()
    // needs in order to destroy it.
    logic = next;  // the old logic goes with its end pending
    next.reset();
    advance(3.0);
    EXPECT_EQ(oldEnds, 0);
    EXPECT_EQ(newEnds, 1);

    // Destroyed with both kinds pending.
    logic->startQuestion(kStart);
    logic->onPlayerCopyCat();
    logic.reset();
    advance(3.0);
    EXPECT_EQ(newEnds, 1);
}

// The immediate outcome may destroy the logic (the flow replaces it).
TEST_F(QuestionLogicOnePlayerTest, OutcomeThatDestroysTheLogicEndsNothingLater) {
    int ends = 0;
    auto logic = std::make_shared<QuestionLogicOnePlayer>();
    // Drops the test's only pointer while onPlayerAnswered is still on the stack, so code that
    // runs there after the callback cannot count on the object or its members still being there.
    logic->setOnPlayerAnsweredOpponentNotCallback([&logic](void*) { logic.reset(); });
    logic->setOnQuestionTimeoutOnOpponentAnswerCallback([&ends](void*) { ++ends; });
    logic->startQuestion(kStart);
    logic->onPlayerAnswered(kStart + 1000, true);
    EXPECT_EQ(logic, nullptr);
    advance(3.0);
    EXPECT_EQ(ends, 0);
}

}  // namespace
