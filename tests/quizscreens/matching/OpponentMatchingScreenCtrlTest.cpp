// The matching screen's controller over its real view on the virtual clock.
#include "quizscreens/OpponentMatchingScreenCtrl.h"

#include "MatchingScreenFixture.h"

#include "engine/text/Label.h"
#include "ui/score/FlipScore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using zv::WheelSelectItemInfo;

// Needs a count of at least 1, because the last item is changed after the loop. For example,
// candidates(6, 99) gives p0 to p5 with compatibilities 60, 61, 62, 63, 64 and 99.
std::vector<WheelSelectItemInfo> candidates(int count, int lastCompatibility) {
    std::vector<WheelSelectItemInfo> items;
    for (int i = 0; i < count; ++i) items.push_back({"", "p" + std::to_string(i), "4", 60 + i});
    items.back().compatibility = lastCompatibility;
    return items;
}

class OpponentMatchingScreenCtrlTest : public quizscreens_test::MatchingScreenFixture {
protected:
    // Joins the three texts with bars, so one comparison covers them all and a failure prints them
    // together.
    std::string captions() const {
        return view.getUpperCaption()->getString() + "|" + view.getLowerCaption()->getString() + "|" +
               view.getWheel()->compatibilityLabel->getString();
    }
    // The callback counts into the fixture, so it must not run after the test's end. It also
    // checks that the controller passes null as its data.
    zv::Callback counting() {
        return [this](void* data) {
            EXPECT_EQ(data, nullptr);
            ++calls;
        };
    }
    int calls = 0;
};

// The order of the rows matters. Modes 3, 0 and -1 each follow a mode with the same captions, so
// they pass by changing nothing, and the last row shows that 2 still takes effect after them.
TEST_F(OpponentMatchingScreenCtrlTest, TheModeSetsTheCaptionsAndOtherValuesKeepThem) {
    addScreen();
    const struct {
        int mode;
        const char* captions;
    } cases[] = {
        {2, "Searching|for an opponent...|COMPATIBILITY"}, {3, "Searching|for an opponent...|COMPATIBILITY"},
        {1, "Loading|quiz questions...|COMPLETE"},         {0, "Loading|quiz questions...|COMPLETE"},
        {-1, "Loading|quiz questions...|COMPLETE"},        {2, "Searching|for an opponent...|COMPATIBILITY"},
    };
    for (const auto& c : cases) {
        ctrl.setMode(c.mode);
        EXPECT_EQ(captions(), c.captions) << c.mode;
    }
    EXPECT_EQ(ctrl.getJournal().front(), "setMode(2)");
}

