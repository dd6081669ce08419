// The opponent wheel on the virtual clock: what enters during a spin, with
// which blur, where it stops, and what the counter shows.
#include "quizscreens/WheelSelect.h"

#include "MatchingFixture.h"

#include "engine/base/Assert.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "quizscreens/WheelSelectSegment.h"
#include "quizscreens/matching/WheelSelectTurn.h"
#include "ui/AvatarFrame.h"
#include "ui/score/FlipScore.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using zv::WheelSelect;
using zv::WheelSelectItemInfo;
using zv::WheelSelectSegment;
using zv::WheelSelectSegmentWidget;

// A count of 0 gives an empty list. Otherwise the last nickname is p(count - 1), which the tests
// use to recognise the item a spin ends on.
std::vector<WheelSelectItemInfo> players(int count) {
    std::vector<WheelSelectItemInfo> items;
    for (int i = 0; i < count; ++i) items.push_back({"", "p" + std::to_string(i), "5", 50 + i});
    return items;
}

class WheelSelectTest : public quizscreens_test::MatchingFixture {
protected:
    // Gives null if the wheel could not be created, so callers assert on the result before using
    // it.
    WheelSelect* addWheel() {
        WheelSelect* wheel = WheelSelect::create();
        if (wheel) scene()->addChild(wheel);
        return wheel;
    }
    static std::string nicknameOf(const WheelSelectSegment* segment) {
        return segment->getWidget()->getAvatarFrame()->getNickname();
    }
    static int renders(const WheelSelect* wheel) {
        return wheel->getSegment1()->getWidget()->getRenderCount() + wheel->getSegment2()->getWidget()->getRenderCount();
    }
    // The items rendered since the last look, as (nickname, blur), in the
    // order the two widgets last rendered them.
    void noteRenders(const WheelSelect* wheel) {
        // Segment 2 is read first because a spin ends with its last item in segment 1. If one long
        // frame renders both, the last item is then still noted last. A widget that renders twice
        // within a frame is noted once, with its latest item.
        for (const WheelSelectSegment* segment : {wheel->getSegment2(), wheel->getSegment1()}) {
            const WheelSelectSegmentWidget* widget = segment->getWidget();
            // A widget not seen before starts at 0, so whatever it rendered on creation counts as
            // new until a first call has taken note of it.
            int& seen = renderCounts[widget];
            if (widget->getRenderCount() == seen) continue;
            seen = widget->getRenderCount();
            entered.emplace_back(nicknameOf(segment), widget->getLastBlurWidth());
        }
    }

    std::map<const WheelSelectSegmentWidget*, int> renderCounts;
    std::vector<std::pair<std::string, float>> entered;
};

// At rest the upright panel fills the window: centred across it and
// reaching past the stencil's top and bottom, so no strip of the window
// stays empty around the chosen player.
TEST_F(WheelSelectTest, TheUprightPanelFillsTheWindow) {
    WheelSelect* wheel = addWheel();
    ASSERT_NE(wheel, nullptr);
    const engine::Sprite* picture = wheel->getSegment1()->getSegmentSprite();
    const engine::Size panel = picture->getContentSize();
    // The panel's corners go through world space into the wheel's own coordinates, which takes in
    // every position and scale between the two nodes and makes them comparable with the window's
    // size.
    const engine::Vec2 low = wheel->convertToNodeSpace(picture->convertToWorldSpace(engine::Vec2(0, 0)));
    const engine::Vec2 high =
        wheel->convertToNodeSpace(picture->convertToWorldSpace(engine::Vec2(panel.width, panel.height)));
    const engine::Size window = wheel->getContentSize();
    engine::Sprite* stencil = engine::Sprite::create("searching-window-stencil.png");
    ASSERT_NE(stencil, nullptr);
    // The stencil as the wheel places it: 0.99 of its size, its centre
    // 0.028 of its height above the clip's point at 0.52 of the window.
    const float stencilHeight = 0.99f * stencil->getContentSize().height;
    // With a window 400 high and a stencil 300 high, for example, the middle is 208 + 8.4 = 216.4
    // and half the scaled height is 148.5. The stencil then reaches from 67.9 to 364.9, and the
    // panel must cover at least that.
    const float stencilMiddle = 0.52f * window.height + 0.028f * stencil->getContentSize().height;

    EXPECT_NEAR(0.5f * (low.x + high.x), 0.5f * window.width, 1.0f);
    // Across the window the panel need not reach both edges: 85 percent of the width is enough.
    EXPECT_GE(high.x - low.x, 0.85f * window.width);
    EXPECT_LE(low.y, stencilMiddle - 0.5f * stencilHeight);
    EXPECT_GE(high.y, stencilMiddle + 0.5f * stencilHeight);
    // The window's frame, drawn over the clip, hides all that the stencil lets through.
    EXPECT_GE(stencilMiddle - 0.5f * stencilHeight, 0.0f);
    EXPECT_LE(stencilMiddle + 0.5f * stencilHeight, window.height);
}

