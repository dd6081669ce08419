/*
 * Checks how a rich text breaks its elements into lines and places them. The elements are pushed
 * first, nothing is placed until a step draws the widget, and the tests then read the container's
 * children, one per placed piece. The expected breaks follow one scheme: the total width over the
 * widget's width, rounded up, is the number of lines aimed at, and each line gets an equal share
 * of the total, so lines come out balanced instead of filled to the edge. Later tests cover
 * colours, fonts, custom nodes and refused changes of the element list.
 */
#include "ui/text/RichElementCustomNode.h"
#include "ui/text/RichElementImage.h"
#include "ui/text/RichElementText.h"
#include "ui/text/RichElementTextBMFont.h"
#include "ui/text/RichText.h"

#include "UiFixture.h"

#include "engine/actions/interval/RotateBy.h"
#include "engine/app/Director.h"
#include "engine/base/Utf8.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Color3B;
using zv::RichText;

constexpr const char* kTTF = "DroidSans.ttf";  // DejaVu Sans
constexpr const char* kBitmap = "fonts/placeholder-bitmap.fnt";
constexpr float kSize = 40;

// One child of the container after layout. The position is in the container's coordinates, with y
// growing upwards, so the first line has the highest y.
struct Placed {
    std::string text;  // a label's; "" for other nodes
    engine::Vec2 position;
    float width;
};

class RichTextTest : public ui_test::UiFixture {
protected:
    // Switches off adapting to the content before giving the size; with adapting on, everything
    // would stand in one line and no break could be tested.
    RichText* make(float width, float height = 400) {
        RichText* rich = RichText::create();
        rich->ignoreContentAdaptWithSize(false);
        rich->setContentSize(engine::Size(width, height));
        rich->setPosition(engine::Vec2(500, 900));
        scene()->addChild(rich);
        return rich;
    }
    static zv::RichElement* text(const std::string& t) {
        return zv::RichElementText::create(0, Color3B::white(), 255, t, kTTF, kSize);
    }
    static zv::RichElement* bitmap(const std::string& t) {
        return zv::RichElementTextBMFont::create(0, Color3B::white(), 255, t, kBitmap);
    }
    static engine::Node* box(float width, float height) {
        engine::Node* node = engine::Node::create();
        node->setContentSize(engine::Size(width, height));
        return node;
    }
    static zv::RichElement* custom(engine::Node* node) {
        return zv::RichElementCustomNode::create(0, Color3B::white(), 255, node);
    }
    static float ttfWidth(const std::string& t) {
        return engine::Label::createWithTTF(t, kTTF, kSize)->getContentSize().width;
    }
    static float bitmapWidth(const std::string& t) {
        return engine::Label::createWithBMFont(kBitmap, t)->getContentSize().width;
    }
    // Gives one entry per placed piece and not per element or line: a run cut in three gives three
    // entries, and two runs on one line give two.
    static std::vector<Placed> placed(const RichText* rich) {
        std::vector<Placed> out;
        for (engine::Node* child : rich->getContainer()->getChildren()) {
            const auto* label = dynamic_cast<engine::Label*>(child);
            out.push_back({label ? label->getString() : "", child->getPosition(), child->getContentSize().width});
        }
        return out;
    }
    static std::vector<std::string> texts(const RichText* rich) {
        std::vector<std::string> out;
        for (const Placed& p : placed(rich)) out.push_back(p.text);
        return out;
    }
};

// 2.5 widths round up to three lines, and a third of the 30 letters is 10 on each. Filling each
// line to the edge would give 12, 12 and 6 instead.
TEST_F(RichTextTest, ATextTwoAndAHalfWidthsLongTakesThreeEqualLines) {
    const std::string run(30, 'a');
    const float w = ttfWidth(run);
    RichText* rich = make(w / 2.5f);
    rich->pushBackElement(text(run));
    step();
    const std::vector<Placed> lines = placed(rich);
    ASSERT_EQ(lines.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(lines[i].text, std::string(10, 'a'));
        EXPECT_FLOAT_EQ(lines[i].position.x, 0);
        // The small margin allows for rounding when the width is divided.
        EXPECT_LE(lines[i].width, w / 3 + 0.01f);
    }
    EXPECT_GT(lines[0].position.y, lines[1].position.y);
    EXPECT_GT(lines[1].position.y, lines[2].position.y);
    EXPECT_EQ(rich->getContainer()->getContentSize(), rich->getContentSize());
}

