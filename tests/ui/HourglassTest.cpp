/*
 * Plays an hourglass animation in simulated time and checks which picture it shows and whether it
 * is still running. One run is a flip of fixed length followed by sand frames stretched to fill
 * the rest of the duration. The tests start, repeat, pause, stop, hide and reset it, move time
 * forward and look at the sprite's current frame and running actions. Waits near a boundary are
 * padded by a few frames, because the animation changes only on frame steps.
 */
#include "ui/Hourglass.h"

#include "UiFixture.h"

#include "engine/storage/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/actions/interval/ScaleTo.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using zv::Hourglass;

// Length of one simulated frame in seconds, used as slack around the moments where the animation
// changes.
constexpr double kFrame = testing_support::EngineHarness::kFrame;

class HourglassTest : public ui_test::UiFixture {
protected:
    HourglassTest() {
        hourglass = Hourglass::create();
        if (hourglass) scene()->addChild(hourglass);
    }
    void SetUp() override { ASSERT_NE(hourglass, nullptr); }

    engine::Sprite* sprite() const { return hourglass->getHourglassSprite(); }
    // Looks at actions on the sprite alone; an action on the hourglass node itself does not count.
    bool animating() const { return sprite()->getNumberOfRunningActions() > 0; }
    // True for whichever of the 13 flip frames is showing, so tests need not know the exact one.
    bool showsFlip() const {
        for (int i = 1; i <= 13; ++i) {
            if (showsFrame(sprite(), "Hourglass-Flip-" + std::to_string(i) + ".png")) return true;
        }
        return false;
    }
    // The sand frames run from 6 to 98, which makes 93 of them.
    bool showsSand() const {
        for (int i = 6; i <= 98; ++i) {
            if (showsFrame(sprite(), "Hourglass-" + std::to_string(i) + ".png")) return true;
        }
        return false;
    }

    Hourglass* hourglass = nullptr;
};

TEST_F(HourglassTest, BuiltShowingTheFirstFlipFrameOverItsSpot) {
    EXPECT_TRUE(showsFrame(sprite(), "Hourglass-Flip-1.png"));
    EXPECT_EQ(sprite()->getContentSize(), hourglass->getContentSize());
    ASSERT_NE(hourglass->getBackground(), nullptr);
    EXPECT_EQ(hourglass, hourglass->getBackground()->getParent());
    // The sprite sits in a batch node of the sheet's texture.
    EXPECT_EQ(hourglass, sprite()->getParent()->getParent());
    // The default duration is 5000 ms; tests that set none rely on it for their waits.
    EXPECT_EQ(5000, hourglass->getDuration());
    EXPECT_FALSE(animating());
}

TEST_F(HourglassTest, OneRunLastsTheDuration) {
    struct Case {
        int ms;
        float sandFrame;
    };
    // The flip takes 0.62 s and the remaining time is shared by the 93 sand frames: (5 - 0.62) /
    // 93 = 0.0470968 s and (19 - 0.62) / 93 = 0.1976344 s. A longer duration therefore slows the
    // sand but not the flip.
    for (const Case& c : {Case{5000, 0.0470968f}, Case{19000, 0.1976344f}}) {
        SCOPED_TRACE(c.ms);
        hourglass->setDuration(c.ms);
        EXPECT_NEAR(c.sandFrame, hourglass->getSandFrameTime(), 1e-6);
        hourglass->run();
        advance(0.3);
        EXPECT_TRUE(showsFlip());
        // Brings the time to two frames after the end of the flip.
        advance(0.62 - 0.3 + 2 * kFrame);
        EXPECT_TRUE(showsSand());
        // The waits now add up to the duration less two frames, so the run must still be going.
        // The next three frames carry it one frame past the end.
        advance(c.ms / 1000.0 - 0.62 - 4 * kFrame);
        EXPECT_TRUE(animating());
        advance(3 * kFrame);
        EXPECT_FALSE(animating());
        EXPECT_TRUE(showsFrame(sprite(), "Hourglass-98.png"));
    }
}

TEST_F(HourglassTest, RunInfiniteStartsOverFromTheFlip) {
    hourglass->runInfinite();
    // 0.2 s into the second run, which is still within its flip.
    advance(5.0 + 0.2);
    EXPECT_TRUE(animating());
    EXPECT_TRUE(showsFlip());
    advance(30.0);
    EXPECT_TRUE(animating());
}

