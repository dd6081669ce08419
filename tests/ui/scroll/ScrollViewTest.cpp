/*
 * Plays scripted touches and frames against a scroll view and compares the notifications its
 * delegate receives, written as a string of letters, with the expected order. Most tests also
 * check the content offset, which the touches change directly and flings or animated scrolls
 * change frame by frame. The view starts at the top of its content, at offset -800, and rises
 * towards 0. The log is usually emptied just before the step of interest, so the expected string
 * covers only what follows.
 */
#include "ui/scroll/ScrollView.h"

#include "support/EngineFixture.h"

#include "ui/scroll/ScrollViewDelegate.h"

#include "engine/app/Device.h"
#include "engine/app/GLView.h"
#include "engine/actions/interval/MoveBy.h"
#include "engine/scene/Scene.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/app/Director.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using engine::Size;
using engine::Vec2;
using Direction = engine::ScrollView::Direction;

// Writes "s" for a first finger, "e" for a movement at rest, "z" for a
// zoom; a run of scrolls is one "d".
struct EventLog : zv::ScrollViewDelegate {
    void scrollViewDidScroll(zv::ScrollView* view) override {
        offsets.push_back(view->getContentOffset().y);
        // Folding a run into one letter keeps the expected strings free of frame counts, while the
        // offsets above still hold each single notification.
        if (log.empty() || log.back() != 'd') log += 'd';
    }
    void scrollViewDidZoom(zv::ScrollView*) override { log += 'z'; }
    void startMoving() override { log += 's'; }
    void endMoving() override {
        log += 'e';
        // Keeps where the content stood as the movement ended, or 0 if no scroll has been seen
        // yet.
        endsAt.push_back(offsets.empty() ? 0 : offsets.back());
    }
    std::string log;
    std::vector<float> offsets;
    std::vector<float> endsAt;
};

// A vertical view of 400 x 400 at (100, 100) onto a content of 400 x 1200:
// offsets run from -800 (the content's top shown) to 0.
class GameScrollViewTest : public testing_support::EngineFixture {
public:  // the scripts of the table reach in
    GameScrollViewTest() {
        view = zv::ScrollView::create(Size(400, 400));
        view->setPosition(Vec2(100, 100));
        view->setContentSize(Size(400, 1200));
        view->setDirection(Direction::VERTICAL);
        view->setDelegate(&events);
        scene()->addChild(view);
    }
    void SetUp() override { ASSERT_NE(view, nullptr); }
    float offsetY() const { return view->getContentOffset().y; }
    // Every drag starts at y 300 and lifts at the last given height; an empty list makes it a tap.
    void drag(const std::vector<float>& ys, int id = 0) {
        touchBegan(Vec2(300, 300), id);
        for (float y : ys) touchMoved(Vec2(300, y), id);
        touchEnded(Vec2(300, ys.empty() ? 300 : ys.back()), id);
    }

    zv::ScrollView* view = nullptr;
    EventLog events;
};