TEST_F(RichTextTest, ABitmapRunOverflowingMidWordKeepsTheWordAndTheNextLineStartsWithTheBlank) {
    // Half of the width is the share of each of the two lines. The cut moves on to the end of the
    // word, so the first line may be longer than its share, and the blank is kept at the start of
    // the second line instead of being dropped.
    const std::string run = "one two three four";  // the balanced cut falls inside "three"
    RichText* rich = make(bitmapWidth(run) * 0.6f);
    rich->pushBackElement(bitmap(run));
    step();
    EXPECT_EQ(texts(rich), (std::vector<std::string>{"one two three", " four"}));
}

// The total of 210 in 200 asks for two lines of 105. After the 100 only 5 are free and after the
// 60 only 45, so each next box moves down. Centring works both ways: x is (200 - width) / 2, and
// the block of 60 is centred in the height of 100, which leaves 20 below it. Left alignment starts
// from the top instead, with the first box at 100 - 20 = 80.
TEST_F(RichTextTest, LinesAreLaidOutLeftOrCentred) {
    struct Case {
        engine::TextHAlignment alignment;
        std::vector<float> xs;
        std::vector<float> ys;
    };
    // Widths 100, 60 and 50 in 200: the shares of 105 put each on a line
    // of its own; heights 20 in a box 100 high.
    const Case cases[] = {
        {engine::TextHAlignment::LEFT, {0, 0, 0}, {80, 60, 40}},
        {engine::TextHAlignment::CENTER, {50, 70, 75}, {60, 40, 20}},
        {engine::TextHAlignment::RIGHT, {0, 0, 0}, {80, 60, 40}},  // as left
    };
    for (const Case& c : cases) {
        RichText* rich = make(200, 100);
        rich->setHorizontalAlignment(c.alignment);
        for (float width : {100.0f, 60.0f, 50.0f}) rich->pushBackElement(custom(box(width, 20)));
        step();
        const std::vector<Placed> lines = placed(rich);
        ASSERT_EQ(lines.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(lines[i].position.x, c.xs[i]) << i;
            EXPECT_FLOAT_EQ(lines[i].position.y, c.ys[i]) << i;
        }
        rich->removeFromParent();
    }
}

// The total of 190 in 150 gives two shares of 95, and the box of 100 exceeds even a whole one, so
// it moves to the second line. The picture then finds no room beside it and takes a third.
TEST_F(RichTextTest, APictureWiderThanTheFreeSpaceStartsANewLineEvenWhenWiderThanTheLine) {
    RichText* rich = make(150, 200);
    engine::Node* first = box(100, 20);
    rich->pushBackElement(custom(first));  // shares of 95: the first line stays empty
    rich->pushBackElement(zv::RichElementImage::create(0, Color3B::white(), 255, "fb-logo.png"));
    step();
    const std::vector<Placed> lines = placed(rich);
    ASSERT_EQ(lines.size(), 2u);
    // The empty first line takes no height: the box ends at the very top, 200 - 20 = 180, and the
    // picture follows at 180 - 90 = 90.
    EXPECT_EQ(lines[0].position, engine::Vec2(0, 180));
    EXPECT_EQ(lines[1].position, engine::Vec2(0, 90));  // 90 x 90
    EXPECT_FLOAT_EQ(lines[1].width, 90);
}

TEST_F(RichTextTest, NothingIsLaidOutUntilDrawnAndAlignmentAloneWaitsForTheNextChange) {
    RichText* rich = make(200, 100);
    rich->pushBackElement(custom(box(100, 20)));
    EXPECT_TRUE(rich->isLayoutDirty());
    EXPECT_EQ(rich->getContainer()->getChildrenCount(), 0u);
    step();
    EXPECT_FALSE(rich->isLayoutDirty());
    ASSERT_EQ(placed(rich).size(), 1u);
    EXPECT_FLOAT_EQ(placed(rich)[0].position.x, 0);

    // Neither of these two setters marks the layout as dirty, so the step below leaves the box
    // where it was. They take effect with the next change that does.
    rich->setHorizontalAlignment(engine::TextHAlignment::CENTER);
    rich->setVerticalSpace(10);
    step();
    EXPECT_FLOAT_EQ(placed(rich)[0].position.x, 0);
    rich->setOpacity(200);  // a change that lays out again
    EXPECT_TRUE(rich->isLayoutDirty());
    step();
    EXPECT_FLOAT_EQ(placed(rich)[0].position.x, 50);
    // The extra space is not part of the height that is centred, but it pushes the line down by
    // 10; without it the box would stand at 40.
    EXPECT_FLOAT_EQ(placed(rich)[0].position.y, 30);  // 20 + (100 - 20) / 2 - (20 + 10)
}

