// The layout check on small made-up scenes: each fault it is meant to see
// is seen and named, and what a player sees whole passes.
#include "ScreenLayoutCheck.h"

#include "support/EngineFixture.h"

#include "engine/app/Director.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/text/FontFreeType.h"
#include "engine/text/Label.h"
#include "engine/textures/Texture2D.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using whole_game_test::ScreenLayoutCheck;

// The scenes and the check share a square frame of this side with its corner at 0,0, so 200,200 is
// the middle and a label at x 390 has ten units left before the right edge.
constexpr float kSide = 400;

// A picture of w x h texels, opaque but where `clear` says.
engine::Sprite* picture(int w, int h, const std::function<bool(int x, int y)>& clear = {}) {
    // Four bytes go to a texel. The fill value stays in the three colour bytes, and the loop below
    // overwrites the fourth.
    std::vector<unsigned char> data(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 200);
    // The alpha byte lies at (y * w + x) * 4 + 3: in a picture 100 wide, texel 2,1 has it at 411.
    // The test of `clear` itself comes first because calling an empty std::function throws.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) data[(static_cast<size_t>(y) * w + x) * 4 + 3] = clear && clear(x, y) ? 0 : 255;
    auto* texture = new engine::Texture2D();
    texture->initWithData(data.data(), static_cast<ssize_t>(data.size()), engine::PixelFormat::RGBA8888, w, h);
    engine::Sprite* sprite = engine::Sprite::createWithTexture(texture);
    // The reference from `new` is given up once the sprite has been made, which leaves the
    // texture's life to the sprite. Releasing it earlier would hand over a dead texture.
    texture->release();
    return sprite;
}

engine::Label* label(const std::string& text, const engine::Vec2& at) {
    engine::Label* made = engine::Label::createWithTTF(text, engine::FontFreeType::kDefaultFontPath, 24);
    made->setPosition(at);
    return made;
}

// What a case builds into. The root already hangs in the running scene when the case gets it, and
// the pointers own nothing.
struct Scene {
    engine::Node* root;
    std::vector<const engine::Node*> bars;
};

// A button of w x h with a caption of two words drawn apart, as a rich
// label draws them, `step` apart around its middle.
void twoLineCaption(Scene& s, int w, int h, float step) {
    // Picture and caption are both added without a position, so they share the button's origin.
    // The labels sit half a step above and below it: a step of 28 puts them at 14 and -14. The
    // separate caption node groups the two words, which the expected faults name as one label.
    engine::Node* button = engine::Node::create();
    button->setPosition(engine::Vec2(200, 200));
    button->addChild(picture(w, h));
    engine::Node* caption = engine::Node::create();
    caption->addChild(label("Category", {0, step / 2}));
    caption->addChild(label("Preferences", {0, -step / 2}));
    button->addChild(caption);
    s.root->addChild(button);
}

struct Case {
    const char* name;
    std::function<void(Scene&)> build;
    const char* fault;  // a part of the one fault expected; empty: none
};

// Lets a failing test print the case's name; without it the framework would dump the raw bytes of
// the struct.
std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.name; }

