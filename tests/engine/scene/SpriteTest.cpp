/*
 * Checks what sprites, batch nodes and nine-slice sprites report about themselves and what they
 * hand to the renderer. A typical test builds a node from a picture, a texture or a cached frame,
 * reads its getters, adds it to the scene and passes it to drawn(), which runs a frame and returns
 * the commands recorded for that node. Expected numbers follow from the picture sizes noted at the
 * constants and from the centre anchor. Where a failure is provoked, the log is cleared first and
 * then searched for the message.
 */
#include "support/EngineFixture.h"

#include "engine/app/Director.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/storage/FileUtils.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::BlendFunc;
using engine::DrawCommand;
using engine::Rect;
using engine::Scale9Sprite;
using engine::Size;
using engine::Sprite;
using engine::SpriteFrame;
using engine::SpriteFrameCache;
using engine::Vec2;
using testing_support::EngineFixture;

// Expected rectangles and positions are worked out from these sizes, so a picture of another size
// would fail the tests even with correct code.
const char* const kButton = "common-images/hs-button.png";            // 620 x 150
const char* const kAnswer = "question-screen/ans-button.png";         // 500 x 170
const char* const kLogo = "common-images/fb-logo.png";                // 90 x 90
const char* const kHourglass = "common-images/hourglass-sprite.plist";  // frames of 110 x 150

// Adds to the engine fixture a way from a node to its draw commands and from a picture name to its
// path.
class SpriteTest : public EngineFixture {
protected:
    SpriteTest() : EngineFixture(Size(640, 960)) {
        // The picture names above are looked up below this folder, so it has to be set before a
        // test loads anything.
        engine::FileUtils::getInstance()->setSearchPaths({"res/iphone6plus/"});
    }

    // Copies out the commands whose node is exactly this one, in the order of the renderer's list.
    // A child's commands carry the child as their node and are left out; a node that drew nothing
    // gives an empty vector.
    std::vector<DrawCommand> drawn(const engine::Node* node) {
        // The frame comes first: the list is that of the last frame, so changes made to the sprite
        // since then would not be in it.
        frames(1);
        std::vector<DrawCommand> found;
        for (const auto& command : director().getRenderer()->lastFrameCommands())
            if (command.node == node) found.push_back(command);
        return found;
    }

    static std::string fullPath(const std::string& name) {
        return engine::FileUtils::getInstance()->fullPathForFilename(name);
    }
};

TEST_F(SpriteTest, AnEmptySpriteIsACentredContainerThatDrawsNothing) {
    Sprite* sprite = Sprite::create();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getSpriteFrame(), nullptr);
    // Being in the scene matters here: outside it, an empty result would say nothing about the
    // sprite.
    scene()->addChild(sprite);
    EXPECT_TRUE(drawn(sprite).empty());
}

TEST_F(SpriteTest, WithoutAPictureItsRectangleIsABoxInItsColour) {
    Sprite* sprite = Sprite::create();
    sprite->setTextureRect(Rect(0, 0, 30, 40));
    sprite->setColor(engine::Color3B(200, 10, 20));
    sprite->setOpacity(100);
    sprite->setFlippedY(true);
    sprite->setPosition(Vec2(100, 200));
    scene()->addChild(sprite);
    const std::vector<DrawCommand> commands = drawn(sprite);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].kind, DrawCommand::Kind::Rect);
    EXPECT_EQ(commands[0].origin, Vec2(0, 0));
    EXPECT_EQ(commands[0].size, Size(30, 40));
    EXPECT_EQ(commands[0].color, engine::Color4B(200, 10, 20, 100));
    // The centre anchor puts the lower left corner at 100 - 30 / 2 = 85 and 200 - 40 / 2 = 180,
    // and the vertical flip does not move it.
    EXPECT_EQ(commands[0].transform.apply(Vec2(0, 0)), Vec2(85, 180));
    // A rectangle of no area draws nothing.
    sprite->setTextureRect(Rect(0, 0, 30, 0));
    EXPECT_TRUE(drawn(sprite).empty());
}

