/*
 * Checks the engine's easing curves against a table of numbers, and its actions by running them on
 * nodes frame by frame. The timeline tests mostly put nodes in the fixture's scene, start actions,
 * move the clock with step(), frames() or advance(), then read positions, scales, callback frames
 * or the number of actions still running. A plain step is 1/60 s, so durations translate into
 * frame counts: 0.5 s is 30 frames. Small helper classes record what actions hand to their
 * targets. Vectors filled by callbacks are locals of the test, written through references or
 * pointers.
 */
#include "support/EngineFixture.h"

#include "engine/actions/ActionManager.h"
#include "engine/actions/instant/Call.h"
#include "engine/actions/instant/CallWithNode.h"
#include "engine/actions/interval/Delay.h"
#include "engine/app/Director.h"
#include "engine/actions/Ease.h"
#include "engine/actions/Easing.h"
#include "engine/actions/interval/FadeIn.h"
#include "engine/actions/interval/FadeOut.h"
#include "engine/actions/interval/FadeTo.h"
#include "engine/actions/instant/Hide.h"
#include "engine/actions/interval/MoveBy.h"
#include "engine/actions/interval/MoveTo.h"
#include "engine/scene/Node.h"
#include "engine/actions/instant/Place.h"
#include "engine/actions/instant/RemoveSelf.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/interval/RotateBy.h"
#include "engine/actions/interval/RotateTo.h"
#include "engine/actions/interval/ScaleBy.h"
#include "engine/actions/interval/ScaleTo.h"
#include "engine/scene/Scene.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/instant/Show.h"
#include "engine/actions/Spawn.h"
#include "engine/actions/TargetedAction.h"
#include "engine/actions/interval/TintBy.h"
#include "engine/actions/interval/TintTo.h"
#include "engine/actions/interval/Tween.h"
#include "engine/actions/interval/TweenTarget.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using engine::Easing;
using engine::Node;
using engine::Vec2;
using engine::Vec3;
using testing_support::EngineFixture;

// --- easing curves -----------------------------------------------------------

