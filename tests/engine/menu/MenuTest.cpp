/*
 * Checks the engine's menus from touch to callback. The fixture puts a menu with two image items
 * in the scene and a listener behind it that records what the menu lets through. Touches go in at
 * screen positions, and the tests look at the selected item, the tracking state, the names in
 * activated and the phases in passedThrough. Further tests cover layout, custom hit areas, items
 * built from sprite frames, and label and toggle items.
 */
#include "support/EngineFixture.h"

#include "engine/app/Director.h"

#include "engine/app/Camera.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/storage/FileUtils.h"
#include "engine/text/Label.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuItemImage.h"
#include "engine/menu/MenuItemLabel.h"
#include "engine/menu/MenuItemToggle.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/input/Touch.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using engine::Menu;
using engine::MenuItem;
using engine::MenuItemImage;
using engine::Ref;
using engine::Size;
using engine::Vec2;
using testing_support::EngineFixture;

const char* const kNormal = "question-screen/top-q-current.png";  // 64 x 64
const char* const kSelected = "question-screen/top-q-right.png";
const char* const kDisabled = "question-screen/top-q-inactive.png";

// The menu stands at the screen's centre (320, 480); `top` at (0, 100) in
// it and `bottom` at (0, -100).
class MenuTest : public EngineFixture {
public:
    MenuTest() : EngineFixture(Size(640, 960)) {
        // Must come before the items are created, since their image names are relative to this
        // path.
        engine::FileUtils::getInstance()->setSearchPaths({"res/iphone6plus/"});
        top = item("top");
        bottom = item("bottom");
        // The null pointer marks the end of the variable argument list and has to be there.
        menu = Menu::create(top, bottom, nullptr);
        top->setPosition(Vec2(0, 100));
        bottom->setPosition(Vec2(0, -100));
        scene()->addChild(menu);

        // Whatever the menu lets through.
        auto* below = engine::EventListenerTouchOneByOne::create();
        below->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            passedThrough.push_back("began");
            // Claiming the touch is what makes the moves and the end arrive here too. Without it a
            // touch let through by the menu would show up as "began" alone.
            return true;
        };
        below->onTouchMoved = [this](engine::Touch*, engine::Event*) { passedThrough.push_back("moved"); };
        below->onTouchEnded = [this](engine::Touch*, engine::Event*) { passedThrough.push_back("ended"); };
        // Priority 1 comes after the scene graph, so this listener gets a touch only if the menu
        // has not swallowed it.
        director().getEventDispatcher()->addEventListenerWithFixedPriority(below, 1);
    }

    MenuItemImage* item(const std::string& name) {
        // The callback holds its own copy of the name, and appends it to activated each time the
        // item fires.
        return MenuItemImage::create(kNormal, kSelected, kDisabled, [this, name](Ref*) { activated.push_back(name); });
    }

    static const Vec2 kTop;
    static const Vec2 kBottom;
    static const Vec2 kNowhere;

    MenuItemImage* top = nullptr;
    MenuItemImage* bottom = nullptr;
    Menu* menu = nullptr;
    std::vector<std::string> activated;
    std::vector<std::string> passedThrough;
};

// The first point is the centre of top: (320, 480) plus (0, 100). The second lies 10 to the right
// of and 10 below the centre of bottom at (320, 380), still within the half size of 32. The third
// is far from both items.
const Vec2 MenuTest::kTop(320, 580);
const Vec2 MenuTest::kBottom(330, 370);
const Vec2 MenuTest::kNowhere(100, 100);