TEST_F(SpriteTest, FromAFileTheWholePictureIsDrawn) {
    Sprite* sprite = Sprite::create(kButton);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(620, 150));
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 620, 150));
    EXPECT_EQ(sprite->getTextureKey(), fullPath(kButton));
    scene()->addChild(sprite);
    sprite->setPosition(Vec2(320, 480));
    sprite->setOpacity(128);
    const std::vector<DrawCommand> commands = drawn(sprite);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].kind, DrawCommand::Kind::Quad);
    ASSERT_NE(commands[0].textureKey, nullptr);
    EXPECT_EQ(*commands[0].textureKey, fullPath(kButton));
    EXPECT_EQ(commands[0].texture, sprite->getTexture());
    EXPECT_EQ(commands[0].textureRect, Rect(0, 0, 620, 150));
    EXPECT_EQ(commands[0].origin, Vec2(0, 0));
    EXPECT_EQ(commands[0].size, Size(620, 150));
    EXPECT_EQ(commands[0].color.a, 128);
    // Anchored at its centre.
    EXPECT_EQ(commands[0].transform.apply(Vec2(0, 0)), Vec2(10, 405));

    log().clear();
    EXPECT_EQ(Sprite::create("common-images/no-such-picture.png"), nullptr);
    EXPECT_TRUE(log().contains("no-such-picture.png"));
    EXPECT_NE(Sprite::create(kButton, Rect(10, 20, 30, 40)), nullptr);
    EXPECT_EQ(Sprite::create(kButton, Rect(10, 20, 30, 40))->getContentSize(), Size(30, 40));
}

TEST_F(SpriteTest, SettingTheTextureByFileResetsTheRectangle) {
    Sprite* sprite = Sprite::create(kButton);
    sprite->setTextureRect(Rect(5, 5, 10, 10));
    EXPECT_EQ(sprite->getContentSize(), Size(10, 10));
    sprite->setTexture(kAnswer);
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 500, 170));
    EXPECT_EQ(sprite->getContentSize(), Size(500, 170));
    EXPECT_EQ(sprite->getTextureKey(), fullPath(kAnswer));

    // A texture object keeps the rectangle.
    engine::Texture2D* button = engine::TextureCache::getInstance()->addImage(kButton);
    sprite->setTextureRect(Rect(1, 2, 3, 4));
    sprite->setTexture(button);
    EXPECT_EQ(sprite->getTextureRect(), Rect(1, 2, 3, 4));
    EXPECT_EQ(sprite->getTextureKey(), fullPath(kButton));
    // ...unless there was none.
    Sprite* empty = Sprite::create();
    // With no texture before, there is no rectangle worth keeping, so the whole 620 x 150 is
    // taken.
    empty->setTexture(button);
    EXPECT_EQ(empty->getTextureRect(), Rect(0, 0, 620, 150));

    // A file that cannot be had leaves the sprite as it was.
    log().clear();
    sprite->setTexture(std::string("common-images/no-such-picture.png"));
    EXPECT_EQ(sprite->getTexture(), button);
    EXPECT_TRUE(log().contains("no-such-picture.png"));
}

TEST_F(SpriteTest, SpriteFramesByNameAndByFrame) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile(kHourglass));
    Sprite* byName = Sprite::createWithSpriteFrameName("Hourglass-1.png");
    // A leading # makes create() take the rest as a frame name in the cache and not as a file.
    Sprite* byHash = Sprite::create("#Hourglass-2.png");
    ASSERT_NE(byName, nullptr);
    ASSERT_NE(byHash, nullptr);
    EXPECT_EQ(byName->getContentSize(), Size(110, 150));
    EXPECT_TRUE(byName->isFrameDisplayed(cache->getSpriteFrameByName("Hourglass-1.png")));
    EXPECT_TRUE(byHash->isFrameDisplayed(cache->getSpriteFrameByName("Hourglass-2.png")));
    EXPECT_EQ(byName->getSpriteFrameName(), "Hourglass-1.png");

    byName->setSpriteFrame("Hourglass-3.png");
    EXPECT_TRUE(byName->isFrameDisplayed(cache->getSpriteFrameByName("Hourglass-3.png")));
    EXPECT_EQ(byName->getSpriteFrame(), cache->getSpriteFrameByName("Hourglass-3.png"));
    EXPECT_EQ(byName->getSpriteFrameName(), "Hourglass-3.png");

    log().clear();
    byName->setSpriteFrame("Hourglass-999.png");
    EXPECT_TRUE(byName->isFrameDisplayed(cache->getSpriteFrameByName("Hourglass-3.png")));
    EXPECT_TRUE(log().contains("Hourglass-999.png"));
    EXPECT_EQ(Sprite::createWithSpriteFrameName("Hourglass-999.png"), nullptr);

    // The sprite holds its frame: the cache's purge does not take it.
    engine::RefPtr<Sprite> keep(byName);
    // Order matters: keep takes its reference first, so byName outlives the clearing. byHash has
    // no such hold and is not touched again below.
    engine::AutoreleasePool::getInstance().clear();
    // Frame 3 is still referenced by byName and stays; frame 4 was displayed by no sprite and
    // goes.
    cache->removeUnusedSpriteFrames();
    EXPECT_NE(cache->getSpriteFrameByName("Hourglass-3.png"), nullptr);
    EXPECT_EQ(cache->getSpriteFrameByName("Hourglass-4.png"), nullptr);

    // A sprite from a texture hands out a frame of its rectangle.
    Sprite* plain = Sprite::create(kLogo);
    // No frame was ever set on this sprite, yet one is returned. A sprite without a texture gives
    // null instead.
    SpriteFrame* frame = plain->getSpriteFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getRect(), Rect(0, 0, 90, 90));
    EXPECT_TRUE(plain->isFrameDisplayed(frame));
}