// The width asks for 3.5 lines, so four. Each accented letter takes two bytes here, and a cut
// counted in bytes could split one. Joining the lines must give back the run, so no blank may be
// lost at a break.
TEST_F(RichTextTest, AccentedRunsAreCutOnCharacterBoundaries) {
    const std::string run = "été à Évian, déjà réglé; été à Évian, déjà réglé";
    RichText* rich = make(ttfWidth(run) / 3.5f);
    rich->pushBackElement(text(run));
    step();
    const std::vector<std::string> lines = texts(rich);
    EXPECT_EQ(lines.size(), 4u);
    std::string joined;
    for (const std::string& line : lines) {
        EXPECT_TRUE(engine::Utf8::isValid(line)) << line;
        joined += line;
    }
    EXPECT_EQ(joined, run);
}

// These runs have no good place to break, or no room at all. Each case must still come to an end,
// with the text complete and in order.
TEST_F(RichTextTest, RunsThatCannotFitStillEndWithAllTextPlaced) {
    struct Case {
        const char* name;
        float width;
        bool bitmapRun;
        std::vector<std::string> runs;
        // Counts placed pieces, not lines: at width 0 the two runs give two pieces on a single
        // line, and an empty run still places an empty label.
        size_t minLines;
    };
    const Case cases[] = {
        {"a glyph wider than the widget", 5, false, {"WWW"}, 3},
        {"a bitmap glyph wider than the widget", 5, true, {"WWW"}, 3},
        {"width 0 lays out one line", 0, false, {"one two", "three"}, 2},
        {"negative width", -10, true, {"one two three"}, 1},
        {"empty elements", 100, false, {"", ""}, 2},
        {"empty bitmap elements", 100, true, {"", ""}, 2},
        {"one very long word", 100, true, {std::string(200, 'x')}, 2},
        {"a blank then a long word", 60, true, {"ab", " " + std::string(40, 'y')}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RichText* rich = make(c.width);
        std::string all;
        for (const std::string& run : c.runs) {
            rich->pushBackElement(c.bitmapRun ? bitmap(run) : text(run));
            all += run;
        }
        step();
        std::string joined;
        for (const std::string& line : texts(rich)) joined += line;
        EXPECT_EQ(joined, all);
        EXPECT_GE(texts(rich).size(), c.minLines);
        // Without a positive width there is nothing to break against, so all pieces must share one
        // line and therefore one y.
        if (c.width <= 0) {
            for (const Placed& p : placed(rich)) EXPECT_FLOAT_EQ(p.position.y, placed(rich)[0].position.y);
        }
        rich->removeFromParent();
    }
}

// No size is set and adapting is left on, so nothing wraps. The pieces stand side by side from x
// 0, and the widget becomes as wide as their sum and as high as the highest, here the box of 100.
TEST_F(RichTextTest, AdaptingToItsContentEverythingStandsInOneLine) {
    RichText* rich = RichText::create();
    scene()->addChild(rich);
    rich->pushBackElement(text("one two"));
    rich->pushBackElement(custom(box(30, 100)));
    step();
    const std::vector<Placed> parts = placed(rich);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[1].position, engine::Vec2(ttfWidth("one two"), 0));
    EXPECT_EQ(rich->getContentSize(), engine::Size(ttfWidth("one two") + 30, 100));
    EXPECT_EQ(rich->getDescription(), "RichText");
}

TEST_F(RichTextTest, RenderersTakeTheColourAndTheRightOpacity) {
    RichText* rich = make(1000);
    // Differs from the 200 of the elements, so that the checks can tell whose opacity each label
    // took.
    rich->setOpacity(128);
    rich->pushBackElement(zv::RichElementText::create(0, Color3B(255, 0, 0), 200, "ttf", kTTF, kSize));
    rich->pushBackElement(zv::RichElementTextBMFont::create(1, Color3B(0, 255, 0), 200, "bitmap", kBitmap));
    step();
    const auto& children = rich->getContainer()->getChildren();
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0]->getColor(), Color3B(255, 0, 0));
    EXPECT_EQ(children[0]->getOpacity(), 200);  // its element's
    EXPECT_EQ(children[1]->getColor(), Color3B(0, 255, 0));
    EXPECT_EQ(children[1]->getOpacity(), 128);  // the widget's
}

