/*
 * Checks a tappable text link: which taps reach its listener, and what its label and sizes do when
 * it is disabled or given a new text. The links come from make, whose listener records the sender
 * of each accepted tap, so a test can check both how many taps got through and which object was
 * passed. The list test moves a link in and out of a window to show that a tap has to fall inside
 * the window as well as on the link.
 */
#include "ui/text/Link.h"

#include "core/fonts/FontConfigTTF.h"

#include "UiFixture.h"

#include "engine/menu/MenuItemLabel.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using zv::Link;

class LinkTest : public ui_test::UiFixture {
protected:
    Link* make(engine::Node* parent, const engine::Vec2& position) {
        const zv::FontConfigTTF font("DroidSans.ttf", 40, engine::Color4B(0, 120, 255, 255), false,
                                     engine::Color4B(0, 0, 0, 0), engine::Size(), false, engine::Color4B(0, 0, 0, 0),
                                     0);
        Link* link = Link::createWithTTF(font, "Terms of use");
        link->setPosition(position);
        link->setTouchListener([this](void* sender) { tapped.push_back(sender); });
        parent->addChild(link);
        return link;
    }
    std::vector<void*> tapped;
};

TEST_F(LinkTest, ATapCallsTheListenerWithTheLink) {
    Link* link = make(scene(), engine::Vec2(500, 500));
    EXPECT_EQ(link->getContentSize(), link->getLabel()->getContentSize());
    EXPECT_EQ(link->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    tap(engine::Vec2(500, 500));
    EXPECT_EQ(tapped, std::vector<void*>{link});
    // The link is centred on its position, so it reaches only half its height upwards; a full
    // height up is clearly outside.
    tap(engine::Vec2(500, 500 + link->getContentSize().height));  // beside it
    EXPECT_EQ(tapped.size(), 1u);
}

TEST_F(LinkTest, DisabledItIgnoresTapsAndLooksTheSame) {
    Link* link = make(scene(), engine::Vec2(500, 500));
    step();
    // Taken while the link is enabled, as the reference for both later states: disabling must not
    // tint the label, and enabling must not leave another colour behind.
    const engine::Color3B colour = link->getLabel()->getColor();
    link->setEnabled(false);
    step();
    tap(engine::Vec2(500, 500));
    EXPECT_TRUE(tapped.empty());
    EXPECT_EQ(link->getLabel()->getColor(), colour);
    link->setEnabled(true);
    step();
    tap(engine::Vec2(500, 500));
    EXPECT_EQ(tapped.size(), 1u);
    EXPECT_EQ(link->getLabel()->getColor(), colour);
}

TEST_F(LinkTest, SetTextKeepsTheSizes) {
    Link* link = make(scene(), engine::Vec2(500, 500));
    // The size belongs to the text the link was created with and stays so, although the label
    // itself now shows a longer one.
    const engine::Size size = link->getContentSize();
    link->setText("A much longer text than before");
    EXPECT_EQ(link->getLabel()->getString(), "A much longer text than before");
    EXPECT_EQ(link->getContentSize(), size);
}

// The list's window is a node whose bounding box is what shows; the rows
// move inside it.
TEST_F(LinkTest, InsideAScrollingListATapOutsideItsWindowIsRefused) {
    // The window covers x 100 to 700 and y 100 to 300. The link sits at (300, 600) in the rows,
    // which is (400, 700) in the scene.
    engine::Node* window = engine::Node::create();
    window->setContentSize(engine::Size(600, 200));
    window->setPosition(engine::Vec2(100, 100));
    scene()->addChild(window);
    engine::Node* rows = engine::Node::create();
    window->addChild(rows);
    Link* link = make(rows, engine::Vec2(300, 600));
    link->setScrollView(window);
    step();
    tap(engine::Vec2(400, 700));  // where the link is, above the window
    EXPECT_TRUE(tapped.empty());

    // Moves the link from y 700 to 200, inside the window, so the same link now accepts the tap.
    rows->setPositionY(-500);  // scrolled into sight
    step();
    tap(engine::Vec2(400, 200));
    EXPECT_EQ(tapped, std::vector<void*>{link});
    // Without a scroll view the window no longer limits the taps, and the place refused at first
    // is accepted.
    link->setScrollView(nullptr);
    rows->setPositionY(0);
    tap(engine::Vec2(400, 700));
    EXPECT_EQ(tapped.size(), 2u);
}

}  // namespace
