/*
 * Checks the first screens a player meets: the loading screen with its hourglass, the easy start
 * screen with its two buttons, and a layout test screen. Views are examined alone after
 * initWidgets(), on the root through addScreen(), or by way of a real transition. Button taps pass
 * through a controller and a scenario and come out as events on the bus, which the fixture records
 * in order. The bus is shared by the whole process, so the fixture must take its subscriptions
 * back.
 */
#include "screens/startscreens/EasyStartScreenCtrl.h"
#include "screens/startscreens/EasyStartScreenScenario.h"
#include "screens/startscreens/EasyStartScreenView.h"
#include "screens/startscreens/EmptyScreenView.h"
#include "screens/states/EmptyState.h"
#include "screens/startscreens/LoadingScreenCtrl.h"
#include "screens/startscreens/LoadingScreenScenario.h"
#include "screens/startscreens/LoadingScreenView.h"

#include "OverlayFixture.h"

#include "core/events/EventBus.h"
#include "engine/actions/ActionManager.h"
#include "engine/text/Label.h"
#include "engine/scene/Sprite.h"
#include "ui/UIHelper.h"
#include "ui/CommonButton.h"
#include "ui/Hourglass.h"
#include "ui/LabelRichTTF.h"
#include "app/root/AppScreenView.h"
#include "app/root/AppScreenViewCtrls.h"
#include "app/root/AppScreenStates.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Vec2;

constexpr double kFrame = testing_support::EngineHarness::kFrame;

// The root screen with the bus events the start screens publish.
class StartScreensTest : public screens_testing::OverlayFixture {
protected:
    StartScreensTest() {
        for (const char* name : {"game.single.setup", "game.single.start", "auth.requestLogin",
                                 "screens.makeTransition", "screens.makeTransition.begun"}) {
            // Each id is stored with its event name, because unsubscribe() needs both.
            subscriptions.emplace_back(name, zv::EventBus::instance()->subscribe(name, [this](const zv::Event& event) {
                std::string line = event.getName();
                // A transition request is recorded with its target, for example
                // "screens.makeTransition PlayAFriendScreenState". The other events are recorded
                // by name alone.
                if (event.getName() == "screens.makeTransition") line += " " + event.getData()["to"].getString();
                events.push_back(line);
            }));
        }
    }
    // The callbacks capture `this` and the bus outlives the fixture, so one left behind would
    // write into a destroyed object.
    ~StartScreensTest() override {
        for (auto& [name, id] : subscriptions) zv::EventBus::instance()->unsubscribe(id, name);
    }

    // Puts a screen up without a transition. The order counts: widgets must exist before they are
    // added and positioned, and the controller gets the view once it is complete.
    void addScreen(zv::ScreenView& view, zv::ScreenCtrl& ctrl) {
        view.initWidgets();
        view.getScreenWidgets().addToScreen(root);
        view.setPositions();
        ctrl.init(&view);
    }
    // Expected height of the tagline, right below the logo at the top edge. With a logo 200 high,
    // a label 50 high and scale 1, it would be 1920 - 200 - 50 = 1670.
    float tagY(const engine::Label* label) const {
        // Created only to be measured; it never joins the scene.
        engine::Sprite* logo = engine::Sprite::create("header-logo.png");
        const float s = root->getBackgroundScale().x;
        return 1920 - logo->getContentSize().height * s - label->getContentSize().height * label->getScale();
    }

    zv::AppScreenView& views = root->getViews();
    zv::AppScreenViewCtrls& ctrls = root->getCtrls();
    std::vector<std::pair<std::string, int64_t>> subscriptions;
    std::vector<std::string> events;
};

TEST_F(StartScreensTest, TheLoadingScreenHasItsHourglassUnderTheTagline) {
    zv::LoadingScreenView& view = views.loadingScreenView;
    view.initWidgets();
    const auto& tool = view.getScreenWidgets();
    ASSERT_EQ(2u, tool.getNodes().size());
    EXPECT_EQ(view.getHourglassHolder(), tool.getNodes()[0]);
    EXPECT_EQ((std::vector<Vec2>{Vec2(540, 960), tool.getNodes()[1]->getPosition()}), tool.getPositions());
    EXPECT_EQ((std::vector<float>{0, 1}), tool.getScales());
    // The holder starts at zero size; the incoming transition is what makes the hourglass visible.
    EXPECT_EQ(0.0f, view.getHourglassHolder()->getScale());
    EXPECT_EQ(view.getHourglassHolder(), view.getHourglass()->getParent());
    auto* tagline = dynamic_cast<engine::Label*>(tool.getNodes()[1]);
    ASSERT_NE(nullptr, tagline);
    EXPECT_EQ("the guilt-free addiction", tagline->getString());
    EXPECT_EQ(root->getBackgroundScale().x, tagline->getScale());
    EXPECT_EQ(Vec2(540, tagY(tagline)), tagline->getPosition());
    // The widgets were never added to the root, so the test clears them itself.
    view.getScreenWidgets().clear();
}

