/*
 * Drives an edit box through the fixture's focus, typing and tap helpers and compares what its
 * delegate heard, as an ordered list of strings, with the exact list expected. The box is its own
 * delegate at the engine's level and forwards events to a second delegate, here the recorder. The
 * fixture's constructor hands the box that recorder and puts it in the scene; tests then edit,
 * look at both the text and the events, and empty the list between edits.
 */
#include "ui/input/ZVEditBox.h"

#include "UiFixture.h"

#include "engine/base/Utf8.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::ui::EditBox;
using zv::ZVEditBox;
using Events = std::vector<std::string>;

// Records what reaches the screen's delegate, and whether the box was ours.
struct ScreenDelegate : engine::ui::EditBoxDelegate {
    void editBoxEditingDidBegin(EditBox* b) override { record(b, "begin"); }
    // Recorded although no test expects it: were the box to forward this call, the extra entry
    // would break the exact list comparisons.
    void editBoxEditingDidEndWithAction(EditBox* b, engine::ui::EditBoxEndAction) override { record(b, "end action"); }
    void editBoxEditingDidEnd(EditBox* b) override { record(b, "did end"); }
    void editBoxTextChanged(EditBox* b, const std::string& text) override { record(b, "changed:" + text); }
    void editBoxReturn(EditBox* b) override { record(b, "return"); }
    void record(EditBox* b, const std::string& what) { events.push_back(b == box ? what : "other box: " + what); }

    EditBox* box = nullptr;
    Events events;
};

// A 900 x 130 field centred at (540, 960).
class ZVEditBoxTest : public ui_test::UiFixture {
protected:
    ZVEditBoxTest() {
        box = ZVEditBox::create(engine::Size(900, 130), "input.png");
        box->setPosition(engine::Vec2(540, 960));
        box->setFont("DroidSans.ttf", 40);
        screen.box = box;
        box->setDelegate(&screen);
        scene()->addChild(box);
    }
    // The engine goes after the delegate: a box still editing must not tell it then.
    ~ZVEditBoxTest() override { box->setDelegate(nullptr); }

    ZVEditBox* box = nullptr;
    ScreenDelegate screen;
};

TEST_F(ZVEditBoxTest, TheScreenHearsBeginEachChangeDidEndAndReturnButNotTheEndAction) {
    // The qualified call reads the engine's own delegate slot, which holds the box itself; the
    // plain call below it returns the second delegate.
    EXPECT_EQ(static_cast<EditBox*>(box)->EditBox::getDelegate(), static_cast<engine::ui::EditBoxDelegate*>(box));
    EXPECT_EQ(box->getDelegate(), &screen);
    ASSERT_TRUE(focus(box));
    // In UTF-8 this is three bytes but two characters, so it gives two changes, and the one
    // backspace takes away the whole é.
    type("hé");
    backspace();
    ASSERT_TRUE(pressReturn());
    EXPECT_EQ(screen.events, (Events{"begin", "changed:h", "changed:hé", "changed:h", "did end", "return"}));

    screen.events.clear();
    focus(box);
    tap(engine::Vec2(540, 200));  // elsewhere
    EXPECT_EQ(screen.events, (Events{"begin", "did end", "return"}));

    screen.events.clear();
    focus(box);
    box->closeKeyboard();
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(screen.events, (Events{"begin", "did end", "return"}));
}

TEST_F(ZVEditBoxTest, WithoutASecondDelegateTheBoxStillWorks) {
    box->setDelegate(nullptr);
    ASSERT_TRUE(focus(box));
    type("abc");
    EXPECT_TRUE(pressReturn());
    EXPECT_EQ(box->getText(), "abc");
    EXPECT_TRUE(screen.events.empty());

    // A box that never had a second delegate must report null here, not itself.
    ZVEditBox* plain = ZVEditBox::create();
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getDelegate(), nullptr);
}

TEST_F(ZVEditBoxTest, ClearingTheDelegateMidEditStopsForwardingAndTheBoxGoesOn) {
    ASSERT_TRUE(focus(box));
    type("a");
    box->setDelegate(nullptr);
    // This letter lands in the text, so the box ends with "ab", but it leaves no event behind.
    type("b");
    EXPECT_TRUE(pressReturn());
    EXPECT_EQ(screen.events, (Events{"begin", "changed:a"}));
    EXPECT_EQ(box->getText(), "ab");
}

TEST_F(ZVEditBoxTest, TheLimitCountsCharactersAndAFullBoxReportsNoChange) {
    box->setMaxLength(255);
    box->setInputMode(EditBox::InputMode::SINGLE_LINE);
    ASSERT_TRUE(focus(box));
    std::string accents;
    // These 254 characters take 508 bytes, so a limit counted in bytes would stop after 127 of
    // them.
    for (int i = 0; i < 254; ++i) accents += "é";
    box->insertText(accents);
    EXPECT_EQ(screen.events.size(), 1u + 254u);  // began and one change per character
    screen.events.clear();
    box->insertText("€€€");  // pasted past the limit: one fits
    EXPECT_EQ(engine::Utf8::length(box->getText()), 255u);
    EXPECT_TRUE(engine::Utf8::isValid(box->getText()));
    // The euro sign is three bytes long, hence the last three; a cut inside a character would
    // already fail the validity check above.
    EXPECT_EQ(box->getText().substr(box->getText().size() - 3), "€");
    EXPECT_EQ(screen.events.size(), 1u);
    screen.events.clear();
    type("x");
    EXPECT_TRUE(screen.events.empty());
    EXPECT_TRUE(pressReturn());  // a single line: return ends editing
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(screen.events, (Events{"did end", "return"}));
}

TEST_F(ZVEditBoxTest, APasswordIsMaskedOnScreenKeptWholeAndNeverLogged) {
    box->setInputFlag(EditBox::InputFlag::PASSWORD);
    // Emptied before typing, so the search at the end covers this edit alone.
    log().clear();
    ASSERT_TRUE(focus(box));
    type("s3cr3t");
    EXPECT_TRUE(pressReturn());
    step();
    EXPECT_EQ(box->getText(), "s3cr3t");
    std::string bullets;
    // One bullet for each of the six characters typed.
    for (int i = 0; i < 6; ++i) bullets += EditBox::kBullet;
    EXPECT_EQ(box->getTextLabel()->getString(), bullets);
    EXPECT_EQ(screen.events.back(), "return");
    for (const std::string& line : log().lines()) EXPECT_EQ(line.find("s3cr3t"), std::string::npos) << line;
}

}  // namespace
