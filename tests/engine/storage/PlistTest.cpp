/*
 * Checks the variant value type, the property list reader and writer built on it, and the file
 * functions that join them to disk. Values are converted, copied and compared first, since the
 * later round trips rely on equality that looks at both kind and content. Parsing is all or
 * nothing: one bad element makes the call fail, empties the output value and fills in an error
 * text. The file functions turn such failures into an empty map or array and a log line.
 */
#include "engine/storage/FileUtils.h"
#include "engine/storage/Plist.h"
#include "engine/base/Value.h"

#include "ServicesFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using engine::Plist;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

// The body is inserted as it is, without escaping, so callers can build broken markup on purpose;
// an empty body gives a plist element with no value in it.
std::string wrap(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body + "</plist>";
}

}  // namespace

TEST(ValueTest, ConvertsBetweenScalarKindsWithoutThrowing) {
    EXPECT_EQ(Value("42").asInt(), 42);
    EXPECT_EQ(Value("-7").asInt64(), -7);
    // The fraction is dropped, not rounded.
    EXPECT_EQ(Value("4.5").asInt(), 4);
    EXPECT_EQ(Value("not a number").asInt(), 0);
    EXPECT_DOUBLE_EQ(Value("2.25").asDouble(), 2.25);
    EXPECT_EQ(Value(3).asString(), "3");
    // The shortest text that reads back as the same number is expected, not a long expansion of
    // the binary fraction.
    EXPECT_EQ(Value(0.1).asString(), "0.1");
    EXPECT_TRUE(Value("true").asBool());
    EXPECT_FALSE(Value("false").asBool());
    EXPECT_FALSE(Value("").asBool());
    EXPECT_TRUE(Value(2).asBool());
    // Values out of range are clamped to the nearest limit; a plain cast from such a double would
    // be undefined behaviour.
    EXPECT_EQ(Value(1e300).asInt(), std::numeric_limits<int>::max());
    // NaN has no nearest limit, so it becomes 0.
    EXPECT_EQ(Value(std::nan("")).asInt64(), 0);
    // The cast gives 18446744073709551615, which is above the signed maximum of
    // 9223372036854775807 and is clamped, not wrapped round to -1.
    EXPECT_EQ(Value(static_cast<unsigned long long>(-1)).asInt64(), std::numeric_limits<int64_t>::max());
    EXPECT_TRUE(Value().isNull());
    // Asking for a map from a value of another kind gives an empty one, so callers may look inside
    // without testing the kind first.
    EXPECT_TRUE(Value(5).asValueMap().empty());
}

TEST(ValueTest, CopiesAreDeepAndComparedByKindAndContent) {
    ValueMap inner{{"a", Value(1)}};
    Value original(ValueMap{{"inner", Value(inner)}, {"list", Value(ValueVector{Value("x"), Value(2.5)})}});
    Value copy = original;
    // The change is made two levels down, where a shallow copy would still share the inner map
    // with the original.
    copy.asValueMap()["inner"].asValueMap()["a"] = Value(2);
    EXPECT_EQ(original.asValueMap().at("inner").asValueMap().at("a"), Value(1));
    EXPECT_NE(original, copy);
    // The kind is part of equality, so an integer and a real of the same size differ. The round
    // trips below depend on this to notice a changed kind.
    EXPECT_NE(Value(1), Value(1.0));
    Value moved = std::move(copy);
    EXPECT_EQ(moved.asValueMap().at("inner").asValueMap().at("a"), Value(2));
}

TEST(PlistTest, RoundTripKeepsEveryKind) {
    const struct {
        const char* name;
        Value value;
    } cases[] = {
        {"empty dict", Value(ValueMap{})},
        {"empty array", Value(ValueVector{})},
        {"strings", Value(ValueMap{{"plain", Value("text")},
                                   {"empty", Value("")},
                                   {"markup", Value("<a href=\"x\">&amp;</a>")},
                                   {"spaces", Value("  two  ")},
                                   {"lines", Value("one\ntwo")},
                                   {"utf8", Value("\xC3\xA9t\xC3\xA9 \xE2\x82\xAC")}})},
        {"numbers", Value(ValueMap{{"zero", Value(0)},
                                   {"negative", Value(-12345)},
                                   {"big", Value(static_cast<long long>(9007199254740993LL))},
                                   {"min", Value(std::numeric_limits<long long>::min())},
                                   {"real", Value(0.1)},
                                   {"whole real", Value(3.0)},
                                   {"tiny", Value(1e-300)},
                                   {"negative real", Value(-2.5)}})},
        {"bools", Value(ValueMap{{"yes", Value(true)}, {"no", Value(false)}})},
        {"nested", Value(ValueMap{{"list", Value(ValueVector{Value(1), Value("two"),
                                                             Value(ValueMap{{"deep", Value(ValueVector{})}})})},
                                  {"map", Value(ValueMap{{"k", Value(ValueMap{{"k", Value(true)}})}})}})},
        {"array root", Value(ValueVector{Value(1), Value(ValueVector{Value(2)})})},
    };
    // Some cases sit on edges. 9007199254740993 is 2^53 + 1, which a double cannot hold, so
    // reading integers through a double would return a value one lower. The whole real 3.0 must
    // come back as a real, because it would not equal the integer 3.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = Plist::serialize(c.value);
        Value back;
        std::string error;
        ASSERT_TRUE(Plist::parse(text, back, &error)) << error << "\n" << text;
        EXPECT_EQ(back, c.value) << back.description();
    }
}