TEST_F(GameScrollViewTest, GesturesStartAndEndMovements) {
    struct Case {
        const char* what;
        std::function<void(GameScrollViewTest&)> script;
        std::string log;
        float offset;
    };
    const Case cases[] = {
        {"a tap", [](GameScrollViewTest& t) { t.tap(Vec2(300, 300)); }, "se", -800},
        {"a drag held still before lifting",
         [](GameScrollViewTest& t) {
             t.touchBegan(Vec2(300, 300));
             t.touchMoved(Vec2(300, 320));
             t.touchMoved(Vec2(300, 350));
             t.frames(3);
             t.touchMoved(Vec2(300, 350));
             t.touchEnded(Vec2(300, 350));
             // With no step left the release cannot carry the content on. The move to 320 marks
             // the start and the one to 350 shifts it by 30, from -800 to -770.
             t.view->setScrollDistance(Vec2());
             t.advance(1);
         },
         "sde", -770},
        {"a cancelled drag", [](GameScrollViewTest& t) {
             t.touchBegan(Vec2(300, 300));
             t.touchMoved(Vec2(300, 340));
             t.touchCancelled(Vec2(300, 340));
         }, "sde", -800},  // the first counted move only marks the start
        {"a touch outside the view", [](GameScrollViewTest& t) { t.tap(Vec2(50, 50)); }, "", -800},
        {"two fingers, lifted one by one",
         [](GameScrollViewTest& t) {
             // The movement starts with the first finger and ends with the last, so two fingers
             // still give a single "s" and a single "e".
             t.touchBegan(Vec2(200, 200), 1);
             t.touchBegan(Vec2(300, 300), 2);
             t.touchEnded(Vec2(200, 200), 1);
             t.touchEnded(Vec2(300, 300), 2);
         },
         "se", -800},
        {"a pinch from one point changes nothing",
         [](GameScrollViewTest& t) {
             // The two fingers start with no distance between them, so there is nothing to take a
             // zoom ratio from: neither "z" nor "d" may appear.
             t.touchBegan(Vec2(300, 300), 1);
             t.touchBegan(Vec2(300, 300), 2);
             t.touchMoved(Vec2(350, 350), 2);
             t.touchEnded(Vec2(300, 300), 1);
             t.touchEnded(Vec2(350, 350), 2);
         },
         "se", -800},
        {"touch handling off mid-drag",
         [](GameScrollViewTest& t) {
             t.touchBegan(Vec2(300, 300));
             t.touchMoved(Vec2(300, 340));
             t.touchMoved(Vec2(300, 360));
             // The 20 points moved before this stay, giving -780, and the later lift adds no "e".
             // Touches are switched on again at the end because the next case uses the same view.
             t.view->setTouchEnabled(false);
             t.touchEnded(Vec2(300, 360));
             t.advance(1);
             t.view->setTouchEnabled(true);
         },
         "sd", -780},
        {"a fourth finger is refused",
         [](GameScrollViewTest& t) {
             // The fingers stand at x 200, 250, 300 and 350, all inside the view, so the fourth is
             // turned away for its number and not for its place.
             for (int id = 1; id <= 4; ++id) t.touchBegan(Vec2(150 + 50.0f * static_cast<float>(id), 300), id);
             for (int id = 4; id >= 1; --id) t.touchEnded(Vec2(150 + 50.0f * static_cast<float>(id), 300), id);
         },
         // The refused finger's end never reaches the view; the last owned one ends.
         "se", -800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one view. The offset goes back first and the log is emptied after it, so
        // that the reset itself leaves no letter behind.
        view->setContentOffset(Vec2(0, -800));
        events = EventLog();
        c.script(*this);
        EXPECT_EQ(c.log, events.log);
        EXPECT_FLOAT_EQ(c.offset, offsetY());
        EXPECT_FALSE(view->isDragging());
        // Lets no finger of this case reach into the next one.
        cancelAllTouches();
    }
}

TEST_F(GameScrollViewTest, DragsStartPastSevenOneHundredSixtiethsOfAnInch) {
    struct Case {
        int dpi;
        float glScale;  // design points to frame pixels
    };
    const Case cases[] = {{160, 1}, {480, 1}, {160, 2}, {320, 2}};
    director().setOpenGLView(engine::GLView::createWithRect("test", engine::Rect(0, 0, 1080, 1920)));
    engine::GLView* gl = director().getOpenGLView();
    ASSERT_NE(gl, nullptr);
    const Size frame = gl->getFrameSize();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dpi) + " dpi, scale " + std::to_string(c.glScale));
        engine::Device::setDPI(c.dpi);
        // Dividing the frame by the scale makes the view fit with exactly that scale: at 2, a
        // frame 1080 wide becomes 540 points.
        gl->setDesignResolutionSize(frame.width / c.glScale, frame.height / c.glScale, engine::ResolutionPolicy::SHOW_ALL);
        ASSERT_FLOAT_EQ(c.glScale, gl->getScaleX());
        // At 160 dpi this is 7 pixels, at 480 dpi 21. A scale of 2 halves it in points: 3.5 at 160
        // dpi and 7 at 320.
        const float threshold = 0.04375f * static_cast<float>(c.dpi) / c.glScale;  // in points
        view->setContentOffset(Vec2(0, -800));
        events = EventLog();
        // Both moves stay below the threshold measured from where the finger came down, so the
        // gesture counts as a tap and scrolls nothing.
        drag({300 + threshold / 2, 300 + threshold - 0.5f});
        EXPECT_EQ("se", events.log) << "under the threshold";
        EXPECT_FLOAT_EQ(-800, offsetY());

        touchBegan(Vec2(300, 300));
        touchMoved(Vec2(300, 300 + threshold + 0.5f));
        EXPECT_TRUE(view->isTouchMoved()) << "past it";
        EXPECT_FLOAT_EQ(-800, offsetY()) << "the first counted move only marks the start";
        // Ten points on from the marked start, so the content moves by exactly 10.
        touchMoved(Vec2(300, 310 + threshold + 0.5f));
        EXPECT_FLOAT_EQ(-790, offsetY());
        touchCancelled(Vec2(300, 310 + threshold + 0.5f));
    }
    // The dpi is set on the device class and not on this fixture, so it would carry over into
    // later tests.
    engine::Device::setDPI(engine::Device::kDefaultDPI);
}

