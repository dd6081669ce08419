/*
 * Checks how a label splits marked-up text into bitmap-font runs, and how it sizes the rich text
 * that shows them. The tests get their labels from make, which sets both fonts and puts the label
 * in the scene. The markup tests turn the rich text's elements into plain values and compare whole
 * lists, so order, tags and fonts are checked together. The scale and alignment tests look at the
 * rich text's own size and its placed children, and placement needs a step first.
 */
#include "ui/text/LabelWithTags.h"

#include "ui/text/RichElementText.h"
#include "ui/text/RichElementTextBMFont.h"
#include "ui/text/RichText.h"

#include "UiFixture.h"

#include "engine/scene/Scene.h"
#include "engine/text/Label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using zv::LabelWithTags;

constexpr const char* kNormal = "fonts/placeholder-bitmap.fnt";
constexpr const char* kEmphasis = "fonts/emphasis-bitmap.fnt";

// One element in the form the tests compare. The font is the short name "em" or "normal" that runs
// gives it, not a file path.
struct TagRun {
    std::string text;
    int tag;
    std::string font;
    bool operator==(const TagRun& o) const { return text == o.text && tag == o.tag && font == o.font; }
};

// Lets gtest print the runs in a failed list comparison as text instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const TagRun& r) {
    return out << '{' << r.text << ' ' << r.tag << ' ' << r.font << '}';
}

class LabelWithTagsTest : public ui_test::UiFixture {
protected:
    LabelWithTags* make() {
        LabelWithTags* label = LabelWithTags::create();
        label->setFontName(kNormal, kEmphasis);
        scene()->addChild(label);
        return label;
    }
    static std::vector<TagRun> runs(const LabelWithTags* label) {
        std::vector<TagRun> out;
        const zv::RichText* rich = label->getRichText();
        for (size_t i = 0; i < rich->getElementCount(); ++i) {
            const auto* run = dynamic_cast<const zv::RichElementTextBMFont*>(rich->getElement(i));
            if (!run) {
                // An element of another type has no run text or font to read, so it becomes a
                // marker that keeps its tag and its place in the order.
                out.push_back({"(other)", rich->getElement(i)->getTag(), ""});
                continue;
            }
            // Checked here so that every test that lists runs also proves that the label leaves
            // colour and opacity neutral on them.
            EXPECT_EQ(run->getColor(), engine::Color3B::white());
            EXPECT_EQ(run->getOpacity(), 255);
            out.push_back({run->getText(), run->getTag(), run->getFontFile() == kEmphasis ? "em" : "normal"});
        }
        return out;
    }
};