TEST_F(StartScreensTest, TheLoadingControllerRunsAndStopsTheHourglass) {
    zv::LoadingScreenCtrl& ctrl = ctrls.loadingScreenCtrl;
    // Both calls come before the controller has been given its view and must do nothing harmful.
    ctrl.stopBusyAnimation();
    ctrl.runBusyAnimation();
    addScreen(views.loadingScreenView, ctrl);
    zv::Hourglass* hourglass = views.loadingScreenView.getHourglass();
    EXPECT_EQ(5000, hourglass->getDuration());
    engine::Sprite* sprite = hourglass->getHourglassSprite();
    ctrl.runBusyAnimation();
    advance(12.0);
    // One action after 12 seconds means that the animation repeats instead of ending, and that
    // calling run again has not stacked a second one.
    EXPECT_EQ(1u, sprite->getNumberOfRunningActions());
    ctrl.stopBusyAnimation();
    const engine::SpriteFrame* frozen = sprite->getSpriteFrame();
    advance(1.0);
    EXPECT_EQ(frozen, sprite->getSpriteFrame());
    root->removeScreenView(views.loadingScreenView);
    // The view's widgets are gone by now, and stopping must still be harmless.
    ctrl.stopBusyAnimation();
}

TEST_F(StartScreensTest, TheHourglassGrowsAsTheLoadingScreenComesIn) {
    zv::LoadingScreenScenario scenario;
    ASSERT_TRUE(root->makeTransition("LoadingScreenState"));
    // The transition builds the screen at once, so the holder exists before any frame has passed.
    engine::Node* holder = views.loadingScreenView.getHourglassHolder();
    ASSERT_NE(nullptr, holder);
    EXPECT_EQ(0.0f, holder->getScale());
    // Halfway through the half-second entry, so the scale must lie strictly between its two ends.
    advance(0.25);
    EXPECT_GT(holder->getScale(), 0.0f);
    EXPECT_LT(holder->getScale(), 1.0f);
    advance(0.25 + 2 * kFrame);
    EXPECT_EQ(1.0f, holder->getScale());
}

TEST_F(StartScreensTest, HideHourglassOnlyOnTheLoadingScreen) {
    zv::LoadingScreenScenario scenario;
    ASSERT_TRUE(root->makeTransition("LoadingScreenState"));
    advance(1.0);
    ASSERT_EQ("LoadingScreenState", root->getCurrentState()->getId());
    zv::Hourglass* hourglass = views.loadingScreenView.getHourglass();
    ctrls.loadingScreenCtrl.runBusyAnimation();

    // Another screen current: the hourglass is left alone.
    zv::ScreenState* loading = root->getCurrentState();
    // Changes only the current state. The loading view stays built, so the state alone decides
    // whether the event is obeyed.
    root->setCurrentState(&root->getPossibleStates().emptyState);
    zv::EventBus::instance()->publish("loadingScreen.hideHourglass");
    // Longer than the one-second hide, so a hide started by mistake would be over and would show
    // in the scale.
    advance(1.1);
    EXPECT_EQ(1.0f, hourglass->getHourglassSprite()->getScale());
    EXPECT_EQ(1u, hourglass->getHourglassSprite()->getNumberOfRunningActions());

    root->setCurrentState(loading);
    zv::EventBus::instance()->publish("loadingScreen.hideHourglass");
    advance(1.0 + 2 * kFrame);
    // Hiding shrinks the sprite to nothing and fades the background out over the same second.
    EXPECT_EQ(0.0f, hourglass->getHourglassSprite()->getScale());
    EXPECT_EQ(0, hourglass->getBackground()->getOpacity());
}

TEST_F(StartScreensTest, EasyStartShowsTwoButtonsAndTheTaglineOnce) {
    zv::EasyStartScreenView& view = views.easyStartScreenView;
    const std::vector<float>& lines = UIHelper::getInstance()->layoutLines;
    const float s = root->getBackgroundScale().y;
    // A one-time request: initWidgets() uses it up, so the second build further down has two nodes
    // instead of three.
    view.setShowTagline(true);
    view.initWidgets();
    ASSERT_EQ(3u, view.getScreenWidgets().getNodes().size());
    EXPECT_FALSE(view.isShowTagline());
    EXPECT_EQ((std::vector<Vec2>{Vec2(540, lines[3]), Vec2(540, lines[4]), view.getScreenWidgets().getNodes()[2]->getPosition()}),
              view.getScreenWidgets().getPositions());
    EXPECT_EQ(s, view.getScreenWidgets().getScales()[0]);
    EXPECT_EQ("Play Now", view.getPlayNowButton()->getAnswerLabel()->getString());
    EXPECT_EQ("Play a Friend", view.getPlayAFriendButton()->getAnswerLabel()->getString());
    engine::Node* holder = view.getScreenWidgets().getNodes()[0];
    // The holder is as large as the scaled button and anchored in its middle, so a layout position
    // means the button's centre.
    EXPECT_EQ(Vec2(0.5f, 0.5f), holder->getAnchorPoint());
    const engine::Size button = view.getPlayNowButton()->getContentSize();
    EXPECT_EQ(engine::Size(button.width * s, button.height * s), holder->getContentSize());
    // The old widgets are cleared before the second build, otherwise the count would mix both.
    view.getScreenWidgets().clear();
    view.initWidgets();
    EXPECT_EQ(2u, view.getScreenWidgets().getNodes().size());
    view.getScreenWidgets().clear();
}