struct EasingCase {
    // Also becomes the last part of the test's name, so it must be unique and hold only letters,
    // digits and underscores: hence "InRate2_5" for a rate of 2.5.
    const char* name;
    Easing easing;
    // The rate for In, Out and InOut, the period for the elastic curves, and 0 in the rows of the
    // other curves.
    float parameter;
    // Expected results at times 0.25, 0.5 and 0.75. They may leave the range 0 to 1, as the back
    // and elastic curves overshoot.
    float at25, at50, at75;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name in failure
// messages instead of the struct's raw bytes.
void PrintTo(const EasingCase& c, std::ostream* os) { *os << c.name; }

class EasingCurves : public ::testing::TestWithParam<EasingCase> {};

TEST_P(EasingCurves, MatchHandComputedValues) {
    const EasingCase& c = GetParam();
    // Both ends are compared exactly, since an action must land on its target without a rounding
    // rest. The inner points allow 1e-6 because the table's numbers are rounded.
    EXPECT_EQ(engine::ease(c.easing, 0.0f, c.parameter), 0.0f);
    EXPECT_EQ(engine::ease(c.easing, 1.0f, c.parameter), 1.0f);
    EXPECT_NEAR(engine::ease(c.easing, 0.25f, c.parameter), c.at25, 1e-6);
    EXPECT_NEAR(engine::ease(c.easing, 0.5f, c.parameter), c.at50, 1e-6);
    EXPECT_NEAR(engine::ease(c.easing, 0.75f, c.parameter), c.at75, 1e-6);
}

// The rows follow from the formulas: In with rate 2.5 at 0.25 is 0.25^2.5 = 0.03125, Out with rate
// 2 is 0.25^(1/2) = 0.5, and InOut with rate 3 is half of 0.5^3 = 0.0625.
INSTANTIATE_TEST_SUITE_P(
    Table, EasingCurves,
    ::testing::Values(
        EasingCase{"Linear", Easing::Linear, 0, 0.25f, 0.5f, 0.75f},
        EasingCase{"InRate2_5", Easing::In, 2.5f, 0.0312500f, 0.1767767f, 0.4871393f},
        EasingCase{"OutRate2", Easing::Out, 2.0f, 0.5f, 0.7071068f, 0.8660254f},
        EasingCase{"InOutRate3", Easing::InOut, 3.0f, 0.0625f, 0.5f, 0.9375f},
        EasingCase{"QuadraticIn", Easing::QuadraticIn, 0, 0.0625f, 0.25f, 0.5625f},
        EasingCase{"QuadraticOut", Easing::QuadraticOut, 0, 0.4375f, 0.75f, 0.9375f},
        EasingCase{"QuadraticInOut", Easing::QuadraticInOut, 0, 0.125f, 0.5f, 0.875f},
        EasingCase{"CubicIn", Easing::CubicIn, 0, 0.015625f, 0.125f, 0.421875f},
        EasingCase{"CubicOut", Easing::CubicOut, 0, 0.578125f, 0.875f, 0.984375f},
        EasingCase{"CubicInOut", Easing::CubicInOut, 0, 0.0625f, 0.5f, 0.9375f},
        EasingCase{"QuarticOut", Easing::QuarticOut, 0, 0.6835938f, 0.9375f, 0.9960938f},
        EasingCase{"SineIn", Easing::SineIn, 0, 0.0761205f, 0.2928932f, 0.6173166f},
        EasingCase{"SineOut", Easing::SineOut, 0, 0.3826834f, 0.7071068f, 0.9238795f},
        EasingCase{"SineInOut", Easing::SineInOut, 0, 0.1464466f, 0.5f, 0.8535534f},
        EasingCase{"ExponentialIn", Easing::ExponentialIn, 0, 0.0055243f, 0.03125f, 0.1767767f},
        EasingCase{"ExponentialOut", Easing::ExponentialOut, 0, 0.8232233f, 0.96875f, 0.9944757f},
        EasingCase{"ExponentialInOut", Easing::ExponentialInOut, 0, 0.015625f, 0.5f, 0.984375f},
        EasingCase{"BackIn", Easing::BackIn, 0, -0.0641366f, -0.0876975f, 0.1825903f},
        EasingCase{"BackOut", Easing::BackOut, 0, 0.8174097f, 1.0876975f, 1.0641366f},
        EasingCase{"BackInOut", Easing::BackInOut, 0, -0.0996818f, 0.5f, 1.0996818f},
        EasingCase{"BounceIn", Easing::BounceIn, 0, 0.0273438f, 0.234375f, 0.5273438f},
        EasingCase{"BounceOut", Easing::BounceOut, 0, 0.4726562f, 0.765625f, 0.9726562f},
        EasingCase{"BounceInOut", Easing::BounceInOut, 0, 0.1171875f, 0.5f, 0.8828125f},
        EasingCase{"ElasticIn", Easing::ElasticIn, 0.3f, -0.0055243f, -0.015625f, 0.0883883f},
        EasingCase{"ElasticOut", Easing::ElasticOut, 0.3f, 0.9116117f, 1.015625f, 1.0055243f},
        EasingCase{"ElasticInOut", Easing::ElasticInOut, 0.3f, -0.0078125f, 0.5f, 1.0078125f},
        EasingCase{"ElasticInOutPeriod0_45", Easing::ElasticInOut, 0.45f, 0.0119694f, 0.5f, 0.9880306f}),
    [](const ::testing::TestParamInfo<EasingCase>& info) { return std::string(info.param.name); });

TEST(EasingDefaults, ElasticPeriodAndRateDefaults) {
    // Leaving the parameter out must equal an elastic period of 0.3. For In the default rate is 2,
    // as 0.5^2 = 0.25.
    EXPECT_FLOAT_EQ(engine::ease(Easing::ElasticOut, 0.5f), engine::ease(Easing::ElasticOut, 0.5f, 0.3f));
    EXPECT_FLOAT_EQ(engine::ease(Easing::In, 0.5f), 0.25f);
    // Reversing swaps an Out curve for its In partner, while a symmetric InOut curve is its own
    // reverse.
    EXPECT_EQ(engine::reversedEasing(Easing::QuadraticOut), Easing::QuadraticIn);
    EXPECT_EQ(engine::reversedEasing(Easing::CubicInOut), Easing::CubicInOut);
}

// --- action timelines ---------------------------------------------------------

// Records every update it gets, like the game's own uniform-driving actions.
class Probe : public engine::IntervalAction {
public:
    // The vector is borrowed and must outlive the probe's last update. If allocation fails, the
    // short-circuit keeps initWithDuration from being called on null.
    static Probe* create(float duration, std::vector<float>* seen) {
        auto* probe = new (std::nothrow) Probe();
        if (probe) probe->seen_ = seen;
        return engine::finishCreate(probe, probe && probe->initWithDuration(duration));
    }
    // The copy writes to the same vector as the original, so a test that runs both sees their
    // updates mixed in one list.
    Probe* clone() const override { return create(duration_, seen_); }
    void update(float t) override { seen_->push_back(t); }

private:
    // Not owned. It may be null only for a probe that never runs, because update() dereferences it
    // unchecked.
    std::vector<float>* seen_ = nullptr;
};

class ActionTest : public EngineFixture {
protected:
    // The count is not reset when an action starts, so tests either subtract a start value or rely
    // on starting at frame 0.
    uint64_t frame() { return director().getTotalFrames(); }
    // The node goes into the scene at once, because actions of a node outside the running scene do
    // not advance.
    Node* addNode() {
        Node* node = Node::create();
        scene()->addChild(node);
        return node;
    }
    // Builds an instant action that notes the frame in which it fires. It keeps a reference to the
    // vector, which must still exist when the call runs.
    engine::Call* mark(std::vector<uint64_t>& frames) {
        return engine::Call::create([this, &frames] { frames.push_back(frame()); });
    }
};

TEST_F(ActionTest, AnActionAdvancesFromTheNextFrameAndEndsWhenItsTimeIsReached) {
    // 30 units in 30 frames make one unit per frame: x is 1 after the first step, the action still
    // runs after 29 frames, and frame 30 both reaches 30 and drops the action.
    Node* node = addNode();
    node->runAction(engine::MoveBy::create(0.5f, Vec2(30, 0)));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0);  // nothing before the first frame
    step();
    EXPECT_FLOAT_EQ(node->getPositionX(), 1);
    frames(28);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    step();  // frame 30: 0.5 s reached
    EXPECT_FLOAT_EQ(node->getPositionX(), 30);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ActionStartedInsideAFrameWaitsForTheNextOne) {
    Node* node = addNode();
    // The queued function runs inside the next step, so the move starts in the middle of that
    // frame. It must not receive that frame's time: x stays 0 for one step and becomes 1 on the
    // second.
    director().runOnMainThread([&] { node->runAction(engine::MoveBy::create(1.0f, Vec2(60, 0))); });
    step();
    EXPECT_FLOAT_EQ(node->getPositionX(), 0);
    step();
    EXPECT_FLOAT_EQ(node->getPositionX(), 1);
}

