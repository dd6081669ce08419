/*
 * Checks that the director takes its sizes from the view attached to it. The tests build a view
 * for a given frame, attach it through setOpenGLView and compare the director's visible size,
 * origin and window size with hand-computed values. Changes made to an attached view reach the
 * director at once, while a detached view no longer affects it.
 */
#include "support/EngineFixture.h"

#include "engine/app/Director.h"
#include "engine/app/GLView.h"
#include "engine/scene/Layer.h"
#include "engine/menu/Menu.h"

#include <gtest/gtest.h>

namespace {

using engine::GLView;
using engine::Rect;
using engine::ResolutionPolicy;
using engine::Size;
using engine::Vec2;
using testing_support::EngineFixture;

class DirectorViewTest : public EngineFixture {};

TEST_F(DirectorViewTest, TheViewSetsTheVisibleSizeAndOrigin) {
    struct Case {
        const char* what;
        Size frame;
        Size design;
        ResolutionPolicy policy;
        Size visible;
        Vec2 origin;
    } cases[] = {
        {"show all", {1080, 1920}, {720, 1280}, ResolutionPolicy::SHOW_ALL, {720, 1280}, {0, 0}},
        {"no border, taller frame", {1080, 2160}, {1080, 1920}, ResolutionPolicy::NO_BORDER, {960, 1920}, {60, 0}},
        {"fixed width", {1080, 2340}, {1080, 1920}, ResolutionPolicy::FIXED_WIDTH, {1080, 2340}, {0, 0}},
        {"none", {640, 960}, {}, ResolutionPolicy::UNKNOWN, {640, 960}, {0, 0}},
    };
    // The no-border row scales by the larger ratio, max(1080/1080, 2160/1920) = 1.125, so
    // 1080/1.125 = 960 units of width show and the origin is (1080 - 960) / 2 = 60.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GLView* view = GLView::createWithRect("test", Rect(Vec2(), c.frame));
        director().setOpenGLView(view);
        EXPECT_EQ(director().getOpenGLView(), view);
        view->setDesignResolutionSize(c.design.width, c.design.height, c.policy);
        EXPECT_EQ(director().getVisibleSize(), c.visible);
        EXPECT_EQ(director().getVisibleOrigin(), c.origin);
        EXPECT_EQ(director().getVisibleSize(), view->getVisibleSize());
        EXPECT_EQ(director().getWinSize(), view->getDesignResolutionSize());
    }
}

TEST_F(DirectorViewTest, LaterChangesOfTheViewFollowAndDetachingKeepsTheLast) {
    GLView* view = GLView::createWithRect("test", Rect(0, 0, 1080, 1920));
    view->setDesignResolutionSize(1080, 1920, ResolutionPolicy::NO_BORDER);
    // Not attached yet: the director keeps its own size.
    EXPECT_EQ(director().getVisibleSize(), Size(1080, 1920));
    director().setOpenGLView(view);
    view->setFrameSize(1080, 2160);
    EXPECT_EQ(director().getVisibleSize(), Size(960, 1920));
    EXPECT_EQ(director().getVisibleOrigin(), Vec2(60, 0));
    // New layers and menus are laid out for it.
    EXPECT_EQ(engine::Layer::create()->getContentSize(), Size(960, 1920));
    // The menu sits at the centre of the visible area, origin included: 60 + 960/2 = 540 and
    // 1920/2 = 960.
    EXPECT_EQ(engine::Menu::create()->getPosition(), Vec2(540, 960));

    director().setOpenGLView(nullptr);
    EXPECT_EQ(director().getOpenGLView(), nullptr);
    view->setFrameSize(1080, 1920);
    EXPECT_EQ(director().getVisibleSize(), Size(960, 1920));
    // With no view attached, the window size matches the last visible size, 960 wide, and not the
    // design's 1080.
    EXPECT_EQ(director().getWinSize(), Size(960, 1920));

    // A reset drops the view.
    director().setOpenGLView(view);
    director().reset();
    EXPECT_EQ(director().getOpenGLView(), nullptr);
    EXPECT_EQ(director().getVisibleSize(), Size(1080, 1920));
}

}  // namespace
