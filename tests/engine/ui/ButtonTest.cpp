/*
 * Sends simulated touches to buttons in a scene and checks the reported events, the picture shown,
 * the sizes and the title. The fixture places one button and records its events by name, while a
 * second touch listener behind it notes the touches that the button lets through. Most tests
 * change that one button step by step, so each check builds on the state left by the steps before
 * it. The recorded events and the pass-through flag have to be reset by hand between cases.
 */
#include "support/EngineFixture.h"

#include "engine/app/Director.h"

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/storage/FileUtils.h"
#include "engine/text/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/renderer/Renderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Size;
using engine::Vec2;
using engine::ui::Button;
using engine::ui::TextureResType;
using engine::ui::Widget;
using testing_support::EngineFixture;

// The sizes, touch points and title positions expected below are worked out from these pictures. A
// picture of another size would change them.
const char* const kNormal = "common-images/hs-button.png";  // 620 x 150
const char* const kPressed = "common-images/hs-button-pressed.png";
const char* const kDisabled = "question-screen/ans-button.png";  // 500 x 170

// Turns an event into a word so that a failed comparison prints a readable list. A value outside
// the four cases falls through to "?".
const char* name(Widget::TouchEventType type) {
    switch (type) {
    case Widget::TouchEventType::BEGAN: return "began";
    case Widget::TouchEventType::MOVED: return "moved";
    case Widget::TouchEventType::ENDED: return "ended";
    case Widget::TouchEventType::CANCELED: return "canceled";
    }
    return "?";
}

// A button of 620 x 150 at (320, 480): it covers x 10..630, y 405..555.
class ButtonTest : public EngineFixture {
protected:
    ButtonTest() : EngineFixture(Size(640, 960)) {
        // The picture names are relative, so the search path has to be in place before the button
        // is created from them.
        engine::FileUtils::getInstance()->setSearchPaths({"res/iphone6plus/"});
        button = Button::create(kNormal, kPressed);
        button->setPosition(Vec2(320, 480));
        scene()->addChild(button);
        button->addTouchEventListener([this](engine::Ref* sender, Widget::TouchEventType type) {
            EXPECT_EQ(sender, button);
            events.push_back(name(type));
        });
        // Clicks go to the same list as touch events, which lets the tests check the order too:
        // "ended" comes before "click".
        button->addClickEventListener([this](engine::Ref*) { events.push_back("click"); });

        // Listens after the button, so it hears only what the button does not swallow. Returning
        // false leaves the touch unclaimed: it notes the beginning and takes no further part.
        auto* below = engine::EventListenerTouchOneByOne::create();
        below->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            passedThrough = true;
            return false;
        };
        director().getEventDispatcher()->addEventListenerWithFixedPriority(below, 1);
    }

    static const Vec2 kOn;
    static const Vec2 kOff;

    Button* button = nullptr;
    std::vector<std::string> events;
    bool passedThrough = false;
};

// kOn is the button's centre. kOff has the same x, but its y of 700 lies above the top edge at
// 555.
const Vec2 ButtonTest::kOn(320, 480);
const Vec2 ButtonTest::kOff(320, 700);

