/*
 * These tests drive the screen states and the commands that wrap them, against a test view with
 * three widgets at known positions. A state is given a screen and then either set, which puts the
 * widgets at its targets at once, or shown, which animates them there and calls a shown listener
 * at the end. The cases check target values, the moment and number of listener calls, and what
 * happens when a view or state goes away mid-animation. Time moves only through the fixture's
 * advance, so timing checks bracket the expected end within a few frames. View and controller
 * write to one shared journal, which lets a case check their relative order.
 */
#include "screens/states/ScreenState.h"
#include "screens/states/ScreenStateAdd.h"
#include "screens/commands/ScreenStateFakeSetCommand.h"
#include "screens/states/ScreenStateMain.h"
#include "screens/states/ScreenStateMovedDownOneHeight.h"
#include "screens/states/ScreenStateMovedLeft.h"
#include "screens/states/ScreenStateMovedRight.h"
#include "screens/states/ScreenStateMovedUpOneHeight.h"
#include "screens/states/ScreenStateRemove.h"
#include "screens/states/ScreenStateScaled.h"
#include "screens/states/ScreenStateScaledSequentially.h"
#include "screens/states/ScreenStateScaledZero.h"
#include "screens/commands/ScreenStateSetCommand.h"
#include "screens/states/ScreenStateSetPositions.h"
#include "screens/commands/ScreenStateShowCommand.h"

#include "TestScreens.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Vec2;
using screens_test::ScreenFixture;
using screens_test::TestCtrl;
using screens_test::TestView;

// Length in seconds that the timing cases expect of a plain show; the staggered form adds its
// start intervals on top of it.
constexpr double kShowTime = 0.5;
constexpr double kFrame = testing_support::EngineHarness::kFrame;

class ScreenStateTest : public ScreenFixture {
protected:
    // The journal belongs to the base fixture, so it already exists when its address is passed to
    // the two members here.
    ScreenStateTest()
        : view("HomeScreen", {Vec2(100, 50), Vec2(200, 300), Vec2(300, 600)}, {}, &journal), ctrl("home", &journal) {}
    // The destructor body runs before members and bases are destroyed, so the widgets are let go
    // while the view, the controller and the base fixture still exist.
    ~ScreenStateTest() override { view.getScreenWidgets().clear(); }

    // Builds the view's widgets on the root screen.
    void add() { apply(std::make_unique<zv::ScreenStateAdd>(&view, &ctrl)); }
    // Takes ownership, and the state dies when this returns. Whatever set() did to the view
    // therefore has to outlast the state that did it, which the cases using add() rely on.
    void apply(std::unique_ptr<zv::ScreenState> state) {
        state->setScreen(screen());
        state->set();
    }
    // The callback keeps a reference to count and a pointer to the fixture, so count must outlive
    // every state or command that holds it. It also stamps shownAt, which lets a case compare the
    // moment of the report with a computed one.
    zv::Callback countShown(int& count) {
        return [this, &count](void* arg) {
            EXPECT_EQ(nullptr, arg);
            ++count;
            shownAt = elapsed();
        };
    }

    TestView view;
    TestCtrl ctrl;
    double shownAt = -1;
};