TEST_F(GameScrollViewTest, AFlingSlowsByTheRateAndEndsOnceWhereItStops) {
    view->setBounceable(false);
    view->setContentOffset(Vec2(0, -800));
    touchBegan(Vec2(300, 150));
    touchMoved(Vec2(300, 160));  // past the threshold: the start only
    touchMoved(Vec2(300, 180));  // a step of 20
    // Emptied before the release, so that only what the fling itself reports is compared.
    events = EventLog();
    touchEnded(Vec2(300, 180));
    EXPECT_EQ("", events.log) << "a release that flings does not end the movement";
    // The model: each frame the container goes by the step, which shrinks.
    float y = -780;
    float step = 20;
    int frames = 0;
    // The step falls to 1 or less after 59 frames, by which time the content has gone about 381
    // points, from -780 to roughly -399. That is well short of 0, so the bound plays no part in
    // this stop.
    while (std::fabs(step) > 1) {
        y += step;
        step *= 0.95f;
        ++frames;
    }
    // All frames but the last must pass without an end, which pins the stop to the exact frame the
    // model gives.
    for (int i = 0; i < frames - 1; ++i) {
        this->frames(1);
        EXPECT_EQ(std::string::npos, events.log.find('e')) << "frame " << i;
    }
    this->frames(1);
    EXPECT_EQ("de", events.log);
    EXPECT_NEAR(y, offsetY(), 0.01f);
    // One scroll notification for each frame of the fling, the last one included.
    EXPECT_EQ(static_cast<size_t>(frames), events.offsets.size());
    advance(1);
    EXPECT_EQ("de", events.log) << "nothing to relocate";
}

