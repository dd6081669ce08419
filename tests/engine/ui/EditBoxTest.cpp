/*
 * Drives an edit box through focus, typing, backspace, return and taps, and checks both what it
 * tells its delegate and what its labels hold. The fixture's constructor puts the box into the
 * scene and gives it a delegate that turns callbacks into short strings, so comparing a whole list
 * catches missing, extra and misordered calls at once. The list keeps growing until a test clears
 * it. Text is compared byte by byte, since the box stores UTF-8 while its limit and backspace work
 * in characters.
 */
#include "support/EngineFixture.h"

#include "engine/app/Director.h"
#include "engine/base/Utf8.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "engine/text/Label.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/EditBoxDelegate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Size;
using engine::Vec2;
using engine::ui::EditBox;
using engine::ui::EditBoxEndAction;
using testing_support::EngineFixture;
using Events = std::vector<std::string>;

struct RecordingDelegate : engine::ui::EditBoxDelegate {
    void editBoxEditingDidBegin(EditBox* box) override { events.push_back(tag(box) + "begin"); }
    void editBoxEditingDidEndWithAction(EditBox* box, EditBoxEndAction action) override {
        // RETURN is the one action told apart; another ending, such as a tap elsewhere, a disable
        // or a lost focus, is recorded as "end:unknown".
        events.push_back(tag(box) + (action == EditBoxEndAction::RETURN ? "end:return" : "end:unknown"));
    }
    void editBoxEditingDidEnd(EditBox* box) override { events.push_back(tag(box) + "did end"); }
    void editBoxTextChanged(EditBox* box, const std::string& text) override {
        // The box must already hold the new text when it reports the change, so a delegate may
        // read the argument or getText() alike.
        EXPECT_EQ(text, box->getText());
        events.push_back(tag(box) + "changed:" + text);
    }
    void editBoxReturn(EditBox* box) override { events.push_back(tag(box) + "return"); }
    // second stays null until a test sets it, so events of the fixture's own box carry no prefix.
    std::string tag(EditBox* box) const { return box == second ? "2 " : ""; }

    Events events;
    EditBox* second = nullptr;
};

// A box of 600 x 100 centred at (540, 960).
class EditBoxTest : public EngineFixture {
protected:
    EditBoxTest() {
        // The search path has to be in place before create, which is given the background picture
        // by a relative name.
        engine::FileUtils::getInstance()->setSearchPaths({"res/iphone6plus/"});
        box = EditBox::create(Size(600, 100), "common-images/input.png");
        box->setPosition(Vec2(540, 960));
        box->setDelegate(&delegate);
        scene()->addChild(box);
    }
    // The engine goes after the delegate: a box still editing then must not tell it.
    ~EditBoxTest() override { box->setDelegate(nullptr); }

    EditBox* box = nullptr;
    RecordingDelegate delegate;
};