TEST_F(SpriteTest, TrimmedFramesSitInTheirOriginalSizeAndFlipMirrorsThem) {
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(kButton);
    // A part of 40 x 20 cut from an original of 60 x 30, its centre lying 5 to the right of and 2
    // below the original's centre. The content size is the original's, so layout does not depend
    // on the trimming.
    SpriteFrame* frame =
        SpriteFrame::createWithTexture(texture, Rect(10, 10, 40, 20), false, Vec2(5, -2), Size(60, 30));
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(60, 30));
    // Offset plus half the trimmed margin: 5 + (60 - 40) / 2 = 15 and -2 + (30 - 20) / 2 = 3.
    EXPECT_EQ(sprite->getOffsetPosition(), Vec2(15, 3));
    scene()->addChild(sprite);

    // A flip negates the frame's offset on its axis, so x becomes -5 + 10 = 5 and y becomes 2 + 5
    // = 7. The texture rectangle stays the same; the command's flags tell of the mirroring.
    struct Case {
        bool flipX;
        bool flipY;
        Vec2 origin;
    } cases[] = {
        {false, false, Vec2(15, 3)},
        {true, false, Vec2(5, 3)},
        {false, true, Vec2(15, 7)},
        {true, true, Vec2(5, 7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.flipX) * 2 + static_cast<int>(c.flipY));
        // Both flags are set in each round because the one sprite is reused and would keep those
        // of the round before.
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        const std::vector<DrawCommand> commands = drawn(sprite);
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0].origin, c.origin);
        EXPECT_EQ(commands[0].size, Size(40, 20));
        EXPECT_EQ(commands[0].flippedX, c.flipX);
        EXPECT_EQ(commands[0].flippedY, c.flipY);
        EXPECT_EQ(commands[0].textureRect, Rect(10, 10, 40, 20));
    }
}

TEST_F(SpriteTest, BlendFunctionIsRecordedAndDrawn) {
    Sprite* sprite = Sprite::create(kLogo);
    EXPECT_EQ(sprite->getBlendFunc(), BlendFunc::alphaNonPremultiplied());
    sprite->setBlendFunc(BlendFunc::additive());
    scene()->addChild(sprite);
    const std::vector<DrawCommand> commands = drawn(sprite);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].blend, BlendFunc::additive());
    // A new texture sets the blend for its alpha again.
    sprite->setTexture(kButton);
    // The additive setting does not survive the change of picture; a caller who wants it has to
    // set it again.
    EXPECT_EQ(sprite->getBlendFunc(), BlendFunc::alphaNonPremultiplied());
}

TEST_F(SpriteTest, BatchNodeTakesOnlySpritesOfItsTexture) {
    engine::SpriteBatchNode* batch = engine::SpriteBatchNode::create(kButton);
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->getTexture(), engine::TextureCache::getInstance()->addImage(kButton));
    Sprite* same = Sprite::createWithTexture(batch->getTexture(), Rect(0, 0, 10, 10));
    Sprite* other = Sprite::create(kLogo);
    log().clear();
    // Three children are offered and one is taken: the second has a different texture and the
    // third is no sprite. The refusals are logged, and the refused sprite ends up without a
    // parent.
    batch->addChild(same);
    batch->addChild(other, 1, 7);
    batch->addChild(engine::Node::create());
    EXPECT_EQ(batch->getChildrenCount(), 1u);
    EXPECT_EQ(same->getParent(), batch);
    EXPECT_EQ(other->getParent(), nullptr);
    EXPECT_TRUE(log().contains("another texture"));
    EXPECT_TRUE(log().contains("only sprites"));
    scene()->addChild(batch);
    EXPECT_EQ(drawn(same).size(), 1u);
    EXPECT_EQ(engine::SpriteBatchNode::create("common-images/no-such-picture.png"), nullptr);
}