TEST_F(GameScrollViewTest, FlingsStopAtTheBounds) {
    // Not bounceable: stops in the frame it meets the max offset, no return.
    view->setBounceable(false);
    view->setContentOffset(Vec2(0, -60));
    touchBegan(Vec2(300, 150));
    touchMoved(Vec2(300, 160));
    touchMoved(Vec2(300, 200));
    events = EventLog();
    touchEnded(Vec2(300, 200));
    frames(1);  // -20 + 40 = 20, clamped to 0
    EXPECT_EQ("de", events.log);
    EXPECT_FLOAT_EQ(0, offsetY());
    advance(1);
    EXPECT_EQ("de", events.log);

    // Bounceable: past the bound, drags go at 0.35; the fling stops at the
    // overshoot region and the 0.15 s return ends a second time.
    view->setBounceable(true);
    view->setContentOffset(Vec2(0, -10));
    touchBegan(Vec2(300, 150));
    touchMoved(Vec2(300, 160));
    touchMoved(Vec2(300, 200));  // inside: the whole 40, to 30
    EXPECT_FLOAT_EQ(30, offsetY());
    touchMoved(Vec2(300, 240));  // beyond: 0.35 of 40
    // The finger goes on by 40 but the content by 14, from 30 to 44; that 14 is also the step the
    // fling starts with.
    EXPECT_FLOAT_EQ(44, offsetY());
    events = EventLog();
    touchEnded(Vec2(300, 240));
    frames(1);  // 44 + 14 = 58; the region ends at 0.2 x 400 = 80
    EXPECT_EQ("d", events.log);
    frames(2);  // 58 + 13.3 = 71.3, then 83.9: beyond 80, stop
    EXPECT_EQ("de", events.log);
    EXPECT_GT(offsetY(), 80);
    // Still within the 0.15 s of the return, so it scrolls but has not ended; the next 0.1 s takes
    // it over the end.
    advance(0.1);
    EXPECT_EQ("ded", events.log) << "the return notifies every frame";
    advance(0.1);
    EXPECT_EQ("dede", events.log);
    EXPECT_FLOAT_EQ(0, offsetY());
    // The second end is reported only after the content is back at the bound.
    EXPECT_FLOAT_EQ(0, events.endsAt.back());
}

TEST_F(GameScrollViewTest, SmallContentSettlesAtTheTop) {
    view->setContentSize(Size(300, 100));
    view->setDirection(Direction::BOTH);
    // An offset off the resting place on both axes. The content is smaller than the view, so the y
    // minimum is 400 - 100 = 300, which puts its top edge at the view's top, while x rests at 0.
    view->setContentOffset(Vec2(40, 200));
    view->relocateContainer(false);
    EXPECT_EQ(Vec2(0, 300), view->getContentOffset());  // x at the max, y at the min offset
}

TEST_F(GameScrollViewTest, AnAnimatedScrollCutByAnotherEndsFirst) {
    events = EventLog();
    view->setContentOffset(Vec2(0, -400), true);
    advance(0.05);
    EXPECT_EQ("d", events.log);
    view->setContentOffset(Vec2(0, -200), true);
    // The end comes within the call, before any frame, so a listener sees the two scrolls one
    // after the other and not mixed.
    EXPECT_EQ("de", events.log) << "the first scroll is cut, then ends";
    advance(0.2);
    EXPECT_EQ("dede", events.log);
    EXPECT_FLOAT_EQ(-200, offsetY());
    // Two ends in all: one for the cut scroll and one for the scroll that arrived.
    EXPECT_EQ(1u, events.endsAt.size() - 1);
    advance(0.5);
    EXPECT_EQ("dede", events.log);

    // Stopped by code, with nothing running: the two notifications still.
    view->stopAnimatedContentOffset();
    EXPECT_EQ("dedede", events.log);
}

TEST_F(GameScrollViewTest, AnAnimatedScrollEndsWithTheContainersActions) {
    view->setContentOffset(Vec2(0, -400), true);
    advance(0.05);
    events = EventLog();
    // Takes the scroll's movement away behind the view's back. The view finds out in the next
    // frame, notifies once more and ends, instead of waiting for an arrival that never comes.
    view->getContainer()->stopAllActions();
    frames(1);
    EXPECT_EQ("de", events.log);
    frames(10);
    EXPECT_EQ("de", events.log) << "its per-frame notification ended with it";

    // Replaced container: the old scroll ends quietly and never calls back.
    view->setContentOffset(Vec2(0, -300), true);
    events = EventLog();
    view->setContainer(engine::Node::create());
    // Longer than the old scroll would have needed, so a late callback for the replaced container
    // would show in the log.
    advance(0.5);
    EXPECT_EQ("", events.log);
}

