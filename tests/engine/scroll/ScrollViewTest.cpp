#include "support/EngineFixture.h"

#include "engine/app/Device.h"
#include "engine/app/Director.h"
#include "engine/app/GLView.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scroll/ScrollView.h"
#include "engine/scroll/ScrollViewDelegate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::DrawCommand;
using engine::Rect;
using engine::ScrollView;
using engine::Size;
using engine::Vec2;
using testing_support::EngineFixture;

struct RecordingDelegate : engine::ScrollViewDelegate {
    void scrollViewDidScroll(ScrollView* view) override { offsets.push_back(view->getContentOffset()); }
    void scrollViewDidZoom(ScrollView*) override { ++zooms; }
    std::vector<Vec2> offsets;
    int zooms = 0;
};

// A vertical view of 400 x 400 at (100, 100) onto a content of 400 x 1200:
// offsets run from -800 (the content's top shown) to 0 (its bottom shown).
class ScrollViewTest : public EngineFixture {
protected:
    ScrollViewTest() {
        view = ScrollView::create(Size(400, 400));
        view->setPosition(Vec2(100, 100));
        view->setContentSize(Size(400, 1200));
        view->setDirection(ScrollView::Direction::VERTICAL);
        view->setDelegate(&delegate);
        scene()->addChild(view);
        auto* behind = engine::EventListenerTouchOneByOne::create();
        behind->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++behindTouches;
            return false;
        };
        director().getEventDispatcher()->addEventListenerWithFixedPriority(behind, 1);
    }

    float offsetY() const { return view->getContentOffset().y; }

    // Drags from y 300 through the given points, lifting at the last.
    void drag(const std::vector<float>& ys, bool lift = true) {
        touchBegan(Vec2(300, 300));
        for (float y : ys) touchMoved(Vec2(300, y));
        if (lift) touchEnded(Vec2(300, ys.empty() ? 300 : ys.back()));
    }

    ScrollView* view = nullptr;
    RecordingDelegate delegate;
    int behindTouches = 0;
};

TEST_F(ScrollViewTest, BoundsFollowTheContentAndTheView) {
    EXPECT_EQ(view->maxContainerOffset(), Vec2(0, 0));
    EXPECT_EQ(view->minContainerOffset(), Vec2(0, -800));
    EXPECT_EQ(view->getContentSize(), Size(400, 1200));
    EXPECT_EQ(view->getViewSize(), Size(400, 400));
    EXPECT_EQ(view->getViewRect(), Rect(100, 100, 400, 400));
    EXPECT_TRUE(view->isBounceable());
    EXPECT_TRUE(view->isTouchEnabled());

    view->setBounceable(false);
    view->setContentOffset(Vec2(0, 50));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));  // clamped
    view->setContentOffset(Vec2(0, -900));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -800));
    EXPECT_EQ(delegate.offsets, (std::vector<Vec2>{Vec2(0, 0), Vec2(0, -800)}));

    // A child goes into the container; the container sits in the view.
    auto* child = engine::Node::create();
    view->addChild(child);
    EXPECT_EQ(child->getParent(), view->getContainer());
    child->setContentSize(Size(10, 10));
    child->setPosition(Vec2(0, 850));
    EXPECT_TRUE(view->isNodeVisible(child));
    child->setPosition(Vec2(0, 780));  // below the shown part (800 to 1200)
    EXPECT_FALSE(view->isNodeVisible(child));
}

