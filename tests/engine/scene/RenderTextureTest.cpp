/*
 * Tests rendering into a texture by checking the commands it records instead of its pixels. Nodes
 * visited between begin and end land in the target's own command list, and each ended group also
 * enters the renderer's stream for the next frame, ahead of the scene's own drawing. The checks
 * turn either list into text lines and compare them whole, so order and count matter as much as
 * content. A map from texture address to short name, shared through the fixture, gives the lines
 * readable names.
 */
#include "support/EngineFixture.h"

#include "DrawStream.h"

#include "engine/app/Director.h"
#include "engine/base/Ref.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/Texture2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using engine::Color4F;
using engine::DrawCommand;
using engine::Node;
using engine::Rect;
using engine::RefPtr;
using engine::RenderTexture;
using engine::Size;
using engine::Sprite;
using engine::Texture2D;
using engine::Vec2;
using engine_tests::describeStream;
using Lines = std::vector<std::string>;

// Without a texture the sprite shows up as "rect" in a described stream, while textured ones show
// up as "quad". The returned reference keeps it alive while it has no parent.
RefPtr<Sprite> box(const std::string& name) {
    Sprite* sprite = Sprite::create();
    sprite->setTextureRect(Rect(0, 0, 10, 10));
    sprite->setName(name);
    return RefPtr<Sprite>(sprite);
}

class RenderTextureTest : public testing_support::EngineFixture {
protected:
    RenderTextureTest() : EngineFixture(Size(640, 960)) {}

    // Registers the texture under the fixed name "rt", which is what yields "@rt" in the lines. A
    // second target in the same test needs a name of its own, or the two could not be told apart.
    // A refused size returns null and registers nothing.
    RefPtr<RenderTexture> make(int w, int h) {
        RefPtr<RenderTexture> rt(RenderTexture::create(w, h));
        if (rt) targets_[rt->getTexture()] = "rt";
        return rt;
    }
    // Runs a frame before reading, so two calls in a row describe two successive frames.
    Lines frameStream() {
        frames(1);
        return describeStream(director().getRenderer()->lastFrameCommands(), targets_);
    }
    Lines content(const RenderTexture* rt) const { return describeStream(rt->getDrawnCommands(), targets_); }

    std::map<const void*, std::string> targets_;
};

TEST_F(RenderTextureTest, SidesFromOneTo8192PointsAreAccepted) {
    struct Case {
        int w, h;
        bool made;
    };
    // Each side is tried at both limits, 1 and 8192, and just past them at 0 and 8193, with the
    // other side valid.
    for (const Case& c : std::vector<Case>{
             {1, 1, true}, {8192, 1, true}, {1, 8192, true}, {0, 10, false}, {10, 0, false}, {-5, 5, false},
             {8193, 1, false}, {1, 8193, false}}) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        // Without this, a refusal logged by an earlier case would still be found in a later one.
        log().clear();
        RenderTexture* rt = RenderTexture::create(c.w, c.h);
        EXPECT_EQ(rt != nullptr, c.made);
        EXPECT_EQ(log().contains("is refused"), !c.made);
        if (rt) {
            EXPECT_EQ(rt->getTexture()->getPixelsWide(), c.w);
            EXPECT_EQ(rt->getTexture()->getPixelsHigh(), c.h);
        }
    }
}

TEST_F(RenderTextureTest, StartsTransparentAndItsOwnSpriteIsFlipped) {
    RefPtr<RenderTexture> rt = make(64, 32);
    Texture2D* texture = rt->getTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelFormat(), engine::PixelFormat::RGBA8888);
    // Four bytes per pixel make 8192 bytes. The size is asserted first because the all-zero check
    // below would also pass on empty data.
    ASSERT_EQ(texture->getData().size(), 64u * 32u * 4u);
    EXPECT_TRUE(std::all_of(texture->getData().begin(), texture->getData().end(), [](unsigned char b) { return b == 0; }));
    EXPECT_TRUE(rt->getDrawnCommands().empty());
    EXPECT_EQ(rt->getClearColor(), Color4F(0, 0, 0, 0));

    // Rows are stored bottom first: the own sprite flips them back, a plain
    // sprite of the texture does not.
    ASSERT_NE(rt->getSprite(), nullptr);
    EXPECT_EQ(rt->getSprite()->getTexture(), texture);
    rt->getSprite()->setName("own");
    Sprite* plain = Sprite::createWithTexture(texture);
    plain->setName("plain");
    rt->setName("rt");
    scene()->addChild(rt.get());
    scene()->addChild(plain);
    frames(1);
    std::map<std::string, bool> flipped;
    for (const DrawCommand& c : director().getRenderer()->lastFrameCommands())
        if (c.texture == texture) flipped[c.node->getName()] = c.flippedY;
    EXPECT_EQ(flipped, (std::map<std::string, bool>{{"own", true}, {"plain", false}}));
}

