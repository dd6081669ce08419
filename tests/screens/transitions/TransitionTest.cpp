/*
 * Runs single transitions between two small test screens and checks where widgets stand, when the
 * end is reported and who frees what. A transition is filled by one of the ready-made kinds or
 * command by command, then perform() runs it and calls back at its end while the test moves the
 * engine's time on. The views and controllers write into one journal, so that building and leaving
 * a screen can be put in order. The last tests count destroyed states, to tell the transition that
 * owns its parts from the one that does not.
 */
#include "screens/transitions/Transition.h"
#include "screens/transitions/heap/Transition.h"

#include "TestScreens.h"

#include "screens/commands/CommandSequence.h"
#include "screens/states/ScreenStateAdd.h"
#include "screens/states/ScreenStateMain.h"
#include "screens/states/ScreenStateRemove.h"
#include "screens/commands/ScreenStateSetCommand.h"
#include "screens/commands/ScreenStateShowCommand.h"

#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Vec2;
using screens_test::ScreenFixture;
using screens_test::TestCtrl;
using screens_test::TestView;

constexpr double kFrame = testing_support::EngineHarness::kFrame;

class TransitionTest : public ScreenFixture {
protected:
    // The points are the main positions of the widgets, two for settings and three for home;
    // node(0) is the first of them. All four objects write to the same journal, which gives one
    // order for views and controllers together.
    TransitionTest()
        : settings("SettingsScreen", {Vec2(100, 100), Vec2(300, 500)}, {}, &journal),
          home("HomeScreen", {Vec2(200, 200), Vec2(400, 600), Vec2(50, 50)}, {}, &journal),
          settingsCtrl("settings", &journal),
          homeCtrl("home", &journal) {}
    // Runs before the base fixture's destructor, so the views let go of their widgets while the
    // engine is still up.
    ~TransitionTest() override {
        settings.getScreenWidgets().clear();
        home.getScreenWidgets().clear();
    }

    // Puts the settings screen up as a first transition would.
    void showSettings() {
        // Adding comes before the main state, since there must be widgets to place. The state
        // objects are temporary and the root's current state is not changed here.
        zv::ScreenStateAdd add(&settings, &settingsCtrl);
        add.setScreen(screen());
        add.set();
        zv::ScreenStateMain(&settings).set();
    }
    // The callback counts instead of setting a flag, so that an end reported twice is noticed. It
    // holds `this` and may not outlive the test.
    zv::Callback noteEnd() {
        return [this](void* arg) {
            EXPECT_EQ(nullptr, arg);
            ++ends;
        };
    }

    TestView settings;
    TestView home;
    TestCtrl settingsCtrl;
    TestCtrl homeCtrl;
    int ends = 0;
};

TEST_F(TransitionTest, ReadyMadeKindsAreNamedAfterTheirTwoMainStates) {
    zv::heap::Transition left;
    zv::heap::Transition right;
    zv::heap::Transition scale;
    left.setMoveLeft(screen(), &settings, &settingsCtrl, &home, &homeCtrl);
    right.setMoveRight(screen(), &home, &homeCtrl, &settings, &settingsCtrl);
    scale.setScaleSequentially(screen(), &settings, &settingsCtrl, &home, &homeCtrl);
    EXPECT_EQ("SettingsScreenState_To_HomeScreenState", left.getId());
    EXPECT_EQ("HomeScreenState_To_SettingsScreenState", right.getId());
    // The same id as `left`, although the kind differs: an id names the pair of states and not the
    // way between them.
    EXPECT_EQ("SettingsScreenState_To_HomeScreenState", scale.getId());
    EXPECT_EQ(5u, left.getStream().getCommands().size());
    EXPECT_EQ(6u, scale.getStream().getCommands().size());

    zv::ScreenStateMain from(&settings);
    zv::ScreenStateMain to(&home);
    // The free function gives the same name from two states alone, without a transition.
    EXPECT_EQ("SettingsScreenState_To_HomeScreenState", zv::getTransitionId(from, to));
}