TEST_F(ScrollViewTest, DragStartsPastTheThresholdAndGoesReluctantlyBeyondTheBounds) {
    struct Step {
        float fingerY;
        float offsetY;
        bool notified;
    } steps[] = {
        {303, 0, false},   // 3 points: below 7/160 inch at 160 dpi
        {310, 0, true},    // past it: marks the start, moves nothing
        {290, -20, true},  // the whole step
        {340, 30, true},   // from inside the bounds: the whole step
        {360, 37, true},   // beyond the max: 0.35 of the step
    };
    touchBegan(Vec2(300, 300));
    EXPECT_TRUE(view->isDragging());
    for (const Step& s : steps) {
        SCOPED_TRACE(s.fingerY);
        delegate.offsets.clear();
        touchMoved(Vec2(300, s.fingerY));
        EXPECT_FLOAT_EQ(offsetY(), s.offsetY);
        EXPECT_EQ(delegate.offsets.size(), s.notified ? 1u : 0u);
    }
    EXPECT_TRUE(view->isTouchMoved());
    EXPECT_EQ(view->getScrollDistance(), Vec2(0, 7));
    EXPECT_EQ(behindTouches, 0);  // swallowed

    cancelAllTouches();
    EXPECT_FALSE(view->isDragging());
    EXPECT_FALSE(view->isTouchMoved());

    // At a higher DPI the same points are a shorter motion.
    engine::Device::setDPI(320);
    touchBegan(Vec2(300, 300));
    touchMoved(Vec2(300, 310));  // 1/32 inch
    EXPECT_FALSE(view->isTouchMoved());
    touchMoved(Vec2(300, 315));  // 3/64 inch
    EXPECT_TRUE(view->isTouchMoved());
    touchCancelled(Vec2(300, 315));
}

// The fling as a table of frames: each frame moves by the step, which then
// shrinks by 0.95, until it is at most 1 point or a bound is met.
std::vector<float> flingModel(float start, float step, float low, float high) {
    std::vector<float> positions;
    float y = start;
    for (int frame = 0; frame < 1000; ++frame) {
        y += step;
        step *= 0.95f;
        positions.push_back(y);
        if (std::fabs(step) <= 1 || y >= high || y <= low) break;
    }
    return positions;
}

TEST_F(ScrollViewTest, FlingDeceleratesUntilSlowThenStaysInside) {
    view->setContentOffset(Vec2(0, -100));
    drag({310, 290, 270});  // -20, then -20 each
    ASSERT_EQ(view->getScrollDistance(), Vec2(0, -20));
    const std::vector<float> expected = flingModel(-140, -20, -960, 160);
    for (size_t frame = 0; frame < expected.size(); ++frame) {
        step();
        ASSERT_NEAR(offsetY(), expected[frame], 1e-3) << "frame " << frame;
    }
    const float rest = offsetY();
    frames(20);
    EXPECT_FLOAT_EQ(offsetY(), rest);  // stopped inside: no relocation
    EXPECT_LE(std::fabs(view->getScrollDistance().y), 1.0f);
}

TEST_F(ScrollViewTest, BounceableFlingPastTheOvershootReturnsInAFifteenthOfASecondAndAHalf) {
    view->setContentOffset(Vec2(0, -10));
    drag({310, 340, 370});  // +30 to y 20, beyond the max; then 0.35 of +30
    ASSERT_FLOAT_EQ(offsetY(), 20 + 30 * 0.35f);
    const float start = offsetY();
    const Vec2 distance = view->getScrollDistance();
    const std::vector<float> expected = flingModel(start, distance.y, -880, 80);
    for (size_t frame = 0; frame < expected.size(); ++frame) step();
    EXPECT_NEAR(offsetY(), expected.back(), 1e-3);
    EXPECT_GE(offsetY(), 80.0f);  // stopped at the overshoot bound
    advance(0.15 + 1.0 / 60);
    EXPECT_FLOAT_EQ(offsetY(), 0);  // back at the max offset
}

TEST_F(ScrollViewTest, NonBounceableFlingStopsInTheFrameItReachesABound) {
    view->setBounceable(false);
    view->setContentOffset(Vec2(0, -700));
    drag({310, 290, 270});  // -20 each: to -740
    size_t framesRun = 0;
    while (offsetY() > -800 && framesRun < 100) {
        step();
        ++framesRun;
    }
    EXPECT_EQ(framesRun, 4u);  // -760, -779, -797.05, then -814.2 clamped
    EXPECT_FLOAT_EQ(offsetY(), -800);
    delegate.offsets.clear();
    frames(30);
    EXPECT_TRUE(delegate.offsets.empty());  // no fling frame, no relocation
}