// The same constructor argument serves for both kinds of font: a name that is found as a file
// gives a TTF label, any other one is passed on as the name of a system font.
TEST_F(RichTextTest, AFontNameThatIsNoFileIsASystemFont) {
    RichText* rich = make(1000);
    rich->pushBackElement(zv::RichElementText::create(0, Color3B::white(), 255, "sys", "Helvetica", 30));
    rich->pushBackElement(text("ttf"));
    step();
    const auto& children = rich->getContainer()->getChildren();
    ASSERT_EQ(children.size(), 2u);
    const auto* system = dynamic_cast<engine::Label*>(children[0]);
    const auto* ttf = dynamic_cast<engine::Label*>(children[1]);
    ASSERT_TRUE(system && ttf);
    EXPECT_EQ(system->getSystemFontName(), "Helvetica");
    EXPECT_FLOAT_EQ(system->getSystemFontSize(), 30);
    EXPECT_EQ(ttf->getLabelType(), engine::Label::LabelType::TTF);
    // Searches instead of comparing, since the stored path may carry a folder in front of the
    // name.
    EXPECT_NE(ttf->getFontFilePath().find(kTTF), std::string::npos);
}

TEST_F(RichTextTest, ACustomNodeKeepsItsListenersAndActionsAcrossLayouts) {
    RichText* rich = make(400, 100);
    engine::Node* node = box(100, 100);
    int taps = 0;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Converts the touch into the node's own space, so the 100 x 100 bounds hold while the node is
    // turning. The lambda refers to the local counter, so it must not be called once the test has
    // returned.
    listener->onTouchBegan = [&taps, node](engine::Touch* touch, engine::Event*) {
        const engine::Vec2 p = node->convertToNodeSpace(touch->getLocation());
        if (p.x < 0 || p.y < 0 || p.x > 100 || p.y > 100) return false;
        ++taps;
        return true;
    };
    director().getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    rich->pushBackElement(custom(node));
    step();
    // Runs for 100 seconds, long enough to be still running after the few steps below.
    node->runAction(engine::RotateBy::create(100, 360));
    for (int layout = 0; layout < 3; ++layout) {
        // Another value each time, so that every round causes a new layout, which takes the node
        // out and places it again.
        rich->setOpacity(static_cast<uint8_t>(100 + layout));
        step();
        ASSERT_EQ(node->getParent(), rich->getContainer());
        // The centre is worked out anew because the node has turned since the last round.
        tap(node->convertToWorldSpace(engine::Vec2(50, 50)));
        // Exactly one more per round: a listener lost in a layout would leave the count behind,
        // and one registered twice would run ahead.
        EXPECT_EQ(taps, layout + 1);
        EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    }
}

TEST_F(RichTextTest, ElementChangesOutsideTheListAreLoggedAndChangeNothing) {
    RichText* rich = make(400);
    rich->pushBackElement(text("a"));
    step();
    // Drops what the setup logged, so that only the six refused calls below are counted.
    log().clear();
    // With one element, 0 and 1 are valid places to insert but only 0 can be removed. So 2 and -1
    // are refused here, 1 and -1 in the removals below, and null elements wherever they are put.
    rich->insertElement(text("b"), 2);
    rich->insertElement(text("b"), -1);
    rich->insertElement(nullptr, 0);
    rich->pushBackElement(nullptr);
    rich->removeElement(1);
    rich->removeElement(-1);
    EXPECT_EQ(rich->getElementCount(), 1u);
    // A refused call must not cause a new layout either.
    EXPECT_FALSE(rich->isLayoutDirty());
    int logged = 0;
    for (const std::string& line : log().lines()) logged += line.find("RichText:") != std::string::npos;
    EXPECT_EQ(logged, 6);

    rich->insertElement(text("b"), 1);  // at the end
    // The list is now c, a, b, so the element at 1 that the next line removes is "a".
    rich->insertElement(text("c"), 0);
    rich->removeElement(rich->getElement(1));
    step();
    EXPECT_EQ(texts(rich), (std::vector<std::string>{"c", "b"}));
}

}  // namespace
