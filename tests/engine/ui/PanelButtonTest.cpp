/*
 * Sends touch sequences to a panel button and checks the events it reports, then checks how its
 * size follows from title, margins and preferred size. The fixture records the button's events and
 * those of a second touch listener behind it in one list, so a test sees both what the button did
 * and whether it let the touch through. Touches are given in scene coordinates, which is why the
 * button's place and size are fixed in the constructor.
 */
#include "support/EngineFixture.h"

#include "engine/app/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/EventTouch.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "engine/text/Label.h"
#include "engine/ui/PanelButton.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using engine::EventTouch;
using engine::Size;
using engine::Vec2;
using engine::ui::PanelButton;
using testing_support::EngineFixture;
using Events = std::vector<std::string>;

// The switch has no default, so a compiler can warn when an enumerator is added without a name;
// "?" is left for values outside the enum.
const char* name(PanelButton::EventType type) {
    switch (type) {
    case PanelButton::EventType::TOUCH_DOWN: return "down";
    case PanelButton::EventType::TOUCH_UP_INSIDE: return "up inside";
    case PanelButton::EventType::TOUCH_UP_OUTSIDE: return "up outside";
    case PanelButton::EventType::TOUCH_CANCEL: return "cancel";
    }
    return "?";
}

// A title-less button of 300 x 200 centred at (540, 960): x 390..690, y 860..1060.
class PanelButtonTest : public EngineFixture {
protected:
    PanelButtonTest() {
        engine::FileUtils::getInstance()->setSearchPaths({"res/iphone6plus/"});
        button = PanelButton::create(engine::Scale9Sprite::create("common-images/empty.png"));
        button->setPreferredSize(Size(300, 200));
        button->setPosition(Vec2(540, 960));
        scene()->addChild(button);
        button->addEventListener([this](engine::Ref* sender, PanelButton::EventType type) {
            EXPECT_EQ(sender, button);
            events.push_back(name(type));
        });
        // This listener shows whether the button kept a touch to itself: "behind" appears in the
        // expected lists just where the button did not take the touch.
        auto* behind = engine::EventListenerTouchOneByOne::create();
        behind->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            events.push_back("behind");
            // Returning false declines the touch, so a sequence adds "behind" once, at its
            // beginning, and not again for moves or the lift.
            return false;
        };
        director().getEventDispatcher()->addEventListenerWithFixedPriority(behind, 1);
    }

    PanelButton* button = nullptr;
    Events events;
};