TEST_F(ScrollViewTest, TheFlingStepCanBeCutShort) {
    view->setContentOffset(Vec2(0, -100));
    drag({310, 250, 190});  // -60 a move
    step();
    const float before = offsetY();
    view->setScrollDistance(Vec2(0, -4));  // a short glide from here
    step();
    EXPECT_FLOAT_EQ(offsetY(), before - 4);
    EXPECT_FLOAT_EQ(view->getScrollDistance().y, -4 * 0.95f);
    frames(60);
    EXPECT_GT(offsetY(), before - 4 - 3.8f / 0.05f - 1e-3f);
}

TEST_F(ScrollViewTest, RelocationOfAContentSmallerThanTheViewAndAnimatedOffsets) {
    view->setDirection(ScrollView::Direction::BOTH);
    view->setContentSize(Size(300, 100));  // max (0, 0), min (100, 300)
    view->setContentOffset(Vec2(40, 40));
    view->relocateContainer(false);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 300));  // x at the max, y at the min

    delegate.offsets.clear();
    view->setContentOffset(Vec2(20, 20), true);
    view->setContentOffset(Vec2(30, 30), true);  // cuts the first: one notice for the cut
    EXPECT_EQ(delegate.offsets.size(), 1u);
    advance(0.15 + 1.0 / 60);
    EXPECT_EQ(view->getContentOffset(), Vec2(30, 30));
    const size_t notices = delegate.offsets.size();
    frames(5);
    EXPECT_EQ(delegate.offsets.size(), notices);  // ended
}

TEST_F(ScrollViewTest, TouchesOutsideTheViewOrWithSwallowingOffReachTheNodesBehind) {
    tap(Vec2(50, 50));
    EXPECT_EQ(behindTouches, 1);
    tap(Vec2(300, 300));
    EXPECT_EQ(behindTouches, 1);
    view->setSwallowTouches(false);
    tap(Vec2(300, 300));
    EXPECT_EQ(behindTouches, 2);
    view->setSwallowTouches(true);
    view->setTouchEnabled(false);
    EXPECT_FALSE(view->isTouchEnabled());
    tap(Vec2(300, 300));
    EXPECT_EQ(behindTouches, 3);
    view->setSwallowTouches(false);  // remembered for the next listener
    view->setTouchEnabled(true);
    tap(Vec2(300, 300));
    EXPECT_EQ(behindTouches, 4);
}

TEST_F(ScrollViewTest, TwoFingersZoomWithinTheScaleLimits) {
    touches(engine::EventTouch::Phase::Began, {{0, Vec2(200, 300)}, {1, Vec2(300, 300)}});
    EXPECT_FALSE(view->isDragging());
    touches(engine::EventTouch::Phase::Moved, {{0, Vec2(150, 300)}, {1, Vec2(350, 300)}});
    EXPECT_GT(delegate.zooms, 0);  // limits 1 and 1: told, but the scale stays
    EXPECT_FLOAT_EQ(view->getZoomScale(), 1);

    view->setMaxScale(4);
    touches(engine::EventTouch::Phase::Moved, {{0, Vec2(100, 300)}, {1, Vec2(400, 300)}});
    EXPECT_FLOAT_EQ(view->getZoomScale(), 3);  // 300 apart where they began 100 apart
    cancelAllTouches();
    EXPECT_FALSE(view->isDragging());
    EXPECT_FALSE(view->isTouchMoved());
}

// Scissor state in force at each child draw, from the frame's commands.
class ScrollViewClipTest : public ScrollViewTest {
protected:
    ScrollViewClipTest() {
        director().setOpenGLView(engine::GLView::createWithRect("test", Rect(0, 0, 1080, 1920)));
    }