TEST_F(WheelSelectTest, ASpinEndsUprightAndSharpOnItsLastItemWhateverTheFrames) {
    const int counts[] = {1, 2, 8};
    // One smooth rate, one of a few frames per spin, and one where a single frame is longer than
    // the whole 1.5 s spin.
    const double frames[] = {1.0 / 60, 0.4, 3.0};
    for (int n : counts) {
        for (double frame : frames) {
            SCOPED_TRACE("items " + std::to_string(n) + ", frames of " + std::to_string(frame) + " s");
            WheelSelect* wheel = addWheel();
            ASSERT_NE(wheel, nullptr);
            // The counts are keyed by widget address, and a new wheel's widgets may get the
            // addresses of removed ones, so stale counts have to go.
            renderCounts.clear();
            entered.clear();
            // This first look only sets the baseline. What it notes is dropped at once, leaving
            // the spin's own items to be recorded.
            noteRenders(wheel);
            entered.clear();
            const int rendersBefore = renders(wheel);
            int calls = 0;
            std::string shownAtCallback;
            wheel->wheelItems(1.5f, players(n), [&](void* data) {
                EXPECT_EQ(data, nullptr);
                ++calls;
                shownAtCallback = nicknameOf(wheel->getSegment1());
            });
            // Runs until the callback, but for at least three frames, so that a second call right
            // after the first would be caught. The other two limits end the loop if the callback
            // never comes.
            for (int i = 0; i < 400 && elapsed() < 100 && (calls == 0 || i < 3); ++i) {
                step(frame);
                noteRenders(wheel);
            }
            EXPECT_EQ(calls, 1);
            const std::string last = "p" + std::to_string(n - 1);
            // The last item is already in segment 1 when the callback runs, so a callback may read
            // the result from the wheel.
            EXPECT_EQ(shownAtCallback, last);
            EXPECT_EQ(nicknameOf(wheel->getSegment1()), last);
            // Segment 1 must end at exactly 0, without a remainder from the turning, while segment
            // 2 waits at -13.4 degrees.
            EXPECT_EQ(wheel->getSegment1()->getSegmentSprite()->getRotation(), 0.0f);
            EXPECT_FLOAT_EQ(wheel->getSegment2()->getSegmentSprite()->getRotation(), -13.4f);
            EXPECT_EQ(wheel->getSegment1()->getWidget()->getLastBlurWidth(), 0.0f);
            ASSERT_FALSE(entered.empty());
            EXPECT_EQ(entered.back(), std::make_pair(last, 0.0f));
            // Only entering items are drawn off-screen, never a frame as such.
            EXPECT_LE(renders(wheel) - rendersBefore, n);
            // Long frames may jump over items, so just the upper limit holds for them. At 1/60 s
            // every item must enter once, in order, with its own blur: for two items, p0 with 35
            // and p1 with 0.
            if (frame < 0.1) {
                std::vector<std::pair<std::string, float>> expected;
                for (int b = 0; b < n; ++b)
                    expected.emplace_back("p" + std::to_string(b), zv::WheelSelectTurn::calcBlur(b + 1, n));
                EXPECT_EQ(entered, expected);
                EXPECT_EQ(renders(wheel) - rendersBefore, n);
            }
            wheel->removeFromParent();
        }
    }
}

TEST(WheelSelectBlur, RisesToTheMiddleOfTheListAndEndsAtZero) {
    using zv::WheelSelectTurn;
    // The blur climbs by 35 / 4 = 8.75 for each item up to 35 at the fourth of eight, then falls
    // by the same step to 0 at the eighth.
    const float eight[] = {8.75f, 17.5f, 26.25f, 35, 26.25f, 17.5f, 8.75f, 0};
    for (int b = 0; b < 8; ++b) EXPECT_FLOAT_EQ(WheelSelectTurn::calcBlur(b + 1, 8), eight[b]) << b;
    // A lone item is also the last one, so it is sharp. Of two, the first is the middle and takes
    // the full blur. An empty list gives 0 and no division by zero.
    EXPECT_EQ(WheelSelectTurn::calcBlur(1, 1), 0.0f);
    EXPECT_EQ(WheelSelectTurn::calcBlur(1, 2), 35.0f);
    EXPECT_EQ(WheelSelectTurn::calcBlur(0, 0), 0.0f);
}

