/*
 * Checks which listeners the engine's EventDispatcher calls for touch, key and custom events, and
 * in what order. The fixture feeds input to the running scene, the dispatcher hands it to the
 * listeners, and these log labels that are compared with an expected list. Listeners tied to a
 * node follow the reverse of drawing order and fall silent while their node is off stage or
 * paused; those with a fixed priority run before or after them. Other tests cover claiming and
 * swallowing of touches, and listeners that change the set during a dispatch.
 */
#include "support/EngineFixture.h"

#include "engine/app/Director.h"
#include "engine/input/EventCustom.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerCustom.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/EventTouch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/input/Touch.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

using engine::EventListenerTouchOneByOne;
using engine::KeyCode;
using engine::Node;
using engine::Vec2;
using testing_support::EngineFixture;

class EventDispatcherTest : public EngineFixture {
protected:
    engine::EventDispatcher* dispatcher() { return director().getEventDispatcher(); }

    // A touch listener on `node` that logs "<label>:<phase>" and claims
    // when told to.
    EventListenerTouchOneByOne* listen(Node* node, const std::string& label, bool claim, bool swallow = false) {
        // The labels are captured by value because the callbacks run long after this helper has
        // returned. The listener is returned so that a test can still change it, for example to
        // disable it.
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallow);
        listener->onTouchBegan = [this, label, claim](engine::Touch*, engine::Event*) {
            calls.push_back(label + ":began");
            return claim;
        };
        listener->onTouchMoved = [this, label](engine::Touch*, engine::Event*) { calls.push_back(label + ":moved"); };
        listener->onTouchEnded = [this, label](engine::Touch*, engine::Event*) { calls.push_back(label + ":ended"); };
        listener->onTouchCancelled = [this, label](engine::Touch*, engine::Event*) {
            calls.push_back(label + ":cancelled");
        };
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }

    std::vector<std::string> began() const {
        std::vector<std::string> labels;
        // Keeps the entries that end in the six characters ":began" and strips them, so
        // "top:began" becomes "top" and "top:ended" is dropped. The order of the calls is kept.
        for (const auto& c : calls)
            if (c.size() > 6 && c.compare(c.size() - 6, 6, ":began") == 0) labels.push_back(c.substr(0, c.size() - 6));
        return labels;
    }

    std::vector<std::string> calls;
};

// A node of the table: its parent (by label, "" for the scene), local Z,
// and global Z when set.
struct NodeSpec {
    std::string label;
    std::string parent;
    int localZ;
    bool hasGlobalZ;
    float globalZ;
};

struct OrderCase {
    const char* name;
    std::vector<NodeSpec> nodes;
    std::vector<std::string> expected;
};

// GoogleTest finds this by its name and prints the case name in failure messages instead of the
// raw bytes of the struct.
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class TouchOrder : public EventDispatcherTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(TouchOrder, TopmostInDrawingOrderFirst) {
    std::map<std::string, Node*> made;
    // Parents must be listed before their children, because made.at throws for a label that has
    // not been created yet.
    for (const NodeSpec& spec : GetParam().nodes) {
        Node* node = Node::create();
        if (spec.hasGlobalZ) node->setGlobalZOrder(spec.globalZ);
        Node* parent = spec.parent.empty() ? scene() : made.at(spec.parent);
        parent->addChild(node, spec.localZ);
        made[spec.label] = node;
        // No listener claims or swallows, so one touch visits all of them and the log shows the
        // complete order.
        listen(node, spec.label, false);
    }
    touchBegan(Vec2(10, 10));
    EXPECT_EQ(began(), GetParam().expected);
}

