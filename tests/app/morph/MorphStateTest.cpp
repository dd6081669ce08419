/*
 * Runs the quiz morph states one at a time on a root screen, with bare nodes in place of real
 * widgets. A test registers a node with a view at its main place, moves and hides it, then shows a
 * morph and looks at where the node ended and how often the morph reported. The morphs are given
 * their source view and a null controller; they reach the target through the screen set on them,
 * so setScreen() has to come before show() or set(). The last test pins the contrast: set()
 * neither touches the widgets nor reports.
 */
#include "app/morph/ScreenStateQuestionToWinLose.h"

#include "screens/RootScreenFixture.h"

#include "app/morph/ScreenStateResultToLoginHard.h"
#include "app/morph/ScreenStateResultToLoginSoft.h"
#include "app/morph/ScreenStateResultToNextActionLoggedIn.h"
#include "app/morph/ScreenStateWinLoseToResult.h"
#include "app/morph/ScreenStateWinLooseToResultWithFriend.h"
#include "support/LogCapture.h"

#include "engine/scene/Node.h"
#include "engine/base/Ref.h"
#include "app/root/AppScreenView.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using screens_testing::RootScreenFixture;

// Base for the morph tests. The nodes it makes belong to the root screen's views, and the fixture
// keeps its own references so that a test can still read them after the morph has run.
class MorphStateTest : public RootScreenFixture {
protected:
    // This body runs before the members are destroyed, so the root screen is cleared while `held`
    // still keeps the nodes alive.
    ~MorphStateTest() override { root->clear(); }

    // A widget on the root screen registered at `main`, standing somewhere
    // else and hidden, as a screen's widgets are when a morph starts.
    engine::Node* widgetOf(zv::ScreenView& view, const engine::Vec2& main) {
        engine::Node* node = engine::Node::create();
        // The node must stand at `main` when addWidget() is called, since that is the place the
        // view records for it.
        node->setPosition(main);
        view.addWidget(node);
        // The offset makes a morph that never places the node visible as a failure: a node
        // registered at (120, 340) starts from (160, 310).
        node->setPosition(main + engine::Vec2(40, -30));
        node->setVisible(false);
        held.emplace_back(node);
        root->addChild(node);
        return node;
    }

    // Shows the state on the root screen; the number of shown reports.
    int showCounting(zv::ScreenState& state) {
        int reports = 0;
        state.setScreen(root);
        // The listener goes in before show(), because a state may report from inside that call, as
        // the hard log-in morph does.
        state.setShownListener([&reports](void*) { ++reports; });
        state.show();
        // Reports that come after show() returns get two frames to arrive. A second report would
        // be counted too, so comparing with 1 checks for both a missing and a repeated one.
        frames(2);
        return reports;
    }

    zv::AppScreenView& views() { return root->getViews(); }

    std::vector<engine::RefPtr<engine::Node>> held;
};

TEST_F(MorphStateTest, IdsAreFixedWhateverTheView) {
    // A view that belongs to none of these morphs, passed with a null controller, shows that the
    // id comes from the class alone.
    zv::ScreenView* any = &views().homeScreenView;
    EXPECT_EQ("QuestionToWinLoseState", zv::ScreenStateQuestionToWinLose(any, nullptr).getId());
    EXPECT_EQ("WinLoseToResultState", zv::ScreenStateWinLoseToResult(any, nullptr).getId());
    // The id does not follow the class name: it says "Question" where the class says "WinLoose".
    // Code that looks the state up by its id needs this exact spelling.
    EXPECT_EQ("ScreenStateQuestionToResultWithFriendState",
              zv::ScreenStateWinLooseToResultWithFriend(any, nullptr).getId());
    EXPECT_EQ("ResultToNextActionLoggedInState", zv::ScreenStateResultToNextActionLoggedIn(any, nullptr).getId());
    EXPECT_EQ("ResultToLoginSoft", zv::ScreenStateResultToLoginSoft(any, nullptr).getId());
    EXPECT_EQ("ResultToLoginHard", zv::ScreenStateResultToLoginHard(any, nullptr).getId());
}

// Each morph that brings its target screen in leaves it visible on its main
// places when it reports, once.
struct MorphCase {
    // Becomes the suffix of the test's name, so GoogleTest accepts letters, digits and underscores
    // alone, and it must be unique among the cases.
    const char* name;
    // A factory and not a finished state: the cases are built when the suite is instantiated,
    // before a fixture and its views exist.
    std::function<std::unique_ptr<zv::ScreenState>(zv::AppScreenView&)> make;
    // Returns a reference to the live view, so the widget is registered with the very view the
    // morph will bring in.
    std::function<zv::ScreenView&(zv::AppScreenView&)> target;
};

class MorphTargets : public MorphStateTest, public testing::WithParamInterface<MorphCase> {};

TEST_P(MorphTargets, TargetStandsVisibleOnItsMainPlacesWhenShown) {
    // The widget is registered before the morph is made and shown, so it is already among the
    // target's widgets when the morph looks for them.
    engine::Node* widget = widgetOf(GetParam().target(views()), engine::Vec2(120, 340));
    std::unique_ptr<zv::ScreenState> morph = GetParam().make(views());
    EXPECT_EQ(1, showCounting(*morph));
    EXPECT_TRUE(widget->isVisible());
    // From (160, 310) the widget has to be back on its registered place, not merely visible.
    EXPECT_EQ(engine::Vec2(120, 340), widget->getPosition());
}