TEST_F(GameScrollViewTest, LeavingTheSceneMidDragEndsTheMovementOnce) {
    // Removing the view drops the scene's hold on it; this reference keeps it alive until it is
    // added again.
    engine::RefPtr<zv::ScrollView> keep(view);
    touchBegan(Vec2(300, 300));
    touchMoved(Vec2(300, 320));
    touchMoved(Vec2(300, 340));
    events = EventLog();
    view->removeFromParentAndCleanup(false);
    EXPECT_EQ("e", events.log);
    EXPECT_FALSE(view->isDragging());
    EXPECT_FALSE(view->isTouchMoved());
    // The finger lifts while the view is out of the scene, and the movement has already had its
    // end.
    touchEnded(Vec2(300, 340));
    scene()->addChild(view);
    events = EventLog();
    tap(Vec2(300, 300));
    // A finger still counted from the interrupted drag would keep this tap from starting a
    // movement of its own.
    EXPECT_EQ("se", events.log) << "a later touch is taken";
}

TEST_F(GameScrollViewTest, SwallowingFollowsItsSwitch) {
    int behind = 0;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        // Declines the touch, so the listener counts beginnings and takes no part in the rest of
        // the gesture.
        ++behind;
        return false;
    };
    director().getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    tap(Vec2(300, 300));
    // The listener comes after the view, so it hears nothing while the view swallows, and exactly
    // one tap while the switch is off.
    EXPECT_EQ(0, behind);
    view->setSwallowTouches(false);
    tap(Vec2(300, 300));
    EXPECT_EQ(1, behind);
    view->setSwallowTouches(true);
    tap(Vec2(300, 300));
    EXPECT_EQ(1, behind);
}

TEST_F(GameScrollViewTest, APinchZoomsWithinTheLimitsAndEndsWithTheLastFinger) {
    view->setDirection(Direction::BOTH);
    view->setMaxScale(2);
    events = EventLog();
    touchBegan(Vec2(200, 300), 1);
    touchBegan(Vec2(300, 300), 2);
    EXPECT_FALSE(view->isDragging()) << "a second finger stops the drag";
    touchMoved(Vec2(350, 300), 2);  // 100 apart, now 150
    EXPECT_FLOAT_EQ(1.5f, view->getZoomScale());
    touchMoved(Vec2(500, 300), 2);  // far beyond the max
    // The fingers are now 300 apart, three times the starting distance, but the scale stops at 2.
    EXPECT_FLOAT_EQ(2, view->getZoomScale());
    touchEnded(Vec2(200, 300), 1);
    // One finger is still down, so the movement has to go on.
    EXPECT_EQ(std::string::npos, events.log.find('e'));
    touchEnded(Vec2(500, 300), 2);
    EXPECT_EQ('s', events.log.front());
    EXPECT_EQ('e', events.log.back());
    EXPECT_NE(std::string::npos, events.log.find("zd")) << "each zoom, then the scroll that keeps the centre";
}

TEST_F(GameScrollViewTest, PausingReachesTheContainerAndItsChildren) {
    engine::Node* child = engine::Node::create();
    view->addChild(child);
    // A child added to the view is placed in the container, which is why the pause has to go
    // beyond the view itself to reach it.
    EXPECT_EQ(view->getContainer(), child->getParent());
    int ticks = 0;
    child->schedule([&](float) { ++ticks; }, "tick");
    view->pause(nullptr);
    frames(3);
    EXPECT_EQ(0, ticks);
    view->resume(nullptr);
    frames(3);
    // One tick for each frame since resuming; the frames spent paused are not made up.
    EXPECT_EQ(3, ticks);
}

TEST_F(GameScrollViewTest, ItsBoundingBoxIsTheViewWindow) {
    // The box takes the 400 x 400 window at the view's position, while the content size below it
    // answers for the scrolled content.
    EXPECT_EQ(engine::Rect(100, 100, 400, 400), view->getBoundingBox());
    EXPECT_EQ(Size(400, 1200), view->getContentSize());
}

}  // namespace
