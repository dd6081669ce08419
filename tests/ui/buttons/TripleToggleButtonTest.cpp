/*
 * Tests a switch with three captions whose chosen third is shown by a window over a highlight
 * picture. The highlight is rendered once into a texture when the switch is created; choosing a
 * third afterwards only moves the clipping window and shifts the picture back by the same
 * distance. The tests follow this from the taps and setters, through the positions of the nodes,
 * to the recorded draw commands and at last to the pixels of a screenshot. The fixture's
 * low-priority listener shows which touches the switch leaves to others.
 */
#include "ui/buttons/TripleToggleButton.h"

#include "core/config/Config.h"

#include "engine/DrawStream.h"
#include "UiFixture.h"

#include "engine/app/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/textures/Texture2D.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using engine::DrawCommand;
using zv::TripleToggleButton;

// The switch at (100, 500), 620 x 150 on the largest device, over a
// listener that hears every touch the switch passes on.
class TripleToggleButtonTest : public ui_test::UiFixture {
protected:
    TripleToggleButtonTest() {
        // The font has to be in place before create(), as the labels are expected to use it.
        zv::Config::getInstance()->fonts.buttonFont =
            zv::FontConfigTTF("DroidSans.ttf", 40, engine::Color4B(255, 255, 255, 255), false,
                              engine::Color4B(0, 0, 0, 0), engine::Size(), false, engine::Color4B(0, 0, 0, 0), 0);
        toggle = TripleToggleButton::create();
        toggle->setPosition(engine::Vec2(100, 500));
        scene()->addChild(toggle);
        below = engine::EventListenerTouchOneByOne::create();
        below->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++passedOn;
            return true;
        };
        director().getEventDispatcher()->addEventListenerWithFixedPriority(below, 1);
    }
    ~TripleToggleButtonTest() override {
        // The lambda refers to this fixture, so it must not stay registered after the fixture is
        // gone.
        director().getEventDispatcher()->removeEventListener(below);
        // Config is a shared instance, so the default font is put back for the tests that follow.
        zv::Config::getInstance()->fonts.buttonFont = zv::FontConfigTTF();
    }
    void listen() {
        toggle->setSelectedListener([this](void* index) { told.push_back(*static_cast<int*>(index)); });
    }

    TripleToggleButton* toggle = nullptr;
    engine::EventListenerTouchOneByOne* below = nullptr;
    int passedOn = 0;
    std::vector<int> told;
};

TEST_F(TripleToggleButtonTest, TapsPickTheThirdUnderThemInHitWindowsOf033) {
    listen();
    struct Case {
        float fraction;  // of the width; outside the box when negative
        int selected;
        std::vector<int> told;
        bool passed;
    };
    // The selection carries over from row to row, starting at 1. A window is 0.33 * 620 = 204.6
    // wide, so 0.331 (205.2) falls in the second one, although a true third would end at 206.7. At
    // the far end 0.995 / 0.33 = 3.01 gives index 3, which no third has.
    const Case cases[] = {
        {0.1f, 0, {0}, false},
        {0.331f, 1, {1}, false},  // 0.33 windows: just past the first
        {0.5f, 1, {}, false},     // already selected
        {0.7f, 2, {2}, false},
        {0.995f, 2, {}, false},   // index 3: taken, nothing chosen
        {-0.1f, 2, {}, true},
        {1.1f, 2, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fraction);
        told.clear();
        passedOn = 0;
        // The y of 575 is the middle of the box, which spans 500 to 650.
        tap(engine::Vec2(100 + c.fraction * 620, 575));
        EXPECT_EQ(toggle->getSelectedIndex(), c.selected);
        EXPECT_EQ(told, c.told);
        EXPECT_EQ(passedOn, c.passed ? 1 : 0);
    }
    passedOn = 0;
    tap(engine::Vec2(400, 700));  // above the box
    EXPECT_EQ(passedOn, 1);
}

TEST_F(TripleToggleButtonTest, SetSelectedIsSilentAndPressedIndexTellsTheListener) {
    struct Case {
        const char* call;
        int index;
        bool withListener;
        int selected;
        std::vector<int> told;
    };
    // Rows build on each other, so their order matters. An index outside 0 to 2 leaves the
    // selection alone in both setters, and setButtonPressedIndex() tells the listener only when
    // the index changes. Without a listener it still selects.
    const Case cases[] = {
        {"setSelected", 1, true, 1, {}},  // already selected after create
        {"setSelected", 0, true, 0, {}},
        {"setButtonPressedIndex", 2, true, 2, {2}},
        {"setButtonPressedIndex", 2, true, 2, {}},  // the same index
        {"setButtonPressedIndex", 3, true, 2, {}},
        {"setSelected", -1, true, 2, {}},
        {"setButtonPressedIndex", 0, false, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.call) + " " + std::to_string(c.index));
        told.clear();
        // The listener stays set between rows, so a row without one has to clear it.
        if (c.withListener) listen();
        else toggle->setSelectedListener(nullptr);
        // Made a std::string so that the text is compared and not the two pointers.
        if (std::string(c.call) == "setSelected") toggle->setSelected(c.index);
        else toggle->setButtonPressedIndex(c.index);
        EXPECT_EQ(toggle->getSelectedIndex(), c.selected);
        EXPECT_EQ(told, c.told);
    }
}