TEST_F(PanelButtonTest, InsideOutsideAndDisabled) {
    EXPECT_EQ(button->getContentSize(), Size(300, 200));
    EXPECT_EQ(button->getBackground()->getContentSize(), Size(300, 200));
    // inside lies 10 from the left and bottom sides, edge is exactly the top right corner, so the
    // bounds count as inside, and outside is 40 above the top.
    const Vec2 inside(400, 870), edge(690, 1060), outside(540, 1100);
    struct Case {
        const char* what;
        bool enabled;
        // Sent in this order as one sequence. Moves add no event of their own: where the finger is
        // lifted decides between "up inside" and "up outside", so going out and coming back still
        // counts as inside.
        std::vector<std::pair<EventTouch::Phase, Vec2>> touches;
        Events expected;
    } cases[] = {
        {"tap inside", true, {{EventTouch::Phase::Began, inside}, {EventTouch::Phase::Ended, inside}},
         {"down", "up inside"}},
        {"on the edge", true, {{EventTouch::Phase::Began, edge}, {EventTouch::Phase::Ended, edge}},
         {"down", "up inside"}},
        {"lifted outside", true,
         {{EventTouch::Phase::Began, inside}, {EventTouch::Phase::Moved, outside}, {EventTouch::Phase::Ended, outside}},
         {"down", "up outside"}},
        {"back inside", true,
         {{EventTouch::Phase::Began, inside}, {EventTouch::Phase::Moved, outside}, {EventTouch::Phase::Moved, inside},
          {EventTouch::Phase::Ended, inside}},
         {"down", "up inside"}},
        {"cancelled", true, {{EventTouch::Phase::Began, inside}, {EventTouch::Phase::Cancelled, inside}},
         {"down", "cancel"}},
        {"begun outside", true, {{EventTouch::Phase::Began, outside}, {EventTouch::Phase::Ended, inside}}, {"behind"}},
        {"disabled", false, {{EventTouch::Phase::Began, inside}, {EventTouch::Phase::Ended, inside}}, {"behind"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        // Set for each row, since the button is shared and a disabled row would otherwise affect
        // whatever follows it.
        button->setEnabled(c.enabled);
        for (const auto& [phase, point] : c.touches) touch(phase, point);
        EXPECT_EQ(events, c.expected);
        // However the sequence ended, by a lift, a cancel or a refusal, the button must not stay
        // highlighted.
        EXPECT_FALSE(button->isHighlighted());
    }

    events.clear();
    // Enabled again so that the refusal below comes from the hidden scene alone; the button's own
    // visibility is left untouched.
    button->setEnabled(true);
    scene()->setVisible(false);
    tap(inside);
    EXPECT_EQ(events, Events{"behind"});
}

TEST_F(PanelButtonTest, BackgroundFollowsTheTitleWithMarginsOrThePreferredSize) {
    engine::Label* title = engine::Label::createWithTTF("Invite", "res/OpenSans-Bold.ttf", 40);
    ASSERT_NE(title, nullptr);
    // Measured before the button takes the title, so the expected sizes rest on the title alone.
    const Size titleSize = title->getContentSize();
    PanelButton* titled = PanelButton::create(title, engine::Scale9Sprite::create("common-images/empty.png"));
    ASSERT_NE(titled, nullptr);
    EXPECT_TRUE(titled->doesAdjustBackgroundImage());
    const Size adjusted(titleSize.width + 2 * PanelButton::kDefaultHorizontalMargin,
                        titleSize.height + 2 * PanelButton::kDefaultVerticalMargin);
    EXPECT_EQ(titled->getContentSize(), adjusted);
    EXPECT_EQ(title->getPosition(), Vec2(adjusted.width / 2, adjusted.height / 2));

    // New margins take effect at once and count on both sides: 2 * 5 = 10 in width, 2 * 3 = 6 in
    // height.
    titled->setMargins(5, 3);
    EXPECT_EQ(titled->getBackground()->getContentSize(), Size(titleSize.width + 10, titleSize.height + 6));

    titled->setPreferredSize(Size(10, 10));  // smaller than the title: the box still holds the title
    EXPECT_FALSE(titled->doesAdjustBackgroundImage());
    EXPECT_EQ(titled->getBackground()->getContentSize(), Size(10, 10));
    EXPECT_EQ(titled->getContentSize(), titleSize);

    // An empty preferred size stands for none, and the background goes back to following the
    // title.
    titled->setPreferredSize(Size());
    EXPECT_TRUE(titled->doesAdjustBackgroundImage());

    // Without a title and a preferred size the background keeps its own size.
    PanelButton* bare = PanelButton::create(engine::Scale9Sprite::create("common-images/empty.png"));
    // 4 x 4 is the size the background picture brings with it.
    EXPECT_EQ(bare->getContentSize(), Size(4, 4));
    bare->setContentSize(Size(64, 32));
    EXPECT_EQ(bare->getBackground()->getContentSize(), Size(64, 32));
    // A background is required: without one create returns null.
    EXPECT_EQ(PanelButton::create(nullptr), nullptr);

    // A title-less button adjusted to its content is its margins on each side.
    bare->setAdjustBackgroundImage(true);
    // 2 * 70 = 140 and 2 * 20 = 40; the 64 x 32 set earlier plays no part once the background is
    // adjusted.
    bare->setMargins(70, 20);
    EXPECT_EQ(bare->getContentSize(), Size(140, 40));
}

}  // namespace