TEST_F(WheelSelectTest, ASpinOverNoItemsCallsBackAfterItsDuration) {
    WheelSelect* wheel = addWheel();
    ASSERT_NE(wheel, nullptr);
    int calls = 0;
    wheel->wheelItems(1.5f, {}, [&](void*) { ++calls; });
    // One frame shows that an empty list does not end the spin at once: the duration is waited out
    // all the same.
    step();
    EXPECT_EQ(calls, 0);
    advance(1.4);
    EXPECT_EQ(calls, 0);
    // The clock now stands just past 1.6 s, beyond the spin's 1.5 s.
    advance(0.2);
    EXPECT_EQ(calls, 1);
    advance(2);
    EXPECT_EQ(calls, 1);
}

TEST_F(WheelSelectTest, AStoppedSpinStaysTurnedAndNeverCallsBack) {
    WheelSelect* wheel = addWheel();
    ASSERT_NE(wheel, nullptr);
    int calls = 0;
    wheel->wheelItems(1.5f, players(8), [&](void*) { ++calls; });
    // About halfway through the 1.5 s, so the panels are caught between two resting positions.
    advance(0.8);
    wheel->stopWheelItems();
    EXPECT_FALSE(wheel->isSpinning());
    const float first = wheel->getSegment1()->getSegmentSprite()->getRotation();
    const float second = wheel->getSegment2()->getSegmentSprite()->getRotation();
    // Without this the later comparisons would also pass for a wheel that had snapped back to rest
    // or had never turned.
    EXPECT_NE(first, 0.0f);
    advance(3);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(wheel->getSegment1()->getSegmentSprite()->getRotation(), first);
    EXPECT_EQ(wheel->getSegment2()->getSegmentSprite()->getRotation(), second);
}

TEST_F(WheelSelectTest, TheCounterShowsZeroUntilASpinWithCallbackThenTheValue) {
    WheelSelect* wheel = addWheel();
    ASSERT_NE(wheel, nullptr);
    zv::FlipScore* counter = wheel->getCompatibilityScore();
    wheel->flipCompatibilityValue(75);
    EXPECT_EQ(counter->getValueStr(), "0%");
    // Starting a spin without a callback argument leaves the counter locked at zero.
    wheel->wheelItems(0.5f, players(2));
    wheel->flipCompatibilityValue(75);
    EXPECT_EQ(counter->getValueStr(), "0%");
    // The argument is what unlocks the counter, even though this callback is empty.
    wheel->wheelItems(0.5f, players(2), zv::Callback());
    wheel->flipCompatibilityValue(75);
    EXPECT_EQ(counter->getValueStr(), "75%");
    // Lets the 0.5 s spin finish, which also runs the wheel past the point where the empty
    // callback is due.
    advance(1);
    wheel->clear();
    EXPECT_EQ(counter->getValueStr(), "");
    EXPECT_EQ(wheel->getAvatarFrame()->getAvatar(), "");
    EXPECT_EQ(wheel->getSegment1()->getSegmentSprite()->getRotation(), 0.0f);
    // Clearing blanks the counter but does not lock it again, so a new value shows without another
    // spin.
    wheel->flipCompatibilityValue(99);
    EXPECT_EQ(counter->getValueStr(), "99%");
}

TEST_F(WheelSelectTest, TheSpinDoesNotRunBackwards) {
    // The record is shared by the whole process, so it is emptied first and the comparison below
    // sees only what reverse adds.
    engine::clearRecordedAssertions();
    engine::RefPtr<zv::WheelSelectTurn> turn(zv::WheelSelectTurn::create(1, players(3)));
    ASSERT_TRUE(turn);
    EXPECT_EQ(turn->reverse(), nullptr);
    EXPECT_EQ(engine::recordedAssertions(), std::vector<std::string>{"reverse"});
    engine::clearRecordedAssertions();
    // Reversing is refused but copying is not: the clone keeps both the items and the duration.
    engine::RefPtr<zv::WheelSelectTurn> copy(turn->clone());
    EXPECT_EQ(copy->getItemsCount(), 3);
    EXPECT_EQ(copy->getDuration(), 1.0f);
}

}  // namespace