TEST_F(ScreenStateTest, StateNamesAreTheViewIdWithTheirEnding) {
    struct Case {
        std::unique_ptr<zv::ScreenState> state;
        const char* id;
    };
    // The expected id is the view's id followed by an ending for each kind: "HomeScreen" gives
    // "HomeScreenState" for the main state and "HomeScreenAddState" for the add state.
    Case cases[] = {
        {std::make_unique<zv::ScreenStateMain>(&view), "HomeScreenState"},
        {std::make_unique<zv::ScreenStateAdd>(&view), "HomeScreenAddState"},
        {std::make_unique<zv::ScreenStateRemove>(&view), "HomeScreenRemoveState"},
        {std::make_unique<zv::ScreenStateMovedLeft>(&view), "HomeScreenMovedLeftState"},
        {std::make_unique<zv::ScreenStateMovedRight>(&view), "HomeScreenMovedRightState"},
        {std::make_unique<zv::ScreenStateMovedUpOneHeight>(&view), "HomeScreenMovedUpOneHeightState"},
        {std::make_unique<zv::ScreenStateMovedDownOneHeight>(&view), "HomeScreenMovedDownOneHeightState"},
        {std::make_unique<zv::ScreenStateSetPositions>(&view), "HomeScreenSetPositionsState"},
        {std::make_unique<zv::ScreenStateScaled>(&view), "HomeScreenScaledState"},
        {std::make_unique<zv::ScreenStateScaledSequentially>(&view), "HomeScreenScaledSequentiallyState"},
        {std::make_unique<zv::ScreenStateScaledZero>(&view), "HomeScreenScaledZeroState"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.id, c.state->getId());
}

TEST_F(ScreenStateTest, AddBuildsBindsThenPlacesAndRemoveUndoesIt) {
    add();
    // The widgets must be built before the controller's init runs, since the controller binds to
    // them; the shared journal is what makes this order visible.
    EXPECT_EQ((std::vector<std::string>{"HomeScreen.initWidgets", "home.init"}), journal);
    ASSERT_TRUE(view.isInited());
    for (engine::Node* node : view.getScreenWidgets().getNodes()) EXPECT_TRUE(onScreen(node));
    // Holds a reference across the removal, so that the node can still be asked for its parent
    // after the view has dropped it.
    engine::RefPtr<engine::Node> first(view.node(0));

    apply(std::make_unique<zv::ScreenStateRemove>(&view, &ctrl));
    EXPECT_EQ("home.deinit", journal.back());
    EXPECT_FALSE(view.isInited());
    EXPECT_EQ(nullptr, first->getParent());
}

TEST_F(ScreenStateTest, SettingTheMainStatePutsEveryWidgetBack) {
    add();
    zv::ScreenStateMain main(&view, &ctrl);
    // init() works out the state without moving a widget, so isSet() can be asked before set(). It
    // answers false here because adding alone does not put the widgets at their main positions.
    main.init();
    EXPECT_FALSE(main.isSet());
    main.setScreen(screen());
    main.set();
    EXPECT_TRUE(main.isSet());
    EXPECT_EQ(Vec2(200, 300), view.node(1)->getPosition());
    // One unit of drift in a single widget, from y 600 to 601, is enough for the state to stop
    // counting as set.
    view.node(2)->setPosition(300, 601);
    EXPECT_FALSE(main.isSet());
}

// With no widgets there is nothing out of place, yet isSet() must answer false. Otherwise a view
// that was never added would pass for one already shown.
TEST_F(ScreenStateTest, MainStateOfAViewWithoutWidgetsIsNeverSet) {
    zv::ScreenStateMain main(&view);
    main.init();
    EXPECT_FALSE(main.isSet());
}

TEST_F(ScreenStateTest, PlacementTargets) {
    add();
    // Half scale makes the vertical moves differ from the full-height ones: the 80-unit widget
    // counts as 40, so the first widget goes from y 50 to 90 or to 10.
    view.node(0)->setScale(0.5f);
    struct Case {
        std::unique_ptr<zv::ScreenStateMain> state;
        Vec2 first;
    };
    Case cases[] = {
        {std::make_unique<zv::ScreenStateMain>(&view), Vec2(100, 50)},
        {std::make_unique<zv::ScreenStateMovedLeft>(&view), Vec2(-540, 50)},
        {std::make_unique<zv::ScreenStateMovedRight>(&view), Vec2(740, 50)},
        {std::make_unique<zv::ScreenStateMovedUpOneHeight>(&view), Vec2(100, 90)},
        {std::make_unique<zv::ScreenStateMovedDownOneHeight>(&view), Vec2(100, 10)},
        {std::make_unique<zv::ScreenStateSetPositions>(&view), Vec2(100, 50)},
    };
    // The states run one after another on the same widgets, which shows that targets come from the
    // view's own positions and not from where a widget stands. After the left move leaves the
    // first at x -540, the right move still gives 100 + 640 = 740, not 100.
    for (Case& c : cases) {
        c.state->setScreen(screen());
        c.state->set();
        EXPECT_EQ(c.first, view.node(0)->getPosition()) << c.state->getId();
        EXPECT_EQ(c.first, c.state->getTargets().front()) << c.state->getId();
    }
    // Widgets at scale 1 move by their full height.
    zv::ScreenStateMovedUpOneHeight up(&view);
    // Targets can be read after init() alone. The second widget was not rescaled, so it is due at
    // 300 + 80 = 380.
    up.init();
    EXPECT_EQ(Vec2(200, 380), up.getTargets()[1]);
}

TEST_F(ScreenStateTest, SetPositionsPlacesTheWidgetsAtOnceBeforeItsShow) {
    add();
    zv::ScreenStateSetPositions state(&view);
    // No set() or show() follows: for this state init() by itself already places the widgets,
    // unlike the main state, whose init() leaves them where they are.
    state.init();
    EXPECT_EQ(Vec2(300, 600), view.node(2)->getPosition());
}

TEST_F(ScreenStateTest, ScaleTargets) {
    add();
    zv::ScreenStateScaled scaled(&view);
    scaled.setScreen(screen());
    scaled.set();
    // The fixture's view registers no scales, so each of its three widgets falls back to 1.
    EXPECT_EQ(std::vector<float>(3, 1.0f), scaled.getTargets());
    zv::ScreenStateScaledZero zero(&view);
    zero.setScreen(screen());
    zero.set();
    EXPECT_EQ(std::vector<float>(3, 0.0f), zero.getTargets());
    for (engine::Node* node : view.getScreenWidgets().getNodes()) EXPECT_EQ(0.0f, node->getScale());

    // A view with its own scales must get those back instead of 1. Its widgets are built directly
    // by initWidgets(), without an add state or a screen, and set() still works on them.
    TestView scaledView("StatScreen", {Vec2(1, 1), Vec2(2, 2)}, {0.5f, 2.0f});
    scaledView.initWidgets();
    zv::ScreenStateScaled registered(&scaledView);
    registered.set();
    EXPECT_EQ((std::vector<float>{0.5f, 2.0f}), registered.getTargets());
    EXPECT_EQ(2.0f, scaledView.node(1)->getScale());
}

TEST_F(ScreenStateTest, MovedShowReportsOnceWhenTheLastWidgetHasArrived) {
    add();
    zv::ScreenStateMovedRight right(&view);
    right.setScreen(screen());
    // Starts the widgets one 640-unit move to the right, so the first has to travel from x 740
    // back to 100.
    right.set();
    zv::ScreenStateMain main(&view);
    int shown = 0;
    main.setShownListener(countShown(shown));
    main.setScreen(screen());
    main.show();
    advance(0.25);
    EXPECT_EQ(0, shown);
    // Every widget is on its way; quadratic ease-out has covered 3/4 by half time.
    EXPECT_NEAR(100 + 640 * 0.25, view.node(0)->getPositionX(), 1.0);
    // At 0.25 of 0.5 seconds the ease-out gives 1 - (1 - 0.5)^2 = 0.75, leaving 160 units to go: x
    // is near 260 for the first widget and 460 for the last.
    EXPECT_NEAR(300 + 640 * 0.25, view.node(2)->getPositionX(), 1.0);
    // Stops two frames short of the end, then steps three frames, so the report has to fall inside
    // that narrow window. The further second afterwards would expose a repeated report.
    advance(kShowTime - 0.25 - 2 * kFrame);
    EXPECT_EQ(0, shown);
    advance(3 * kFrame);
    EXPECT_EQ(1, shown);
    EXPECT_TRUE(main.isSet());
    advance(1.0);
    EXPECT_EQ(1, shown);
}

TEST_F(ScreenStateTest, AnimatedStatesOfAViewWithoutWidgetsReportAtOnce) {
    int shown = 0;
    zv::ScreenStateMain main(&view);
    zv::ScreenStateScaled scaled(&view);
    zv::ScreenStateScaledSequentially staggered(&view);
    // add() is not called, so there is no animation whose end could trigger the listener. Each
    // show() has to report from inside the call, as the total is checked without advancing time.
    for (zv::ScreenState* state : std::vector<zv::ScreenState*>{&main, &scaled, &staggered}) {
        state->setShownListener(countShown(shown));
        state->show();
    }
    EXPECT_EQ(3, shown);
}

TEST_F(ScreenStateTest, ScaledShowReachesTheTargetsInTheShowTime) {
    add();
    zv::ScreenStateScaledZero zero(&view);
    int shown = 0;
    zero.setShownListener(countShown(shown));
    zero.show();
    advance(kShowTime - 2 * kFrame);
    EXPECT_EQ(0, shown);
    EXPECT_GT(view.node(0)->getScale(), 0.0f);
    advance(3 * kFrame);
    EXPECT_EQ(1, shown);
    EXPECT_EQ(0.0f, view.node(2)->getScale());
}

TEST_F(ScreenStateTest, StaggeredScalingReportsShownAfterNTimesTheIntervalAndTheShowTime) {
    for (size_t count : {1u, 3u, 5u}) {
        TestView many("EasyStartScreen", std::vector<Vec2>(count, Vec2(10, 10)));
        apply(std::make_unique<zv::ScreenStateAdd>(&many));
        // Brings the scales to zero first, so a scale above zero later proves that a widget's own
        // animation has begun.
        apply(std::make_unique<zv::ScreenStateScaledZero>(&many));
        zv::ScreenStateScaledSequentially staggered(&many);
        int shown = 0;
        staggered.setShownListener(countShown(shown));
        // The clock keeps running across the loop's rounds, so each round measures from its own
        // start.
        const double start = elapsed();
        staggered.show();
        // Widget i starts one interval after widget i - 1, the first one interval in.
        advance(0.1 + kFrame);
        EXPECT_GT(many.node(0)->getScale(), 0.0f) << count;
        if (count > 1) {
            EXPECT_EQ(0.0f, many.node(1)->getScale()) << count;
        }
        const double expected = count * 0.1 + kShowTime;
        // Subtracts the time that has really passed since the start, rather than the 0.1 + kFrame
        // asked for, so the stop lands two frames before the expected end.
        advance(expected - (elapsed() - start) - 2 * kFrame);
        EXPECT_EQ(0, shown) << count;
        advance(3 * kFrame);
        EXPECT_EQ(1, shown) << count;
        EXPECT_NEAR(expected, shownAt - start, 1.5 * kFrame) << count;
        for (engine::Node* node : many.getScreenWidgets().getNodes()) EXPECT_EQ(1.0f, node->getScale());
        // Takes the widgets down before this round's view goes out of scope.
        apply(std::make_unique<zv::ScreenStateRemove>(&many));
    }
}

TEST_F(ScreenStateTest, StateRemovedMidAnimationNeverReportsShown) {
    add();
    zv::ScreenStateMovedLeft left(&view, &ctrl);
    int shown = 0;
    left.setShownListener(countShown(shown));
    left.setScreen(screen());
    left.show();
    advance(0.2);
    apply(std::make_unique<zv::ScreenStateRemove>(&view, &ctrl));
    advance(1.0);
    EXPECT_EQ(0, shown);
    EXPECT_FALSE(view.isInited());

    // The same for the staggered form, removed before its last widget started.
    add();
    zv::ScreenStateScaledSequentially staggered(&view, &ctrl);
    staggered.setShownListener(countShown(shown));
    staggered.setScreen(screen());
    staggered.show();
    // The widgets are due to start at 0.1, 0.2 and 0.3 seconds, so at 0.15 only the first is
    // moving. Removal must also stop the starts still pending.
    advance(0.15);
    apply(std::make_unique<zv::ScreenStateRemove>(&view, &ctrl));
    advance(1.0);
    EXPECT_EQ(0, shown);
}

TEST_F(ScreenStateTest, StateDestroyedMidAnimationIsNotCalled) {
    add();
    int shown = 0;
    auto state = std::make_unique<zv::ScreenStateMovedLeft>(&view);
    state->setShownListener(countShown(shown));
    state->show();
    advance(0.2);
    // Here the state goes while the view and its widgets stay on the screen, the reverse of the
    // removal case. An animation left running must not call back into the freed state.
    state.reset();
    advance(1.0);
    EXPECT_EQ(0, shown);
}

TEST_F(ScreenStateTest, ShownListenerMayDeleteItsState) {
    add();
    // Held by a raw pointer because the listener frees it. The counter is raised before the
    // delete, since the captures may die along with the state, and nothing touches the state after
    // show() has run its course.
    auto* state = new zv::ScreenStateMovedUpOneHeight(&view);
    int shown = 0;
    state->setShownListener([&shown, state](void*) {
        ++shown;
        delete state;
    });
    state->show();
    advance(1.0);
    EXPECT_EQ(1, shown);
}

TEST_F(ScreenStateTest, StateCommandsReportAsTheirKindSays) {
    add();
    std::vector<std::string> order;
    // Builds a listener that appends its label to order, so callbacks and the returns from Do()
    // end up in one sequence.
    auto note = [&order](const char* what) { return [&order, what](void*) { order.push_back(what); }; };

    zv::ScreenStateSetCommand set(screen(), new zv::ScreenStateMovedLeft(&view));
    set.setDoneListener(note("set done"));
    // A set command reports done from inside Do(), so its note precedes the one pushed after the
    // call. The show command below returns first and reports only once its animation has ended.
    set.Do();
    order.push_back("set Do returned");
    EXPECT_EQ(Vec2(-540, 50), view.node(0)->getPosition());

    zv::ScreenStateShowCommand show(screen(), new zv::ScreenStateMain(&view));
    show.setDoneListener(note("show done"));
    show.Do();
    order.push_back("show Do returned");
    EXPECT_EQ(screen(), show.getState()->getScreen());
    advance(kShowTime - 2 * kFrame);
    // Two frames before the end the list still has just the set command's two entries and the
    // return of the show command.
    EXPECT_EQ(3u, order.size());
    advance(3 * kFrame);

    TestView empty("EmptyScreen", {});
    zv::ScreenStateFakeSetCommand fake(screen(), new zv::ScreenStateMovedRight(&empty));
    fake.setDoneListener(note("fake done"));
    const Vec2 before = view.node(0)->getPosition();
    fake.Do();
    EXPECT_EQ(before, view.node(0)->getPosition());

    EXPECT_EQ((std::vector<std::string>{"set done", "set Do returned", "show Do returned", "show done", "fake done"}),
              order);
    // Goes through the common base to check that undo() after completion is accepted, and that
    // deleteResources() leaves no state pointer behind for any of the three kinds.
    for (zv::ScreenStateChangeCommand* command : std::vector<zv::ScreenStateChangeCommand*>{&set, &show, &fake}) {
        command->undo();
        command->deleteResources();
        EXPECT_EQ(nullptr, command->getState());
    }
}

// Counts its own destruction.
class CountedState : public zv::ScreenStateMain {
public:
    // Keeps a reference to the counter, so the counter must outlive the state. The case below
    // declares it outside the block that holds the commands.
    CountedState(zv::ScreenView* view, int& destroyed) : ScreenStateMain(view), destroyed(destroyed) {}
    ~CountedState() override { ++destroyed; }

private:
    int& destroyed;
};

TEST_F(ScreenStateTest, CommandsFreeTheirStatesExactlyOnce) {
    int destroyed = 0;
    {
        zv::ScreenStateSetCommand set(screen(), new CountedState(&view, destroyed));
        zv::ScreenStateShowCommand show;
        show.set(screen(), new CountedState(&view, destroyed));
        set.deleteResources();
        // The repeated call, and the command destructors at the end of the block, must not free
        // again. Two states were handed over, one by constructor and one by set(), so exactly two
        // destructions are expected.
        set.deleteResources();
        show.deleteResources();
    }
    EXPECT_EQ(2, destroyed);
}

}  // namespace