TEST_F(SpriteTest, NineSliceKeepsTheCornersAndStretchesTheRest) {
    // The last argument is the stretchable middle, measured from the picture's top left. The right
    // and bottom insets are what it leaves over: 90 - 20 - 50 = 20 and 90 - 30 - 40 = 20.
    Scale9Sprite* sprite = Scale9Sprite::create(kLogo, Rect(), Rect(20, 30, 50, 40));  // insets 20, 30, 20, 20
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getOriginalSize(), Size(90, 90));
    EXPECT_EQ(sprite->getPreferredSize(), Size(90, 90));
    EXPECT_FLOAT_EQ(sprite->getInsetLeft(), 20);
    EXPECT_FLOAT_EQ(sprite->getInsetTop(), 30);
    EXPECT_FLOAT_EQ(sprite->getInsetRight(), 20);
    EXPECT_FLOAT_EQ(sprite->getInsetBottom(), 20);

    // Corners keep their size, so the middle column becomes 300 - 20 - 20 = 260 wide and the
    // middle row 150 - 30 - 20 = 100 high.
    sprite->setPreferredSize(Size(300, 150));
    EXPECT_EQ(sprite->getContentSize(), Size(300, 150));
    const std::vector<Scale9Sprite::Slice> slices = sprite->getSlices();
    ASSERT_EQ(slices.size(), 9u);
    // Texture rows from the top; the top row of the picture is the top of the node.
    const Scale9Sprite::Slice expected[9] = {
        {Rect(0, 0, 20, 30), Rect(0, 120, 20, 30)},     {Rect(20, 0, 50, 30), Rect(20, 120, 260, 30)},
        {Rect(70, 0, 20, 30), Rect(280, 120, 20, 30)},  {Rect(0, 30, 20, 40), Rect(0, 20, 20, 100)},
        {Rect(20, 30, 50, 40), Rect(20, 20, 260, 100)}, {Rect(70, 30, 20, 40), Rect(280, 20, 20, 100)},
        {Rect(0, 70, 20, 20), Rect(0, 0, 20, 20)},      {Rect(20, 70, 50, 20), Rect(20, 0, 260, 20)},
        {Rect(70, 70, 20, 20), Rect(280, 0, 20, 20)},
    };
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(slices[i].texels, expected[i].texels);
        EXPECT_EQ(slices[i].area, expected[i].area);
    }
    scene()->addChild(sprite);
    EXPECT_EQ(drawn(sprite).size(), 9u);

    // Smaller than its caps: the caps share the size and the middle goes.
    sprite->setPreferredSize(Size(20, 25));
    const std::vector<Scale9Sprite::Slice> small = sprite->getSlices();
    // Left and right caps of 20 + 20 are halved to 10 + 10, and top and bottom caps of 30 + 20 to
    // 15 + 10. With no middle left, the four corners remain.
    ASSERT_EQ(small.size(), 4u);
    EXPECT_EQ(small[0].area, Rect(0, 10, 10, 15));
    EXPECT_EQ(small[3].area, Rect(10, 0, 10, 10));

    // Slicing off: one stretched picture.
    sprite->setScale9Enabled(false);
    ASSERT_EQ(sprite->getSlices().size(), 1u);
    EXPECT_EQ(sprite->getSlices()[0].area, Rect(0, 0, 20, 25));

    // No insets: the middle third; a new picture keeps the preferred size.
    Scale9Sprite* plain = Scale9Sprite::create(kLogo);
    EXPECT_EQ(plain->getCapInsets(), Rect(30, 30, 30, 30));
    plain->setPreferredSize(Size(200, 100));
    // The node keeps its 200 x 100 although the new picture is 620 x 150; the original size is
    // what changes.
    plain->setTexture(kButton);
    EXPECT_EQ(plain->getContentSize(), Size(200, 100));
    EXPECT_EQ(plain->getOriginalSize(), Size(620, 150));
}

TEST_F(SpriteTest, NineSliceFromAFrameAndGrey) {
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kHourglass));
    // These insets leave a border of 10 on each side: 110 - 10 - 90 and 150 - 10 - 130.
    Scale9Sprite* sprite = Scale9Sprite::createWithSpriteFrameName("Hourglass-5.png", Rect(10, 10, 90, 130));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getOriginalSize(), Size(110, 150));
    EXPECT_EQ(Scale9Sprite::createWithSpriteFrameName("Hourglass-0.png"), nullptr);
    sprite->setState(Scale9Sprite::State::GRAY);
    scene()->addChild(sprite);
    for (const DrawCommand& command : drawn(sprite)) EXPECT_TRUE(command.grey);
}

}  // namespace