TEST_F(StartScreensTest, EasyStartButtonsNeedASessionAndAccount) {
    // One tap: the session id and account level the scenario will read, the button tapped, and the
    // events expected in order.
    struct Case {
        std::string sid;
        int authLevel;
        bool playNow;
        std::vector<std::string> expected;
    };
    // With session "s1" and level 0, Play Now sets up and starts a game, while Play a Friend asks
    // for a login. At level 2, Play a Friend opens its screen.
    const Case cases[] = {
        {"", 1, true, {}},
        {"", 1, false, {}},
        {"s1", 0, true, {"game.single.setup", "game.single.start"}},
        {"s1", 0, false, {"auth.requestLogin"}},
        {"s1", 2, false, {"screens.makeTransition PlayAFriendScreenState"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sid + " " + std::to_string(c.authLevel) + (c.playNow ? " play now" : " play a friend"));
        // The scenario reads both values through callbacks that refer to `c`. It is destroyed at
        // the end of each round, so it never outlives the case.
        zv::EasyStartScreenScenario scenario([&c] { return c.sid; }, [&c] { return c.authLevel; });
        addScreen(views.easyStartScreenView, ctrls.easyStartScreenCtrl);
        const std::vector<float>& lines = UIHelper::getInstance()->layoutLines;
        // Dropped after the screen is built, so the list holds only what the tap causes.
        events.clear();
        tap(Vec2(540, c.playNow ? lines[3] : lines[4]));
        EXPECT_EQ(c.expected, events);
        // Takes the screen down so that the next round builds it afresh for its own scenario.
        root->removeScreenView(views.easyStartScreenView);
    }
    // Without the scenario the buttons call nothing.
    addScreen(views.easyStartScreenView, ctrls.easyStartScreenCtrl);
    events.clear();
    tap(Vec2(540, UIHelper::getInstance()->layoutLines[3]));
    EXPECT_TRUE(events.empty());
    root->removeScreenView(views.easyStartScreenView);
}

TEST_F(StartScreensTest, TheLayoutTestScreenPutsEverythingInTheCentre) {
    zv::EmptyScreenView& view = views.emptyScreenView;
    view.initWidgets();
    const auto& nodes = view.getScreenWidgets().getNodes();
    ASSERT_EQ(5u, nodes.size());
    // All five nodes share the centre of the 1080 by 1920 screen, so they lie on top of each
    // other.
    EXPECT_EQ(std::vector<Vec2>(5, Vec2(540, 960)), view.getScreenWidgets().getPositions());
    EXPECT_EQ(std::vector<float>(5, 1.0f), view.getScreenWidgets().getScales());
    auto* button = dynamic_cast<zv::CommonButton*>(nodes[0]);
    ASSERT_NE(nullptr, button);
    // The width is 0.46 * 1080 = 496.8, and the height is 0.26 of that, about 129.2.
    EXPECT_FLOAT_EQ(0.46f * 1080, button->getContentSize().width * button->getScaleX());
    EXPECT_FLOAT_EQ(0.26f * 0.46f * 1080, button->getContentSize().height * button->getScaleY());
    // Undoes the uneven stretch for the letters. With a button scaled 2 across and 1 up, the
    // letters get 0.5 across, and 2 * 0.5 = 1 matches the vertical scale.
    EXPECT_FLOAT_EQ(button->getScaleY() / button->getScaleX(), button->getLettersScaleX());
    EXPECT_EQ("Play Now!", button->getAnswerLabel()->getString());
    EXPECT_EQ("Test string", dynamic_cast<engine::Label*>(nodes[4])->getString());
    view.getScreenWidgets().clear();

    zv::EmptyState empty;
    EXPECT_EQ("EmptyState", empty.getId());
    const size_t before = layers();
    // The empty state has no view, so showing and setting it must work without one and add no
    // layer.
    empty.show();
    empty.set();
    EXPECT_EQ(before, layers());
}

}  // namespace