TEST_F(MenuTest, DefaultsThatPlacementsRelyOn) {
    EXPECT_EQ(menu->getPosition(), Vec2(320, 480));
    // With the anchor point ignored, the position is where the menu's own origin lies. Item
    // positions therefore count from the centre of the screen, although the menu is as large as
    // the screen.
    EXPECT_TRUE(menu->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(menu->getContentSize(), Size(640, 960));
    EXPECT_TRUE(menu->isEnabled());
    EXPECT_EQ(menu->getState(), Menu::State::WAITING);
    EXPECT_EQ(top->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(top->getContentSize(), Size(64, 64));
    EXPECT_EQ(top->getNormalImage()->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(Menu::create()->getChildrenCount(), 0u);
    // A null first argument ends the list at once and gives an empty menu.
    EXPECT_EQ(Menu::create(nullptr)->getChildrenCount(), 0u);
}

TEST_F(MenuTest, TapActivatesOnceAndShowsTheSelectedImageMeanwhile) {
    touchBegan(kTop);
    EXPECT_EQ(menu->getState(), Menu::State::TRACKING_TOUCH);
    EXPECT_TRUE(top->isSelected());
    EXPECT_FALSE(top->getNormalImage()->isVisible());
    EXPECT_TRUE(top->getSelectedImage()->isVisible());
    // Pressing only selects the item. The callback has to wait until the finger is lifted over it.
    EXPECT_TRUE(activated.empty());
    touchEnded(kTop);
    EXPECT_EQ(activated, std::vector<std::string>{"top"});
    EXPECT_FALSE(top->isSelected());
    EXPECT_TRUE(top->getNormalImage()->isVisible());
    EXPECT_EQ(menu->getState(), Menu::State::WAITING);
    // The menu swallowed the whole touch.
    EXPECT_TRUE(passedThrough.empty());

    tap(kBottom);
    EXPECT_EQ(activated, (std::vector<std::string>{"top", "bottom"}));
}

TEST_F(MenuTest, BeganIsRefusedWhenTheMenuCannotTakeIt) {
    struct Case {
        const char* what;
        std::function<void(MenuTest&)> arrange;
    } cases[] = {
        {"menu disabled", [](MenuTest& t) { t.menu->setEnabled(false); }},
        {"menu hidden", [](MenuTest& t) { t.menu->setVisible(false); }},
        {"an ancestor hidden",
         [](MenuTest& t) {
             engine::Node* holder = engine::Node::create();
             // The extra reference keeps the menu alive between leaving the scene and being
             // adopted by the holder, as the removal gives up the reference held by its parent.
             t.menu->retain();
             t.menu->removeFromParentAndCleanup(false);
             holder->addChild(t.menu);
             t.menu->release();
             t.scene()->addChild(holder);
             holder->setVisible(false);
         }},
        {"item disabled", [](MenuTest& t) { t.top->setEnabled(false); }},
        {"item hidden", [](MenuTest& t) { t.top->setVisible(false); }},
        {"no item there", [](MenuTest&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MenuTest& self = *this;
        c.arrange(self);
        // One case needs a point without an item. The others touch top, so that the arranged state
        // is the reason for the refusal.
        const Vec2 where = std::string(c.what) == "no item there" ? kNowhere : kTop;
        tap(where);
        EXPECT_TRUE(activated.empty());
        EXPECT_FALSE(top->isSelected());
        // A refused touch must pass whole to the listener behind. A tap has no moves, hence just
        // these two phases.
        EXPECT_EQ(passedThrough, (std::vector<std::string>{"began", "ended"}));
        // Back to a usable menu for the next case.
        passedThrough.clear();
        menu->setEnabled(true);
        menu->setVisible(true);
        top->setEnabled(true);
        top->setVisible(true);
        // Applies after the case with the hidden ancestor: the menu is moved back to the scene and
        // its holder discarded, with the same extra reference around the move.
        if (menu->getParent() != scene()) {
            menu->retain();
            engine::Node* holder = menu->getParent();
            menu->removeFromParentAndCleanup(false);
            holder->removeFromParent();
            scene()->addChild(menu);
            menu->release();
        }
        // Proves that the menu works again. Otherwise a menu left unusable by one case would let
        // the following cases pass for the wrong reason.
        tap(kTop);
        EXPECT_EQ(activated, std::vector<std::string>{"top"});
        activated.clear();
        passedThrough.clear();
    }
}

TEST_F(MenuTest, MovesReselectAndTheEndActivatesTheItemUnderTheFinger) {
    touchBegan(kTop);
    touchMoved(kBottom);
    EXPECT_FALSE(top->isSelected());
    EXPECT_TRUE(bottom->isSelected());
    // Off all items the selection is cleared, but the menu keeps tracking the touch, so coming
    // back to an item selects it again.
    touchMoved(kNowhere);
    EXPECT_FALSE(bottom->isSelected());
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
    touchMoved(kBottom);
    EXPECT_TRUE(bottom->isSelected());
    touchEnded(kBottom);
    EXPECT_EQ(activated, std::vector<std::string>{"bottom"});
    // The moves are swallowed as well, even those made while no item was under the finger.
    EXPECT_TRUE(passedThrough.empty());

    // Moving off and lifting elsewhere activates nothing.
    touchBegan(kTop);
    touchMoved(kNowhere);
    touchEnded(kNowhere);
    EXPECT_EQ(activated, std::vector<std::string>{"bottom"});
    EXPECT_FALSE(top->isSelected());
    EXPECT_EQ(menu->getState(), Menu::State::WAITING);
}

TEST_F(MenuTest, CancelledUnselectsWithoutActivating) {
    touchBegan(kTop);
    touchCancelled(kTop);
    EXPECT_FALSE(top->isSelected());
    EXPECT_TRUE(activated.empty());
    EXPECT_EQ(menu->getState(), Menu::State::WAITING);
    // Leaving the scene while tracking unselects too.
    touchBegan(kBottom);
    // The test still reads the menu and its item after the removal, so it needs a reference of its
    // own until then.
    menu->retain();
    menu->removeFromParentAndCleanup(false);
    EXPECT_FALSE(bottom->isSelected());
    EXPECT_EQ(menu->getState(), Menu::State::WAITING);
    menu->release();
}

TEST_F(MenuTest, OverlappingItemsTheOneAddedLastWinsAndRemovalIsSafe) {
    MenuItemImage* over = item("over");
    // The item spans x from 298 to 362 on the screen and top spans 288 to 352, so the touch at x =
    // 320 hits both.
    over->setPosition(Vec2(10, 100));
    menu->addChild(over);
    tap(kTop);
    EXPECT_EQ(activated, std::vector<std::string>{"over"});

    // An item removed while pressed is no longer activated.
    touchBegan(kTop);
    // The pressed item disappears before the finger is lifted. The menu must forget it, and must
    // not activate top underneath in its place.
    over->removeFromParent();
    touchEnded(kTop);
    EXPECT_EQ(activated, std::vector<std::string>{"over"});

    // An activation that removes the menu.
    top->setCallback([this](Ref*) { menu->removeFromParent(); });
    tap(kTop);
    EXPECT_EQ(menu->getParent(), nullptr);
}

// A subclass that widens the hit area of its items, as game menus do.
class WideMenu : public Menu {
public:
    static WideMenu* create(MenuItem* item) {
        auto* menu = new WideMenu();
        return engine::finishCreate(menu, menu->initWithArray({item}));
    }

protected:
    MenuItem* getItemForTouch(engine::Touch* touch, const engine::Camera* camera) override {
        for (engine::Node* child : getChildren()) {
            auto* item = dynamic_cast<MenuItem*>(child);
            const Size size = item->getContentSize();
            // The rectangle is in the item's own coordinates and adds 100 on each side: for an
            // item of 64 by 64 it runs from -100 to 164 both ways.
            const engine::Rect wide(-100, -100, size.width + 200, size.height + 200);
            if (engine::Camera::isScreenPointInRect(touch->getLocation(), camera, item->getWorldToNodeTransform(),
                                                    wide, nullptr))
                return item;
        }
        return nullptr;
    }
};

TEST_F(MenuTest, SubclassesChooseTheItemForATouch) {
    MenuItemImage* wideItem = item("wide");
    WideMenu* wide = WideMenu::create(wideItem);
    wide->setPosition(Vec2(100, 100));
    scene()->addChild(wide);
    // The item is centred on the menu's origin at (100, 100), so its right edge is at 132. The tap
    // at 222 is 90 beyond that, outside the item itself but inside the margin of 100.
    tap(Vec2(100 + 32 + 90, 100));
    EXPECT_EQ(activated, std::vector<std::string>{"wide"});
}

TEST_F(MenuTest, AlignsItemsByTheirScaledSizes) {
    bottom->setScale(0.5f);
    menu->alignItemsVerticallyWithPadding(10);
    // Heights 64 and 32 with 10 between: 106 in all, centred on the origin.
    EXPECT_EQ(top->getPosition(), Vec2(0, 21));
    // The column reaches from 53 down to -53. The centre of top is 53 - 32 = 21, and that of
    // bottom is -53 + 16 = -37.
    EXPECT_EQ(bottom->getPosition(), Vec2(0, -37));
    // The default padding comes out as 5: widths of 64, 5 and 32 make 101, so the row runs from
    // -50.5 to 50.5. The centres are -50.5 + 32 = -18.5 and 50.5 - 16 = 34.5.
    menu->alignItemsHorizontally();
    EXPECT_EQ(top->getPosition(), Vec2(-18.5f, 0));
    EXPECT_EQ(bottom->getPosition(), Vec2(34.5f, 0));
}

TEST_F(MenuTest, ImagesFromSpriteFrameNames) {
    // The frames must be in the cache before an item can be created from their names, so the test
    // stops here if loading fails.
    ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("common-images/flipscore.plist"));
    MenuItemImage* framed = MenuItemImage::createWithSpriteFrameNames("flipscore-pin.png", "flipscore-left-upper.png",
                                                                      "", nullptr);
    ASSERT_NE(framed, nullptr);
    EXPECT_EQ(framed->getContentSize(), Size(90, 70));
    EXPECT_EQ(framed->getDisabledImage(), nullptr);
    framed->setEnabled(false);
    EXPECT_TRUE(framed->getNormalImage()->isVisible());  // no disabled image: the normal one

    // An item without images is valid. It takes its size from the frame that is set afterwards.
    MenuItemImage* empty = MenuItemImage::create();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getNormalImage(), nullptr);
    empty->setNormalSpriteFrame(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("flipscore-pin.png"));
    EXPECT_EQ(empty->getContentSize(), Size(90, 70));

    // Emptied so that the message found below must come from the failed creation. A missing normal
    // image gives no item at all, not an empty one.
    log().clear();
    EXPECT_EQ(MenuItemImage::create("question-screen/none.png", kSelected), nullptr);
    EXPECT_TRUE(log().contains("none.png"));
}

TEST_F(MenuTest, LabelItemsAndToggles) {
    engine::Label* text = engine::Label::createWithSystemFont("Back", "Arial", 30);
    auto* back = engine::MenuItemLabel::create(text, [this](Ref*) { activated.push_back("back"); });
    EXPECT_EQ(back->getContentSize(), text->getContentSize());
    EXPECT_EQ(text->getAnchorPoint(), Vec2(0, 0));
    // The colour is set before disabling, because the item has to remember it and put it back when
    // it is enabled again.
    text->setColor(engine::Color3B(10, 20, 30));
    back->setEnabled(false);
    EXPECT_EQ(text->getColor(), back->getDisabledColor());
    back->setEnabled(true);
    EXPECT_EQ(text->getColor(), engine::Color3B(10, 20, 30));
    back->setString("Go back now");
    EXPECT_EQ(back->getContentSize(), text->getContentSize());

    menu->addChild(back);
    back->setPosition(Vec2(0, 300));
    // The item is at (0, 300) in a menu whose origin is (320, 480), which gives this point on the
    // screen.
    touchBegan(Vec2(320, 780));
    // The zoom is animated, so time has to pass before the scale reaches its target. After the
    // release it is back at 1 without any further time.
    advance(0.2);
    EXPECT_FLOAT_EQ(back->getScale(), engine::MenuItemLabel::kZoomFactor);
    touchEnded(Vec2(320, 780));
    EXPECT_FLOAT_EQ(back->getScale(), 1);
    EXPECT_EQ(activated, std::vector<std::string>{"back"});

    // Starts with a value that is no index of the toggle, so the checks show that the callback
    // really ran.
    unsigned seen = 99;
    engine::MenuItemToggle* toggle = engine::MenuItemToggle::createWithCallback(
        [&seen](Ref* sender) { seen = static_cast<engine::MenuItemToggle*>(sender)->getSelectedIndex(); },
        MenuItemImage::create(kNormal, kSelected), MenuItemImage::create(kSelected, kNormal), nullptr);
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
    EXPECT_EQ(toggle->getContentSize(), Size(64, 64));
    // The toggle moves on to the next item before it calls back, so the callback already sees
    // index 1. With two items the second activation wraps round to 0.
    toggle->activate();
    EXPECT_EQ(seen, 1u);
    toggle->activate();
    EXPECT_EQ(seen, 0u);
    // Only the current item is attached as a child; the other one is kept out of the tree until
    // its turn.
    EXPECT_EQ(toggle->getChildrenCount(), 1u);
}

}  // namespace