// The rows run in order on one box and depend on the state earlier rows left: "ab" is typed, a
// backspace leaves "a", and that "a" survives the return. Moving or removing a row changes what
// the later ones see.
TEST_F(EditBoxTest, EditingReportsBeginEachChangeThenEndWithActionDidEndAndReturn) {
    struct Case {
        const char* what;
        std::function<void()> act;
        Events expected;
    } cases[] = {
        {"focus", [&] { EXPECT_TRUE(focus(box)); }, {"begin"}},
        {"a tap on the box itself", [&] { tap(Vec2(700, 960)); }, {}},
        {"type", [&] { type("ab"); }, {"changed:a", "changed:ab"}},
        {"backspace", [&] { backspace(); }, {"changed:a"}},
        {"return", [&] { EXPECT_TRUE(pressReturn()); }, {"end:return", "did end", "return"}},
        {"typing after the end", [&] { EXPECT_FALSE(type("c")); }, {}},
        {"focus again", [&] { focus(box); }, {"begin"}},
        {"backspace to empty and once more", [&] {
             // The first backspace removes the "a" left by the earlier rows and reports an empty
             // text; the second finds nothing to remove and reports nothing, hence a single event.
             backspace();
             backspace();
         }, {"changed:"}},
        {"tap elsewhere", [&] { tap(Vec2(540, 200)); }, {"end:unknown", "did end", "return"}},
        {"focus, closeKeyboard", [&] {
             focus(box);
             box->closeKeyboard();
         }, {"begin", "end:unknown", "did end", "return"}},
        {"focus, disable", [&] {
             focus(box);
             box->setEnabled(false);
         }, {"begin", "end:unknown", "did end", "return"}},
        {"disabled: a tap does not focus", [&] { EXPECT_FALSE(focus(box)); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, a row would also be compared with the events of the rows before it.
        delegate.events.clear();
        c.act();
        EXPECT_EQ(delegate.events, c.expected);
    }
    EXPECT_EQ(EditBox::getEditingBox(), nullptr);
}

TEST_F(EditBoxTest, FocusMovesFromBoxToBoxAndEndsWhenTheBoxLeaves) {
    EditBox* other = EditBox::create(Size(600, 100), "common-images/input.png");
    other->setPosition(Vec2(540, 600));
    other->setDelegate(&delegate);
    // Set before either box gets focus, so that events of the two boxes can be told apart in the
    // shared list.
    delegate.second = other;
    scene()->addChild(other);
    focus(box);
    type("x");
    // Focusing the second box ends the first one completely, down to its "return", before the
    // second reports "begin"; at no point do both edit.
    focus(other);
    EXPECT_EQ(delegate.events, (Events{"begin", "changed:x", "end:unknown", "did end", "return", "2 begin"}));
    EXPECT_EQ(EditBox::getEditingBox(), other);

    delegate.events.clear();
    // Leaving the scene while editing still delivers the full ending to the delegate and clears
    // the editing box. The pointer is not used after this.
    other->removeFromParent();
    EXPECT_EQ(delegate.events, (Events{"2 end:unknown", "2 did end", "2 return"}));
    EXPECT_EQ(EditBox::getEditingBox(), nullptr);
}

TEST_F(EditBoxTest, MaximumLengthCountsCharactersAndNeverCutsASequence) {
    box->setMaxLength(3);
    focus(box);
    delegate.events.clear();
    // Four characters against a limit of three: the first three are reported one by one, never
    // byte by byte, and the x is refused without an event. The text then has 2 + 3 + 4 = 9 bytes.
    type("\xC3\xA9\xE6\x97\xA5\xF0\x9F\x99\x82x");  // é, 日, 🙂 (2, 3 and 4 bytes), x
    EXPECT_EQ(delegate.events, (Events{"changed:\xC3\xA9", "changed:\xC3\xA9\xE6\x97\xA5",
                                       "changed:\xC3\xA9\xE6\x97\xA5\xF0\x9F\x99\x82"}));
    EXPECT_EQ(box->getText().size(), 9u);
    EXPECT_TRUE(engine::Utf8::isValid(box->getText()));
    backspace();  // one character: the four bytes of the emoji
    EXPECT_EQ(box->getText(), "\xC3\xA9\xE6\x97\xA5");

    delegate.events.clear();
    // The text now holds two characters under a limit of three, so it is the broken sequence that
    // gets this dropped, not the limit.
    type("\xC3");  // half a character
    EXPECT_TRUE(delegate.events.empty());
    EXPECT_TRUE(log().contains("EditBox: malformed UTF-8 typed; dropped"));

    box->setText("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");  // four é
    EXPECT_EQ(box->getText(), "\xC3\xA9\xC3\xA9\xC3\xA9");
    box->setMaxLength(2);  // a shorter limit cuts the text too
    EXPECT_EQ(box->getText(), "\xC3\xA9\xC3\xA9");
    box->setMaxLength(0);  // no limit
    box->setText("abcdefgh");
    EXPECT_EQ(box->getText(), "abcdefgh");
}

TEST_F(EditBoxTest, APasswordShowsBulletsAndItsTextReachesNoDrawCommandOrLog) {
    box->setInputFlag(EditBox::InputFlag::PASSWORD);
    box->setPlaceHolder("Password");
    step();
    // With no text the placeholder stands in for the text label; typing swaps the two.
    EXPECT_TRUE(box->getPlaceholderLabel()->isVisible());
    EXPECT_FALSE(box->getTextLabel()->isVisible());

    focus(box);
    // The literal is split because a hex escape takes in every hex digit that follows: unsplit,
    // the c of "cret" would be read as part of \xA9.
    type("s\xC3\xA9" "cret1");
    EXPECT_EQ(box->getText(), "s\xC3\xA9" "cret1");
    // Seven bullets for seven characters, although the text is eight bytes long: the é takes two
    // bytes but one bullet.
    EXPECT_EQ(box->getTextLabel()->getString(), "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2");
    EXPECT_FALSE(box->getPlaceholderLabel()->isVisible());
    pressReturn();
    step();
    // Guards the loop against passing for nothing: a frame that drew no password text at all would
    // also contain no "cret".
    bool bullets = false;
    for (const auto& command : director().getRenderer()->lastFrameCommands()) {
        EXPECT_EQ(command.text.find("cret"), std::string::npos);
        if (command.text.find(EditBox::kBullet) != std::string::npos) bullets = true;
    }
    EXPECT_TRUE(bullets);
    EXPECT_FALSE(log().contains("cret"));

    // Turned back into a plain box, the text shows.
    box->setInputFlag(EditBox::InputFlag::SENSITIVE);
    EXPECT_EQ(box->getTextLabel()->getString(), "s\xC3\xA9" "cret1");
}

TEST_F(EditBoxTest, LooksAndSettings) {
    EXPECT_EQ(box->getContentSize(), Size(600, 100));
    EXPECT_EQ(box->getBackground()->getContentSize(), Size(600, 100));
    box->setFont("res/OpenSans-Bold.ttf", 44);
    // The colour given here has no alpha; the label is expected to get it as fully opaque, 255.
    box->setFontColor(engine::Color3B(1, 2, 3));
    box->setPlaceholderFont("Arial", 30);
    box->setPlaceholderFontColor(engine::Color4B(4, 5, 6, 200));
    EXPECT_EQ(box->getTextLabel()->getLabelType(), engine::Label::LabelType::TTF);
    EXPECT_FLOAT_EQ(box->getTextLabel()->getTTFConfig().fontSize, 44);
    EXPECT_EQ(box->getTextLabel()->getTextColor(), engine::Color4B(1, 2, 3, 255));
    EXPECT_FLOAT_EQ(box->getPlaceholderLabel()->getSystemFontSize(), 30);
    EXPECT_EQ(box->getPlaceholderLabel()->getTextColor(), engine::Color4B(4, 5, 6, 200));
    box->setInputMode(EditBox::InputMode::EMAIL_ADDRESS);
    EXPECT_EQ(box->getInputMode(), EditBox::InputMode::EMAIL_ADDRESS);
    box->setReturnType(EditBox::KeyboardReturnType::DONE);
    EXPECT_EQ(box->getReturnType(), EditBox::KeyboardReturnType::DONE);

    // A missing background picture makes create return null, with the picture's name in the log,
    // rather than a box without a background.
    EXPECT_EQ(EditBox::create(Size(10, 10), "no-such-input.png"), nullptr);
    EXPECT_TRUE(log().contains("no-such-input.png"));
    EditBox* framed = EditBox::create(Size(300, 80), engine::Scale9Sprite::create("common-images/input.png"));
    ASSERT_NE(framed, nullptr);
    EXPECT_EQ(framed->getBackground()->getContentSize(), Size(300, 80));
}

}  // namespace

namespace {

// Text and placeholder start inside the background's border at every box
// size the game uses, and stay there when the box is resized.
TEST_F(EditBoxTest, TextAndPlaceholderStartClearOfTheLeftBorder) {
    box->setText("typed");
    box->setPlaceHolder("E-mail address");
    const struct {
        Size size;
        // The expected values are a quarter of the height, whatever the width: 100 / 4 = 25, 117 /
        // 4 = 29.25, 69 / 4 = 17.25. A height of 12 would give only 3, and there kTextPadding is
        // expected instead.
        float padding;
    } rows[] = {
        {Size(600, 100), 25},
        {Size(972, 117), 29.25f},
        {Size(576, 69), 17.25f},
        {Size(200, 12), EditBox::kTextPadding},
    };
    for (const auto& row : rows) {
        // The texts were set before this, so the resize itself has to move both labels.
        box->setContentSize(row.size);
        SCOPED_TRACE(testing::Message() << row.size.width << " x " << row.size.height);
        for (engine::Label* label : {box->getTextLabel(), box->getPlaceholderLabel()}) {
            EXPECT_FLOAT_EQ(label->getPositionX(), row.padding);
            EXPECT_FLOAT_EQ(label->getPositionY(), row.size.height / 2);
            // With this anchor the position checked above is the label's left edge at half its
            // height, so the padding is the gap in front of the first character.
            EXPECT_EQ(label->getAnchorPoint(), Vec2(0, 0.5f));
        }
    }
}

}  // namespace
