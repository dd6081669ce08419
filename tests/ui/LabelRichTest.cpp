/*
 * Checks rich text labels, from splitting the text to placing the words. A string has its entities
 * replaced, is cut into styled elements, gets join codes that tie quotes and commas to their
 * words, and is then laid out in lines with one renderer per element. Static steps are tested on
 * plain vectors; the rest is read from the renderers' text, parents, positions and scales. Changes
 * such as alignment lay the text out again from the stored string, so renderers are fetched anew
 * afterwards. A second fixture repeats the basic checks with bitmap fonts.
 */
#include "ui/LabelRichTTF.h"
#include "ui/LabelRich.h"
#include "core/fonts/FontConfigBMFont.h"

#include "UiFixture.h"

#include "engine/text/Label.h"
#include "engine/scene/Scene.h"
#include "core/fonts/FontConfigTTF.h"
#include "ui/LabelContainer.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using engine::Vec2;
using zv::LabelRichBase;
using zv::LabelRichTTF;

class LabelRichTest : public ui_test::UiFixture {
protected:
    // The two fonts differ only in their file, so the font path tells which style a word got. The
    // line height of 50 gives round line positions, such as 25 and -25 for two lines.
    LabelRichTest() {
        const zv::FontConfigTTF font("OpenSans-Semibold.ttf", 40, engine::Color4B(255, 255, 255, 255), false,
                                     engine::Color4B(), engine::Size(), false, engine::Color4B(), 0);
        const zv::FontConfigTTF italic("OpenSans-SemiboldItalic.ttf", 40, engine::Color4B(255, 255, 255, 255), false,
                                       engine::Color4B(), engine::Size(), false, engine::Color4B(), 0);
        label = LabelRichTTF::create();
        if (!label) return;
        scene()->addChild(label);
        label->setFont(font, italic);
        label->setLineHeight(50);
    }
    void SetUp() override { ASSERT_NE(label, nullptr); }

    // The renderers drawn as children of the label (directly or in a
    // container), with their line's y.
    std::vector<float> lineYs() const {
        // The set merges units that share a line and sorts them upwards; reading it backwards
        // returns the top line first.
        std::set<float> ys;
        for (engine::Node* unit : label->getChildren()) ys.insert(unit->getPositionY());
        return std::vector<float>(ys.rbegin(), ys.rend());
    }
    // A renderer without a parent is not drawn. Joined words sit one level deeper, inside a
    // container, so the grandparent is checked too.
    bool drawn(const engine::Label* renderer) const {
        const engine::Node* parent = renderer->getParent();
        return parent == label || (parent && parent->getParent() == label);
    }
    float width(const std::string& text) const { return label->getStringWidth(text); }

    LabelRichTTF* label = nullptr;
};

TEST_F(LabelRichTest, EntitiesAreReplacedInTheirOrder) {
    struct Case {
        std::string text;
        std::string replaced;
    };
    // The order of the replacements shows in the last two cases. The ampersand step works on its
    // own result, so "&amp;amp;" first becomes "&amp;" and then "&". Quotes are handled before it,
    // so a quote entity that it creates stays as it is.
    const Case cases[] = {
        {"&quot;hi&quot;", "\"hi\""},
        {"caf&eacute; 20&deg;", "caf\xC3\xA9 20\xC2\xB0"},
        {"&ldquo;A&rdquo; &rsquo; &Eacute;", "\xE2\x80\x9C" "A" "\xE2\x80\x9D \xE2\x80\x99 \xC3\x89"},
        {"&amp;amp;", "&"},
        // A quote entity made by the ampersand step waits for the next pass.
        {"&amp;quot;", "&quot;"},
    };
    for (const Case& c : cases) {
        // The text is changed in place, so each case works on a copy.
        std::string text = c.text;
        LabelRichBase::processSpecialChars(text);
        EXPECT_EQ(c.replaced, text) << c.text;
    }
    label->setString("&amp;quot;x&amp;quot;");
    EXPECT_EQ("&quot;x&quot;", label->getRenderers().front()->getString());
    // A redraw starts again from the text as given: still one pass.
    label->setHorizontalAlignment(engine::TextHAlignment::LEFT);
    EXPECT_EQ("&quot;x&quot;", label->getRenderers().front()->getString());
    // getString returns the text as it was given, with its entities, not the replaced form that is
    // drawn.
    EXPECT_EQ("&amp;quot;x&amp;quot;", label->getString());
}