TEST_F(TransitionTest, FillingAFilledTransitionLeavesItAsItWas) {
    zv::heap::Transition left;
    left.setMoveLeft(screen(), &settings, &settingsCtrl, &home, &homeCtrl);
    // The pointer is compared, not just the id: a second filling must not even replace the
    // destination with an equal one, nor add to the commands.
    zv::ScreenState* destination = left.getDestination();
    left.setMoveRight(screen(), &home, &homeCtrl, &settings, &settingsCtrl);
    EXPECT_EQ(destination, left.getDestination());
    EXPECT_EQ("SettingsScreenState_To_HomeScreenState", left.getId());
}

TEST_F(TransitionTest, ImmediateTransitionEndsInsidePerform) {
    showSettings();
    zv::heap::Transition transition;
    transition.set(screen(), new zv::ScreenStateMain(&home, &homeCtrl));
    // The first command names the state the transition leaves, which is where the first half of
    // its id comes from. After it the order is remove, add, place.
    transition.addCommand(new zv::ScreenStateSetCommand(screen(), new zv::ScreenStateMain(&settings)));
    transition.addCommand(new zv::ScreenStateSetCommand(screen(), new zv::ScreenStateRemove(&settings, &settingsCtrl)));
    transition.addCommand(new zv::ScreenStateSetCommand(screen(), new zv::ScreenStateAdd(&home, &homeCtrl)));
    transition.addCommand(new zv::ScreenStateSetCommand(screen(), new zv::ScreenStateMain(&home)));
    // Locked by hand, because perform() is called directly here; the end of the transition must
    // open the lock.
    screen()->getLockScreen().setLocked(true);

    transition.perform(noteEnd());
    // No frame was stepped: set commands finish at once, so the callback has run before perform()
    // returned.
    EXPECT_EQ(1, ends);
    EXPECT_EQ(transition.getDestination(), screen()->getCurrentState());
    EXPECT_FALSE(screen()->getLockScreen().isLocked());
    EXPECT_FALSE(settings.isInited());
    EXPECT_EQ(Vec2(400, 600), home.node(1)->getPosition());
}

TEST_F(TransitionTest, MoveLeftSlidesBothScreensAtOnceAndRemovesTheOldOneAtTheEnd) {
    showSettings();
    zv::heap::Transition transition;
    transition.setMoveLeft(screen(), &settings, &settingsCtrl, &home, &homeCtrl);
    screen()->getLockScreen().setLocked(true);
    journal.clear();
    transition.perform(noteEnd());
    // The new screen is built inside perform(), before the first frame, while the old one is still
    // up.
    EXPECT_EQ((std::vector<std::string>{"HomeScreen.initWidgets", "home.init"}), journal);
    // Kept by a reference of its own, since the view lets go of the node when the screen is
    // removed and the checks below still need it.
    engine::RefPtr<engine::Node> leaving(settings.node(0));
    // The new screen starts one width to the right and moves from the first frame.
    EXPECT_EQ(Vec2(200 + 640, 200), home.node(0)->getPosition());
    step();
    EXPECT_LT(home.node(0)->getPositionX(), 200 + 640);
    EXPECT_LT(leaving->getPositionX(), 100);

    // The slide takes 0.5 s. With the frame before, a little over half of it has passed: the old
    // screen is still there, the lock still closed. The next advance takes the time two frames
    // past 0.5 s.
    advance(0.25);
    EXPECT_EQ(0, ends);
    EXPECT_TRUE(onScreen(leaving.get()));
    EXPECT_TRUE(screen()->getLockScreen().isLocked());
    advance(0.25 + kFrame);
    EXPECT_EQ(1, ends);
    EXPECT_EQ(nullptr, leaving->getParent());
    // One width of 640 to the left of its main place: 100 - 640 = -540. The removal leaves the
    // node where the slide ended.
    EXPECT_EQ(Vec2(100 - 640, 100), leaving->getPosition());
    EXPECT_FALSE(settings.isInited());
    EXPECT_EQ(Vec2(50, 50), home.node(2)->getPosition());
    EXPECT_EQ(transition.getDestination(), screen()->getCurrentState());
    EXPECT_FALSE(screen()->getLockScreen().isLocked());
    // The old controller is left last, after the slide and not when the new screen is built.
    EXPECT_EQ((std::vector<std::string>{"HomeScreen.initWidgets", "home.init", "settings.deinit"}), journal);
}