INSTANTIATE_TEST_SUITE_P(
    Morphs, MorphTargets,
    testing::Values(
        MorphCase{"QuestionToWinLose",
                  [](zv::AppScreenView& v) {
                      // The factory gets the view the morph leaves from; the function below it
                      // names the view it leads to.
                      return std::make_unique<zv::ScreenStateQuestionToWinLose>(&v.qsQuestionScreenView, nullptr);
                  },
                  [](zv::AppScreenView& v) -> zv::ScreenView& { return v.qsWinLoseScreenView; }},
        MorphCase{"WinLoseToResult",
                  [](zv::AppScreenView& v) {
                      return std::make_unique<zv::ScreenStateWinLoseToResult>(&v.qsWinLoseScreenView, nullptr);
                  },
                  [](zv::AppScreenView& v) -> zv::ScreenView& { return v.qsResultScreenView; }}),
    [](const testing::TestParamInfo<MorphCase>& info) { return std::string(info.param.name); });

// The next-action and soft log-in morphs hand the placing to the target's own
// entrance: the widgets show, where the entrance leaves them.
TEST_F(MorphStateTest, ResultToNextActionShowsTheNextActionWidgets) {
    // The place is given because widgetOf() needs one; it is not checked afterwards.
    engine::Node* widget = widgetOf(views().qsNextActionLoggedInScreenView, engine::Vec2(10, 20));
    zv::ScreenStateResultToNextActionLoggedIn morph(&views().qsResultScreenView, nullptr);
    EXPECT_EQ(1, showCounting(morph));
    EXPECT_TRUE(widget->isVisible());
}

TEST_F(MorphStateTest, ResultToLoginSoftShowsTheSoftPromptWidgets) {
    engine::Node* widget = widgetOf(views().qsLoginSoftScreenView, engine::Vec2(10, 20));
    zv::ScreenStateResultToLoginSoft morph(&views().qsResultScreenView, nullptr);
    EXPECT_EQ(1, showCounting(morph));
    EXPECT_TRUE(widget->isVisible());
}

// The hard prompt's view has nothing to animate and calls back at once.
TEST_F(MorphStateTest, ResultToLoginHardReportsOnce) {
    zv::ScreenStateResultToLoginHard morph(&views().qsResultScreenView, nullptr);
    EXPECT_EQ(1, showCounting(morph));
}

// The one-round result's avatar frames are read from its sixth and ninth
// entries; a view that registered fewer is logged, not read past.
TEST_F(MorphStateTest, ResultWithFriendWithoutItsAvatarFramesIsLoggedAndStillReports) {
    // The capture has to exist before the morph is shown, or the message would be missed.
    testing_support::LogCapture log;
    // With a single registered widget both the sixth and the ninth entry are absent.
    widgetOf(views().qsResultWithFriendScreenOneRoundView, engine::Vec2(1, 2));
    zv::ScreenStateWinLooseToResultWithFriend morph(&views().qsWinLoseScreenView, nullptr);
    // A missing frame must not swallow the report, or whoever waits for the morph would wait
    // forever.
    EXPECT_EQ(1, showCounting(morph));
    EXPECT_TRUE(log.contains("avatar frames not registered"));
}

// Calls set() on all six morphs in a row, over widgets on four of the views they lead to. One
// state that moved or showed a widget would be enough to fail the checks at the end.
TEST_F(MorphStateTest, SetLeavesEveryWidgetAlone) {
    engine::Node* winLose = widgetOf(views().qsWinLoseScreenView, engine::Vec2(5, 5));
    engine::Node* result = widgetOf(views().qsResultScreenView, engine::Vec2(6, 6));
    engine::Node* nextAction = widgetOf(views().qsNextActionLoggedInScreenView, engine::Vec2(7, 7));
    engine::Node* soft = widgetOf(views().qsLoginSoftScreenView, engine::Vec2(8, 8));
    zv::ScreenStateQuestionToWinLose a(&views().qsQuestionScreenView, nullptr);
    zv::ScreenStateWinLoseToResult b(&views().qsWinLoseScreenView, nullptr);
    zv::ScreenStateWinLooseToResultWithFriend c(&views().qsWinLoseScreenView, nullptr);
    zv::ScreenStateResultToNextActionLoggedIn d(&views().qsResultScreenView, nullptr);
    zv::ScreenStateResultToLoginSoft e(&views().qsResultScreenView, nullptr);
    zv::ScreenStateResultToLoginHard f(&views().qsResultScreenView, nullptr);
    int reports = 0;
    // The casts give the braced list one element type; six different pointer types could not be
    // deduced into one list.
    for (zv::ScreenState* state : {static_cast<zv::ScreenState*>(&a), static_cast<zv::ScreenState*>(&b),
                                   static_cast<zv::ScreenState*>(&c), static_cast<zv::ScreenState*>(&d),
                                   static_cast<zv::ScreenState*>(&e), static_cast<zv::ScreenState*>(&f)}) {
        state->setScreen(root);
        state->setShownListener([&reports](void*) { ++reports; });
        state->set();
    }
    EXPECT_EQ(0, reports);
    for (engine::Node* node : {winLose, result, nextAction, soft}) EXPECT_FALSE(node->isVisible());
    // Still the shifted start places: (5, 5) + (40, -30) = (45, -25), and (8, 8) gives (48, -22).
    EXPECT_EQ(engine::Vec2(45, -25), winLose->getPosition());
    EXPECT_EQ(engine::Vec2(48, -22), soft->getPosition());
}

}  // namespace
