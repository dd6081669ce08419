/*
 * Plays touches on check boxes, radio buttons and sliders and compares the reported events and the
 * final state with tables. The rows of a table run in order on the same widget, so a row's
 * expected result depends on the rows before it; only the record of events is emptied in between.
 * A shared fixture replays lists of touches, and a second one built on it adds a group of three
 * radio buttons. Several steps change the state by code to show which changes report an event.
 */
#include "support/EngineFixture.h"

#include "engine/input/EventTouch.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/FileUtils.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/RadioButton.h"
#include "engine/ui/RadioButtonGroup.h"
#include "engine/ui/Slider.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using engine::Size;
using engine::Vec2;
using engine::EventTouch;
using engine::ui::CheckBox;
using engine::ui::RadioButton;
using engine::ui::RadioButtonGroup;
using engine::ui::Slider;
using testing_support::EngineFixture;
using Events = std::vector<std::string>;
using Touches = std::vector<std::pair<EventTouch::Phase, Vec2>>;

// The touch points below are computed from these sizes, so a picture of another size would move
// the edges the tests rely on.
const char* const kBox = "common-images/toggle-selected-left.png";  // 280 x 110
const char* const kCross = "common-images/fb-logo.png";              // 90 x 90
const char* const kBar = "category-screen/slider-bg.png";            // 900 x 40
const char* const kBall = "powerup-screen/ps-powerup-badge.png";     // 90 x 90

class ChoiceWidgetsTest : public EngineFixture {
protected:
    // Set in the constructor so that the derived fixture can already load pictures by relative
    // name in its own constructor.
    ChoiceWidgetsTest() { engine::FileUtils::getInstance()->setSearchPaths({"res/iphone6plus/"}); }

    // Sends the touches in the order given. It does not clear the record of events, which is left
    // to the caller.
    void play(const Touches& touches) {
        for (const auto& [phase, point] : touches) touch(phase, point);
    }

    Events events;
};

// Whatever is not SELECTED reads as "unselected", so a third kind of event would be reported under
// the wrong word.
const char* name(CheckBox::EventType type) { return type == CheckBox::EventType::SELECTED ? "selected" : "unselected"; }