TEST_F(ActionTest, EasedCustomActionSeesEasedTime) {
    Node* node = addNode();
    std::vector<float> seen;
    // 0.3 s is 18 frames, so frame 9 has time 0.5, which QuadraticOut turns into 0.5 * (2 - 0.5) =
    // 0.75. The final count of 18 shows one update per frame, with no extra one at the start or
    // end.
    node->runAction(engine::Ease::create(Easing::QuadraticOut, Probe::create(0.3f, &seen)));
    frames(9);  // 0.15 s: half way
    ASSERT_EQ(seen.size(), 9u);
    EXPECT_NEAR(seen.back(), 0.75f, 1e-5);
    frames(9);
    EXPECT_EQ(seen.back(), 1.0f);
    EXPECT_EQ(seen.size(), 18u);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, CubicInOutOverACustomActionGivesEachItemAnEqualShare) {
    // A spin over N items: item i is reached when the eased time passes i / N.
    Node* node = addNode();
    std::vector<float> seen;
    node->runAction(engine::Ease::create(Easing::CubicInOut, Probe::create(1.0f, &seen)));
    frames(60);
    ASSERT_EQ(seen.size(), 60u);
    // Index 14 is the 15th frame, 15/60 = 0.25 s, where the curve gives 4 * 0.25^3 = 0.0625. Index
    // 44 mirrors it: 1 - 0.0625 = 0.9375.
    EXPECT_NEAR(seen[14], 0.0625f, 1e-5);  // t = 0.25
    EXPECT_NEAR(seen[29], 0.5f, 1e-5);
    EXPECT_NEAR(seen[44], 0.9375f, 1e-5);
    EXPECT_EQ(seen[59], 1.0f);
}

