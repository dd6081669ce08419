/*
 * Tests the widget lists that a view keeps and the moves of those widgets on and off a screen.
 * initWidgets() fills three lists, of nodes, positions and scales, which share one index. Later
 * calls work from them: setPositions() puts nodes back where they were recorded, while
 * removeFromScreen() detaches the nodes but leaves them listed. clear() empties the lists and
 * makes isInited() false. The last test covers the listener of a controller's init().
 */
#include "screens/framework/ScreenView.h"
#include "screens/framework/ScreenViewTool.h"

#include "TestScreens.h"

#include "engine/actions/instant/Call.h"
#include "engine/actions/interval/MoveTo.h"
#include "engine/actions/Sequence.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Vec2;
using screens_test::ScreenFixture;
using screens_test::TestCtrl;
using screens_test::TestView;

using ScreenViewTest = ScreenFixture;

// A header-like view: logo, left button, right button, each already placed.
class BarView : public zv::ScreenView {
public:
    std::string getId() const override { return "Header"; }
    void initWidgets() override {
        for (Vec2 at : {Vec2(320, 900), Vec2(40, 900), Vec2(600, 900)}) {
            engine::Node* node = engine::Node::create();
            // The position is set before addWidget(), which records it; a node placed afterwards
            // would be sent back to its old place by setPositions().
            node->setPosition(at);
            addWidget(node);
        }
    }
};

TEST_F(ScreenViewTest, WidgetsPairWithTheirPositionsAndSetPositionsPutsEachBack) {
    BarView view;
    view.initWidgets();
    const zv::ScreenViewTool& tool = view.getScreenWidgets();
    ASSERT_EQ(3u, tool.getNodes().size());
    ASSERT_EQ(3u, tool.getPositions().size());
    ASSERT_EQ(3u, tool.getScales().size());
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(tool.getNodes()[i]->getPosition(), tool.getPositions()[i]);

    // All nodes are moved to one spot first, so the three different positions found below must
    // come from the recorded list.
    for (engine::Node* node : tool.getNodes()) node->setPosition(5, 5);
    view.setPositions();
    EXPECT_EQ(Vec2(320, 900), tool.getNodes()[0]->getPosition());
    EXPECT_EQ(Vec2(40, 900), tool.getNodes()[1]->getPosition());
    EXPECT_EQ(Vec2(600, 900), tool.getNodes()[2]->getPosition());
}

TEST_F(ScreenViewTest, ClearReleasesTheWidgetsAndASecondClearDoesNothing) {
    BarView view;
    EXPECT_FALSE(view.isInited());
    view.initWidgets();
    EXPECT_TRUE(view.isInited());
    engine::RefPtr<engine::Node> held(view.getScreenWidgets().getNodes()[0]);
    // Read after `held` has taken its own reference, so the drop of one measured below is the
    // list's. That reference also keeps the node alive once the list lets go.
    const unsigned before = held->getReferenceCount();
    view.getScreenWidgets().clear();
    EXPECT_FALSE(view.isInited());
    EXPECT_TRUE(view.getScreenWidgets().getPositions().empty());
    EXPECT_TRUE(view.getScreenWidgets().getScales().empty());
    EXPECT_EQ(before - 1, held->getReferenceCount());
    view.getScreenWidgets().clear();
    EXPECT_FALSE(view.isInited());
}

TEST_F(ScreenViewTest, RemoveLastDropsOneOfEachList) {
    BarView view;
    view.initWidgets();
    view.getScreenWidgets().removeLast();
    EXPECT_EQ(2u, view.getScreenWidgets().getNodes().size());
    EXPECT_EQ(2u, view.getScreenWidgets().getPositions().size());
    EXPECT_EQ(2u, view.getScreenWidgets().getScales().size());
    // The dropped widget is the third, at (600, 900), which leaves the second at the back.
    EXPECT_EQ(Vec2(40, 900), view.getScreenWidgets().getPositions().back());
}

TEST_F(ScreenViewTest, AddToScreenKeepsTheWidgetsOwnOrderAndVisibilityFollowsTheView) {
    BarView view;
    view.initWidgets();
    // Set before the widgets are added, to show that addToScreen() does not replace it with an
    // order of its own.
    view.getScreenWidgets().getNodes()[2]->setLocalZOrder(7);
    view.getScreenWidgets().addToScreen(screen());
    for (engine::Node* node : view.getScreenWidgets().getNodes()) EXPECT_TRUE(onScreen(node));
    EXPECT_EQ(7, view.getScreenWidgets().getNodes()[2]->getLocalZOrder());
    view.setVisible(false);
    for (engine::Node* node : view.getScreenWidgets().getNodes()) EXPECT_FALSE(node->isVisible());
    view.getScreenWidgets().removeFromScreen(screen());
    for (engine::Node* node : view.getScreenWidgets().getNodes()) EXPECT_EQ(nullptr, node->getParent());
}

TEST_F(ScreenViewTest, RemoveFromScreenStopsARunningAnimationBeforeItEnds) {
    BarView view;
    view.initWidgets();
    view.getScreenWidgets().addToScreen(screen());
    bool ended = false;
    view.getScreenWidgets().getNodes()[0]->runAction(
        engine::Sequence::create(engine::MoveTo::create(0.5f, Vec2(0, 0)), engine::Call::create([&ended] { ended = true; })));
    advance(0.2);
    view.getScreenWidgets().removeFromScreen(screen());
    EXPECT_EQ(0u, view.getScreenWidgets().getNodes()[0]->getNumberOfRunningActions());
    // Adding the widgets again tells a stopped animation from a paused one: a paused move would
    // have 0.3 s left and would set `ended` within the next second.
    view.getScreenWidgets().addToScreen(screen());
    advance(1.0);
    EXPECT_FALSE(ended);
}

TEST_F(ScreenViewTest, AnEmptyViewHasNothingToMove) {
    TestView view("HomeScreen", {});
    view.setVisible(false);
    view.setPositions();
    view.getScreenWidgets().addToScreen(screen());
    view.getScreenWidgets().removeFromScreen(screen());
    // There is nothing to drop, so removeLast() has to cope with empty lists.
    view.getScreenWidgets().removeLast();
    EXPECT_FALSE(view.isInited());
    EXPECT_EQ(ownChildren, screen()->getChildrenCount());
}

TEST_F(ScreenViewTest, ControllerInitCallsItsListenerWhenSet) {
    TestCtrl ctrl("home", &journal);
    TestView view("HomeScreen", {Vec2(1, 1)});
    // This first init() runs with no listener and must simply pass; the one call counted below
    // comes from the second.
    ctrl.init(&view);
    int calls = 0;
    ctrl.setScreenInitListener([&calls](void* arg) {
        EXPECT_EQ(nullptr, arg);
        ++calls;
    });
    ctrl.init(&view);
    EXPECT_EQ(1, calls);
    ctrl.setStateId("HomeScreenState");
    EXPECT_EQ("HomeScreenState", ctrl.getStateId());
}

}  // namespace