TEST_F(LabelWithTagsTest, MarkUpBecomesRunsWithEvenNormalAndOddEmphasisTags) {
    struct Case {
        std::string text;
        std::vector<TagRun> runs;
    };
    // A text that opens with a tag gets an empty normal run 0, which keeps emphasis on odd tags;
    // nothing is added after a closing tag that ends the text. An opening tag pairs with the next
    // closing one, so "<em><em>a</em></em>" gives "", then "<em>a" in emphasis, then "</em>" as
    // normal text. A closing tag ahead of the first opening one leaves the whole text as a single
    // normal run.
    const Case cases[] = {
        {"a <em>b</em> c", {{"a ", 0, "normal"}, {"b", 1, "em"}, {" c", 2, "normal"}}},
        {"", {{"", 0, "normal"}}},
        {"<em>x", {{"<em>x", 0, "normal"}}},
        {"x</em>y", {{"x</em>y", 0, "normal"}}},
        {"</em><em>a</em>", {{"</em><em>a</em>", 0, "normal"}}},
        {"<em><em>a</em></em>", {{"", 0, "normal"}, {"<em>a", 1, "em"}, {"</em>", 2, "normal"}}},
        {"<em>a</em><em>b</em>", {{"", 0, "normal"}, {"a", 1, "em"}, {"", 2, "normal"}, {"b", 3, "em"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LabelWithTags* label = make();
        label->setString(c.text);
        EXPECT_EQ(runs(label), c.runs);
        EXPECT_EQ(label->getElementCount(), static_cast<int>(c.runs.size()));
        step();  // and it lays out
        label->removeFromParent();
    }
}

// The foreign element is pushed last but ends up first: a new text takes out the label's own runs
// and appends the new ones behind whatever remains.
TEST_F(LabelWithTagsTest, ANewTextReplacesOnlyTheLabelsOwnElements) {
    LabelWithTags* label = make();
    label->setString("a <em>b</em> c");
    label->getRichText()->pushBackElement(
        zv::RichElementText::create(9, engine::Color3B::white(), 255, "mine", "DroidSans.ttf", 20));
    label->setString("<em>d</em>");
    EXPECT_EQ(runs(label), (std::vector<TagRun>{{"(other)", 9, ""}, {"", 0, "normal"}, {"d", 1, "em"}}));
    label->setFontName(kEmphasis, kNormal);  // the same text again in the new fonts
    EXPECT_EQ(runs(label), (std::vector<TagRun>{{"(other)", 9, ""}, {"", 0, "em"}, {"d", 1, "normal"}}));
}

// The rich text's size is the given box divided by the current scale, worked out from the box and
// not from the last result. For 200 x 100, scale 2 and then 4 gives 50 x 25; dividing step by step
// would give 25 x 12.5.
TEST_F(LabelWithTagsTest, TheBoxIsUndoneByTheScaleOnceWhateverTheCalls) {
    struct Case {
        const char* name;
        std::vector<float> scalesBefore;  // setScale calls before setSize
        bool withBox;
        std::vector<float> scalesAfter;
        engine::Size expected;  // the rich text's content size
    };
    const Case cases[] = {
        {"box only", {}, true, {}, engine::Size(200, 100)},
        {"scale 2 twice", {}, true, {2, 2}, engine::Size(100, 50)},
        {"scale 2 then 4", {}, true, {2, 4}, engine::Size(50, 25)},
        {"scale before the box", {2}, true, {}, engine::Size(100, 50)},
        {"back to 1", {}, true, {2, 1}, engine::Size(200, 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LabelWithTags* label = make();
        label->setString("a <em>b</em>");
        for (float s : c.scalesBefore) label->setScale(s);
        if (c.withBox) label->setSize(engine::Size(200, 100));
        for (float s : c.scalesAfter) label->setScale(s);
        EXPECT_FALSE(label->getRichText()->isIgnoreContentAdaptWithSize());
        EXPECT_EQ(label->getRichText()->getContentSize(), c.expected);
        label->removeFromParent();
    }
}

TEST_F(LabelWithTagsTest, WithoutABoxOnlyTheNodeScales) {
    LabelWithTags* label = make();
    label->setString("plain");
    step();
    // Read after a step, because without a box the size follows from the laid-out content.
    const engine::Size before = label->getRichText()->getContentSize();
    label->setScale(2);
    label->setScale(2);
    EXPECT_FLOAT_EQ(label->getScale(), 2);
    EXPECT_TRUE(label->getRichText()->isIgnoreContentAdaptWithSize());
    EXPECT_EQ(label->getRichText()->getContentSize(), before);
}

TEST_F(LabelWithTagsTest, OpacityAlignmentAndLineHeightReachTheRichText) {
    LabelWithTags* label = make();
    label->setOpacity(90);
    EXPECT_EQ(label->getOpacity(), 90);
    EXPECT_EQ(label->getRichText()->getOpacity(), 90);
    const float height = engine::Label::createWithBMFont(kNormal, "A")->getContentSize().height;
    EXPECT_GT(height, 0);
    EXPECT_FLOAT_EQ(label->getLineHeight(), height);
    // If both fonts were equally high, the check above could not tell that the line height comes
    // from the normal one.
    EXPECT_NE(engine::Label::createWithBMFont(kEmphasis, "A")->getContentSize().height, height);

    label->setSize(engine::Size(1000, 100));
    label->setHorizontalAlignment(engine::TextHAlignment::CENTER);
    label->setString("<em>A</em>");
    step();
    const auto& placed = label->getRichText()->getContainer()->getChildren();
    ASSERT_EQ(placed.size(), 2u);  // the empty run before the tag, and "A"
    // A centred line starts at (1000 - its width) / 2, which is above 400 as long as the line is
    // narrower than 200. Left-aligned it would start at 0.
    EXPECT_GT(placed[1]->getPositionX(), 400);
}

}  // namespace