TEST_F(HourglassTest, RunDuringRunInfiniteRunsOnce) {
    hourglass->runInfinite();
    advance(2.0);
    // The single run replaces the endless one and starts from the flip. After 5.1 s it is over and
    // nothing starts it again.
    hourglass->run();
    advance(0.1);
    EXPECT_TRUE(showsFlip());
    advance(5.0);
    EXPECT_FALSE(animating());
}

TEST_F(HourglassTest, StopShowsTheFirstFlipFrameAndRunStartsAgain) {
    hourglass->run();
    advance(2.0);
    // Changed so that the check after stop can show the opacity being set back to 255.
    hourglass->setOpacity(100);
    hourglass->stop();
    EXPECT_FALSE(animating());
    EXPECT_TRUE(showsFrame(sprite(), "Hourglass-Flip-1.png"));
    EXPECT_EQ(255, sprite()->getOpacity());
    // A second of waiting shows that no leftover action changes the frame after stop.
    advance(1.0);
    EXPECT_TRUE(showsFrame(sprite(), "Hourglass-Flip-1.png"));
    hourglass->run();
    advance(0.1);
    EXPECT_TRUE(showsFlip());
    advance(4.0);
    EXPECT_TRUE(showsSand());
}

TEST_F(HourglassTest, PauseFreezesOnlyTheSprite) {
    hourglass->runInfinite();
    hourglass->runAction(engine::ScaleTo::create(1.0f, 2.0f));
    advance(1.5);
    hourglass->pause();
    // The frame's address is enough to tell whether the picture changed.
    const engine::SpriteFrame* frozen = sprite()->getSpriteFrame();
    advance(1.0);
    EXPECT_EQ(frozen, sprite()->getSpriteFrame());
    EXPECT_FLOAT_EQ(2.0f, hourglass->getScale());
    hourglass->resume();
    // At about 0.047 s a sand frame, half a second moves the animation on by some ten frames.
    advance(0.5);
    EXPECT_NE(frozen, sprite()->getSpriteFrame());
}

TEST_F(HourglassTest, HideShrinksAndFadesAlthoughPaused) {
    hourglass->runInfinite();
    advance(1.0);
    hourglass->hide(1.0f);
    // hide goes back to the first flip frame at once, before any time has passed.
    EXPECT_TRUE(showsFrame(sprite(), "Hourglass-Flip-1.png"));
    advance(0.5);
    EXPECT_GT(sprite()->getScale(), 0.0f);
    EXPECT_LT(sprite()->getScale(), 1.0f);
    // Two frames beyond the one second given to hide, so that the last step has surely run.
    advance(0.5 + 2 * kFrame);
    for (engine::Sprite* part : {sprite(), hourglass->getBackground()}) {
        EXPECT_EQ(0.0f, part->getScale());
        EXPECT_EQ(0, part->getOpacity());
    }
    EXPECT_TRUE(showsFrame(sprite(), "Hourglass-Flip-1.png"));
    // A reset brings a hidden hourglass back.
    hourglass->reset();
    for (engine::Sprite* part : {sprite(), hourglass->getBackground()}) {
        EXPECT_EQ(1.0f, part->getScale());
        EXPECT_EQ(255, part->getOpacity());
    }
    // After a reset the hourglass must also run normally, reaching the sand within one second.
    hourglass->run();
    advance(1.0);
    EXPECT_TRUE(showsSand());
}

TEST_F(HourglassTest, OpacityReachesSpriteAndSpot) {
    hourglass->setOpacity(77);
    EXPECT_EQ(77, hourglass->getOpacity());
    EXPECT_EQ(77, sprite()->getOpacity());
    EXPECT_EQ(77, hourglass->getBackground()->getOpacity());
}

TEST_F(HourglassTest, NoSheetNoHourglass) {
    // Cached frames and the search path are both taken away, so the sheet can be found neither in
    // memory nor on disk.
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::FileUtils::getInstance()->setSearchPaths({"res/nowhere"});
    EXPECT_EQ(nullptr, Hourglass::create());
    EXPECT_TRUE(log().contains("cannot load hourglass-sprite.plist"));
}

}  // namespace
