/*
 * Checks the base behaviour of scene nodes: defaults, reference counts, transforms, child order,
 * entering and leaving the stage, cascaded opacity and colour, and drawing order. Tests build
 * small trees, mostly under the running scene, change them and run a frame with step() or
 * advance(), then read either the nodes or the renderer's commands from that frame. A frame also
 * drains the autorelease pool, so a node that no parent or handle holds is gone afterwards, which
 * several tests depend on.
 */
#include "support/EngineFixture.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/app/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/actions/interval/MoveBy.h"
#include "engine/scene/Node.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using engine::Color4B;
using engine::LayerColor;
using engine::Node;
using engine::Rect;
using engine::Size;
using engine::Vec2;
using engine::Vec3;
using testing_support::EngineFixture;

class NodeTest : public EngineFixture {
protected:
    NodeTest() : EngineFixture(Size(640, 960)) {}

    // Lists the nodes of the last frame in drawing order, one entry for each command, so a frame
    // has to run first.
    std::vector<const Node*> drawnNodes() const {
        std::vector<const Node*> nodes;
        for (const auto& command : director().getRenderer()->lastFrameCommands()) nodes.push_back(command.node);
        return nodes;
    }
};

TEST_F(NodeTest, DefaultsThatPlacementsRelyOn) {
    Node* node = Node::create();
    EXPECT_EQ(node->getAnchorPoint(), Vec2(0, 0));
    EXPECT_FALSE(node->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(node->getContentSize(), Size(0, 0));
    EXPECT_EQ(node->getScale(), 1.0f);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getOpacity(), 255);
    EXPECT_EQ(node->getTag(), Node::kInvalidTag);
    EXPECT_FALSE(node->isCascadeOpacityEnabled());

    // Layers and scenes fill the 640 by 960 design size and are placed by their corner, whatever
    // their anchor.
    engine::Layer* layer = engine::Layer::create();
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(layer->getContentSize(), Size(640, 960));
    EXPECT_TRUE(scene()->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(scene()->getContentSize(), Size(640, 960));

    // The fourth colour component becomes the node's opacity, the other three its colour.
    LayerColor* color = LayerColor::create(Color4B(10, 20, 30, 40), 100, 50);
    EXPECT_EQ(color->getContentSize(), Size(100, 50));
    EXPECT_EQ(color->getColor(), engine::Color3B(10, 20, 30));
    EXPECT_EQ(color->getOpacity(), 40);
    EXPECT_EQ(LayerColor::create(Color4B(0, 0, 0, 0))->getContentSize(), Size(640, 960));
}

// Makes create() meet a failed init(), in which case it has to free the object and return null.
class FailingNode : public Node {
public:
    ENGINE_CREATE_FUNC(FailingNode)
    bool init() override { return false; }
};

TEST_F(NodeTest, CreateHandsOverAutoreleasedObjectsOrNull) {
    const long before = engine::Ref::liveCount();
    Node* node = Node::create();
    EXPECT_EQ(node->getReferenceCount(), 1u);
    EXPECT_TRUE(engine::AutoreleasePool::getInstance().contains(node));
    EXPECT_EQ(FailingNode::create(), nullptr);
    // One more than before: the first node lives on in the pool, while the failed one has already
    // been deleted.
    EXPECT_EQ(engine::Ref::liveCount(), before + 1);
    step();  // the pool drains at the end of the frame
    EXPECT_EQ(engine::Ref::liveCount(), before);
}

struct TransformCase {
    // Also serves as the suffix of the test's name, so it may hold letters, digits and
    // underscores, and each case needs its own.
    const char* name;
    Vec2 position;
    Vec2 anchor;
    bool ignoreAnchor;
    Size size;
    float scaleX, scaleY;
    Vec3 rotation;
    Rect boundingBox;
    Vec2 originInParent;  // where the node's (0, 0) lands
};

// GoogleTest finds this function by its name and prints the case by it on failure, in place of raw
// bytes.
void PrintTo(const TransformCase& c, std::ostream* os) { *os << c.name; }

class Transforms : public NodeTest, public ::testing::WithParamInterface<TransformCase> {};

TEST_P(Transforms, PlaceTheContentRectangle) {
    const TransformCase& c = GetParam();
    Node* node = Node::create();
    node->setContentSize(c.size);
    node->setAnchorPoint(c.anchor);
    node->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
    node->setPosition(c.position);
    node->setScaleX(c.scaleX);
    node->setScaleY(c.scaleY);
    node->setRotation3D(c.rotation);
    const Rect box = node->getBoundingBox();
    EXPECT_NEAR(box.origin.x, c.boundingBox.origin.x, 1e-3);
    EXPECT_NEAR(box.origin.y, c.boundingBox.origin.y, 1e-3);
    EXPECT_NEAR(box.size.width, c.boundingBox.size.width, 1e-3);
    EXPECT_NEAR(box.size.height, c.boundingBox.size.height, 1e-3);
    const Vec2 origin = node->getNodeToParentTransform().apply(Vec2(0, 0));
    EXPECT_NEAR(origin.x, c.originInParent.x, 1e-3);
    EXPECT_NEAR(origin.y, c.originInParent.y, 1e-3);
}

// The anchor is the fixed point of scaling and turning, and the position says where it lands.
// Centred: 10 - 50 = -40 and 20 - 25 = -5. Ignoring the anchor puts the unscaled corner at the
// position, so the centre stays at (50, 25) and doubling moves the corner to (-50, -25). A
// clockwise quarter turn takes (100, 0) to (0, -100) and (0, 50) to (50, 0). Sixty degrees about x
// halve the height, as cos 60 is 0.5; ninety about y leave width 0.
INSTANTIATE_TEST_SUITE_P(
    Table, Transforms,
    ::testing::Values(
        TransformCase{"plain", {10, 20}, {0, 0}, false, {100, 50}, 1, 1, {}, {10, 20, 100, 50}, {10, 20}},
        TransformCase{"centred_anchor", {10, 20}, {0.5f, 0.5f}, false, {100, 50}, 1, 1, {}, {-40, -5, 100, 50}, {-40, -5}},
        TransformCase{"ignore_anchor", {10, 20}, {0.5f, 0.5f}, true, {100, 50}, 1, 1, {}, {10, 20, 100, 50}, {10, 20}},
        TransformCase{"scaled_about_anchor", {0, 0}, {0.5f, 0.5f}, false, {100, 50}, 2, 0.5f, {}, {-100, -12.5f, 200, 25},
                      {-100, -12.5f}},
        TransformCase{"ignore_anchor_scales_about_centre", {0, 0}, {0.5f, 0.5f}, true, {100, 50}, 2, 2, {},
                      {-50, -25, 200, 100}, {-50, -25}},
        TransformCase{"quarter_turn_clockwise", {0, 0}, {0, 0}, false, {100, 50}, 1, 1, {0, 0, 90}, {0, -100, 50, 100},
                      {0, 0}},
        TransformCase{"card_flip_about_x_halves_height", {0, 0}, {0, 0.5f}, false, {100, 50}, 1, 1, {60, 0, 0},
                      {0, -12.5f, 100, 25}, {0, -12.5f}},
        TransformCase{"edge_on_about_y", {5, 5}, {0.5f, 0}, false, {100, 50}, 1, 1, {0, 90, 0}, {5, 5, 0, 50},
                      {5, 5}}),
    [](const ::testing::TestParamInfo<TransformCase>& info) { return std::string(info.param.name); });

TEST_F(NodeTest, WorldAndNodeSpaceRoundTrip) {
    Node* parent = Node::create();
    parent->setPosition(100, 200);
    parent->setScale(2);
    Node* child = Node::create();
    child->setContentSize(Size(10, 10));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setPosition(5, 5);
    child->setRotation(90);
    parent->addChild(child);
    scene()->addChild(parent);
    // The corner (10, 0) is (5, -5) from the anchor; a clockwise quarter turn makes that (-5, -5),
    // the position (5, 5) brings it to the parent's origin, and the parent places that at (100,
    // 200).
    const Vec2 world = child->convertToWorldSpace(Vec2(10, 0));
    EXPECT_NEAR(world.x, 100, 1e-4);  // turned about the anchor onto the parent's origin
    EXPECT_NEAR(world.y, 200, 1e-4);
    const Vec2 back = child->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 10, 1e-4);
    EXPECT_NEAR(back.y, 0, 1e-4);
    // Measures from the anchor, which sits at (5, 5) in the parent: 100 + 2 * 5 = 110 and 200 + 2
    // * 5 = 210.
    const Vec2 centre = child->convertToWorldSpaceAR(Vec2(0, 0));
    EXPECT_NEAR(centre.x, 110, 1e-4);
    EXPECT_NEAR(centre.y, 210, 1e-4);
}