TEST(PlistTest, ReadsDatesDataAndIgnoresComments) {
    Value root;
    // The base64 text is split by a line break and the integer has spaces around it; both kinds of
    // white space are skipped. No error pointer is passed, as it is optional.
    ASSERT_TRUE(Plist::parse(wrap("<!-- note --><dict><key>when</key><date>2020-01-01T00:00:00Z</date>"
                                  "<key>bytes</key><data>aGVs\nbG8=</data><key>n</key><integer> 7 </integer></dict>"),
                             root));
    // Dates get no kind of their own and stay as the text that was written.
    EXPECT_EQ(root.asValueMap().at("when"), Value("2020-01-01T00:00:00Z"));
    EXPECT_EQ(root.asValueMap().at("bytes"), Value("hello"));
    EXPECT_EQ(root.asValueMap().at("n"), Value(7));
}

TEST(PlistTest, MalformedInputFailsAsAWhole) {
    const std::string whole = wrap("<dict><key>a</key><string>1</string><key>b</key><integer>2</integer></dict>");
    // The closing tags and the digit take 26 characters, so cutting 30 leaves the text ending in
    // "<inte", in the middle of an opening tag after a complete first entry.
    const std::string truncated = whole.substr(0, whole.size() - 30);
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"bad integer", wrap("<dict><key>n</key><integer>12abc</integer></dict>")},
        {"empty integer", wrap("<dict><key>n</key><integer></integer></dict>")},
        {"integer overflow", wrap("<dict><key>n</key><integer>99999999999999999999</integer></dict>")},
        {"real with junk", wrap("<dict><key>r</key><real>1.5x</real></dict>")},
        {"key without value at the end", wrap("<dict><key>a</key><string>1</string><key>b</key></dict>")},
        {"two keys in a row", wrap("<dict><key>a</key><key>b</key><string>1</string></dict>")},
        {"value without key", wrap("<dict><string>1</string></dict>")},
        {"unknown element", wrap("<dict><key>a</key><number>1</number></dict>")},
        {"text in a dict", wrap("<dict>stray<key>a</key><true/></dict>")},
        {"content in true", wrap("<dict><key>a</key><true>yes</true></dict>")},
        {"element in a string", wrap("<dict><key>a</key><string>x<b/>y</string></dict>")},
        {"bad base64", wrap("<dict><key>a</key><data>#!</data></dict>")},
        {"truncated", truncated},
        {"no plist root", "<dict><key>a</key><true/></dict>"},
        {"empty plist", wrap("")},
        {"two roots", wrap("<dict/><dict/>")},
        {"not xml", "just some text"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The value starts as 5 so that the null check proves that a failed parse clears it;
        // entries read before the error, such as "a" in the truncated case, must not survive.
        Value root(5);
        std::string error;
        EXPECT_FALSE(Plist::parse(c.text, root, &error));
        EXPECT_TRUE(root.isNull());
        EXPECT_FALSE(error.empty());
    }
}

TEST(PlistTest, DeepNestingIsRefusedInsteadOfOverflowingTheStack) {
    std::string body;
    // The arrays are properly closed and would be valid at a smaller depth, so nesting is the only
    // reason to refuse them.
    for (int i = 0; i < 5000; ++i) body += "<array>";
    for (int i = 0; i < 5000; ++i) body += "</array>";
    Value root;
    EXPECT_FALSE(Plist::parse(wrap(body), root));
}

class PlistFileTest : public ServicesTest {};

TEST_F(PlistFileTest, ValueMapFilesRoundTripAndBadFilesGiveEmptyMapsWithALogLine) {
    const ValueMap map{{"name", Value("quiz")}, {"ids", Value(ValueVector{Value(1), Value(2)})}};
    const std::string path = dir.file("data.plist");
    ASSERT_TRUE(files()->writeValueMapToFile(map, path));
    EXPECT_EQ(files()->getValueMapFromFile(path), map);

    const std::string bad = put("bad.plist", wrap("<dict><key>n</key><integer>x</integer></dict>"));
    // The XML is well formed and only the integer text is bad, yet no part of the dictionary is
    // returned.
    EXPECT_TRUE(files()->getValueMapFromFile(bad).empty());
    EXPECT_TRUE(log.contains("bad property list"));

    log.clear();
    EXPECT_TRUE(files()->getValueMapFromFile(dir.file("missing.plist")).empty());
    // This file is valid but its root is a dictionary, so reading it as an array gives an empty
    // result and a message about the kind instead of a parse error.
    EXPECT_TRUE(files()->getValueVectorFromFile(path).empty());
    EXPECT_TRUE(log.contains("does not hold an array"));

    const ValueVector list{Value("a"), Value(false)};
    ASSERT_TRUE(files()->writeValueVectorToFile(list, dir.file("list.plist")));
    EXPECT_EQ(files()->getValueVectorFromFile(dir.file("list.plist")), list);
}