// Global Z is compared first, node by node, and the place in the tree decides among equals. In
// "subtree_raised_node_by_node" footerTouch with 21 precedes footer with 20, and both precede lock
// with 0. In "deep_child_of_a_later_sibling_over_an_earlier_sibling" all have global Z 0: second
// (6) is drawn after first (5), and deep with -3 goes under its own parent but stays above first.
INSTANTIATE_TEST_SUITE_P(
    Table, TouchOrder,
    ::testing::Values(
        OrderCase{"local_z_highest_first",
                  {{"a", "", 1, false, 0}, {"b", "", 3, false, 0}, {"c", "", 2, false, 0}},
                  {"b", "c", "a"}},
        OrderCase{"equal_z_later_arrival_first",
                  {{"a", "", 0, false, 0}, {"b", "", 0, false, 0}, {"c", "", 0, false, 0}},
                  {"c", "b", "a"}},
        OrderCase{"children_over_parent_negative_under",
                  {{"p", "", 0, false, 0}, {"front", "p", 1, false, 0}, {"back", "p", -1, false, 0}},
                  {"front", "p", "back"}},
        OrderCase{"deep_child_of_a_later_sibling_over_an_earlier_sibling",
                  {{"first", "", 5, false, 0}, {"second", "", 6, false, 0}, {"deep", "second", -3, false, 0}},
                  {"second", "deep", "first"}},
        // A parent's global Z does not lift its children: the menu's touch
        // node stays under a lock layer drawn after it.
        OrderCase{"parent_global_z_stays_with_the_parent",
                  {{"footer", "", 20, true, 20}, {"footerTouch", "footer", 0, false, 0},
                   {"lock", "", 100, true, 0}, {"screen", "", 0, false, 0}},
                  {"footer", "lock", "footerTouch", "screen"}},
        OrderCase{"subtree_raised_node_by_node",
                  {{"footer", "", 20, true, 20}, {"footerTouch", "footer", 0, true, 21},
                   {"lock", "", 100, false, 0}, {"screen", "", 0, false, 0}},
                  {"footerTouch", "footer", "lock", "screen"}},
        OrderCase{"own_global_z_above_a_later_sibling_subtree",
                  {{"first", "", 0, false, 0}, {"high", "first", 0, true, 1}, {"second", "", 1, false, 0},
                   {"secondChild", "second", 0, false, 0}},
                  {"high", "secondChild", "second", "first"}},
        OrderCase{"own_global_z_below_an_earlier_sibling_subtree",
                  {{"panel", "", 0, false, 0}, {"item", "panel", 0, false, 0}, {"low", "", 50, true, -1}},
                  {"item", "panel", "low"}},
        OrderCase{"explicit_global_z_of_a_child_wins_over_its_parent",
                  {{"menu", "", 0, true, 20}, {"sunk", "menu", 0, true, -1}, {"plain", "", 0, false, 0}},
                  {"menu", "plain", "sunk"}}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

TEST_F(EventDispatcherTest, SwallowingClaimStopsTheTouchThere) {
    struct Case {
        const char* name;
        bool topClaims;
        bool topSwallows;
        std::vector<std::string> expected;
    };
    // Swallowing needs both flags. A claim alone lets the touch go on to the bottom node, and a
    // swallowing listener that does not claim has no effect on it. The listener on top also misses
    // "ended" in the last case, since it refused the touch.
    const Case cases[] = {
        {"claim_and_swallow", true, true, {"top:began", "top:ended"}},
        {"claim_without_swallow", true, false, {"top:began", "bottom:began", "top:ended", "bottom:ended"}},
        {"swallow_without_claim", false, true, {"top:began", "bottom:began", "bottom:ended"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes the nodes of the previous case off stage, which also silences their listeners, so
        // the log holds just this case.
        scene()->removeAllChildren();
        calls.clear();
        Node* bottom = Node::create();
        Node* top = Node::create();
        scene()->addChild(bottom, 0);
        scene()->addChild(top, 1);
        listen(bottom, "bottom", true);
        listen(top, "top", c.topClaims, c.topSwallows);
        tap(Vec2(1, 1));
        EXPECT_EQ(calls, c.expected);
    }
}

TEST_F(EventDispatcherTest, OnlyClaimersGetMovesAndEndsPerFinger) {
    Node* a = Node::create();
    Node* b = Node::create();
    scene()->addChild(a, 0);
    scene()->addChild(b, 1);
    auto* la = EventListenerTouchOneByOne::create();
    auto* lb = EventListenerTouchOneByOne::create();
    la->onTouchBegan = [this](engine::Touch* t, engine::Event*) {
        calls.push_back("a:began" + std::to_string(t->getId()));
        // The return value is the claim, decided for each finger: this listener takes finger 1 and
        // the other one takes finger 2. Both still hear the beginning of both touches. As
        // "a:began2" follows the claim by b, a listener does not swallow unless it is told to.
        return t->getId() == 1;
    };
    la->onTouchMoved = [this](engine::Touch* t, engine::Event*) { calls.push_back("a:moved" + std::to_string(t->getId())); };
    la->onTouchEnded = [this](engine::Touch* t, engine::Event*) { calls.push_back("a:ended" + std::to_string(t->getId())); };
    lb->onTouchBegan = [this](engine::Touch* t, engine::Event*) {
        calls.push_back("b:began" + std::to_string(t->getId()));
        return t->getId() == 2;
    };
    lb->onTouchMoved = [this](engine::Touch* t, engine::Event*) { calls.push_back("b:moved" + std::to_string(t->getId())); };
    lb->onTouchCancelled = [this](engine::Touch* t, engine::Event*) {
        calls.push_back("b:cancelled" + std::to_string(t->getId()));
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(la, a);
    dispatcher()->addEventListenerWithSceneGraphPriority(lb, b);
    touchBegan(Vec2(0, 0), 1);
    touchBegan(Vec2(5, 5), 2);
    EXPECT_TRUE(la->hasClaimed(1));
    EXPECT_TRUE(lb->hasClaimed(2));
    touchMoved(Vec2(1, 1), 1);
    touchMoved(Vec2(6, 6), 2);
    touchEnded(Vec2(1, 1), 1);
    touchCancelled(Vec2(6, 6), 2);
    // The finger has been lifted and its claim dropped, so a late move with the same id must not
    // reach the old claimer.
    touchMoved(Vec2(2, 2), 1);  // after its end: nobody
    EXPECT_EQ(calls, (std::vector<std::string>{"b:began1", "a:began1", "b:began2", "a:began2", "a:moved1", "b:moved2",
                                               "a:ended1", "b:cancelled2"}));
    EXPECT_FALSE(la->hasClaimed(1));
}

TEST_F(EventDispatcherTest, ListenersOfNodesThatAreNotRunningArePassedOver) {
    // The node has no parent yet, so this handle is what keeps it alive until it is added to the
    // scene, and again after it is taken out.
    engine::RefPtr<Node> offStage(Node::create());
    listen(offStage.get(), "off", true);
    Node* onStage = Node::create();
    scene()->addChild(onStage);
    listen(onStage, "on", false);
    Node* paused = Node::create();
    scene()->addChild(paused);
    listen(paused, "paused", false);
    paused->pause();
    tap(Vec2(1, 1));
    EXPECT_EQ(began(), (std::vector<std::string>{"on"}));

    calls.clear();
    paused->resume();
    // Local Z 10 puts the node above the other two, so its listener is called first once it is on
    // stage. Among those two, both at Z 0, the later one comes first.
    scene()->addChild(offStage.get(), 10);
    tap(Vec2(1, 1));
    EXPECT_EQ(began(), (std::vector<std::string>{"off", "paused", "on"}));

    calls.clear();
    offStage->removeFromParentAndCleanup(false);  // kept, but off stage
    tap(Vec2(1, 1));
    EXPECT_EQ(began(), (std::vector<std::string>{"paused", "on"}));
}

TEST_F(EventDispatcherTest, RemovalWithCleanupKeepsTheListenersAsleepUntilTheNodeReturnsOrGoes) {
    // The handle keeps parent, and through it child, alive across the removal. Without it the
    // nodes could be destroyed and the return to the scene could not be tested.
    engine::RefPtr<Node> parent(Node::create());
    Node* child = Node::create();
    parent->addChild(child);
    scene()->addChild(parent.get());
    listen(parent.get(), "parent", false);
    listen(child, "child", false);
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](KeyCode, engine::Event*) { calls.push_back("key"); };
    dispatcher()->addEventListenerWithSceneGraphPriority(keys, child);
    // Counts the three listeners added above along with any that were there before, so the checks
    // below compare with this number instead of a fixed one.
    const size_t before = dispatcher()->listenerCount();

    parent->removeFromParent();
    // Removal must not unregister anything. The listeners stay in the dispatcher and are merely
    // passed over, both for touches and for keys.
    EXPECT_EQ(dispatcher()->listenerCount(), before);
    tap(Vec2(1, 1));
    key(KeyCode::KEY_BACK);
    EXPECT_TRUE(calls.empty());

    // Adding the parent again is enough to wake the listeners of the whole subtree. None of them
    // is registered a second time.
    scene()->addChild(parent.get());
    tap(Vec2(1, 1));
    key(KeyCode::KEY_BACK);
    EXPECT_EQ(calls, (std::vector<std::string>{"child:began", "parent:began", "key"}));

    parent->removeFromParent();
    parent.reset();
    step();  // the pool lets go: both nodes are destroyed, and their listeners with them
    EXPECT_EQ(dispatcher()->listenerCount(), before - 3);
}

TEST_F(EventDispatcherTest, FixedPrioritiesSurroundTheSceneGraph) {
    Node* node = Node::create();
    scene()->addChild(node);
    listen(node, "graph", false);
    // Takes the label by value into the callback and claims nothing, so each touch goes on to the
    // listener that follows.
    auto fixed = [this](const std::string& label, int priority) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this, label](engine::Touch*, engine::Event*) {
            calls.push_back(label + ":began");
            return false;
        };
        dispatcher()->addEventListenerWithFixedPriority(listener, priority);
    };
    fixed("plus2", 2);
    fixed("minus1", -1);
    fixed("plus1", 1);
    fixed("minus5", -5);
    fixed("plus1late", 1);
    touchBegan(Vec2(1, 1));
    // Negative priorities run before the scene graph and positive ones after it, each in ascending
    // order. Equal priorities keep the order in which they were added, so plus1 precedes
    // plus1late. That is the opposite of sibling nodes with equal Z, where the later one is called
    // first.
    EXPECT_EQ(began(), (std::vector<std::string>{"minus5", "minus1", "graph", "plus1", "plus1late", "plus2"}));
}

TEST_F(EventDispatcherTest, FixedPriorityZeroIsRefused) {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    // Zero lies between the negative and positive priorities, where the listeners of the scene
    // graph have their place. The call refuses it with a log message and leaves the listener
    // unregistered.
    dispatcher()->addEventListenerWithFixedPriority(listener, 0);
    EXPECT_FALSE(listener->isRegistered());
    EXPECT_TRUE(log().contains("reserved"));
}

TEST_F(EventDispatcherTest, BackKeyHasCodeSixAndReachesKeyboardListeners) {
    EXPECT_EQ(static_cast<int>(KeyCode::KEY_BACK), 6);
    // Both names share one value, so a listener cannot tell the escape key from the back key.
    EXPECT_EQ(KeyCode::KEY_ESCAPE, KeyCode::KEY_BACK);
    std::vector<std::string> seen;
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyPressed = [&](KeyCode code, engine::Event*) { seen.push_back("down" + std::to_string(int(code))); };
    keys->onKeyReleased = [&](KeyCode code, engine::Event*) { seen.push_back("up" + std::to_string(int(code))); };
    dispatcher()->addEventListenerWithSceneGraphPriority(keys, scene());
    key(KeyCode::KEY_BACK);
    EXPECT_EQ(seen, (std::vector<std::string>{"down6", "up6"}));
}

TEST_F(EventDispatcherTest, CustomEventsByName) {
    std::vector<std::string> seen;
    int payload = 42;
    dispatcher()->addCustomEventListener("ZV_EVENT_APP_PAUSE", [&](engine::EventCustom* event) {
        // The payload travels as an untyped pointer, so sender and listener must agree on its
        // type. The dispatch is synchronous, which is why the address of a local variable is good
        // enough here.
        seen.push_back(event->getEventName() + ":" + std::to_string(*static_cast<int*>(event->getUserData())));
    });
    auto* resume = dispatcher()->addCustomEventListener("ZV_EVENT_APP_RESUME", [&](engine::EventCustom* event) {
        seen.push_back(event->getEventName());
    });
    dispatcher()->dispatchCustomEvent("ZV_EVENT_APP_PAUSE", &payload);
    dispatcher()->dispatchCustomEvent("ZV_EVENT_APP_RESUME");
    // An event name without listeners is simply ignored.
    dispatcher()->dispatchCustomEvent("nobody.listens");
    dispatcher()->removeEventListener(resume);
    dispatcher()->dispatchCustomEvent("ZV_EVENT_APP_RESUME");
    EXPECT_EQ(seen, (std::vector<std::string>{"ZV_EVENT_APP_PAUSE:42", "ZV_EVENT_APP_RESUME"}));
}

TEST_F(EventDispatcherTest, ListenersMayBeAddedAndRemovedDuringADispatch) {
    std::vector<std::string> seen;
    // The callback below needs both pointers, but they are assigned only after it has been
    // created. They are therefore declared first and captured by reference, and must be set before
    // the first dispatch.
    engine::EventListenerCustom* third = nullptr;
    engine::EventListenerCustom* first = nullptr;
    first = dispatcher()->addCustomEventListener("e", [&](engine::EventCustom*) {
        seen.push_back("first");
        // The callback goes on using its captures after this call, so the dispatcher has to keep a
        // removed listener alive until the callback returns.
        dispatcher()->removeEventListener(first);  // itself
        dispatcher()->removeEventListener(third);  // one still to come
        dispatcher()->addCustomEventListener("e", [&](engine::EventCustom*) { seen.push_back("added"); });
    });
    dispatcher()->addCustomEventListener("e", [&](engine::EventCustom*) { seen.push_back("second"); });
    third = dispatcher()->addCustomEventListener("e", [&](engine::EventCustom*) { seen.push_back("third"); });
    dispatcher()->dispatchCustomEvent("e");
    // The removal of third takes effect at once, although the dispatch had not reached it yet. The
    // newly added listener must wait for the next dispatch, where it comes after second.
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "second"}));
    seen.clear();
    dispatcher()->dispatchCustomEvent("e");
    EXPECT_EQ(seen, (std::vector<std::string>{"second", "added"}));
}