TEST_F(ButtonTest, TouchEventKinds) {
    using Events = std::vector<std::string>;
    // The place where the finger is lifted decides the outcome. At (100, 450) it is still inside x
    // 10..630 and y 405..555, so "ended" and "click" follow; at y 700 it is outside and only
    // "canceled" comes. Leaving and returning counts as a tap, while a touch begun outside gives
    // nothing even if it ends on the button.
    struct Case {
        const char* what;
        std::vector<std::pair<engine::EventTouch::Phase, Vec2>> touches;
        Events expected;
    } cases[] = {
        {"tap", {{engine::EventTouch::Phase::Began, kOn}, {engine::EventTouch::Phase::Ended, kOn}},
         Events{"began", "ended", "click"}},
        {"move within",
         {{engine::EventTouch::Phase::Began, kOn}, {engine::EventTouch::Phase::Moved, Vec2(100, 450)},
          {engine::EventTouch::Phase::Ended, Vec2(100, 450)}},
         Events{"began", "moved", "ended", "click"}},
        {"leave and lift outside",
         {{engine::EventTouch::Phase::Began, kOn}, {engine::EventTouch::Phase::Moved, kOff},
          {engine::EventTouch::Phase::Ended, kOff}},
         Events{"began", "moved", "canceled"}},
        {"leave and come back",
         {{engine::EventTouch::Phase::Began, kOn}, {engine::EventTouch::Phase::Moved, kOff},
          {engine::EventTouch::Phase::Moved, kOn}, {engine::EventTouch::Phase::Ended, kOn}},
         Events{"began", "moved", "moved", "ended", "click"}},
        {"cancelled", {{engine::EventTouch::Phase::Began, kOn}, {engine::EventTouch::Phase::Cancelled, kOn}},
         Events{"began", "canceled"}},
        {"begun outside", {{engine::EventTouch::Phase::Began, kOff}, {engine::EventTouch::Phase::Ended, kOn}},
         Events{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        for (const auto& [phase, point] : c.touches) touch(phase, point);
        EXPECT_EQ(events, c.expected);
        // However the touch ended, by tap, by leaving or by cancelling, the pressed state must not
        // stick.
        EXPECT_FALSE(button->isHighlighted());
    }
}

TEST_F(ButtonTest, DisabledHiddenOrTouchlessButtonsLetTouchesThrough) {
    // The lambdas capture nothing, so they convert to plain function pointers. Each undo reverses
    // its arrange, and the next row starts from a working button.
    struct Case {
        const char* what;
        void (*arrange)(Button*);
        void (*undo)(Button*);
    } cases[] = {
        {"disabled", [](Button* b) { b->setEnabled(false); }, [](Button* b) { b->setEnabled(true); }},
        {"hidden", [](Button* b) { b->setVisible(false); }, [](Button* b) { b->setVisible(true); }},
        {"touch off", [](Button* b) { b->setTouchEnabled(false); }, [](Button* b) { b->setTouchEnabled(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        passedThrough = false;
        c.arrange(button);
        tap(kOn);
        EXPECT_TRUE(events.empty());
        EXPECT_TRUE(passedThrough);
        c.undo(button);
        // Reset before the second tap, as the first one has just set it; otherwise the check for
        // swallowing would fail.
        passedThrough = false;
        tap(kOn);
        EXPECT_EQ(events, (std::vector<std::string>{"began", "ended", "click"}));
        EXPECT_FALSE(passedThrough);  // swallowed
    }
    // The loop leaves passedThrough false, so a true value here can only come from this tap.
    button->setSwallowTouches(false);
    tap(kOn);
    EXPECT_TRUE(passedThrough);
}

TEST_F(ButtonTest, PressedAndDisabledLooks) {
    EXPECT_TRUE(button->isTouchEnabled());
    EXPECT_EQ(button->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(button->getContentSize(), Size(620, 150));
    EXPECT_TRUE(button->getRendererNormal()->isVisible());
    EXPECT_FALSE(button->getRendererClicked()->isVisible());

    // With both a pressed picture and the pressed action, the picture is swapped and also
    // enlarged: 1 + 0.2 gives the scale of 1.2 checked while the touch is down.
    button->setPressedActionEnabled(true);
    button->setZoomScale(0.2f);
    touchBegan(kOn);
    EXPECT_FALSE(button->getRendererNormal()->isVisible());
    EXPECT_TRUE(button->getRendererClicked()->isVisible());
    EXPECT_FLOAT_EQ(button->getRendererClicked()->getScale(), 1.2f);
    touchEnded(kOn);
    EXPECT_TRUE(button->getRendererNormal()->isVisible());
    // The pressed picture is hidden again by now, but its scale must return to 1 as well, or the
    // next press would start from an enlarged one.
    EXPECT_FLOAT_EQ(button->getRendererClicked()->getScale(), 1);

    // No pressed picture: the normal one zooms.
    Button* single = Button::create(kNormal);
    // Centred at y 200 this button covers y 125..275, clear of the first one at 405..555, so the
    // touches below reach only this one.
    single->setPosition(Vec2(320, 200));
    scene()->addChild(single);
    touchBegan(Vec2(320, 200));
    EXPECT_TRUE(single->getRendererNormal()->isVisible());
    // The pressed action was never turned on for this button and no zoom was set. Lacking a
    // pressed picture, it still answers a press with the default zoom.
    EXPECT_FLOAT_EQ(single->getRendererNormal()->getScale(), 1 + Button::kDefaultZoomScale);
    touchEnded(Vec2(320, 200));
    EXPECT_FLOAT_EQ(single->getRendererNormal()->getScale(), 1);

    // Disabled: grey without a disabled picture, the picture with one.
    single->setEnabled(false);
    EXPECT_EQ(single->getRendererNormal()->getState(), engine::Scale9Sprite::State::GRAY);
    ASSERT_TRUE(button->loadTextureDisabled(kDisabled));
    button->setEnabled(false);
    EXPECT_TRUE(button->getRendererDisabled()->isVisible());
    EXPECT_FALSE(button->getRendererNormal()->isVisible());
    button->setEnabled(true);
    EXPECT_TRUE(button->getRendererNormal()->isVisible());
    // The grey state must be undone along with the picture, otherwise the enabled button would
    // still look disabled.
    EXPECT_EQ(button->getRendererNormal()->getState(), engine::Scale9Sprite::State::NORMAL);
}

TEST_F(ButtonTest, SizesNineSliceAndSpriteFrames) {
    // Adapting to the picture, a set size is kept aside.
    button->setContentSize(Size(300, 100));
    EXPECT_EQ(button->getContentSize(), Size(620, 150));
    EXPECT_EQ(button->getCustomSize(), Size(300, 100));
    // Nine-slice keeps the size given, and the pictures take it.
    button->setScale9Enabled(true);
    // The insets leave a border of 40 on each side: 40 + 540 + 40 = 620 and 40 + 70 + 40 = 150.
    // That gives the nine slices counted below.
    button->setCapInsets(engine::Rect(40, 40, 540, 70));
    EXPECT_TRUE(button->isScale9Enabled());
    // No size has been set since nine-slice was switched on: the 300 x 100 kept aside earlier
    // takes effect now.
    EXPECT_EQ(button->getContentSize(), Size(300, 100));
    button->setContentSize(Size(700, 200));
    EXPECT_EQ(button->getRendererNormal()->getPreferredSize(), Size(700, 200));
    // The picture sits at the centre of the new size, 700 / 2 and 200 / 2.
    EXPECT_EQ(button->getRendererNormal()->getPosition(), Vec2(350, 100));
    EXPECT_EQ(button->getCapInsetsNormalRenderer(), engine::Rect(40, 40, 540, 70));
    EXPECT_EQ(button->getRendererNormal()->getSlices().size(), 9u);

    // Frames named with the PLIST type are looked up in the frame cache, so the sheet has to be
    // loaded before the button is created.
    ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("common-images/flipscore.plist"));
    Button* framed = Button::create("flipscore-pin.png", "flipscore-left-upper.png", "", TextureResType::PLIST);
    ASSERT_NE(framed, nullptr);
    EXPECT_EQ(framed->getContentSize(), Size(90, 70));
    EXPECT_TRUE(framed->isPressedTextureLoaded());
    EXPECT_FALSE(framed->isDisabledTextureLoaded());

    // Cleared so that the two messages checked below can only come from the failed creations that
    // follow.
    log().clear();
    EXPECT_EQ(Button::create("no-such-frame.png", "", "", TextureResType::PLIST), nullptr);
    EXPECT_EQ(Button::create("common-images/no-such-picture.png"), nullptr);
    EXPECT_TRUE(log().contains("no-such-frame.png"));
    EXPECT_TRUE(log().contains("no-such-picture.png"));
}

TEST_F(ButtonTest, TitleIsALabelAtTheCentre) {
    // The label does not exist until a title property is set, so callers must expect null here,
    // while the text reads as empty.
    EXPECT_EQ(button->getTitleRenderer(), nullptr);
    EXPECT_EQ(button->getTitleText(), "");
    button->setTitleText("Play");
    button->setTitleFontSize(40);
    button->setTitleColor(engine::Color3B(10, 20, 30));
    // Fetched once and used to the end of the test: changing the font must alter this label in
    // place and not replace it.
    engine::Label* title = button->getTitleRenderer();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "Play");
    EXPECT_FLOAT_EQ(title->getSystemFontSize(), 40);
    EXPECT_EQ(title->getTextColor(), engine::Color4B(10, 20, 30, 255));
    // Half of 620 x 150, the centre of the button.
    EXPECT_EQ(title->getPosition(), Vec2(310, 75));
    EXPECT_EQ(button->getTitleText(), "Play");

    // A font file name switches the label to TTF and a system font name switches it back. The size
    // of 40 set earlier must survive the change.
    button->setTitleFontName("res/OpenSans-Bold.ttf");
    EXPECT_EQ(title->getLabelType(), engine::Label::LabelType::TTF);
    EXPECT_FLOAT_EQ(title->getTTFConfig().fontSize, 40);
    button->setTitleFontName("Arial");
    EXPECT_EQ(title->getLabelType(), engine::Label::LabelType::STRING_TEXTURE);

    // A button without a picture takes the title's size.
    Button* bare = Button::create();
    bare->setTitleText("Text only");
    EXPECT_EQ(bare->getContentSize(), bare->getTitleRenderer()->getContentSize());
}

}  // namespace

namespace {

TEST_F(ButtonTest, TitleMayHoldSeveralLines) {
    button->setTitleFontName("res/OpenSans-Bold.ttf");
    button->setTitleFontSize(30);
    button->setTitleText("One");
    const float oneLine = button->getTitleRenderer()->getContentSize().height;
    button->setTitleText("One\nTwo\nThree");
    // Three lines should be about three times as high as one. The factor 2.5 leaves room for line
    // spacing while still ruling out two lines.
    EXPECT_GT(button->getTitleRenderer()->getContentSize().height, 2.5f * oneLine);
    EXPECT_EQ(button->getTitleRenderer()->getPosition(), Vec2(310, 75));  // still centred

    // Runs a frame, since the draw commands read below are those of the last frame.
    step();
    // Without this flag the test would pass when no text was drawn at all, because the loop would
    // then check nothing.
    bool drawn = false;
    for (const auto& command : director().getRenderer()->lastFrameCommands())
        if (command.kind == engine::DrawCommand::Kind::Text) {
            EXPECT_EQ(command.text, "One\nTwo\nThree");
            drawn = true;
        }
    EXPECT_TRUE(drawn);
}

}  // namespace