TEST_F(TripleToggleButtonTest, TheWindowShowsTheChosenThirdOfTheHighlight) {
    // The switch uses 0.3333 and not an exact third, so w is 206.646 and the expected positions
    // have to use the same factor.
    const float w = 0.3333f * 620;
    EXPECT_FLOAT_EQ(toggle->getWindow()->getContentSize().width, w);
    // The switch starts at 1, so this order makes each call a real change and includes a jump
    // across the middle.
    for (int s : {0, 2, 1}) {
        SCOPED_TRACE(s);
        toggle->setSelected(s);
        // The window is placed by its centre: for index 2 that is 103.3 + 413.3 = 516.6.
        EXPECT_FLOAT_EQ(toggle->getWindow()->getPositionX(), 0.5f * w + w * s);
        EXPECT_FLOAT_EQ(toggle->getWindow()->getPositionY(), 75);
        // The highlight lies inside the window and moves the opposite way, -413.3 for index 2, so
        // it stays still against the background while the window uncovers another part of it.
        EXPECT_FLOAT_EQ(toggle->getHighlight()->getPositionX(), -w * s);
    }
}

TEST_F(TripleToggleButtonTest, LabelsSitInTheThirdsWithTheButtonFont) {
    toggle->setTexts("Slow", "Normal", "Fast");
    // The thirds' centres are near 103, 310 and 517. The outer captions are moved inwards, by 2%
    // of the width on the left and 1.5% on the right, which gives about 115.7 and 507.3.
    const float xs[] = {620 / 6.0f + 0.02f * 620, 620 / 6.0f + 0.3333f * 620,
                        620 / 6.0f + 0.6666f * 620 - 0.015f * 620};
    for (int j = 0; j < 3; ++j) {
        EXPECT_NEAR(toggle->getLabel(j)->getPositionX(), xs[j], 0.01);
        // 0.52 * 150 = 78, slightly above the middle at 75.
        EXPECT_FLOAT_EQ(toggle->getLabel(j)->getPositionY(), 0.52f * 150);
        EXPECT_NE(toggle->getLabel(j)->getFontFilePath().find("DroidSans.ttf"), std::string::npos);
    }
    EXPECT_EQ(toggle->getLabel(1)->getString(), "Normal");
}

TEST_F(TripleToggleButtonTest, TheHighlightIsRenderedOnceFromTheButtonAndThreeStrips) {
    engine::RenderTexture* rt = toggle->getRenderTexture();
    ASSERT_NE(rt, nullptr);
    // One finished pass: the render count is 1 and no begin is left without its end.
    EXPECT_EQ(rt->getRenderCount(), 1);
    EXPECT_FALSE(rt->isBegun());
    EXPECT_EQ(rt->getPixelsWide(), 620);
    EXPECT_EQ(rt->getPixelsHigh(), 150);
    // The sprite that shows the highlight uses the rendered texture directly, without a copy.
    EXPECT_EQ(toggle->getHighlight()->getTexture(), rt->getTexture());

    const std::vector<DrawCommand>& drawn = rt->getDrawnCommands();
    ASSERT_EQ(drawn.size(), 4u);
    // The button picture first, drawn before the highlight took the texture.
    EXPECT_NE(drawn[0].textureKey->find("hs-button.png"), std::string::npos);
    EXPECT_EQ(drawn[0].size, engine::Size(620, 150));
    const float w = 0.3333f * 620;
    // Command 0 is the button picture, so strip k is found at index k and lies in the third k - 1.
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        const DrawCommand& strip = drawn[k];
        EXPECT_NE(strip.textureKey->find("toggle-selected-right.png"), std::string::npos);
        // The strip is cut from inside the picture, starting at 0.05 * 252 = 12.6, so the
        // picture's left end is not repeated in each third.
        EXPECT_FLOAT_EQ(strip.textureRect.origin.x, 0.05f * 252);
        EXPECT_FLOAT_EQ(strip.textureRect.size.width, 252);
        EXPECT_FLOAT_EQ(strip.textureRect.size.height, 110);
        // The strip's colour is multiplied by the alpha already in the texture and replaces what
        // was there. Where the button picture is transparent nothing of the strip remains, so the
        // button has to be drawn first.
        EXPECT_EQ(strip.blend, engine::BlendFunc(0x0304, engine::BlendFunc::kZero));
        // The strip is stretched to its third and to the full height: about 206.6 / 252 = 0.82
        // across and 150 / 110 = 1.36 up.
        EXPECT_NEAR(strip.transform.a * strip.size.width, w, 0.01);
        EXPECT_NEAR(strip.transform.d * strip.size.height, 150, 0.01);
        EXPECT_NEAR(strip.transform.tx, w * (k - 1), 0.01);
    }
}