TEST_F(EventDispatcherTest, ATouchHandlerMayRemoveTheNodeBelow) {
    Node* bottom = Node::create();
    Node* top = Node::create();
    scene()->addChild(bottom, 0);
    scene()->addChild(top, 1);
    listen(bottom, "bottom", true);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        calls.push_back("top:began");
        // The listener of bottom is still to come in this very dispatch. It has to be skipped as
        // soon as its node leaves the stage, even though top did not claim or swallow the touch.
        bottom->removeFromParent();
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, top);
    touchBegan(Vec2(1, 1));
    EXPECT_EQ(calls, (std::vector<std::string>{"top:began"}));
}

TEST_F(EventDispatcherTest, StopPropagationEndsTheDispatch) {
    std::vector<std::string> seen;
    dispatcher()->addCustomEventListener("e", [&](engine::EventCustom* event) {
        seen.push_back("one");
        // Takes effect after the current callback returns: listeners later in the order no longer
        // get this event.
        event->stopPropagation();
    });
    dispatcher()->addCustomEventListener("e", [&](engine::EventCustom*) { seen.push_back("two"); });
    dispatcher()->dispatchCustomEvent("e");
    EXPECT_EQ(seen, (std::vector<std::string>{"one"}));
}

TEST_F(EventDispatcherTest, DisabledListenersAndDispatcherStaySilent) {
    Node* node = Node::create();
    scene()->addChild(node);
    auto* listener = listen(node, "n", true);
    // A disabled listener and a disabled dispatcher each suppress one tap. Neither setting keeps
    // the event for later, so just the third tap is logged.
    listener->setEnabled(false);
    tap(Vec2(1, 1));
    listener->setEnabled(true);
    dispatcher()->setEnabled(false);
    tap(Vec2(1, 1));
    dispatcher()->setEnabled(true);
    tap(Vec2(1, 1));
    EXPECT_EQ(calls, (std::vector<std::string>{"n:began", "n:ended"}));
}

}  // namespace