TEST_F(LabelRichTest, TextIsCutIntoWordsAndStyles) {
    struct Case {
        std::string text;
        std::vector<std::string> elements;
        std::vector<int> styles;
    };
    // A blank stays at the end of its word, and a text ending in a blank adds an empty element. A
    // question mark after a blank stays with its word only at the end of the text. A tag cuts the
    // text where it stands, which can leave an empty element before it, while a break becomes an
    // element of its own. Style 1 is plain and style 2 emphasised; an unclosed tag holds to the
    // end.
    const Case cases[] = {
        {"Hello big world", {"Hello ", "big ", "world"}, {1, 1, 1}},
        {"", {""}, {1}},
        {"end ", {"end ", ""}, {1, 1}},
        {"Why ?", {"Why ?"}, {1}},
        {"Why ? now", {"Why ", "? ", "now"}, {1, 1, 1}},
        {"a <em>b c</em> d", {"a ", "", "b ", "c", " ", "d"}, {1, 1, 2, 2, 1, 1}},
        {"one<br>two", {"one", "<br>", "two"}, {1, 1, 1}},
        {"wo<em>rd", {"wo", "rd"}, {1, 2}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> elements;
        std::vector<int> styles;
        // Fills two parallel vectors, with one style for each element.
        LabelRichBase::separateToElements(elements, styles, c.text);
        EXPECT_EQ(c.elements, elements) << c.text;
        EXPECT_EQ(c.styles, styles) << c.text;
    }
}

TEST_F(LabelRichTest, QuotesAndCommasJoinTheirWords) {
    std::vector<int> codes;
    // Code 1 is a plain word, 2 joins the next element and 3 joins the previous one. Quotes take
    // turns: the first opens (2), the second closes (3) and the third opens again (2). Commas join
    // backwards, and so does the closing quote with a comma.
    LabelRichBase::calcJoinInfo({"\" ", "word ", "\" ", "then", ", ", "\"", "x", "\","}, codes);
    EXPECT_EQ((std::vector<int>{2, 1, 3, 1, 3, 2, 1, 3}), codes);

    label->setSize(engine::Size(1, 0));
    // Gives five elements: the word "say ", a quote, "hello ", a quote and "now". The middle three
    // must share one container, which is a child of the label.
    label->setString("say \" hello \" now");
    const std::vector<engine::Label*>& r = label->getRenderers();
    ASSERT_EQ(5u, r.size());
    EXPECT_EQ(r[1]->getParent(), r[2]->getParent());
    EXPECT_EQ(r[2]->getParent(), r[3]->getParent());
    EXPECT_NE(label, r[2]->getParent());
    EXPECT_EQ(label, r[0]->getParent());
    // A one-point box breaks after every unit; the quoted word stays whole.
    EXPECT_EQ(3u, lineYs().size());
}

TEST_F(LabelRichTest, ZeroBoxIsOneLineExceptAtBreaks) {
    // No size has been set, so the box is zero and the width puts no limit on a line.
    label->setString("a long text that would wrap in any box at all");
    EXPECT_EQ(1u, lineYs().size());
    EXPECT_EQ(1, label->getLinesCount());
    label->setString("first<br>second");
    EXPECT_EQ((std::vector<float>{25, -25}), lineYs());
    label->setString("first<br><br>third");
    EXPECT_EQ(3, label->getLinesCount());
    // The empty word between the breaks stands on the middle line.
    EXPECT_EQ((std::vector<float>{50, 0, -50}), lineYs());
}

TEST_F(LabelRichTest, CommaAfterABreakJoinsTheBreakAndIsNotShown) {
    // The elements are "one", the break, ", " and "two". The comma joins the element before it,
    // which is the break, and so is left out of the drawing although its renderer exists.
    label->setString("one<br>, two");
    const std::vector<engine::Label*>& r = label->getRenderers();
    ASSERT_EQ(4u, r.size());
    EXPECT_EQ(", ", r[2]->getString());
    EXPECT_FALSE(drawn(r[2]));
    EXPECT_TRUE(drawn(r[0]));
    EXPECT_TRUE(drawn(r[3]));
    EXPECT_EQ((std::vector<float>{25, -25}), lineYs());
}

TEST_F(LabelRichTest, LinesAreBalanced) {
    // Measured with its blank, as the words stand inside a line.
    const float word = width("aaaa ");
    // Four equal words and room for three: two lines of two, not three and one.
    label->setSize(engine::Size(word * 3.2f, 100));
    label->setString("aaaa aaaa aaaa aaaa");
    ASSERT_EQ(2u, lineYs().size());
    const std::vector<engine::Label*>& r = label->getRenderers();
    EXPECT_EQ(r[0]->getPositionY(), r[1]->getPositionY());
    EXPECT_EQ(r[2]->getPositionY(), r[3]->getPositionY());
    EXPECT_NE(r[1]->getPositionY(), r[2]->getPositionY());
    // The tolerance is needed because the last word of a line has no full blank after it.
    EXPECT_NEAR(2 * word, label->getLargestStringWidth(), word * 0.2f);
}

TEST_F(LabelRichTest, AlignmentPlacesEachLine) {
    // The elements are "wide ", "words", the break and "tiny", so index 3 is the word on the
    // second line.
    label->setString("wide words<br>tiny");
    const std::vector<engine::Label*>& r = label->getRenderers();
    ASSERT_EQ(4u, r.size());
    // Lines are measured with a full stop in place of each trailing blank.
    const float wide = width("wide.");
    const float first = wide + r[1]->getContentSize().width;
    const float second = r[3]->getContentSize().width;
    // A centred line starts half its width to the left of x = 0. Renderers are anchored at their
    // left edge, so their x is where the word begins.
    EXPECT_FLOAT_EQ(-0.5f * first, r[0]->getPositionX());
    EXPECT_FLOAT_EQ(-0.5f * second, r[3]->getPositionX());
    EXPECT_EQ(Vec2(0, 0.5f), r[0]->getAnchorPoint());

    label->setHorizontalAlignment(engine::TextHAlignment::LEFT);
    // Fetched again because the change of alignment has drawn the label anew; the widths measured
    // above still hold.
    const std::vector<engine::Label*>& left = label->getRenderers();
    EXPECT_FLOAT_EQ(0, left[0]->getPositionX());
    EXPECT_FLOAT_EQ(wide, left[1]->getPositionX());
    EXPECT_FLOAT_EQ(0, left[3]->getPositionX());

    // Right-aligned lines end at x = 0, so a line starts at minus its width and its last word at
    // minus the word's own width.
    label->setHorizontalAlignment(engine::TextHAlignment::RIGHT);
    const std::vector<engine::Label*>& right = label->getRenderers();
    EXPECT_FLOAT_EQ(-right[1]->getContentSize().width, right[1]->getPositionX());
    EXPECT_FLOAT_EQ(-first, right[0]->getPositionX());
    EXPECT_FLOAT_EQ(-second, right[3]->getPositionX());
}

TEST_F(LabelRichTest, TrailingBlanksComeBackAfterDrawing) {
    // Measuring puts a full stop in place of a trailing blank. The blank must return afterwards,
    // and full stops that belong to the text, as in "here. " and "End.", must stay.
    label->setString("Words here. End.");
    const std::vector<engine::Label*>& r = label->getRenderers();
    ASSERT_EQ(3u, r.size());
    EXPECT_EQ("Words ", r[0]->getString());
    EXPECT_EQ("here. ", r[1]->getString());
    EXPECT_EQ("End.", r[2]->getString());
}

TEST_F(LabelRichTest, EmphasisUsesTheSecondFont) {
    label->setString("plain <em>bold</em>");
    const std::vector<engine::Label*>& r = label->getRenderers();
    // Index 1 is the empty element before the tag, so the emphasised word is at index 2. The
    // assertion keeps that access within the vector.
    ASSERT_GE(r.size(), 3u);
    EXPECT_NE(std::string::npos, r[0]->getFontFilePath().find("OpenSans-Semibold.ttf"));
    EXPECT_NE(std::string::npos, r[2]->getFontFilePath().find("OpenSans-SemiboldItalic.ttf"));
}

TEST_F(LabelRichTest, ScalesAndOpacityReachTheWords) {
    // Set before there is any text, so it must be remembered and given to the renderers created
    // later.
    label->setLettersScale(0.5f);
    label->setString("two words");
    EXPECT_FALSE(label->isLettersScaleXYUsed());
    EXPECT_EQ(0.5f, label->getRenderers()[0]->getScaleX());
    EXPECT_EQ(0.5f, label->getLettersScaleX());
    EXPECT_EQ((std::vector<float>{0}), lineYs());

    // Giving x and y separately switches the label to two scales, and the words must show both.
    label->setLettersScale(1.1f, 0.9f);
    EXPECT_TRUE(label->isLettersScaleXYUsed());
    EXPECT_EQ(1.1f, label->getLettersScaleX());
    EXPECT_EQ(0.9f, label->getLettersScaleY());
    EXPECT_EQ(1.1f, label->getRenderers()[0]->getScaleX());
    EXPECT_EQ(0.9f, label->getRenderers()[0]->getScaleY());
    // An x scale of exactly 1 must still be reported as given next to a different y scale.
    label->setLettersScale(1.0f, 2.0f);
    EXPECT_EQ(1.0f, label->getLettersScaleX());

    label->setOpacity(60);
    for (engine::Label* r : label->getRenderers()) EXPECT_EQ(60, r->getOpacity());
    // New text brings new renderers, which must take over the opacity set earlier.
    label->setString("new text");
    for (engine::Label* r : label->getRenderers()) EXPECT_EQ(60, r->getOpacity());
}

TEST_F(LabelRichTest, WidthsAndHeights) {
    label->setString("one two");
    const float one = label->getRenderers()[0]->getContentSize().width;
    const float two = label->getRenderers()[1]->getContentSize().width;
    // The length is the plain sum of the element widths; measuring the same string gives the same
    // value.
    EXPECT_FLOAT_EQ(one + two, label->getLettersLength());
    EXPECT_FLOAT_EQ(one + two, width("one two"));
    EXPECT_GT(label->getLettersHeight(), 0);
    // Replaces the line height of 50 set by the fixture with the height of the letters.
    label->initLineHeightFromFont();
    EXPECT_EQ(label->getLettersHeight(), label->getLineHeight());
}

TEST_F(LabelRichTest, LongTextInANarrowBoxStillLaysOut) {
    std::string text;
    // Each word ends in a blank, so the text ends in one too. That adds an empty last element and
    // makes 301 renderers for 300 words.
    for (int i = 0; i < 300; ++i) text += "word" + std::to_string(i % 7) + " ";
    // Room for one and a half words, so two never fit on a line; the check for more than 100 lines
    // leaves a wide margin.
    label->setSize(engine::Size(width("word1 ") * 1.5f, 0));
    label->setString(text);
    EXPECT_GT(label->getLinesCount(), 100);
    EXPECT_EQ(label->getRenderers().size(), 301u);
}

TEST_F(LabelRichTest, ClearKeepsTheText) {
    label->setString("keep me");
    // Removes the children and renderers but keeps the string, from which redraw builds both words
    // again.
    label->clear();
    EXPECT_EQ(0u, label->getChildrenCount());
    EXPECT_TRUE(label->getRenderers().empty());
    EXPECT_EQ("keep me", label->getString());
    label->redraw();
    EXPECT_EQ(2u, label->getRenderers().size());
}

}  // namespace