TEST_F(TripleToggleButtonTest, AFrameDrawsTheBackgroundTheClippedHighlightAndTheTexts) {
    toggle->setTexts("Slow", "Normal", "Fast");
    // The description of the stream names the nodes, so the parts get their names before the frame
    // is drawn.
    toggle->getBackground()->setName("background");
    toggle->getHighlight()->setName("highlight");
    toggle->getWindow()->setName("window");
    toggle->getWindow()->getStencil()->setName("stencil");
    for (int j = 0; j < 3; ++j) toggle->getLabel(j)->setName("label" + std::to_string(j));
    step();
    const auto& commands = director().getRenderer()->lastFrameCommands();
    // The highlight was rendered when the switch was made: that group leads
    // the first frame (its strips are gone by now, so only its shape is
    // read), then the switch draws with the texture it made.
    ASSERT_GE(commands.size(), 6u);
    const engine::Texture2D* rendered = toggle->getRenderTexture()->getTexture();
    EXPECT_EQ(commands[0].kind, DrawCommand::Kind::TargetBegin);
    EXPECT_EQ(commands[5].kind, DrawCommand::Kind::TargetEnd);
    // The whole group, with its begin and end, must aim at the highlight's texture and not at the
    // screen.
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(commands[i].renderTarget, rendered) << i;
    for (size_t i = 1; i < 5; ++i) EXPECT_EQ(commands[i].kind, DrawCommand::Kind::Quad) << i;
    // The highlight sprite itself draws the button picture into the texture before it shows that
    // texture.
    EXPECT_EQ(commands[1].node, toggle->getHighlight());
    // Skips the begin, four quads and the end, which leaves what is drawn to the screen.
    const std::vector<DrawCommand> shown(commands.begin() + 6, commands.end());
    // The order matters: the background lies under the highlight, the stencil comes before the
    // picture it cuts, and the captions follow the end of the clipping so that all three stay
    // visible.
    EXPECT_EQ(engine_tests::describeStream(shown),
              (std::vector<std::string>{"quad background", "clip-begin window d1 threshold=1",
                                        "polygon stencil stencil d1", "quad highlight d1", "clip-end window d1",
                                        "text label0", "text label1", "text label2"}));
    for (const DrawCommand& c : commands) {
        // The sprite also appears in the offscreen group, where it draws the button picture, so
        // commands with a render target are skipped.
        if (c.node != toggle->getHighlight() || c.renderTarget) continue;
        EXPECT_EQ(c.texture, toggle->getRenderTexture()->getTexture());
        EXPECT_FALSE(c.flippedY);  // used as rendered
    }
    for (const DrawCommand& c : commands) {
        if (c.node != toggle->getWindow()->getStencil()) continue;
        // The stencil is a rectangle, drawn as a filled polygon with four corners.
        EXPECT_EQ(c.vertices.size(), 4u);
        EXPECT_EQ(c.color, engine::Color4B(255, 255, 255, 255));
        EXPECT_FLOAT_EQ(c.borderWidth, 1);
    }
    step();  // never rendered again
    // A second rendering would put its target group in front, so the background as first command
    // shows there was none.
    EXPECT_EQ(engine_tests::describeStream(director().getRenderer()->lastFrameCommands()).front(), "quad background");
    EXPECT_EQ(toggle->getRenderTexture()->getRenderCount(), 1);
}

}  // namespace

