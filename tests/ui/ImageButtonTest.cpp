/*
 * Sends touches to image buttons in menus and checks which callbacks run and in what order. Each
 * test button writes its name and the event into one shared list, so a single comparison covers
 * the order, the number of calls and the button that was hit. The cases cover a plain press,
 * overlapping buttons, custom touch areas, a release off the button and a menu limited to a scroll
 * window.
 */
#include "ui/ImageButton.h"
#include "ui/ImageButtonMenu.h"
#include "ui/MenuScrollViewAware.h"

#include "support/EngineFixture.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/FileUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using zv::ImageButton;
using zv::ImageButtonMenu;

// Buttons of a 620 x 150 picture in a menu at the scene's origin.
class ImageButtonTest : public testing_support::EngineFixture {
protected:
    ImageButtonTest() { engine::FileUtils::getInstance()->setSearchPaths({"res/iphone6plus/common-images"}); }

    // Returns a button that is not yet in a menu; the caller must place it in one before touching
    // it. The name is captured by value because the callbacks run after this function has
    // returned.
    ImageButton* button(const std::string& name, const engine::Vec2& centre) {
        ImageButton* made = ImageButton::create();
        made->setNormalImage(engine::Sprite::create("hs-button.png"));
        made->setSelectedImage(engine::Sprite::create("hs-button-pressed.png"));
        made->setPosition(centre);
        made->setCallback([this, name](engine::Ref*) { seen.push_back("click " + name); });
        made->setTouchDownCallback([this, name](engine::Ref*) { seen.push_back("down " + name); });
        made->setTouchUpCallback([this, name](engine::Ref*) { seen.push_back("up " + name); });
        return made;
    }
    // Returns the menu under its own type, so that a caller can go on to use members such as
    // setScrollView. Placing it at the origin makes button centres equal to scene positions.
    template <typename Menu>
    Menu* place(Menu* menu) {
        menu->setPosition(engine::Vec2(0, 0));
        scene()->addChild(menu);
        return menu;
    }

    // Entries stand in the order the callbacks ran; tests clear the list between presses.
    std::vector<std::string> seen;
};

TEST_F(ImageButtonTest, APressCallsDownOnceAndUpOnceAndTheClick) {
    ImageButton* a = button("a", engine::Vec2(400, 400));
    // The null pointer ends the variable list of buttons.
    place(ImageButtonMenu::create(a, nullptr));
    tap(engine::Vec2(400, 400));
    EXPECT_EQ(seen, (std::vector<std::string>{"down a", "up a", "click a"}));
    seen.clear();
    // Calling activate directly runs only the click callback; the up callback is not repeated.
    a->activate();  // again, before any new press
    EXPECT_EQ(seen, std::vector<std::string>{"click a"});
}

TEST_F(ImageButtonTest, TheButtonAddedLastWinsWhereTheyOverlap) {
    ImageButton* a = button("a", engine::Vec2(400, 400));
    ImageButton* b = button("b", engine::Vec2(500, 400));
    place(ImageButtonMenu::create(a, b, nullptr));
    // Button a covers x from 90 to 710 and button b from 190 to 810, so 450 lies on both.
    tap(engine::Vec2(450, 400));
    EXPECT_EQ(seen.front(), "down b");
}

TEST_F(ImageButtonTest, TouchAreaCentredOnTheButton) {
    // A touch area replaces the picture's size for hit testing only when both of its sides are
    // non-zero.
    struct Case {
        engine::Size area;
        float x;  // touched at this x, the button's centre at 400 and 620 wide
        bool hit;
    };
    const Case cases[] = {
        {engine::Size(0, 0), 705, true},       // the content size: 90 .. 710
        {engine::Size(80, 0), 705, true},      // one side zero: still the content size
        {engine::Size(80, 150), 450, false},   // 360 .. 440
        {engine::Size(80, 150), 430, true},
        {engine::Size(800, 150), 790, true},   // 0 .. 800
        {engine::Size(800, 150), 805, false},
    };
    // Each case needs a fresh button and menu. The old menu is removed at the end, or its button
    // could answer the next touch.
    for (const Case& c : cases) {
        seen.clear();
        ImageButton* a = button("a", engine::Vec2(400, 400));
        a->setTouchArea(c.area);
        ImageButtonMenu* menu = place(ImageButtonMenu::create(a, nullptr));
        tap(engine::Vec2(c.x, 400));
        EXPECT_EQ(!seen.empty(), c.hit) << c.area.width << " x " << c.area.height << " at " << c.x;
        menu->removeFromParent();
    }
}

TEST_F(ImageButtonTest, ReleasingAfterMovingOffDeliversNothing) {
    ImageButton* a = button("a", engine::Vec2(400, 400));
    place(ImageButtonMenu::create(a, nullptr));
    touchBegan(engine::Vec2(400, 400));
    // The button reaches from y = 325 to 475, so 900 is far outside it. Neither up nor click
    // follows the release.
    touchMoved(engine::Vec2(400, 900));
    touchEnded(engine::Vec2(400, 900));
    EXPECT_EQ(seen, std::vector<std::string>{"down a"});
}

TEST_F(ImageButtonTest, AMenuInAScrollViewRefusesTouchesOutsideItsWindow) {
    engine::Node* window = engine::Node::create();
    // The window covers y from 300 to 600.
    window->setContentSize(engine::Size(1080, 300));
    window->setPosition(engine::Vec2(0, 300));
    scene()->addChild(window);

    ImageButton* inside = button("inside", engine::Vec2(400, 400));
    ImageButton* below = button("below", engine::Vec2(400, 100));
    auto* menu = place(zv::MenuScrollViewAware::create(inside, below, nullptr));
    menu->setScrollView(window);
    // The touch falls on the middle of the lower button, so only the window can be the reason for
    // its refusal.
    tap(engine::Vec2(400, 100));
    EXPECT_TRUE(seen.empty());
    tap(engine::Vec2(400, 400));
    EXPECT_EQ(seen.front(), "down inside");
}

}  // namespace
