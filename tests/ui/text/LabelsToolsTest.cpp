/*
 * Checks the shortening of a label's text to a maximum width and the search for the start of a
 * text's last character, which the shortening checks also use. Exact results are given where they
 * don't depend on the font's measures. Elsewhere the fitting test checks properties: what is shown
 * is a beginning of the text plus dots, it fits unless a single character is left, and one
 * character more would have been too wide.
 */
#include "ui/text/LabelsTools.h"

#include "UiFixture.h"

#include "engine/base/Utf8.h"
#include "engine/text/Label.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using zv::LabelsTools;

class LabelsToolsTest : public ui_test::UiFixture {
protected:
    // Must use the same font and size as the label being fitted, or the limits derived from it
    // would mean nothing.
    static float width(const std::string& text) {
        return engine::Label::createWithTTF(text, "DroidSans.ttf", 40)->getContentSize().width;
    }
};

TEST_F(LabelsToolsTest, FitLabelShortensWithDotsUntilTheTextFits) {
    struct Case {
        const char* name;
        std::string text;
        float maxWidth;  // below 0: that much less than the whole text's width
        std::string expected;  // empty: only the properties below
    };
    const Case cases[] = {
        {"fits", "Bob", 1000, "Bob"},
        {"fits exactly", "Bob", 0, "Bob"},
        {"one character too wide", "Alexander", -1, ""},
        {"accented last letter", "Zoé", -1, ""},
        {"accented letters inside", "Zoéééééé", -1, ""},
        {"narrower than any character", "Émilie", 1, "É..."},
        {"empty", "", 100, ""},
        {"a broken sequence at the end", "ab\xC3", -1, ""},
        {"stray continuation bytes", "a\x80\x80\x80\x80", 1, ""},
        {"only invalid bytes", "\xFF\xFE\xFD", 1, ""},
        {"an accent then a stray byte", "Zoé\x80", -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Label* label = engine::Label::createWithTTF("old", "DroidSans.ttf", 40);
        // A limit of 0 or less counts from the text's own width: 0 is exactly that width and must
        // still fit, while -1 is one unit short, so something has to go.
        const float maxWidth = c.maxWidth <= 0 ? width(c.text) + c.maxWidth : c.maxWidth;
        LabelsTools::fitLabel(*label, maxWidth, c.text);
        const std::string shown = label->getString();
        // An empty expectation is taken literally only for the empty input; for the other cases it
        // leaves the result to the checks below.
        if (!c.expected.empty() || c.text.empty()) {
            EXPECT_EQ(shown, c.expected);
        }
        if (c.text.empty()) continue;
        if (shown == c.text) {
            EXPECT_LE(label->getContentSize().width, maxWidth);
            continue;
        }
        // A beginning of the text and "...": it fits, or it is the last tried.
        ASSERT_GE(shown.size(), 3u);
        ASSERT_EQ(shown.substr(shown.size() - 3), "...");
        const std::string kept = shown.substr(0, shown.size() - 3);
        ASSERT_FALSE(kept.empty());
        EXPECT_EQ(c.text.compare(0, kept.size(), kept), 0);
        // Broken input has no whole characters to protect, so for it a cut between any two bytes
        // is accepted.
        if (engine::Utf8::isValid(c.text)) {
            EXPECT_TRUE(engine::Utf8::isValid(kept)) << "a character was split";
        }
        // The last character is never dropped, so a single one may overflow: "Émilie" at width 1
        // still shows "É...".
        const bool lastTried = LabelsTools::lastCharacterStart(kept) == 0;
        EXPECT_TRUE(label->getContentSize().width <= maxWidth || lastTried);
        // One more character would not have fitted.
        if (engine::Utf8::isValid(c.text)) {
            // Steps over continuation bytes (10xxxxxx) to take in one whole character. With "Zo"
            // kept of "Zoé", end starts at 3, finds the second byte of "é" there and moves to 4.
            size_t end = kept.size() + 1;
            while (end < c.text.size() && (static_cast<unsigned char>(c.text[end]) & 0xC0) == 0x80) ++end;
            EXPECT_GT(width(c.text.substr(0, end) + "..."), maxWidth);
        }
    }
}

TEST_F(LabelsToolsTest, TheLastCharacterIsWholeWhenValidAndOneByteOtherwise) {
    struct Case {
        std::string text;
        size_t start;
    };
    // A valid sequence counts as one character whatever its length, so the three bytes of
    // "\xE2\x82\xAC" start at 0. A lead byte without its rest, or a continuation byte too many,
    // stands alone: in "a\xC3\xA9\x80" the last character is the stray byte at 3, not the "é"
    // before it.
    const Case cases[] = {
        {"ab", 1}, {"a\xC3\xA9", 1}, {"\xE2\x82\xAC", 0}, {"a\xF0\x9F\x98\x80", 1},
        {"ab\xC3", 2}, {"a\xC3\xA9\x80", 3}, {"\x80\x80\x80\x80\x80", 4}, {"\xFF", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(LabelsTools::lastCharacterStart(c.text), c.start) << c.text;
}

}  // namespace