namespace {

TEST_F(EventDispatcherTest, SeveralFingersMoveInOneEventAndAreCancelledAllAtOnce) {
    Node* node = Node::create();
    scene()->addChild(node);
    std::vector<std::string> seen;
    auto* listener = EventListenerTouchOneByOne::create();
    auto note = [&seen](const char* phase, engine::Touch* touch, engine::Event* event) {
        // Touch callbacks receive the event under its base type. The cast is valid because this
        // listener is called for touch events alone, and it gives access to all touches carried by
        // the event.
        const auto* touches = static_cast<engine::EventTouch*>(event);
        seen.push_back(std::string(phase) + " " + std::to_string(touch->getId()) + " of " +
                       std::to_string(touches->getTouches().size()));
    };
    listener->onTouchBegan = [note](engine::Touch* t, engine::Event* e) {
        note("began", t, e);
        return true;
    };
    listener->onTouchMoved = [note](engine::Touch* t, engine::Event* e) { note("moved", t, e); };
    listener->onTouchCancelled = [note](engine::Touch* t, engine::Event* e) { note("cancelled", t, e); };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);

    touchBegan(Vec2(10, 10), 0);
    touchBegan(Vec2(20, 20), 1);
    touchBegan(Vec2(30, 30), 2);
    touchEnded(Vec2(30, 30), 2);  // lifted: not cancelled later
    // Both fingers travel in one event, and the listener is called once for each of them. That
    // gives "moved 0 of 2" and "moved 1 of 2", whereas each beginning came in an event of its own
    // and shows "of 1".
    touches(engine::EventTouch::Phase::Moved, {{0, Vec2(11, 11)}, {1, Vec2(21, 21)}});
    cancelAllTouches();
    // The first call has already ended the two remaining touches, so this one must reach no
    // listener. The expected list ends with the two cancellations.
    cancelAllTouches();  // none left
    EXPECT_EQ(seen, (std::vector<std::string>{"began 0 of 1", "began 1 of 1", "began 2 of 1", "moved 0 of 2",
                                              "moved 1 of 2", "cancelled 0 of 2", "cancelled 1 of 2"}));
}

}  // namespace
