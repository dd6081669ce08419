/*
 * Checks that an Animate action turns elapsed virtual time into the right sprite picture. The
 * tests build an Animation from cached hourglass frames, run it on a logo sprite, move the clock
 * with frames() or advance(), and ask shown() which picture is up. The constructor has to load the
 * frame cache first, because both building an animation and reading the result look frames up
 * there by name.
 */
#include "support/EngineFixture.h"

#include "engine/app/Director.h"

#include "engine/actions/interval/Animate.h"
#include "engine/scene/Animation.h"
#include "engine/scene/AnimationFrame.h"
#include "engine/storage/FileUtils.h"
#include "engine/actions/RepeatForever.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Animate;
using engine::Animation;
using engine::Size;
using engine::Sprite;
using engine::SpriteFrame;
using engine::SpriteFrameCache;
using testing_support::EngineFixture;

class AnimateTest : public EngineFixture {
protected:
    AnimateTest() : EngineFixture(Size(640, 960)) {
        // The search path is set first because the sheet's path is relative to it. A failed load
        // is only recorded, since a fatal ASSERT cannot be used in a constructor.
        engine::FileUtils::getInstance()->setSearchPaths({"res/iphone6plus/"});
        EXPECT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("common-images/hourglass-sprite.plist"));
    }

    static SpriteFrame* frame(int number) {
        return SpriteFrameCache::getInstance()->getSpriteFrameByName("Hourglass-" + std::to_string(number) + ".png");
    }

    // The first `count` hourglass frames, `delay` seconds each.
    static Animation* hourglass(int count, float delay, unsigned loops = 1) {
        std::vector<SpriteFrame*> frames;
        for (int n = 1; n <= count; ++n) frames.push_back(frame(n));
        return Animation::createWithSpriteFrames(frames, delay, loops);
    }

    // The hourglass frame number the sprite shows; 0 for another picture.
    static int shown(const Sprite* sprite) {
        // Tries the cached frames one by one, so a frame numbered above 98 would also be reported
        // as 0.
        for (int n = 1; n <= 98; ++n)
            if (sprite->isFrameDisplayed(frame(n))) return n;
        return 0;
    }

    // The sprite starts on the logo, so shown() gives 0 until an animation changes it. The running
    // scene keeps it alive once the pool drains and lets its actions advance.
    Sprite* runningSprite() {
        Sprite* sprite = Sprite::create("common-images/fb-logo.png");
        scene()->addChild(sprite);
        return sprite;
    }
};

TEST_F(AnimateTest, FramesFollowTheVirtualClock) {
    Animation* animation = hourglass(5, 0.1f);
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.5f);
    Sprite* sprite = runningSprite();
    Animate* animate = Animate::create(animation);
    ASSERT_NE(animate, nullptr);
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.5f);
    sprite->runAction(animate);
    EXPECT_EQ(shown(sprite), 0);  // nothing before the first frame steps it

    // Frame counts add up: frames 1 and 5 are still inside the first 0.1 s, the 6th reaches 0.1 s
    // and picture 2, the 12th picture 3, the 23rd is at 0.383 s on picture 4, and the 24th starts
    // picture 5, which stays after the end.
    struct Step {
        int frames;  // of 1/60 s
        int expected;
    } steps[] = {{1, 1}, {4, 1}, {1, 2}, {5, 2}, {1, 3}, {11, 4}, {1, 5}, {6, 5}, {30, 5}};
    for (const Step& step : steps) {
        frames(step.frames);
        EXPECT_EQ(shown(sprite), step.expected) << "at " << elapsed();
    }
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, DelayUnitsLoopsAndRestoringTheOriginalFrame) {
    // Frame 1 for 2 units, frame 2 for 1 unit, of 0.1 s; played twice.
    std::vector<engine::AnimationFrame*> frames{engine::AnimationFrame::create(frame(1), 2),
                                                engine::AnimationFrame::create(frame(2), 1)};
    Animation* animation = Animation::create(frames, 0.1f, 2);
    animation->setRestoreOriginalFrame(true);
    EXPECT_FLOAT_EQ(animation->getTotalDelayUnits(), 3);
    Sprite* sprite = runningSprite();
    Animate* animate = Animate::create(animation);
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.6f);
    sprite->runAction(animate);
    // The checks fall at 0.1, 0.21, 0.31 and 0.51 s. Picture 1 covers 0 to 0.2 s and picture 2 the
    // time up to 0.3 s, then the second round repeats this.
    struct Step {
        double seconds;
        int expected;
    } steps[] = {{0.1, 1}, {0.11, 2}, {0.1, 1}, {0.2, 2}};
    for (const Step& step : steps) {
        advance(step.seconds);
        EXPECT_EQ(shown(sprite), step.expected) << "at " << elapsed();
    }
    // Done at 0.6 s: the logo is back.
    advance(0.1);
    EXPECT_EQ(shown(sprite), 0);
    EXPECT_EQ(sprite->getTextureRect(), engine::Rect(0, 0, 90, 90));
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, StoppedEarlyItStillRestores) {
    Animation* animation = hourglass(5, 0.1f);
    animation->setRestoreOriginalFrame(true);
    Sprite* sprite = runningSprite();
    sprite->runAction(Animate::create(animation));
    // This is inside the third picture's slot, 0.2 to 0.3 s, and well before the end at 0.5 s.
    advance(0.25);
    EXPECT_EQ(shown(sprite), 3);
    sprite->stopAllActions();
    EXPECT_EQ(shown(sprite), 0);
}

TEST_F(AnimateTest, ForeverReverseCloneAndNodesThatDoNotRun) {
    Sprite* sprite = runningSprite();
    // Only a clone runs; the RefPtr keeps the original alive while advance() drains the pool, so
    // reverse() can still be called on it.
    engine::RefPtr<Animate> forward(Animate::create(hourglass(3, 0.1f)));
    sprite->runAction(engine::RepeatForever::create(forward->clone()));
    advance(0.45);  // second round, second frame
    EXPECT_EQ(shown(sprite), 2);
    sprite->stopAllActions();

    Animate* backward = forward->reverse();
    ASSERT_NE(backward, nullptr);
    sprite->runAction(backward);
    frames(1);
    EXPECT_EQ(shown(sprite), 3);
    // One frame plus 0.3 s is past the whole reversed run, so its last picture stays up.
    advance(0.3);
    EXPECT_EQ(shown(sprite), 1);

    // A sprite outside the running scene does not advance.
    Sprite* idle = Sprite::create("common-images/fb-logo.png");
    // No parent holds this sprite, so without its own reference it would go when the pool drains.
    idle->retain();
    idle->runAction(Animate::create(hourglass(3, 0.1f)));
    advance(0.5);
    EXPECT_EQ(shown(idle), 0);
    idle->release();

    // A target that is not a sprite is left alone.
    engine::Node* node = engine::Node::create();
    scene()->addChild(node);
    // Clearing the log means the message found below comes from this action.
    log().clear();
    node->runAction(Animate::create(hourglass(3, 0.1f)));
    advance(0.5);
    EXPECT_TRUE(log().contains("not a sprite"));
    EXPECT_EQ(Animate::create(nullptr), nullptr);
}

}  // namespace