TEST_F(RenderTextureTest, DrawnTwiceWithoutClearingKeepsBothInOneTexture) {
    RefPtr<RenderTexture> rt = make(64, 32);
    Texture2D* texture = rt->getTexture();
    RefPtr<Sprite> a = box("a");
    RefPtr<Sprite> b = box("b");
    RefPtr<Sprite> c = box("c");

    rt->begin();
    a->visit();
    rt->end();
    rt->begin();
    b->visit();
    rt->end();
    EXPECT_EQ(rt->getTexture(), texture);
    EXPECT_EQ(content(rt.get()), (Lines{"rect a @rt", "rect b @rt"}));
    EXPECT_EQ(rt->getRenderCount(), 2);

    // The groups ended between frames lead the next frame's stream, once.
    Sprite* shown = Sprite::createWithTexture(texture);
    shown->setName("shown");
    scene()->addChild(shown);
    // Two begin and end pairs give two groups, although the texture's list above is one run. A
    // plain begin is marked "keep": it leaves earlier content in place.
    EXPECT_EQ(frameStream(), (Lines{"target-begin @rt keep", "rect a @rt", "target-end @rt", "target-begin @rt keep",
                                    "rect b @rt", "target-end @rt", "quad shown"}));
    EXPECT_EQ(frameStream(), (Lines{"quad shown"}));

    // Beginning with a clear drops "a" and "b" from the list, so only "c" remains, and the colour
    // passed becomes the target's clear colour.
    rt->beginWithClear(0, 0, 1, 1);
    c->visit();
    rt->end();
    EXPECT_EQ(content(rt.get()), (Lines{"rect c @rt"}));
    EXPECT_EQ(rt->getClearColor(), Color4F(0, 0, 1, 1));
    EXPECT_EQ(rt->getTexture(), texture);
    EXPECT_EQ(frameStream(), (Lines{"target-begin @rt clear", "rect c @rt", "target-end @rt", "quad shown"}));

    rt->clear(0, 0, 0, 0);
    EXPECT_TRUE(rt->getDrawnCommands().empty());
}

TEST_F(RenderTextureTest, ATimerThatRendersLeadsTheSameFramesStream) {
    RefPtr<RenderTexture> rt = make(16, 16);
    RefPtr<Sprite> panel = box("panel");
    Sprite* shown = Sprite::createWithTexture(rt->getTexture());
    shown->setName("shown");
    scene()->addChild(shown);
    // With a delay of 0 the callback runs within the next frame, before the scene's drawing is
    // recorded, so its group still precedes "quad shown". It runs once, hence the second frame has
    // no group.
    shown->scheduleOnce(
        [&](float) {
            rt->begin();
            panel->visit();
            rt->end();
        },
        0, "render");
    EXPECT_EQ(frameStream(), (Lines{"target-begin @rt keep", "rect panel @rt", "target-end @rt", "quad shown"}));
    EXPECT_EQ(frameStream(), (Lines{"quad shown"}));
}

TEST_F(RenderTextureTest, AVisitedNodeSitsWhereItsParentsPlaceIt) {
    RefPtr<RenderTexture> rt = make(200, 200);
    Node* holder = Node::create();
    holder->setPosition(Vec2(10, 0));
    scene()->addChild(holder);
    RefPtr<Sprite> inside = box("inside");
    inside->setPosition(Vec2(100, 100));
    holder->addChild(inside.get());
    RefPtr<Sprite> alone = box("alone");
    alone->setPosition(Vec2(100, 100));

    rt->begin();
    inside->visit();
    alone->visit();
    rt->end();
    const std::vector<DrawCommand>& drawn = rt->getDrawnCommands();
    ASSERT_EQ(drawn.size(), 2u);
    // The 10 by 10 sprite is centred on its position, so its origin corner lies 5 lower on both
    // axes: (100,100) gives (95,95). The holder adds 10 to x, giving (105,95), even though only
    // the child is visited.
    EXPECT_EQ(drawn[0].transform.apply(drawn[0].origin), Vec2(105, 95));
    EXPECT_EQ(drawn[1].transform.apply(drawn[1].origin), Vec2(95, 95));
}

TEST_F(RenderTextureTest, TargetsNestAndMisuseIsLoggedAndIgnored) {
    RefPtr<RenderTexture> outer = make(16, 16);
    RefPtr<RenderTexture> inner(RenderTexture::create(8, 8));
    targets_[inner->getTexture()] = "inner";
    RefPtr<Sprite> a = box("a");
    RefPtr<Sprite> b = box("b");

    outer->begin();
    a->visit();
    // The repeated begin opens no second level, so the first outer end below closes the target and
    // the next one is the unmatched end that gets logged.
    outer->begin();
    EXPECT_TRUE(log().contains("already begun"));
    inner->beginWithClear(1, 1, 1, 1);
    b->visit();
    inner->end();
    outer->end();
    outer->end();
    EXPECT_TRUE(log().contains("end without begin"));
    EXPECT_EQ(content(outer.get()), (Lines{"rect a @rt"}));
    EXPECT_EQ(content(inner.get()), (Lines{"rect b @inner"}));
    // Groups are ordered by when they end, not when they begin: inner closes first and therefore
    // leads, although outer was begun earlier.
    EXPECT_EQ(frameStream(), (Lines{"target-begin @inner clear", "rect b @inner", "target-end @inner",
                                    "target-begin @rt keep", "rect a @rt", "target-end @rt"}));
}

}  // namespace