TEST_F(ActionTest, CompositeTimelinesEndOnTheirFrames) {
    struct Case {
        const char* name;
        // Takes the vector as an argument because every run of the loop below has its own, and
        // mark() must bind to that one.
        std::function<engine::Action*(std::vector<uint64_t>&)> build;
        // Frames counted from the start of the action, where 1 is the first frame after runAction.
        std::vector<uint64_t> marks;
        uint64_t doneFrame;
    };
    const std::vector<Case> cases = {
        {"move_then_call",
         [&](std::vector<uint64_t>& m) {
             // The move takes 30 frames, and the call fires in the frame that ends it, not one
             // later.
             return engine::Sequence::create(engine::MoveBy::create(0.5f, Vec2(10, 0)), mark(m));
         },
         {30}, 30},
        {"delays_and_calls",
         [&](std::vector<uint64_t>& m) {
             // 0.1 s is 6 frames and 0.2 s is 12 more, so the calls fall on frames 6 and 18.
             return engine::Sequence::create(engine::Delay::create(0.1f), mark(m), engine::Delay::create(0.2f), mark(m));
         },
         {6, 18}, 18},
        {"call_first_runs_in_the_first_frame",
         [&](std::vector<uint64_t>& m) { return engine::Sequence::create(mark(m), engine::Delay::create(0.25f)); },
         {1}, 15},
        {"instant_only_sequence",
         [&](std::vector<uint64_t>& m) { return engine::Sequence::create(mark(m), mark(m)); },
         {1, 1}, 1},
        {"spawn_ends_with_its_longest",
         [&](std::vector<uint64_t>& m) {
             // The inner sequences last 15 and 30 frames. The shorter one still calls on its own
             // frame, and the longer one decides when the spawn is done.
             return engine::Spawn::create(engine::Sequence::create(engine::Delay::create(0.25f), mark(m)),
                                          engine::Sequence::create(engine::Delay::create(0.5f), mark(m)));
         },
         {15, 30}, 30},
        {"repeat_three_times",
         [&](std::vector<uint64_t>& m) {
             // The same delay and call run three times, 6 frames each, with no idle frame between
             // rounds: 6, 12, 18.
             return engine::Repeat::create(engine::Sequence::create(engine::Delay::create(0.1f), mark(m)), 3);
         },
         {6, 12, 18}, 18},
        {"repeat_an_instant",
         [&](std::vector<uint64_t>& m) { return engine::Repeat::create(mark(m), 3); },
         {1, 1, 1}, 1},
        {"nested_sequences",
         [&](std::vector<uint64_t>& m) {
             // The first part ends at frame 3. The spawn then starts: its inner call comes 3
             // frames later, at 6, and its longer delay 6 frames later, at 9, where the last call
             // follows in the same frame.
             return engine::Sequence::create(
                 engine::Sequence::create(engine::Delay::create(0.05f), mark(m)),
                 engine::Spawn::create(engine::Delay::create(0.1f), engine::Sequence::create(engine::Delay::create(0.05f), mark(m))),
                 mark(m));
         },
         {3, 6, 9}, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = addNode();
        std::vector<uint64_t> marks;
        const uint64_t start = frame();
        node->runAction(c.build(marks));
        // 0 means not finished. The limit of 120 frames, 2 s, makes a timeline that never ends
        // fail on doneFrame rather than hang the test.
        uint64_t done = 0;
        for (int i = 0; i < 120 && !done; ++i) {
            step();
            if (node->getNumberOfRunningActions() == 0) done = frame() - start;
        }
        // The marks hold the running frame count; taking off the start makes them comparable with
        // the table, whichever case ran before.
        for (auto& m : marks) m -= start;
        EXPECT_EQ(marks, c.marks);
        EXPECT_EQ(done, c.doneFrame);
    }
}

TEST_F(ActionTest, RepeatForeverCarriesLeftoverTime) {
    Node* node = addNode();
    std::vector<uint64_t> marks;
    node->runAction(engine::RepeatForever::create(engine::Sequence::create(engine::Delay::create(0.25f), mark(marks))));
    advance(1.0);
    // Rounds of 15 frames stay on the grid. The numbers are plain frame counts, so the test
    // depends on the action starting at frame 0.
    EXPECT_EQ(marks, (std::vector<uint64_t>{15, 30, 45, 60}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    // 0.6 s holds two rounds of 0.25 s with 0.1 s left over, so two calls fire within this single
    // step and the total goes from 4 to 6.
    step(0.6);  // one long frame covers two more runs
    EXPECT_EQ(marks.size(), 6u);
}

TEST_F(ActionTest, RetainedActionRunsAgainWithAChangedDuration) {
    Node* node = addNode();
    // The RefPtr keeps the action alive after the node has finished with it, so that it can be
    // changed and run again.
    engine::RefPtr<engine::MoveBy> move(engine::MoveBy::create(0.5f, Vec2(30, 0)));
    node->runAction(move.get());
    advance(0.5);
    EXPECT_FLOAT_EQ(node->getPositionX(), 30);
    // The new length of 15 frames counts from the next start. The action also takes its start
    // position afresh, moving from 30 to 60.
    move->setDuration(0.25f);
    node->runAction(move.get());
    frames(14);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    step();
    EXPECT_FLOAT_EQ(node->getPositionX(), 60);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RunningAnActionAgainRestartsIt) {
    Node* node = addNode();
    engine::RefPtr<engine::MoveBy> move(engine::MoveBy::create(1.0f, Vec2(60, 0)));
    node->runAction(move.get());
    advance(0.5);
    // The first half second has moved the node to 30. Starting the same action again neither adds
    // a second one nor resumes the old: it plays in full from here, ending at 30 + 60 = 90.
    node->runAction(move.get());
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    advance(1.0);
    EXPECT_FLOAT_EQ(node->getPositionX(), 90);
}

TEST_F(ActionTest, SequenceTakesItsSplitFromTheFirstStepAtEachStart) {
    // A split-flap card: the upper flap turns, then the lower flap; the total
    // is fixed when the flip is built, the first turn's length is read anew.
    Node* card = addNode();
    Node* upper = Node::create();
    Node* lower = Node::create();
    card->addChild(upper);
    card->addChild(lower);
    // One action object serves as both turns, so a single setDuration() changes the two of them.
    engine::RefPtr<engine::RotateBy> turn(engine::RotateBy::create(0.1f, Vec3(90, 0, 0)));
    std::vector<uint64_t> ends;
    // The sequence runs on the upper flap, and TargetedAction sends its second turn to the lower
    // one. The actions therefore count as the upper node's.
    engine::RefPtr<engine::Sequence> flip(
        engine::Sequence::create(turn.get(), engine::TargetedAction::create(lower, turn.get()), mark(ends)));
    // Two turns of 0.1 s fixed at creation. This total of 12 frames stays the same in the runs
    // below, whatever length the turn gets.
    EXPECT_FLOAT_EQ(flip->getDuration(), 0.2f);

    struct Run {
        float turn;
        uint64_t upperDoneFrame;
    };
    // The first turn takes its new length and the second gets what remains of the 12 frames: 6 and
    // 6, then 3 and 9, then 9 and 3.
    for (const Run& run : {Run{0.1f, 6}, Run{0.05f, 3}, Run{0.15f, 9}}) {
        SCOPED_TRACE(run.turn);
        // RotateBy adds to the current angle, so both flaps must be put back before each run: the
        // upper goes from 0 to 90, the lower from -90 to 0.
        upper->setRotation3D(Vec3(0, 0, 0));
        lower->setRotation3D(Vec3(-90, 0, 0));
        turn->setDuration(run.turn);
        ends.clear();
        const uint64_t start = frame();
        upper->runAction(flip.get());
        frames(static_cast<int>(run.upperDoneFrame));
        // At the split the upper flap has arrived exactly and the lower one has not yet moved.
        EXPECT_EQ(upper->getRotation3D().x, 90);
        EXPECT_EQ(lower->getRotation3D().x, -90);
        frames(static_cast<int>(12 - run.upperDoneFrame));
        EXPECT_EQ(lower->getRotation3D().x, 0);
        EXPECT_EQ(ends, (std::vector<uint64_t>{start + 12}));
        EXPECT_EQ(upper->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionTest, ConcurrentMovesOnOneNodeAddUp) {
    // The flying avatar: horizontal and vertical moves with different
    // easings and a scaling, all on one node.
    Node* node = addNode();
    node->setPosition(100, 200);
    std::vector<uint64_t> end;
    node->runAction(engine::ScaleTo::create(0.9f, 1.7f));
    // This move and the vertical one below run together. Each must add its own share and leave the
    // other's in place, or one axis would be thrown back to its start.
    node->runAction(engine::Ease::create(Easing::QuarticOut, engine::MoveBy::create(0.9f, Vec2(300, 0))));
    node->runAction(engine::Sequence::create(
        engine::Ease::create(Easing::QuadraticOut, engine::MoveBy::create(0.9f, Vec2(0, -150))),
        engine::Ease::create(Easing::QuadraticOut, engine::ScaleTo::create(0.9f, 2.0f)), mark(end)));
    EXPECT_EQ(node->getNumberOfRunningActions(), 3u);
    // 27 of 54 frames give x = 100 + 281.25 = 381.25 and y = 200 - 112.5 = 87.5.
    frames(27);  // half way: quartic 0.9375, quadratic 0.75
    EXPECT_NEAR(node->getPositionX(), 100 + 300 * 0.9375f, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 200 - 150 * 0.75f, 1e-3);
    frames(27);
    EXPECT_FLOAT_EQ(node->getPositionX(), 400);
    EXPECT_FLOAT_EQ(node->getPositionY(), 50);
    // The first scaling and the horizontal move are over; the sequence is left, now at its own
    // scaling. That takes another 54 frames, so its call comes at frame 108.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    advance(0.9);
    EXPECT_FLOAT_EQ(node->getScale(), 2.0f);
    EXPECT_EQ(end, (std::vector<uint64_t>{108}));
}

TEST_F(ActionTest, IntervalActionsReachTheirExactEnds) {
    struct Case {
        const char* name;
        std::function<engine::Action*()> build;
        std::function<void(Node*)> check;
    };
    // The expected values build on the start state set in the loop below. TintBy, for instance,
    // starts from (200, 100, 100): red 200 - 300 is held at 0, blue becomes 140. For rotate_by_3d,
    // the plain rotation of 350 is the z angle and stays.
    const std::vector<Case> cases = {
        {"move_to", [] { return engine::MoveTo::create(0.3f, Vec2(0.7f, -3.3f)); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(0.7f, -3.3f)); }},
        {"scale_by", [] { return engine::ScaleBy::create(0.3f, 2.0f, 0.5f); },
         [](Node* n) {
             // Factors multiply the start scale of 0.3: 0.3 * 2 = 0.6 and 0.3 * 0.5 = 0.15,
             // compared without tolerance.
             EXPECT_EQ(n->getScaleX(), 0.6f);
             EXPECT_EQ(n->getScaleY(), 0.15f);
         }},
        {"rotate_to_short_way", [] { return engine::RotateTo::create(0.3f, 10.0f); },
         [](Node* n) { EXPECT_EQ(n->getRotation(), 10.0f); }},
        {"rotate_by_3d", [] { return engine::RotateBy::create(0.3f, Vec3(90, 45, 0)); },
         [](Node* n) { EXPECT_EQ(n->getRotation3D(), Vec3(90, 45, 350)); }},
        {"fade_to", [] { return engine::FadeTo::create(0.3f, 128); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 128); }},
        {"fade_out", [] { return engine::FadeOut::create(0.3f); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        {"tint_to", [] { return engine::TintTo::create(0.3f, engine::Color3B(10, 20, 30)); },
         [](Node* n) { EXPECT_EQ(n->getColor(), engine::Color3B(10, 20, 30)); }},
        {"tint_by_clamps", [] { return engine::TintBy::create(0.3f, -300, 0, 40); },
         [](Node* n) { EXPECT_EQ(n->getColor(), engine::Color3B(0, 100, 140)); }},
        {"instants", [] { return engine::Sequence::create(engine::Hide::create(), engine::Place::create(Vec2(5, 6))); },
         [](Node* n) {
             EXPECT_FALSE(n->isVisible());
             EXPECT_EQ(n->getPosition(), Vec2(5, 6));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = addNode();
        // Start values differ from a new node's defaults, so an action that ignored the current
        // state would be noticed.
        node->setScale(0.3f);
        node->setRotation(350);
        node->setOpacity(200);
        node->setColor(engine::Color3B(200, 100, 100));
        node->runAction(c.build());
        advance(0.3);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        c.check(node);
    }
}

TEST_F(ActionTest, RotateToTurnsTheShortWay) {
    Node* node = addNode();
    node->setRotation(350);
    node->runAction(engine::RotateTo::create(1.0f, 10.0f));
    advance(0.5);
    // From 350 to 10 the short way is +20 degrees, through 360, and not -340. Half way is 350 + 10
    // = 360; the long way would show 180.
    EXPECT_FLOAT_EQ(node->getRotation(), 360);
}

// Notes each opacity before passing it to Node, so a test can tell whether an action went through
// the override or past it.
class OpacityRecorder : public Node {
public:
    ENGINE_CREATE_FUNC(OpacityRecorder)
    std::vector<int> values;
    void setOpacity(uint8_t opacity) override {
        values.push_back(opacity);
        Node::setOpacity(opacity);
    }
};

TEST_F(ActionTest, FadesGoThroughTheVirtualSetter) {
    OpacityRecorder* node = OpacityRecorder::create();
    scene()->addChild(node);
    node->setOpacity(0);
    // Drops the entry made by setting the start opacity, leaving the fade's own values.
    node->values.clear();
    node->runAction(engine::FadeIn::create(0.05f));
    advance(0.05);
    // 0.05 s is 3 frames, so the steps are thirds of 255.
    EXPECT_EQ(node->values, (std::vector<int>{85, 170, 255}));
}

// A node that accepts tweens by also implementing TweenTarget. It stores the key with each value,
// in order of arrival.
class Zoomable : public Node, public engine::TweenTarget {
public:
    ENGINE_CREATE_FUNC(Zoomable)
    std::vector<std::pair<std::string, float>> seen;
    void updateTweenAction(float value, const std::string& key) override { seen.emplace_back(key, value); }
};

TEST_F(ActionTest, TweenHandsValuesToTheTarget) {
    Zoomable* node = Zoomable::create();
    scene()->addChild(node);
    node->runAction(engine::Tween::create(0.05f, "zoomScale", 1.0f, 2.5f));
    // Six frames pass but the tween lasts three, so exactly three values arrive, 0.5 apart: 1.5,
    // 2.0 and 2.5. The last must be exact.
    advance(0.1);
    ASSERT_EQ(node->seen.size(), 3u);
    EXPECT_EQ(node->seen[0].first, "zoomScale");
    EXPECT_NEAR(node->seen[0].second, 1.5f, 1e-5);
    EXPECT_NEAR(node->seen[1].second, 2.0f, 1e-5);
    EXPECT_EQ(node->seen[2].second, 2.5f);
}

TEST_F(ActionTest, TweenOnAPlainNodeIsLogged) {
    Node* node = addNode();
    // A node that is no TweenTarget has nowhere to take the values; the action must report this in
    // the log and the frames go on.
    node->runAction(engine::Tween::create(0.05f, "zoomScale", 1.0f, 2.5f));
    advance(0.1);
    EXPECT_TRUE(log().contains("takes no tweens"));
}

TEST_F(ActionTest, ActionsOfANodeOutsideTheRunningSceneDoNotAdvance) {
    // No parent holds this node, so the RefPtr keeps it alive both before it is added and while it
    // is removed.
    engine::RefPtr<Node> node(Node::create());
    node->runAction(engine::MoveBy::create(0.5f, Vec2(30, 0)));
    advance(1.0);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0);
    scene()->addChild(node.get());
    advance(0.5);
    EXPECT_FLOAT_EQ(node->getPositionX(), 30);
    // Removed without clean-up: paused, kept; back on stage: it goes on.
    node->runAction(engine::MoveBy::create(0.5f, Vec2(30, 0)));
    advance(0.25);
    // Passing false keeps the half-done move. It stands still at 30 + 15 = 45 while away, and its
    // remaining 0.25 s brings the last 15 units.
    node->removeFromParentAndCleanup(false);
    advance(1.0);
    EXPECT_FLOAT_EQ(node->getPositionX(), 45);
    scene()->addChild(node.get());
    advance(0.25);
    EXPECT_FLOAT_EQ(node->getPositionX(), 60);
}

TEST_F(ActionTest, APausedNodeWhoseActionsWereStoppedStartsAfresh) {
    Node* node = addNode();
    node->runAction(engine::MoveBy::create(1.0f, Vec2(60, 0)));
    node->pause();
    advance(0.5);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0);
    node->runAction(engine::ScaleTo::create(0.5f, 2.0f));  // joins the paused set
    advance(0.5);
    EXPECT_FLOAT_EQ(node->getScale(), 1.0f);
    // Stopping the actions also ends the pause: the next action plays although resume() is never
    // called.
    node->stopAllActions();
    node->runAction(engine::ScaleTo::create(0.5f, 2.0f));  // a fresh start plays
    advance(0.5);
    EXPECT_FLOAT_EQ(node->getScale(), 2.0f);
}

TEST_F(ActionTest, StopByTagAndCounts) {
    Node* node = addNode();
    auto* a = engine::MoveBy::create(1.0f, Vec2(60, 0));
    auto* b = engine::MoveBy::create(1.0f, Vec2(0, 60));
    auto* c = engine::Delay::create(1.0f);
    a->setTag(7);
    b->setTag(7);
    c->setTag(8);
    node->runAction(a);
    node->runAction(b);
    node->runAction(c);
    EXPECT_EQ(node->getNumberOfRunningActions(), 3u);
    EXPECT_EQ(node->getActionByTag(8), c);
    // Two actions carry tag 7. The first call stops just one of them; the second call removes
    // whatever still has the tag.
    node->stopActionByTag(7);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    node->stopAllActionsByTag(7);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->stopAction(c);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getActionByTag(8), nullptr);
}

TEST_F(ActionTest, StoppingASequenceNeverCallsItsEnd) {
    Node* node = addNode();
    std::vector<uint64_t> end;
    auto* spin = engine::Sequence::create(engine::Ease::create(Easing::CubicInOut, engine::Delay::create(1.0f)), mark(end));
    // The tag sits on the outer sequence, so stopping by it takes the closing call away too.
    spin->setTag(123456);
    node->runAction(spin);
    advance(0.5);
    node->stopAllActionsByTag(123456);
    // Runs well past the 1 s at which the call would have fired.
    advance(1.0);
    EXPECT_TRUE(end.empty());
}

TEST_F(ActionTest, PauseAllRunningActionsAndRemoveEverything) {
    Node* a = addNode();
    Node* b = addNode();
    a->runAction(engine::MoveBy::create(1.0f, Vec2(60, 0)));
    b->runAction(engine::MoveBy::create(1.0f, Vec2(60, 0)));
    engine::ActionManager* manager = director().getActionManager();
    // Returns the nodes it paused, one entry for each here. The caller must keep the list, as
    // resumeTargets() needs it to wake them again.
    auto paused = manager->pauseAllRunningActions();
    EXPECT_EQ(paused.size(), 2u);
    advance(0.5);
    EXPECT_FLOAT_EQ(a->getPositionX(), 0);
    manager->resumeTargets(paused);
    advance(0.5);
    EXPECT_FLOAT_EQ(b->getPositionX(), 30);
    // Removing leaves nodes where they are: a stays at 30 and does not jump to its end at 60.
    manager->removeAllActions();
    EXPECT_EQ(manager->getNumberOfRunningActions(), 0u);
    advance(0.5);
    EXPECT_FLOAT_EQ(a->getPositionX(), 30);
}

TEST_F(ActionTest, ActionsMayStopThemselvesAndOthersFromInside) {
    Node* node = addNode();
    Node* other = addNode();
    other->runAction(engine::MoveBy::create(1.0f, Vec2(60, 0)));
    // The callback stops the very sequence that is calling it, so the manager must cope with
    // removals and additions during its own update. The move started here must survive, and it
    // begins with the next frame.
    node->runAction(engine::Sequence::create(engine::Delay::create(0.1f), engine::CallWithNode::create([&](Node* n) {
                                                 n->stopAllActions();
                                                 other->stopAllActions();
                                                 n->runAction(engine::MoveBy::create(0.1f, Vec2(5, 0)));
                                             })));
    advance(0.1);
    EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    advance(0.1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 5);
}

TEST_F(ActionTest, RemoveSelfCleansTheNodeUp) {
    Node* node = addNode();
    int fired = 0;
    // Due at 0.2 s, after the node has removed itself at 0.1 s. The removal must cancel the timer
    // as well, or fired would not stay 0.
    node->schedule([&](float) { ++fired; }, 0.2f, "later");
    node->runAction(engine::Sequence::create(engine::Delay::create(0.1f), engine::RemoveSelf::create()));
    advance(1.0);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
    EXPECT_EQ(fired, 0);
}

TEST_F(ActionTest, ReverseWhereItIsCheap) {
    engine::RefPtr<engine::MoveBy> move(engine::MoveBy::create(1.0f, Vec2(3, 4)));
    // The reverse is a separate action with the opposite offset, so playing both brings the node
    // back to exactly (0, 0).
    engine::RefPtr<engine::MoveBy> back(move->reverse());
    Node* node = addNode();
    node->runAction(engine::Sequence::create(move.get(), back.get()));
    advance(1.0);
    EXPECT_EQ(node->getPosition(), Vec2(3, 4));
    advance(1.0);
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
    // Probe defines no reverse, so the inherited one returns null and logs it. The null vector
    // does no harm, as this probe is never run.
    EXPECT_EQ(Probe::create(1.0f, nullptr)->reverse(), nullptr);
    EXPECT_TRUE(log().contains("no reverse"));
}

TEST_F(ActionTest, ClonesAreIndependent) {
    std::vector<float> seen;
    engine::RefPtr<engine::Ease> eased(engine::Ease::create(Easing::QuadraticOut, Probe::create(0.1f, &seen)));
    // Cloning the ease also clones the probe inside it, so the two can run at the same time on
    // different nodes.
    engine::RefPtr<engine::Ease> copy(eased->clone());
    Node* a = addNode();
    Node* b = addNode();
    a->runAction(eased.get());
    b->runAction(copy.get());
    advance(0.1);
    // 0.1 s is 6 frames, and both probes write to the shared vector: 2 * 6 = 12.
    EXPECT_EQ(seen.size(), 12u);
    EXPECT_EQ(copy->getEasing(), Easing::QuadraticOut);
}

}  // namespace