TEST_F(TransitionTest, MoveRightComesInFromTheLeft) {
    showSettings();
    zv::heap::Transition transition;
    transition.setMoveRight(screen(), &settings, &settingsCtrl, &home, &homeCtrl);
    transition.perform(noteEnd());
    // The mirror of the move to the left: the start is 200 - 640 = -440, one width before the main
    // place.
    EXPECT_EQ(Vec2(200 - 640, 200), home.node(0)->getPosition());
    advance(0.5 + kFrame);
    EXPECT_EQ(1, ends);
    EXPECT_EQ(Vec2(200, 200), home.node(0)->getPosition());
}

TEST_F(TransitionTest, ScaleSequentiallyEndsWhenTheLastWidgetHasGrown) {
    showSettings();
    zv::heap::Transition transition;
    transition.setScaleSequentially(screen(), &settings, &settingsCtrl, &home, &homeCtrl);
    transition.perform(noteEnd());
    // Nothing slides here: the widgets stand on their main places from the start and grow from a
    // scale of 0.
    EXPECT_EQ(Vec2(200, 200), home.node(0)->getPosition());
    EXPECT_EQ(0.0f, home.node(0)->getScale());
    // Three widgets: 3 x 0.1 s, then the show time.
    advance(0.8 - 2 * kFrame);
    // 0.3 s for the three widgets and 0.5 s to show give 0.8 s. Two frames before that the end
    // must not be reported, though the old screen has already gone; three more frames go one past
    // it.
    EXPECT_EQ(0, ends);
    EXPECT_FALSE(settings.isInited());
    advance(3 * kFrame);
    EXPECT_EQ(1, ends);
    EXPECT_EQ(1.0f, home.node(2)->getScale());
}

TEST_F(TransitionTest, TheSameTransitionRunsAgain) {
    zv::heap::Transition there;
    // Both are filled once, before a screen is up, and then performed twice. Their commands and
    // states must therefore keep nothing from the first run that would disturb the second.
    zv::heap::Transition back;
    there.setMoveLeft(screen(), &settings, &settingsCtrl, &home, &homeCtrl);
    back.setMoveRight(screen(), &home, &homeCtrl, &settings, &settingsCtrl);
    showSettings();
    for (int round = 1; round <= 2; ++round) {
        there.perform(noteEnd());
        // Longer than the slide of 0.5 s, so the way back starts after the way there has ended.
        advance(0.6);
        back.perform(noteEnd());
        advance(0.6);
        // Two ends for each round, so 2 after the first and 4 after the second.
        EXPECT_EQ(2 * round, ends);
        EXPECT_TRUE(settings.isInited());
        EXPECT_FALSE(home.isInited());
        EXPECT_EQ(Vec2(300, 500), settings.node(1)->getPosition());
    }
}

// A screen that makes its button once and keeps it, as screens with
// retained widgets do; each build puts the same button back.
class KeptButtonView : public zv::ScreenView {
public:
    std::string getId() const override { return "HomeScreen"; }
    void initWidgets() override {
        // Made at the first build only, together with its listener. Adding the listener at each
        // build could count one tap several times.
        if (!button) {
            button = engine::ui::Button::create();
            // Content adaptation is turned off before the size is given, so that the button keeps
            // the 100 by 80 set next.
            button->ignoreContentAdaptWithSize(false);
            button->setContentSize(engine::Size(100, 80));
            button->addClickEventListener([this](engine::Ref*) { ++clicks; });
        }
        // Nodes and positions are two lists matched by index, so each node needs its position
        // added with it.
        getScreenWidgets().addNode(button.get());
        getScreenWidgets().addPosition(Vec2(200, 200));
    }