TEST_F(NodeTest, ChildrenByTagNameAndDrawingOrder) {
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    parent->addChild(a, 2, 11);
    parent->addChild(b, 1, "bee");
    parent->addChild(c, 1);
    EXPECT_EQ(parent->getChildByTag(11), a);
    EXPECT_EQ(parent->getChildByName("bee"), b);
    EXPECT_EQ(parent->getChildByTag(99), nullptr);
    EXPECT_EQ(a->getParent(), parent);
    parent->sortAllChildren();
    // b and c share Z 1 and keep the order in which they were added.
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{b, c, a}));
    b->setLocalZOrder(5);
    parent->sortAllChildren();
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{c, a, b}));
    parent->removeChildByTag(11);
    parent->removeChildByName("bee");
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{c}));
    Node* other = Node::create();
    other->addChild(c);  // already has a parent: refused
    EXPECT_EQ(c->getParent(), parent);
    EXPECT_TRUE(log().contains("already has a parent"));
}

// Records when each life cycle step reaches a node. Entering is logged before the base call passes
// it on to the children, so a parent comes first; finishing and leaving are logged after it, so
// the children come first. log has to be set, and a parent present, before the node enters.
class LifeRecorder : public Node {
public:
    ENGINE_CREATE_FUNC(LifeRecorder)
    std::vector<std::string>* log = nullptr;
    std::string label;
    void onEnter() override {
        log->push_back(label + ":enter" + (getParent()->isRunning() ? "" : "(parent not running)"));
        Node::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        Node::onEnterTransitionDidFinish();
        log->push_back(label + ":finished");
    }
    void onExit() override {
        Node::onExit();
        log->push_back(label + ":exit");
    }
};