// A check box of 280 x 110 centred at (540, 960).
TEST_F(ChoiceWidgetsTest, CheckBoxTapsToggleAndReport) {
    CheckBox* box = CheckBox::create(kBox, kCross);
    ASSERT_NE(box, nullptr);
    box->setPosition(Vec2(540, 960));
    scene()->addChild(box);
    box->addEventListener([&](engine::Ref* sender, CheckBox::EventType type) {
        EXPECT_EQ(sender, box);
        events.push_back(name(type));
    });
    // The size comes from the box picture; the cross of 90 x 90 does not affect it.
    EXPECT_EQ(box->getContentSize(), Size(280, 110));
    EXPECT_FALSE(box->isSelected());

    // The box covers x 400..680 and y 905..1015. The first point is inside but off the centre, the
    // second lies above the top edge.
    const Vec2 on(600, 1000), off(540, 1100);
    // The first row selects the box, and the next three must leave it selected without an event.
    // Only the last complete tap turns it off again, so the rows cannot be reordered.
    struct Case {
        const char* what;
        Touches touches;
        Events expected;
        bool selectedAfter;
    } cases[] = {
        {"tap selects", {{EventTouch::Phase::Began, on}, {EventTouch::Phase::Ended, on}}, {"selected"}, true},
        {"lifted outside", {{EventTouch::Phase::Began, on}, {EventTouch::Phase::Moved, off}, {EventTouch::Phase::Ended, off}}, {}, true},
        {"cancelled", {{EventTouch::Phase::Began, on}, {EventTouch::Phase::Cancelled, on}}, {}, true},
        {"begun outside", {{EventTouch::Phase::Began, off}, {EventTouch::Phase::Ended, on}}, {}, true},
        {"tap unselects", {{EventTouch::Phase::Began, on}, {EventTouch::Phase::Ended, on}}, {"unselected"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        play(c.touches);
        EXPECT_EQ(events, c.expected);
        EXPECT_EQ(box->isSelected(), c.selectedAfter);
        // The cross has to follow the state, or the box would show something other than what
        // isSelected returns.
        EXPECT_EQ(box->getRendererFrontCross()->isVisible(), c.selectedAfter);
    }

    events.clear();
    box->setSelected(true);  // by code: no event
    EXPECT_TRUE(events.empty());
    // The box is selected at this point, so a tap that got through would unselect it and report an
    // event. Both are ruled out below.
    box->setEnabled(false);
    tap(on);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(box->isSelected());

    EXPECT_EQ(CheckBox::create("no-such-box.png", kCross), nullptr);
    EXPECT_TRUE(log().contains("no-such-box.png"));
}

// Three radio buttons side by side at x 200, 540, 880 (280 wide), y 960.
class RadioGroupTest : public ChoiceWidgetsTest {
protected:
    // The buttons are 340 apart and 280 wide, which leaves gaps of 60, so a tap hits one button at
    // most. The listener is added last: the selection made when the first button joins the group
    // is not recorded.
    RadioGroupTest() {
        group = RadioButtonGroup::create();
        scene()->addChild(group);
        for (float x : {200.0f, 540.0f, 880.0f}) {
            RadioButton* button = RadioButton::create(kBox, kCross);
            button->setPosition(Vec2(x, 960));
            scene()->addChild(button);
            group->addRadioButton(button);
            buttons.push_back(button);
        }
        group->addEventListener([this](RadioButton* button, int index, RadioButtonGroup::EventType) {
            // The index and the button passed to the listener must name the same member of the
            // group.
            EXPECT_EQ(group->getRadioButtonByIndex(index), button);
            events.push_back(std::to_string(index));
        });
    }

    // Reads the state from the buttons themselves, not from the group, so a test can tell when the
    // two disagree.
    std::vector<bool> selection() const {
        std::vector<bool> out;
        for (RadioButton* button : buttons) out.push_back(button->isSelected());
        return out;
    }

    RadioButtonGroup* group = nullptr;
    // Plain pointers that stay valid because the scene holds the buttons as children, even after
    // one has left the group.
    std::vector<RadioButton*> buttons;
};

TEST_F(RadioGroupTest, OneSelectedByTapOrIndexAndOneEventPerChange) {
    EXPECT_EQ(group->getSelectedButtonIndex(), 0);  // the first one added
    EXPECT_EQ(group->getNumberOfRadioButtons(), 3u);

    // An event is due only when the selection changes: tapping the third button again or repeating
    // index 1 reports nothing. Indexes 3 and -1 lie outside 0..2 and leave the selection as it
    // was. The silent setter changes it from 1 to 0 with no event.
    struct Case {
        const char* what;
        std::function<void()> act;
        Events expected;
        int selected;
    } cases[] = {
        {"tap the third", [&] { tap(Vec2(880, 960)); }, {"2"}, 2},
        {"tap it again", [&] { tap(Vec2(880, 960)); }, {}, 2},
        {"index 1", [&] { group->setSelectedButton(1); }, {"1"}, 1},
        {"index 1 again", [&] { group->setSelectedButton(1); }, {}, 1},
        {"bad index", [&] { group->setSelectedButton(3); }, {}, 1},
        {"negative index", [&] { group->setSelectedButton(-1); }, {}, 1},
        {"without event", [&] { group->setSelectedButtonWithoutEvent(0); }, {}, 0},
        {"lifted outside", [&] {
             touchBegan(Vec2(540, 960));
             // At y 1200 the finger is far above the button's top edge at 1015, so lifting it
             // there selects nothing.
             touchMoved(Vec2(540, 1200));
             touchEnded(Vec2(540, 1200));
         }, {}, 0},
        {"tap the second", [&] { tap(Vec2(540, 960)); }, {"1"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        c.act();
        EXPECT_EQ(events, c.expected);
        EXPECT_EQ(group->getSelectedButtonIndex(), c.selected);
        // Exactly one entry is true. For index 2 the buttons must read false, false, true, which
        // also shows that the previous one was turned off.
        std::vector<bool> expected(3, false);
        expected[static_cast<size_t>(c.selected)] = true;
        EXPECT_EQ(selection(), expected);
    }
    EXPECT_TRUE(log().contains("RadioButtonGroup: no button at index 3 of 3; ignored"));
    EXPECT_TRUE(log().contains("RadioButtonGroup: no button at index -1 of 3; ignored"));
}

TEST_F(RadioGroupTest, RemovingTheSelectedButtonSelectsAnotherUnlessNoneIsAllowed) {
    group->setSelectedButton(2);
    // The selected button leaves, so the group falls back to index 0, while the removed one must
    // lose both its selection and its link to the group.
    group->removeRadioButton(buttons[2]);
    EXPECT_FALSE(buttons[2]->isSelected());
    EXPECT_EQ(buttons[2]->getGroup(), nullptr);
    EXPECT_EQ(group->getSelectedButtonIndex(), 0);

    // Now the group may be empty-handed: removing the selected first button gives index -1,
    // although the middle button is still a member.
    group->setAllowedNoSelection(true);
    group->removeRadioButton(buttons[0]);
    EXPECT_EQ(group->getSelectedButtonIndex(), -1);
    // A button out of the group selects itself alone.
    events.clear();
    // This point is on the removed third button, which is still in the scene and still takes
    // touches.
    tap(Vec2(880, 960));
    EXPECT_TRUE(buttons[2]->isSelected());
    EXPECT_TRUE(events.empty());
}

const char* name(Slider::EventType type) {
    switch (type) {
    case Slider::EventType::ON_PERCENTAGE_CHANGED: return "changed";
    case Slider::EventType::ON_SLIDEBALL_DOWN: return "down";
    case Slider::EventType::ON_SLIDEBALL_UP: return "up";
    case Slider::EventType::ON_SLIDEBALL_CANCEL: return "cancel";
    }
    return "?";
}

// A slider of 900 x 40 with its left end at x 90, centred on y 960.
TEST_F(ChoiceWidgetsTest, SliderTapsAndDragsSetTheClampedPercent) {
    Slider* slider = Slider::create(kBar, kBall);
    ASSERT_NE(slider, nullptr);
    // With the anchor at the left end, x 90 stands for 0 percent and x 990 for 100, which keeps
    // the sums below simple.
    slider->setAnchorPoint(Vec2(0, 0.5f));
    slider->setPosition(Vec2(90, 960));
    scene()->addChild(slider);
    std::vector<std::pair<std::string, int>> seen;
    // Stores the percent as it is at the moment of the call, so the list also shows whether an
    // event came before or after the value changed.
    slider->addEventListener([&](engine::Ref*, Slider::EventType type) { seen.emplace_back(name(type), slider->getPercent()); });
    EXPECT_EQ(slider->getContentSize(), Size(900, 40));
    ASSERT_NE(slider->getSlidBallRenderer(), nullptr);
    EXPECT_EQ(slider->getSlidBallRenderer()->getPosition(), Vec2(0, 20));

    using Seen = std::vector<std::pair<std::string, int>>;
    // The percent is (x - 90) / 900. At x 315 that is 225 / 900 = 25, at 540 it is 50, at 91 it is
    // about 0.1 and becomes 0, and 2000 is held at 100. "down" still carries the old value, and
    // "changed" follows with the new one. A cancelled touch keeps the value it has set.
    struct Case {
        const char* what;
        Touches touches;
        Seen expected;
        int percent;
    } cases[] = {
        {"tap at a quarter", {{EventTouch::Phase::Began, Vec2(315, 960)}, {EventTouch::Phase::Ended, Vec2(315, 960)}},
         {{"down", 0}, {"changed", 25}, {"up", 25}}, 25},
        {"drag past the right end",
         {{EventTouch::Phase::Began, Vec2(315, 965)}, {EventTouch::Phase::Moved, Vec2(540, 965)},
          {EventTouch::Phase::Moved, Vec2(2000, 965)}, {EventTouch::Phase::Ended, Vec2(2000, 965)}},
         {{"down", 25}, {"changed", 50}, {"changed", 100}, {"up", 100}}, 100},
        {"cancelled at the left end",
         {{EventTouch::Phase::Began, Vec2(91, 960)}, {EventTouch::Phase::Cancelled, Vec2(91, 960)}},
         {{"down", 100}, {"changed", 0}, {"cancel", 0}}, 0},
        {"begun off the bar", {{EventTouch::Phase::Began, Vec2(540, 1100)}, {EventTouch::Phase::Ended, Vec2(540, 960)}},
         {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        seen.clear();
        play(c.touches);
        EXPECT_EQ(seen, c.expected);
        EXPECT_EQ(slider->getPercent(), c.percent);
    }

    slider->setPercent(140);
    EXPECT_EQ(slider->getPercent(), 100);
    // The ball follows the clamped value: at 100 percent it stands at the bar's full width of 900,
    // halfway up its height of 40.
    EXPECT_EQ(slider->getSlidBallRenderer()->getPosition(), Vec2(900, 20));
    slider->setPercent(-3);
    EXPECT_EQ(slider->getPercent(), 0);

    seen.clear();
    slider->setTouchEnabled(false);
    // A tap in the middle would set 50 if it were accepted, so the 0 checked below shows that it
    // was ignored.
    tap(Vec2(540, 960));
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(slider->getPercent(), 0);
}

TEST_F(ChoiceWidgetsTest, SliderShowsItsPressedAndDisabledBallsWhenItHasThem) {
    Slider* plain = Slider::create(kBar, kBall);
    ASSERT_NE(plain, nullptr);
    // This slider is never added to the scene: the change of look must come from setEnabled itself
    // and not from drawing a frame.
    plain->setEnabled(false);
    EXPECT_TRUE(plain->getSlidBallNormalRenderer()->isVisible());  // no disabled ball: the normal one

    Slider* slider = Slider::create(kBar, kBall);
    // The cross serves as the pressed ball and the box as the disabled one. Any two pictures would
    // do, since only the visibility is checked.
    ASSERT_TRUE(slider->loadSlidBallTextures("", kCross, kBox));
    slider->setPosition(Vec2(540, 960));
    scene()->addChild(slider);
    touchBegan(Vec2(540, 960));
    // Checked while the touch is still down, because lifting it brings the normal ball back. Only
    // one ball may show at a time.
    EXPECT_TRUE(slider->getSlidBallPressedRenderer()->isVisible());
    EXPECT_FALSE(slider->getSlidBallNormalRenderer()->isVisible());
    touchEnded(Vec2(540, 960));
    EXPECT_TRUE(slider->getSlidBallNormalRenderer()->isVisible());
    slider->setEnabled(false);
    EXPECT_TRUE(slider->getSlidBallDisabledRenderer()->isVisible());
    EXPECT_FALSE(slider->getSlidBallNormalRenderer()->isVisible());
    EXPECT_FALSE(slider->loadSlidBallTexturePressed("missing-ball.png"));
}

}  // namespace