    struct Scissor {
        bool enabled;
        Rect rect;
        bool operator==(const Scissor& o) const { return enabled == o.enabled && (!enabled || rect == o.rect); }
    };

    // The scissor at each Rect command and at the end of the frame.
    std::vector<Scissor> scissorAtDraws(Scissor& atEnd) {
        step();
        std::vector<Scissor> states;
        Scissor current{false, Rect()};
        for (const DrawCommand& command : director().getRenderer()->lastFrameCommands()) {
            if (command.kind == DrawCommand::Kind::Scissor) current = {command.scissorEnabled, Rect(command.origin, command.size)};
            if (command.kind == DrawCommand::Kind::Rect) states.push_back(current);
        }
        atEnd = current;
        return states;
    }
};

std::string text(const Rect& r) {
    return "(" + std::to_string(r.origin.x) + ", " + std::to_string(r.origin.y) + ", " + std::to_string(r.size.width) +
           ", " + std::to_string(r.size.height) + ")";
}

TEST_F(ScrollViewClipTest, ChildrenAreClippedToTheViewAndTheScissorIsRestoredAfterThem) {
    view->setContentOffset(Vec2(0, -50));
    view->addChild(engine::LayerColor::create(engine::Color4B(255, 0, 0, 255), 400, 1200));
    struct Case {
        const char* what;
        bool outer;     // the view inside another one at (0, 0), 300 x 300, before another child of it
        Vec2 position;  // of the view, in the scene or in the outer's container
        std::vector<Scissor> expected;  // at the view's child, and at the outer's later child
    } cases[] = {
        {"none before", false, Vec2(100, 100), {{true, Rect(100, 100, 400, 400)}}},
        {"meeting the view", true, Vec2(100, 100), {{true, Rect(100, 100, 200, 200)}, {true, Rect(0, 0, 300, 300)}}},
        // A view outside the outer rectangle draws nothing, not the outer's area.
        {"missing it", true, Vec2(500, 500), {{true, Rect(500, 500, 0, 0)}, {true, Rect(0, 0, 300, 300)}}},
    };
    engine::RefPtr<ScrollView> keep(view);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene()->removeAllChildrenWithCleanup(false);
        if (view->getParent()) view->removeFromParentAndCleanup(false);
        view->setPosition(c.position);
        if (c.outer) {
            ScrollView* outer = ScrollView::create(Size(300, 300));
            outer->setContentSize(Size(1000, 1000));
            scene()->addChild(outer);
            outer->addChild(view);
            outer->addChild(engine::LayerColor::create(engine::Color4B(0, 0, 255, 255), 50, 50));
        } else {
            scene()->addChild(view);
        }
        Scissor atEnd{true, Rect()};
        const std::vector<Scissor> states = scissorAtDraws(atEnd);
        ASSERT_EQ(states.size(), c.expected.size());
        for (size_t i = 0; i < states.size(); ++i) EXPECT_EQ(states[i], c.expected[i]) << i << ": " << text(states[i].rect);
        EXPECT_FALSE(atEnd.enabled);  // each view restored what it found
        EXPECT_FALSE(director().getOpenGLView()->isScissorEnabled());
    }

    // The custom visit hands its transform on: the child sits at the view's
    // place moved by the offset.
    scene()->removeAllChildrenWithCleanup(false);
    view->removeFromParentAndCleanup(false);
    view->setPosition(Vec2(100, 100));
    scene()->addChild(view);
    step();
    for (const DrawCommand& command : director().getRenderer()->lastFrameCommands()) {
        if (command.kind == DrawCommand::Kind::Rect) {
            EXPECT_EQ(command.transform.apply(Vec2()), Vec2(100, 50));
        }
    }

    // No clipping: no scissor change at all.
    view->setClippingToBounds(false);
    step();
    for (const DrawCommand& command : director().getRenderer()->lastFrameCommands())
        EXPECT_NE(command.kind, DrawCommand::Kind::Scissor);
    EXPECT_FALSE(director().getOpenGLView()->isVR());
}

}  // namespace