TEST_F(NodeTest, EnterAndExitFollowTheRunningScene) {
    std::vector<std::string> log;
    auto make = [&](const std::string& label) {
        LifeRecorder* node = LifeRecorder::create();
        node->log = &log;
        node->label = label;
        return node;
    };
    LifeRecorder* parent = make("parent");
    LifeRecorder* child = make("child");
    parent->addChild(child);
    EXPECT_TRUE(log.empty());
    scene()->addChild(parent);
    EXPECT_TRUE(parent->isRunning());
    EXPECT_TRUE(child->isRunning());
    // No frame has run, so the pool still holds both nodes when they are asked afterwards.
    parent->removeFromParent();
    EXPECT_FALSE(child->isRunning());
    EXPECT_EQ(log, (std::vector<std::string>{"parent:enter", "child:enter", "child:finished", "parent:finished",
                                             "child:exit", "parent:exit"}));
}

TEST_F(NodeTest, ARemovedNodesTimersAndActionsNeverFireItsListenersWakeWhenItReturns) {
    int timers = 0, touches = 0;
    Node* node = Node::create();
    Node* child = Node::create();
    node->addChild(child);
    scene()->addChild(node);
    child->schedule([&](float) { ++timers; }, 0.1f, "t");
    node->scheduleOnce([&](float) { ++timers; }, 0.2f, "once");
    node->runAction(engine::MoveBy::create(1.0f, Vec2(60, 0)));
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        ++touches;
        return true;
    };
    director().getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, child);
    // Keeps the node, and through it the child, alive while it is out of the scene.
    engine::RefPtr<Node> keep(node);
    node->removeFromParent();
    // Leaving the stage drops timers and actions instead of pausing them.
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(child->isScheduled("t"));
    tap(Vec2(0, 0));
    EXPECT_EQ(touches, 0);  // off stage
    scene()->addChild(node);  // back on stage only the listener comes back
    // Longer than both timers and as long as the whole move, so anything that survived would show
    // as a count or a changed position.
    advance(1.0);
    tap(Vec2(0, 0));
    EXPECT_EQ(timers, 0);
    EXPECT_EQ(touches, 1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0);
}