namespace {

class LabelRichBitmapTest : public ui_test::UiFixture {
protected:
    // The bitmap font folder is added to the paths the fixture already set, so those stay in use.
    LabelRichBitmapTest() {
        std::vector<std::string> paths = engine::FileUtils::getInstance()->getSearchPaths();
        paths.push_back("res/fonts");
        engine::FileUtils::getInstance()->setSearchPaths(paths);
    }
};

TEST_F(LabelRichBitmapTest, BitmapFontsDrawBothStylesAndMeasure) {
    zv::LabelRich* label = zv::LabelRich::create();
    ASSERT_NE(label, nullptr);
    scene()->addChild(label);
    // The fonts differ in size as well as name, so the emphasised word must come out taller.
    label->setFont(zv::FontConfigBMFont("placeholder-bitmap.fnt"), zv::FontConfigBMFont("placeholder-bitmap-large.fnt"));
    label->setString("plain <em>big</em>");
    const std::vector<engine::Label*>& r = label->getRenderers();
    // "plain ", the empty element before the tag, "big", the empty end.
    ASSERT_EQ(4u, r.size());
    EXPECT_EQ("placeholder-bitmap.fnt", r[0]->getBMFontFilePath());
    EXPECT_EQ("placeholder-bitmap-large.fnt", r[2]->getBMFontFilePath());
    EXPECT_GT(r[2]->getContentSize().height, r[0]->getContentSize().height);

    // Kept as a number, because the font change further down draws the label again.
    const float plain = r[0]->getContentSize().width;
    EXPECT_GT(plain, 0);
    EXPECT_FLOAT_EQ(plain, label->getStringWidth("plain "));
    // Measuring understands the tags: the emphasised part is measured in the second font and the
    // tags add no width.
    EXPECT_FLOAT_EQ(label->getLettersLength(), label->getStringWidth("plain <em>big</em>"));

    // Takes effect at once on the present text, without another setString. With the larger font in
    // both places, "plain " must measure wider than before.
    label->setFontName("placeholder-bitmap-large.fnt", "placeholder-bitmap-large.fnt");
    EXPECT_EQ("placeholder-bitmap-large.fnt", label->getRenderers()[0]->getBMFontFilePath());
    EXPECT_EQ("plain <em>big</em>", label->getString());
    EXPECT_GT(label->getStringWidth("plain "), plain);
}

}  // namespace