    // This reference keeps the button, and the listener on it, while the view's list is empty
    // between two builds.
    engine::RefPtr<engine::ui::Button> button;
    int clicks = 0;
};

TEST_F(TransitionTest, AScreenLeftByATransitionAndShownAgainStillTakesTapsOnItsButtons) {
    KeptButtonView buttons;
    zv::heap::Transition there;
    zv::heap::Transition back;
    there.setMoveLeft(screen(), &settings, &settingsCtrl, &buttons, &homeCtrl);
    back.setMoveRight(screen(), &buttons, &homeCtrl, &settings, &settingsCtrl);
    showSettings();
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        there.perform(noteEnd());
        advance(0.6);
        ASSERT_TRUE(onScreen(buttons.button.get()));
        tap(Vec2(200, 200));
        // One tap counts once in each round: 1, then 2. A button that lost its listeners on
        // removal would stay at 1 in the second round.
        EXPECT_EQ(round, buttons.clicks);
        back.perform(noteEnd());
        advance(0.6);
        EXPECT_EQ(nullptr, buttons.button->getParent());  // removed with clean-up
        tap(Vec2(200, 200));
        EXPECT_EQ(round, buttons.clicks);  // off the screen: no tap
    }
    // The view is local to this test, so the fixture's destructor does not clear it.
    buttons.getScreenWidgets().clear();
}

// Counts its own destruction.
class CountedState : public zv::ScreenStateMain {
public:
    // The counter is held by reference and must outlive the state, so tests declare it before
    // anything that owns one.
    CountedState(zv::ScreenView* view, int& destroyed) : ScreenStateMain(view), destroyed(destroyed) {}
    ~CountedState() override { ++destroyed; }

private:
    int& destroyed;
};

TEST_F(TransitionTest, DestroyingAnOwningTransitionFreesEachStateOnce) {
    int destroyed = 0;
    {
        zv::heap::Transition transition;
        transition.set(screen(), new CountedState(&home, destroyed));
        transition.addCommand(new zv::ScreenStateSetCommand(screen(), new CountedState(&settings, destroyed)));
        // A group inside the transition, so that freeing has to reach the commands and states
        // nested in it.
        auto* sequence = new zv::CommandSequence();
        sequence->addCommand(new zv::ScreenStateShowCommand(screen(), new CountedState(&settings, destroyed)));
        sequence->addCommand(new zv::ScreenStateSetCommand(screen(), new CountedState(&settings, destroyed)));
        transition.addCommand(sequence);
        transition.addCommand(new zv::ScreenStateShowCommand(screen(), new CountedState(&home, destroyed)));
    }
    // One destination, one set, two in the sequence and one show make 5. A state that was leaked
    // would give less, one freed twice more.
    EXPECT_EQ(5, destroyed);
}

TEST_F(TransitionTest, PlainTransitionOwnsNothing) {
    int destroyed = 0;
    // On the stack, so a transition that freed its destination here would break the program rather
    // than just the count.
    CountedState destination(&home, destroyed);
    zv::ScreenStateSetCommand first(screen(), new CountedState(&settings, destroyed));
    {
        zv::Transition transition;
        transition.set(screen(), &destination);
        transition.addCommand(&first);
        EXPECT_EQ("SettingsScreenState_To_HomeScreenState", transition.getId());
    }
    EXPECT_EQ(0, destroyed);
    // The command frees its state on request and not by itself, which brings the count to 1.
    // `destination` goes at the end of the test, after the last check.
    first.deleteResources();
    EXPECT_EQ(1, destroyed);
}

}  // namespace