TEST_F(NodeTest, ANodeThatGoesAwayTakesItsTimersAndListenersWithIt) {
    engine::Scheduler* scheduler = director().getScheduler();
    engine::EventDispatcher* dispatcher = director().getEventDispatcher();
    const size_t listenersBefore = dispatcher->listenerCount();
    {
        engine::RefPtr<Node> node(Node::create());
        node->schedule([](float) {}, 0.1f, "t");
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
        dispatcher->addEventListenerWithSceneGraphPriority(listener, node.get());
        EXPECT_EQ(scheduler->timerCount(), 1u);
        // Drains the pool, so the handle holds the last reference and the end of the block deletes
        // the node.
        step();
    }
    EXPECT_EQ(scheduler->timerCount(), 0u);
    EXPECT_EQ(dispatcher->listenerCount(), listenersBefore);
}

// Counts the calls that reach the virtual update method, to show that the cascade goes through it.
class OpacityTracker : public Node {
public:
    ENGINE_CREATE_FUNC(OpacityTracker)
    int updates = 0;
    void updateDisplayedOpacity(uint8_t parentOpacity) override {
        ++updates;
        Node::updateDisplayedOpacity(parentOpacity);
    }
};

TEST_F(NodeTest, OpacityAndColourCascadeWhenEnabled) {
    Node* parent = Node::create();
    OpacityTracker* child = OpacityTracker::create();
    Node* grandchild = Node::create();
    child->addChild(grandchild);
    parent->addChild(child);
    child->setOpacity(128);
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);  // no cascade yet
    parent->setCascadeOpacityEnabled(true);
    // 128 * 128 / 255 is 64.25, stored as 64.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_GT(child->updates, 0);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255);  // the child does not cascade
    child->setCascadeOpacityEnabled(true);
    // The grandchild's own 255 is scaled by the child's displayed 64, not by the 128 set on the
    // child.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);
    parent->setColor(engine::Color3B(255, 0, 128));
    // Switching the cascade on passes down the colour set before. The child shows it, since white
    // times a colour is that colour, while its own setting stays white.
    parent->setCascadeColorEnabled(true);
    EXPECT_EQ(child->getDisplayedColor(), engine::Color3B(255, 0, 128));
    EXPECT_EQ(child->getColor(), engine::Color3B(255, 255, 255));
}