namespace {

// Drawn by the software renderer: the highlight keeps the button's shape
// (its strips blend by the destination's alpha into the render texture)
// and shows through the window over the chosen third only.
TEST_F(TripleToggleButtonTest, AScreenshotShowsTheHighlightOverTheChosenThird) {
    useSoftwareRenderer();
    // The fixture made this switch, and rendered its highlight, before the software renderer was
    // chosen. A new one is created under that renderer and takes its place.
    toggle->removeFromParent();
    TripleToggleButton* shown = TripleToggleButton::create();
    ASSERT_NE(shown, nullptr);
    shown->setTexts("Slow", "Normal", "Fast");
    shown->setPosition(engine::Vec2(100, 500));
    // The chosen third covers x from about 100 + 413.3 = 513.3 to 720.
    shown->setSelected(2);
    scene()->addChild(shown);
    ASSERT_FALSE(screenshot("triple-toggle-button").empty());
    // The pictures shade from top to bottom: a probe expects the texel of its
    // own row, taken from the middle of the picture, away from the ends.
    auto texel = [](const char* picture, float rowShare) {
        const engine::Texture2D* texture = engine::Sprite::create(picture)->getTexture();
        // Turns a share of the height into a row of this picture, since the two differ in height:
        // a share of 0.203 is row 30 of 150 but row 22 of 110.
        const int y = static_cast<int>(rowShare * texture->getPixelsHigh());
        const int x = texture->getPixelsWide() / 2;
        // Four bytes per pixel, stored row after row.
        const unsigned char* p = texture->getData().data() + (static_cast<size_t>(y) * texture->getPixelsWide() + x) * 4;
        return engine::Color4B(p[0], p[1], p[2], p[3]);
    };
    // Frame rows from the top: the switch spans rows 1270 to 1419.
    struct Probe {
        int x, y;
        const char* picture;
    } probes[] = {{700, 1300, "toggle-selected-right.png"}, {560, 1300, "toggle-selected-right.png"},
                  {600, 1400, "toggle-selected-right.png"}, {200, 1400, "hs-button.png"},
                  {150, 1330, "hs-button.png"},             {500, 1400, "hs-button.png"}};
    for (const Probe& p : probes) {
        SCOPED_TRACE(std::to_string(p.x) + ", " + std::to_string(p.y) + " " + p.picture);
        // The half aims at the middle of the pixel row: row 1300 gives 30.5 / 150 = 0.203.
        const engine::Color4B expected = texel(p.picture, (p.y - 1270 + 0.5f) / 150);
        const engine::Color4B other =
            texel(p.picture == std::string("hs-button.png") ? "toggle-selected-right.png" : "hs-button.png",
                  (p.y - 1270 + 0.5f) / 150);
        // Only an opaque texel can be compared directly, as nothing from behind is mixed into it.
        ASSERT_EQ(expected.a, 255);
        // The two pictures are far apart; the scaled strip may mix neighbouring rows.
        ASSERT_GT(std::abs(expected.r - other.r) + std::abs(expected.g - other.g) + std::abs(expected.b - other.b), 30);
        const engine::Color4B shown = pixel(p.x, p.y);
        EXPECT_NEAR(shown.r, expected.r, 3);
        EXPECT_NEAR(shown.g, expected.g, 3);
        EXPECT_NEAR(shown.b, expected.b, 3);
        EXPECT_EQ(shown.a, 255);
    }
}

// A caption wider than its third shrinks into it, a short one keeps its
// size, and neighbouring captions never touch; new texts fit afresh.
TEST_F(TripleToggleButtonTest, EachCaptionFitsItsThird) {
    struct Case {
        const char* name;
        std::string left, middle, right;
    };
    const std::string wide(40, 'W');
    // All rows use the same switch. The last repeats the first after the wide texts, so a scale
    // left over from those would be noticed.
    const Case cases[] = {
        {"short", "Slow", "Normal", "Fast"},
        {"the game's own", "Faster", "Normal", "Slower"},
        {"one far too wide", "Faster", wide, "Slower"},
        {"all far too wide", wide, wide, wide},
        {"short again", "Slow", "Normal", "Fast"},
    };
    const float third = 620.0f / 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        toggle->setTexts(c.left, c.middle, c.right);
        for (int j = 0; j < 3; ++j) {
            engine::Label* label = toggle->getLabel(j);
            // The content size does not include the label's own scale, so it still tells the
            // unshrunk width after fitting.
            const float natural = label->getContentSize().width;
            const float shown = natural * label->getScale();
            // The limit is 0.9 * 206.67 = 186, with 0.01 allowed for rounding.
            EXPECT_LE(shown, 0.9f * third + 0.01f) << j;
            if (natural <= 0.9f * third) {
                EXPECT_FLOAT_EQ(label->getScale(), 1.0f) << j;
            }
        }
        // The centres are about 194.3 and 197.4 apart, so even two captions at the full 186 leave
        // a gap of some 8 units.
        for (int j = 0; j < 2; ++j)
            EXPECT_LT(toggle->getLabel(j)->getBoundingBox().getMaxX(), toggle->getLabel(j + 1)->getBoundingBox().getMinX())
                << j;
    }
}

}  // namespace