TEST_F(OpponentMatchingScreenCtrlTest, ASpinOverCandidatesShowsTheLastOnesCompatibilityAndCallsBackOnce) {
    addScreen();
    ctrl.showSearching(candidates(6, 99), counting());
    // The counter holds the last candidate's value as soon as the call returns, well before the
    // wheel stops on that candidate.
    EXPECT_EQ(view.getWheel()->getCompatibilityScore()->getValueStr(), "99%");
    EXPECT_EQ(calls, 0);
    advance(1.4);
    EXPECT_EQ(calls, 0);
    // This brings the clock to 2.1 s, so the callback falls between 1.4 and 2.1 s after the start.
    advance(0.7);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(view.getWheel()->getAvatarFrame()->getNickname(), "p5");
    advance(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(OpponentMatchingScreenCtrlTest, ACallbackThatSpinsAgainRunsOutsideTheLock) {
    addScreen();
    // Under the lock, the second spin would wait for itself for ever.
    ctrl.showSearching(candidates(5, 70), [this](void*) {
        ++calls;
        ctrl.showSearching(candidates(2, 80), counting());
    });
    // Long enough for both spins one after the other. The outer callback counts 1 and the inner
    // one makes it 2.
    advance(4.5);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(view.getWheel()->getCompatibilityScore()->getValueStr(), "80%");
}

TEST_F(OpponentMatchingScreenCtrlTest, WithoutTheScreensWidgetsNothingSpinsOrCallsBack) {
    // With pictures at hand, the absent widgets are the only thing that can keep the wheel from
    // spinning.
    topicPictures(25);
    // Before init, then after the screen was released.
    for (bool released : {false, true}) {
        SCOPED_TRACE(released ? "after release" : "before init");
        if (released) {
            addScreen();
            removeScreen();
        }
        // Cleared in each round, so the message from the first cannot satisfy the check in the
        // second.
        log().clear();
        ctrl.showSearching(candidates(5, 70), counting());
        ctrl.showSearching(WheelSelectItemInfo{}, counting());
        ctrl.setMode(1);
        ctrl.stopSearching();
        advance(3);
        EXPECT_EQ(calls, 0);
        EXPECT_TRUE(log().contains("without the screen's widgets"));
    }
    // One for each round: the count rises though there is nothing to stop, and the release in
    // between does not reset it.
    EXPECT_EQ(ctrl.getStopSearchingCount(), 2);
}

TEST_F(OpponentMatchingScreenCtrlTest, StoppingEndsTheSpinWithoutItsCallbackAndReleasesThePictures) {
    topicPictures(25);
    addScreen();
    ctrl.showSearching(WheelSelectItemInfo{}, counting());
    EXPECT_TRUE(view.getWheel()->isSpinning());
    // The protector holds at least the seven pictures of one spin while the wheel turns, and must
    // let go of them on a stop, since no callback will follow to do it.
    EXPECT_GE(ctrl.getProtector().size(), 7u);
    advance(0.5);
    ctrl.stopSearching();
    EXPECT_FALSE(view.getWheel()->isSpinning());
    EXPECT_EQ(ctrl.getProtector().size(), 0u);
    advance(3);
    EXPECT_EQ(calls, 0);
}

// A spin shows 7 pictures, so three spins use 21 of the 25 and the fourth has only 4 unused ones
// left. It must repeat some, which is why each spin is compared with the one just before it and
// not with all.
TEST_F(OpponentMatchingScreenCtrlTest, PictureSpinsOfTwentyFiveShareNoPictureAndTheOpponentComesLast) {
    topicPictures(25);
    writePicture("rival.png");
    addScreen();
    std::vector<std::vector<std::string>> spins;
    for (int i = 0; i < 4; ++i) {
        // The count before the spin marks its end: watchSpin steps until the callback has raised
        // it.
        const int before = calls;
        ctrl.showSearching(WheelSelectItemInfo{}, counting());
        spins.push_back(watchSpin([&] { return calls > before; }));
        ASSERT_EQ(calls, before + 1);
    }
    for (size_t s = 0; s < spins.size(); ++s) {
        SCOPED_TRACE(s);
        const std::set<std::string> distinct(spins[s].begin(), spins[s].end());
        EXPECT_EQ(spins[s].size(), 7u);
        EXPECT_EQ(distinct.size(), 7u);
        if (s == 0) continue;
        for (const std::string& picture : spins[s])
            EXPECT_EQ(std::count(spins[s - 1].begin(), spins[s - 1].end(), picture), 0) << picture;
    }
    const std::string rival = writablePath() + "/rival.png";
    ctrl.showSearching(WheelSelectItemInfo{rival, "rival", "9", 99}, counting());
    const std::vector<std::string> last = watchSpin([&] { return calls == 5; });
    // Seven topic pictures and then the opponent, who is added to the spin and does not take a
    // picture's place.
    ASSERT_EQ(last.size(), 8u);
    EXPECT_EQ(last.back(), rival);
    EXPECT_EQ(view.getWheel()->getAvatarFrame()->getAvatar(), rival);
    EXPECT_EQ(view.getWheel()->getAvatarFrame()->getNickname(), "rival");
}

// Each case spins three times, 21 panels in all, so even the list of ten is run past its end. Its
// spins must still show seven different pictures each, while three pictures have to repeat within
// a spin.
TEST_F(OpponentMatchingScreenCtrlTest, ShortPictureListsRepeatAndEmptyOnesSpinBlankPanels) {
    const struct {
        int pictures;
        size_t distinct;
    } cases[] = {{3, 3}, {10, 7}, {0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.pictures) + " pictures");
        topicPictures(c.pictures);
        addScreen();
        for (int spin = 0; spin < 3; ++spin) {
            const int before = calls;
            ctrl.showSearching(WheelSelectItemInfo{}, counting());
            const std::vector<std::string> shown = watchSpin([&] { return calls > before; });
            ASSERT_EQ(calls, before + 1);
            EXPECT_EQ(shown.size(), 7u);
            EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()).size(), c.distinct);
            // An empty list still turns seven panels, all with an empty avatar, which counts as
            // one distinct value.
            if (c.pictures == 0) {
                EXPECT_EQ(shown.front(), "");
            }
        }
        removeScreen();
    }
}

}  // namespace