TEST_F(NodeTest, EachNodeDrawsAtItsOwnGlobalZ) {
    // A screen, a footer subtree over it and a lock layer over both, by
    // local Z; then global Z on single nodes (set only where not 0).
    enum Part { Screen, ScreenPart, Footer, FooterPart, Lock };
    struct Case {
        const char* name;
        float screenPartZ, footerZ, footerPartZ;
        std::vector<Part> drawn;
    };
    // Commands are sorted by global Z, and equal values keep the tree order. With the footer at 20
    // and its part at 21, the three nodes at 0 come first in tree order; a part at -1 goes ahead
    // of everything.
    const Case cases[] = {
        {"tree order", 0, 0, 0, {Screen, ScreenPart, Footer, FooterPart, Lock}},
        // The footer rises alone; its part stays under the lock layer.
        {"parent raised", 0, 20, 0, {Screen, ScreenPart, FooterPart, Lock, Footer}},
        {"subtree raised", 0, 20, 21, {Screen, ScreenPart, Lock, Footer, FooterPart}},
        {"child above a later sibling subtree", 1, 0, 0, {Screen, Footer, FooterPart, Lock, ScreenPart}},
        {"child below an earlier sibling subtree", 0, 0, -1, {FooterPart, Screen, ScreenPart, Footer, Lock}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene()->removeAllChildren();
        std::vector<Node*> parts;
        for (int i = 0; i < 5; ++i) parts.push_back(LayerColor::create(Color4B(1, 1, 1, 255), 10, 10));
        auto node = [&](Part part) { return parts[part]; };
        node(Screen)->addChild(node(ScreenPart));
        node(Footer)->addChild(node(FooterPart));
        scene()->addChild(node(Screen), 0);
        scene()->addChild(node(Footer), 20);
        scene()->addChild(node(Lock), 100);
        if (c.screenPartZ != 0) node(ScreenPart)->setGlobalZOrder(c.screenPartZ);
        if (c.footerZ != 0) node(Footer)->setGlobalZOrder(c.footerZ);
        if (c.footerPartZ != 0) node(FooterPart)->setGlobalZOrder(c.footerPartZ);
        step();
        std::vector<const Node*> expected;
        for (Part part : c.drawn) expected.push_back(parts[part]);
        EXPECT_EQ(drawnNodes(), expected);
        // A node's command carries the node's own value, with nothing added from its parents.
        for (const auto& command : director().getRenderer()->lastFrameCommands())
            EXPECT_EQ(command.globalZOrder, command.node->getGlobalZOrder());
    }
}

TEST_F(NodeTest, ProtectedChildrenDrawWithTheirNode) {
    LayerColor* widget = LayerColor::create(Color4B(0, 0, 0, 255), 10, 10);
    LayerColor* back = LayerColor::create(Color4B(0, 0, 0, 255), 10, 10);
    LayerColor* skin = LayerColor::create(Color4B(0, 0, 0, 255), 10, 10);
    LayerColor* label = LayerColor::create(Color4B(0, 0, 0, 255), 10, 10);
    // Protected children sort by Z around their node: back at -1 is drawn before it and skin at 0
    // after it, ahead of the ordinary child.
    widget->addProtectedChild(skin, 0);
    widget->addProtectedChild(back, -1);
    widget->addChild(label);
    scene()->addChild(widget);
    EXPECT_EQ(widget->getChildren(), (std::vector<Node*>{label}));
    EXPECT_TRUE(skin->isRunning());
    step();
    EXPECT_EQ(drawnNodes(), (std::vector<const Node*>{back, widget, skin, label}));
    widget->removeAllChildren();
    EXPECT_EQ(widget->getProtectedChildren().size(), 2u);
    // The removed widget may be deleted along with its hold on skin, so the test keeps skin
    // itself.
    engine::RefPtr<Node> keep(skin);
    widget->removeFromParent();
    EXPECT_FALSE(skin->isRunning());
}

TEST_F(NodeTest, InvisibleSubtreesAreNotDrawn) {
    LayerColor* parent = LayerColor::create(Color4B(0, 0, 0, 255), 10, 10);
    LayerColor* child = LayerColor::create(Color4B(0, 0, 0, 255), 10, 10);
    parent->addChild(child);
    scene()->addChild(parent);
    step();
    EXPECT_EQ(director().getRenderer()->lastFrameCommandCount(), 2u);
    // The child's own flag stays set; the hidden parent is enough to keep both out of the frame.
    parent->setVisible(false);
    step();
    EXPECT_EQ(director().getRenderer()->lastFrameCommandCount(), 0u);
}

TEST_F(NodeTest, DrawCommandsCarryWorldTransformsAndDisplayedColour) {
    Node* holder = Node::create();
    holder->setPosition(100, 50);
    holder->setOpacity(128);
    holder->setCascadeOpacityEnabled(true);
    LayerColor* quad = LayerColor::create(Color4B(9, 8, 7, 255), 20, 10);
    quad->setPosition(5, 5);
    holder->addChild(quad);
    scene()->addChild(holder);
    step();
    const auto& commands = director().getRenderer()->lastFrameCommands();
    // The plain holder draws nothing itself, so the one command is the quad's.
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].kind, engine::DrawCommand::Kind::Rect);
    EXPECT_EQ(commands[0].transform.apply(Vec2(0, 0)), Vec2(105, 55));
    EXPECT_EQ(commands[0].size, Size(20, 10));
    EXPECT_EQ(commands[0].color, Color4B(9, 8, 7, 128));
    holder->setPosition(0, 0);  // moved: the next visit follows
    step();
    EXPECT_EQ(director().getRenderer()->lastFrameCommands()[0].transform.apply(Vec2(0, 0)), Vec2(5, 5));
}

TEST_F(NodeTest, UserObjectIsRetained) {
    Node* node = Node::create();
    engine::RefPtr<Node> data(Node::create());
    node->setUserObject(data.get());
    EXPECT_EQ(data->getReferenceCount(), 3u);  // pool, handle, node
    // Gives back the node's reference; no frame has run, so the pool still counts as one of the
    // two left.
    node->setUserObject(nullptr);
    EXPECT_EQ(data->getReferenceCount(), 2u);
}

}  // namespace