// Children added later are drawn over earlier ones, so the order of addChild calls decides what
// covers what.
const Case kCases[] = {
    {"ALabelOnTheBackground", [](Scene& s) { s.root->addChild(label("Total Points", {200, 200})); }, ""},
    {"AnOpaquePictureDrawnOverALabel",
     [](Scene& s) {
         s.root->addChild(label("Total Points", {200, 200}));
         engine::Sprite* logo = picture(100, 40);
         // The logo spans 198 to 238 in height and crosses the label's line at 200, but leaves the
         // lower part of the text in view.
         logo->setPosition(engine::Vec2(200, 218));
         s.root->addChild(logo);
     },
     "label \"Total Points\" is covered by picture"},
    {"APictureClearWhereTheLabelIs",
     [](Scene& s) {
         s.root->addChild(label("Total Points", {200, 200}));
         // Its lower half is clear (rows from the top).
         engine::Sprite* header = picture(300, 80, [](int, int y) { return y >= 40; });
         // The header spans 190 to 270, and its clear half is 190 to 230, where the label stands.
         // Its rectangle overlaps the text, its opaque texels do not.
         header->setPosition(engine::Vec2(200, 230));
         s.root->addChild(header);
     },
     ""},
    {"TwoLabelsRunningIntoEachOther",
     [](Scene& s) {
         // The baselines are moved 14 apart for text of size 24, so the glyphs must collide.
         s.root->addChild(label("Remove 2 wrong", {200, 200}));
         s.root->addChild(label("answers", {200, 186}));
     },
     "label \"Remove 2 wrong\" runs into label \"answers\""},
    {"ALabelPastTheFramesEdge", [](Scene& s) { s.root->addChild(label("Guest0004 the long", {390, 200})); },
     "label \"Guest0004 the long\" runs out of the frame"},
    {"ACaptionWiderThanItsButton",
     [](Scene& s) {
         engine::Sprite* button = picture(60, 40);
         button->setPosition(engine::Vec2(200, 200));
         // A child is placed from its picture's corner, so 30,20 is the middle of this 60 x 40
         // button. The text is too wide for it yet well inside the frame.
         button->addChild(label("Add with nickname", {30, 20}));
         s.root->addChild(button);
     },
     "label \"Add with nickname\" runs out of its own picture"},
    {"ATwoLineCaptionWithAirOnItsButton", [](Scene& s) { twoLineCaption(s, 240, 90, 28); }, ""},
    // Descenders of the upper line reach the capitals of the lower one.
    {"ATwoLineCaptionWhoseLinesMeet", [](Scene& s) { twoLineCaption(s, 240, 90, 21); },
     "label \"Category Preferences\" has lines that run into each other"},
    {"ATwoLineCaptionAgainstItsButtonsEdges", [](Scene& s) { twoLineCaption(s, 240, 50, 28); },
     "label \"Category Preferences\" comes closer to the edge of its own picture"},
    {"AnAvatarStandingOutOfItsFrame",
     [](Scene& s) {
         engine::Node* avatar = engine::Node::create();
         avatar->setPosition(engine::Vec2(200, 200));
         // The face is 120 wide against the border's 100, so it sticks out 10 on both sides; its
         // height of 80 fits within 110.
         engine::Sprite* face = picture(120, 80);
         engine::Sprite* border = picture(100, 110, [](int x, int y) { return x > 10 && x < 90 && y > 10 && y < 100; });
         avatar->addChild(face);
         avatar->addChild(border);
         s.root->addChild(avatar);
     },
     "stands out of picture"},
    {"ABarOverAWidget",
     [](Scene& s) {
         engine::Sprite* button = picture(200, 60);
         button->setPosition(engine::Vec2(200, 60));
         s.root->addChild(button);
         engine::Sprite* shadow = picture(400, 20);
         shadow->setPosition(engine::Vec2(200, 35));
         s.root->addChild(shadow);
         // Listing the shadow as a bar does not draw it, so it is in the tree as well. It spans 25
         // to 45 and overlaps the button's 30 to 90.
         s.bars.push_back(shadow);
     },
     "is covered by picture"},
    {"ANoticeOverWholeLabels",
     [](Scene& s) {
         s.root->addChild(label("Your Power-Ups", {200, 200}));
         s.root->addChild(label("3", {200, 170}));
         engine::Sprite* notice = picture(400, 100);
         // The notice spans 135 to 235 and hides both labels whole, so no cut-off text is left to
         // see.
         notice->setPosition(engine::Vec2(200, 185));
         s.root->addChild(notice);
     },
     ""},
};

class ScreenLayoutCheckTest : public testing_support::EngineFixture, public testing::WithParamInterface<Case> {
protected:
    ScreenLayoutCheckTest() : EngineFixture(engine::Size(kSide, kSide)) {}
};

TEST_P(ScreenLayoutCheckTest, SeesWhatAPlayerSees) {
    engine::Node* root = engine::Node::create();
    scene()->addChild(root);
    Scene built{root, {}};
    GetParam().build(built);
    // The check reads the draw commands of the last frame, so a frame must run after the scene is
    // built.
    step();
    ScreenLayoutCheck check(engine::Rect(0, 0, kSide, kSide), root, built.bars);
    const std::vector<std::string> faults = check.check(director().getRenderer()->lastFrameCommands());
    std::string all;
    for (const std::string& fault : faults) all += "\n  " + fault;
    if (std::string(GetParam().fault).empty()) {
        EXPECT_TRUE(faults.empty()) << all;
    } else {
        // Stops the test here on a wrong count, since the next line reads the first fault.
        ASSERT_EQ(faults.size(), 1u) << all;
        EXPECT_NE(faults[0].find(GetParam().fault), std::string::npos) << all;
    }
}

INSTANTIATE_TEST_SUITE_P(MadeUpScenes, ScreenLayoutCheckTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
