/*
 * Pins down the helpers of zv::Lib and the free functions beside it: random draws, time, input
 * rules, conversions between numbers and text, JSON text, and node and sprite helpers. Most tests
 * are tables whose rows give an input and the exact result, with SCOPED_TRACE naming the failing
 * row. Random tests either feed chosen raw draws through a replaced source or use a fixed seed, so
 * their results repeat from run to run. The random source and the clock are static state shared by
 * all tests, which is why the first fixture resets them after each one.
 */
#include "core/Lib.h"

#include "engine/base/Clock.h"
#include "engine/storage/FileUtils.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/textures/Texture2D.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

#include <rapidjson/document.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using zv::Lib;

class LibTest : public ::testing::Test {
protected:
    void SetUp() override { Lib::seed(12345); }
    // Undoes whatever a test installed: a source left behind by feed() or a virtual clock would
    // change the results of later tests.
    void TearDown() override {
        Lib::setRandomSource(nullptr);
        engine::Clock::useWallClock();
    }

    // Makes the generator give exactly these raw draws, over and over.
    static void feed(std::vector<int> raws) {
        // The position lives on the heap so that copies of the lambda advance together. The list
        // must not be empty, since the index is taken modulo its size.
        auto next = std::make_shared<size_t>(0);
        Lib::setRandomSource([raws, next] { return raws[(*next)++ % raws.size()]; });
    }
};

// ---- random numbers ---------------------------------------------------------

TEST_F(LibTest, RandomFormulasOnExactDraws) {
    struct Case {
        const char* name;
        int raw;
        // A plain function pointer is enough because the lambdas in the table capture nothing;
        // each one fixes its own range and widens the result to double.
        double (*draw)();
        double expected;
    };
    // The integer rows follow min + raw % (max - min + 1). For -5 to 5 the width is 11, so raw 7
    // gives -5 + 7 = 2, and for 0 to 9 raw 10 wraps to 0. The whole int range has a width that int
    // cannot hold, so that row guards against overflow. The real-valued rows scale the draw: half
    // of the raw range between 2 and 4 gives 3.
    const Case cases[] = {
        {"randInt low end", 0, [] { return double(Lib::randInt(0, 9)); }, 0},
        {"randInt high end", 9, [] { return double(Lib::randInt(0, 9)); }, 9},
        {"randInt wraps", 10, [] { return double(Lib::randInt(0, 9)); }, 0},
        {"randInt offset", 7, [] { return double(Lib::randInt(-5, 5)); }, 2},
        {"randInt single value", 123456, [] { return double(Lib::randInt(3, 3)); }, 3},
        {"randInt empty range gives min", 5, [] { return double(Lib::randInt(5, 4)); }, 5},
        {"randInt whole int range", 0, [] { return double(Lib::randInt(std::numeric_limits<int>::min(),
                                                                       std::numeric_limits<int>::max())); },
         double(std::numeric_limits<int>::min())},
        {"randFloat zero draw", 0, [] { return double(Lib::randFloat(2.0f, 4.0f)); }, 2.0},
        {"randFloat half draw", 1 << 30, [] { return double(Lib::randFloat(2.0f, 4.0f)); }, 3.0},
        {"randFloat unit half", 1 << 30, [] { return double(Lib::randFloat()); }, 0.5},
        {"randFloat equal ends", 99, [] { return double(Lib::randFloat(1.5f, 1.5f)); }, 1.5},
        {"randDouble top draw reaches max", Lib::kRandMax, [] { return Lib::randDouble(1.0, 3.0); }, 3.0},
        {"randDouble zero draw", 0, [] { return Lib::randDouble(1.0, 3.0); }, 1.0},
        {"raw draws clamped", -40, [] { return double(Lib::nextRandom()); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A single value repeats for as long as the formula draws, so the row does not depend on
        // how many draws are made.
        feed({c.raw});
        EXPECT_DOUBLE_EQ(c.draw(), c.expected);
    }
}

TEST_F(LibTest, SinglePrecisionDrawsStayBelowMax) {
    // Draws near the top round up to max in single precision.
    feed({Lib::kRandMax});
    EXPECT_LT(Lib::randFloat(), 1.0f);
    EXPECT_LT(Lib::randFloat(0.0f, 2.0f), 2.0f);
    // The lower bound shows that the result is held just under max and not pulled far down.
    // randDouble differs: its top draw gives max itself.
    EXPECT_GT(Lib::randFloat(0.0f, 2.0f), 1.99f);
}

TEST_F(LibTest, SeededGeneratorRepeatsAndCoversRanges) {
    auto sequence = [] {
        std::vector<int> values;
        for (int i = 0; i < 50; ++i) values.push_back(Lib::nextRandom());
        return values;
    };
    // Seeding restarts the sequence, so equal seeds must give the same 50 draws and the
    // neighbouring seed a different run.
    Lib::seed(77);
    const std::vector<int> first = sequence();
    Lib::seed(77);
    EXPECT_EQ(sequence(), first);
    Lib::seed(78);
    EXPECT_NE(sequence(), first);

    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        // Both ends of an integer range can be drawn, and the set must hold 0 and 1 after the 200
        // rounds. Below, the float range excludes its upper end while the double range includes
        // it.
        const int v = Lib::randInt(0, 1);
        ASSERT_TRUE(v == 0 || v == 1);
        seen.insert(v);
        const float f = Lib::randFloat();
        ASSERT_GE(f, 0.0f);
        ASSERT_LT(f, 1.0f);
        const double d = Lib::randDouble(-1.0, 1.0);
        ASSERT_GE(d, -1.0);
        ASSERT_LE(d, 1.0);
    }
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(LibTest, RandomizeSeedsFromTheEngineClockInSeconds) {
    // The extra 999 ms must disappear in the division to whole seconds; only then does the first
    // draw match the one seeded by hand below.
    engine::Clock::useVirtualClock(engine::Clock::kVirtualEpochMillis + 999);
    Lib::randomize();
    const int first = Lib::nextRandom();
    Lib::seed(static_cast<uint32_t>(engine::Clock::kVirtualEpochMillis / 1000));
    EXPECT_EQ(Lib::nextRandom(), first);
}

TEST_F(LibTest, NonRepeatSeries) {
    struct Case {
        const char* name;
        // The exclude value is left out of the series. A value outside min to max, such as -1 in
        // these rows, excludes nothing.
        int count, min, max, exclude;
        bool complete;
        std::vector<int> values;  // the sorted values expected
    };
    // The result is false only when fewer values exist than were asked for, and the output then
    // holds all there are: six from 0 to 3 without 1 gives 0, 2, 3. A count of zero or less counts
    // as complete and gives an empty list.
    const Case cases[] = {
        {"permutation of the range", 4, 0, 3, -1, true, {0, 1, 2, 3}},
        {"exclude left out", 4, 0, 4, 2, true, {0, 1, 3, 4}},
        {"zero count", 0, 0, 3, -1, true, {}},
        {"negative count", -2, 0, 3, -1, true, {}},
        {"more than exist gives all", 6, 0, 3, 1, false, {0, 2, 3}},
        {"empty range", 1, 5, 4, -1, false, {}},
        {"only value excluded", 1, 7, 7, 7, false, {}},
    };
    testing_support::LogCapture log;
    for (int seed = 1; seed <= 20; ++seed) {
        Lib::seed(static_cast<uint32_t>(seed));
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // The leftover 42 shows that the output is replaced and not appended to.
            std::vector<int> out = {42};
            EXPECT_EQ(Lib::getRandomNonRepeatSeries(c.count, c.min, c.max, c.exclude, out), c.complete);
            // The order depends on the seed, so only the set of values is compared.
            std::sort(out.begin(), out.end());
            EXPECT_EQ(out, c.values);
        }
    }
}

TEST_F(LibTest, NonRepeatSeriesKeepsDrawOrderAndEndsOnAStuckSource) {
    // The range has four values, so each draw stands for itself: 2 is taken, the second 2 is
    // skipped as a duplicate, then 0 and 3 complete the series before 1 is needed.
    feed({2, 2, 0, 3, 1});
    std::vector<int> out;
    EXPECT_TRUE(Lib::getRandomNonRepeatSeries(3, 0, 3, -1, out));
    EXPECT_EQ(out, (std::vector<int>{2, 0, 3}));

    testing_support::LogCapture log;
    // A source that always gives 5 can supply only one distinct value. The series must still end,
    // so the rest is filled with the free values that follow, 6 and 7. The order of the fill is
    // left open; only the first value is checked in place.
    feed({5});
    EXPECT_TRUE(Lib::getRandomNonRepeatSeries(3, 0, 9, -1, out));
    std::vector<int> sorted = out;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{5, 6, 7}));
    EXPECT_EQ(out.front(), 5);

    // Only ten values exist between 0 and 9, so asking for twelve returns false, gives all ten and
    // writes a log message.
    EXPECT_FALSE(Lib::getRandomNonRepeatSeries(12, 0, 9, -1, out));
    EXPECT_EQ(out.size(), 10u);
    EXPECT_TRUE(log.contains("getRandomNonRepeatSeries"));
}

TEST_F(LibTest, RandomWithProbabilitiesPicksBands) {
    // The thresholds fall while the bounds pair with them by index. A draw below 0.5 lands in the
    // band 0 to 5, one between 0.5 and 0.9 in the band 5 to 10, and one above 0.9 gives the
    // fallback value.
    const std::vector<double> probabilities = {0.9, 0.5};
    const std::vector<double> bounds = {10, 5};
    struct Case {
        const char* name;
        int r;       // first draw: the band
        int spread;  // second draw: the place in the band
        double low, high;
    };
    const int half = Lib::kRandMax / 2;
    // Two draws are traced in each row. With 0.7 the band is 5 to 10, and a half spread gives 5 +
    // 0.5 * 5 = 7.5; with 0.3 the same spread gives 2.5. The narrow limits allow for the
    // truncation to int. The + 1 moves the draw just past the 0.5 threshold, so it starts the
    // upper band at 5.
    const Case cases[] = {
        {"below the last threshold, bottom", 0, 0, 0, 0},
        {"below the last threshold, middle", int(0.3 * Lib::kRandMax), half, 2.4, 2.6},
        {"between thresholds, bottom", int(0.5 * Lib::kRandMax) + 1, 0, 5, 5},
        {"between thresholds, middle", int(0.7 * Lib::kRandMax), half, 7.4, 7.6},
        {"above every threshold", int(0.95 * Lib::kRandMax), half, -1, -1},
        {"top draw", Lib::kRandMax, 0, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        feed({c.r, c.spread});
        const double v = Lib::getRandomWithProbabilities(probabilities, bounds, -1);
        EXPECT_GE(v, c.low);
        EXPECT_LE(v, c.high);
    }

    feed({0, 0});
    // Without any threshold there is no band to pick, so the fallback comes back unchanged.
    EXPECT_EQ(Lib::getRandomWithProbabilities({}, {}, 7.5), 7.5);
    testing_support::LogCapture log;
    feed({0, half});
    // One bound is missing, so only the 0.9 and 10 pair can be used. The lowest draw falls in its
    // band 0 to 10, and the half spread gives about 5. The mismatch is logged.
    const double v = Lib::getRandomWithProbabilities({0.9, 0.5}, {10}, -1);
    EXPECT_GE(v, 4.9);
    EXPECT_LE(v, 5.1);
    EXPECT_TRUE(log.contains("bounds"));
}

TEST_F(LibTest, RandomWithProbabilitiesFrequencies) {
    const std::vector<double> probabilities = {0.9, 0.5};
    const std::vector<double> bounds = {10, 5};
    int low = 0, middle = 0, none = 0;
    const int draws = 4000;
    for (int i = 0; i < draws; ++i) {
        const double v = Lib::getRandomWithProbabilities(probabilities, bounds, -1);
        // The bands hold no negative values, so -1 marks the fallback without doubt.
        if (v < 0) {
            ++none;
        } else if (v < 5) {
            ++low;
        } else {
            ASSERT_LT(v, 10.0);
            ++middle;
        }
    }
    // The expected shares are the gaps between thresholds: 0.5, then 0.9 - 0.5 = 0.4, and the
    // remaining 0.1. With 4000 draws the tolerances are about six standard deviations wide, and
    // the seed from SetUp() keeps the outcome fixed.
    EXPECT_NEAR(double(low) / draws, 0.5, 0.05);
    EXPECT_NEAR(double(middle) / draws, 0.4, 0.05);
    EXPECT_NEAR(double(none) / draws, 0.1, 0.03);
}

// ---- time -------------------------------------------------------------------

TEST_F(LibTest, TimestampComesFromTheEngineClock) {
    engine::Clock::useVirtualClock();
    EXPECT_EQ(Lib::getTimestampInMillis(), engine::Clock::kVirtualEpochMillis);
    engine::Clock::advance(1.5);
    EXPECT_EQ(Lib::getTimestampInMillis(), engine::Clock::kVirtualEpochMillis + 1500);
    // This adds 0.4 ms, less than the clock's reported unit, so the timestamp must not move.
    engine::Clock::advance(0.0004);
    EXPECT_EQ(Lib::getTimestampInMillis(), engine::Clock::kVirtualEpochMillis + 1500);
}

// ---- player input rules -------------------------------------------------------

TEST_F(LibTest, InputRules) {
    struct Case {
        const char* text;
        bool email;
        bool login;
    };
    // An address needs a dot after the @, but neither directly after it nor at the very end.
    // Nothing has to stand before the @, and repeated @ signs or spaces are accepted. A login must
    // be non-empty and free of spaces, though a tab passes. These are loose checks, so do not rely
    // on them for strict address syntax.
    const Case cases[] = {
        {"a@b.cc", true, true},
        {"a@bcc", false, true},
        {"a@b.cc.", false, true},
        {"a@.cc", false, true},
        {"a.b@cc", false, true},
        {"@b.cc", true, true},
        {"a@@b.cc", true, true},
        {"x y@b.cc", true, false},
        {"a@b@c.d", true, true},
        {"", false, false},
        {"John Smith", false, false},
        {"John\tSmith", false, true},
        {"nick", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Lib::isEmailValid(c.text), c.email);
        EXPECT_EQ(Lib::isLoginValid(c.text), c.login);
    }
}

// ---- conversions ----------------------------------------------------------------

TEST_F(LibTest, NumbersToText) {
    struct Case {
        std::string actual;
        const char* expected;
    };
    // Real numbers without a precision get six significant digits, so 1234567.0 becomes
    // 1.23457e+06 and loses its last digit. With a precision they get exactly that many decimals,
    // as in 2.50. The lowest long long is written as a subtraction because its positive part does
    // not fit the type as a literal.
    const Case cases[] = {
        {zv::to_string(0), "0"},
        {zv::to_string(-42), "-42"},
        {zv::to_string(4000000000u), "4000000000"},
        {zv::to_string(-9000000000L), "-9000000000"},
        {zv::to_string(18446744073709551615UL), "18446744073709551615"},
        {zv::to_string(-9223372036854775807LL - 1), "-9223372036854775808"},
        {zv::to_string(18446744073709551615ULL), "18446744073709551615"},
        {zv::to_string(1.0f), "1"},
        {zv::to_string(0.5), "0.5"},
        {zv::to_string(1234567.0), "1.23457e+06"},
        {zv::to_string(0.00001), "1e-05"},
        {zv::to_string(3.25L), "3.25"},
        {zv::to_string(2.5f, 2), "2.50"},
        {zv::to_string(0.1f, 3), "0.100"},
        {zv::to_string(7.0f, 0), "7"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST_F(LibTest, TextToNumbers) {
    struct Case {
        const char* text;
        int asInt;
        long long asLongLong;
    };
    // Parsing skips leading white space, takes one sign and stops at the first character that is
    // not a digit; without digits the result is 0. Values out of range stop at the limit of the
    // type, so 99999999999 gives 2147483647 as int but is exact as long long. The prefix 0x is not
    // understood, so only its 0 is read.
    const Case cases[] = {
        {"12abc", 12, 12},
        {"abc", 0, 0},
        {" -7", -7, -7},
        {"+5", 5, 5},
        {"", 0, 0},
        {"- 5", 0, 0},
        {"99999999999", 2147483647, 99999999999LL},
        {"-99999999999", -2147483647 - 1, -99999999999LL},
        {"12345678901234", 2147483647, 12345678901234LL},
        {"99999999999999999999", 2147483647, 9223372036854775807LL},
        {"\n\t 8", 8, 8},
        {"0x1F", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(zv::stoi(c.text), c.asInt);
        EXPECT_EQ(zv::stoll(c.text), c.asLongLong);
    }
}

TEST_F(LibTest, TextHelpers) {
    struct Case {
        const char* text;
        const char* fileName;
        const char* fileType;
        const char* numberFromEnd;
    };
    // The file name is what follows the last slash, and may be empty. The type is what follows the
    // last dot of the whole text, not of the file name, so "a/b.c/d" gives "c/d", and a text
    // without a dot comes back whole. The trailing number stays text and is empty when the last
    // character is not a digit.
    const Case cases[] = {
        {"https://host/img/pic.jpg", "pic.jpg", "jpg", ""},
        {"https://host/img/", "", "https://host/img/", ""},
        {"pic.png", "pic.png", "png", ""},
        {"noext", "noext", "noext", ""},
        {"pack10", "pack10", "pack10", "10"},
        {"pack", "pack", "pack", ""},
        {"123", "123", "123", "123"},
        {"a/b.c/d", "d", "c/d", ""},
        {"", "", "", ""},
        {"v1.gif", "v1.gif", "gif", ""},
        {"com.game.pack.12", "com.game.pack.12", "12", "12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(zv::getFileNameFromUrl(c.text), c.fileName);
        EXPECT_EQ(zv::getFileTypeFromUrl(c.text), c.fileType);
        EXPECT_EQ(zv::getNumberFromEnd(c.text), c.numberFromEnd);
    }
}

// ---- JSON text ----------------------------------------------------------------------

TEST_F(LibTest, StringifyIsCompactInDocumentOrder) {
    rapidjson::Document doc;
    doc.Parse("{ \"z\" : 1,\n \"a\" : [ true, null, \"x\\\"y\" ], \"m\" : { \"k\" : 2.5 } }");
    ASSERT_FALSE(doc.HasParseError());
    // White space between tokens is gone, but the members keep their order z, a, m instead of
    // being sorted, and the quote inside the string is escaped again.
    EXPECT_EQ(zv::JSONStringify(doc), "{\"z\":1,\"a\":[true,null,\"x\\\"y\"],\"m\":{\"k\":2.5}}");

    // A lone value that is not an object or array is also written as JSON, so a string keeps its
    // quotes.
    rapidjson::Value text("plain");
    EXPECT_EQ(zv::JSONStringify(text), "\"plain\"");
}

TEST_F(LibTest, StringifyWritesNumbersJsonCannotHoldAsNull) {
    testing_support::LogCapture log;
    rapidjson::Document doc(rapidjson::kObjectType);
    doc.AddMember("a", 1, doc.GetAllocator());
    // JSON has no form for NaN or infinity. Each is written as null so that the key survives and
    // the text stays parseable, and a log message records the loss.
    doc.AddMember("b", std::nan(""), doc.GetAllocator());
    doc.AddMember("c", std::numeric_limits<double>::infinity(), doc.GetAllocator());
    EXPECT_EQ(zv::JSONStringify(doc), "{\"a\":1,\"b\":null,\"c\":null}");
    EXPECT_TRUE(log.contains("not finite"));
}

TEST_F(LibTest, Unquote) {
    struct Case {
        const char* name;
        // Both texts are std::string because one expected result contains a NUL, which would cut a
        // C string short; that row passes the length 3 for the same reason.
        std::string text;
        std::string expected;
    };
    // The first and last characters are dropped whatever they are, then escapes are decoded from
    // left to right. An escaped backslash is therefore used up before the escaped quote after it
    // is read. The pair d83d and de00 joins into one code point, 0x10000 + 0x3d * 0x400 + 0x200 =
    // 0x1f600, written as four UTF-8 bytes. Half a pair becomes the replacement character, and
    // escapes that are unknown or cut short stay as they were.
    const Case cases[] = {
        {"escaped quote", "\"a\\\"b\"", "a\"b"},
        {"plain", "\"hello\"", "hello"},
        {"other outer characters", "'x'", "x"},
        {"one character", "\"", ""},
        {"empty", "", ""},
        {"just the quotes", "\"\"", ""},
        {"JSON text in a literal", "\"{\\\"type\\\":\\\"game.update\\\",\\\"id\\\":5}\"",
         "{\"type\":\"game.update\",\"id\":5}"},
        {"escaped backslash before quote", "\"x\\\\\\\"y\"", "x\\\"y"},
        {"lone escaped backslash", "\"\\\\\"", "\\"},
        {"control escapes", "\"\\b\\f\\n\\r\\t\\/\"", "\b\f\n\r\t/"},
        {"two-byte code point", "\"caf\\u00e9\"", "caf\xC3\xA9"},
        {"three-byte code point", "\"\\u20AC\"", "\xE2\x82\xAC"},
        {"surrogate pair", "\"\\ud83d\\ude00!\"", "\xF0\x9F\x98\x80!"},
        {"lone high surrogate", "\"\\ud83dx\"", "\xEF\xBF\xBDx"},
        {"lone low surrogate", "\"\\ude00\"", "\xEF\xBF\xBD"},
        {"NUL code point", "\"a\\u0000b\"", std::string("a\0b", 3)},
        {"unknown escape kept", "\"\\q\"", "\\q"},
        {"short unicode escape kept", "\"\\u12\"", "\\u12"},
        {"trailing backslash kept", "\"ab\\\"", "ab\\"},
        {"raw UTF-8 passes", "\"\xC3\xA9\"", "\xC3\xA9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(zv::JSONUnquote(c.text), c.expected);
    }
}

// ---- node helpers -----------------------------------------------------------

class LibNodeTest : public testing_support::EngineFixture {};

TEST_F(LibNodeTest, GlobalZOrderGrowsByOneDownTheTree) {
    engine::Node* root = engine::Node::create();
    engine::Node* child = engine::Node::create();
    engine::Node* sibling = engine::Node::create();
    engine::Node* grandchild = engine::Node::create();
    root->addChild(child);
    root->addChild(sibling);
    child->addChild(grandchild);
    // The order depends on depth alone: both children get 6, whatever their place among the
    // siblings, and the grandchild gets 7.
    Lib::setGlobalZOrderRecursive(root, 5);
    EXPECT_FLOAT_EQ(root->getGlobalZOrder(), 5);
    EXPECT_FLOAT_EQ(child->getGlobalZOrder(), 6);
    EXPECT_FLOAT_EQ(sibling->getGlobalZOrder(), 6);
    EXPECT_FLOAT_EQ(grandchild->getGlobalZOrder(), 7);
    // Starting from an inner node changes only its own subtree. The grandchild becomes -1.5 + 1 =
    // -0.5, while the root keeps its 5.
    Lib::setGlobalZOrderRecursive(child, -1.5f);
    EXPECT_FLOAT_EQ(child->getGlobalZOrder(), -1.5f);
    EXPECT_FLOAT_EQ(grandchild->getGlobalZOrder(), -0.5f);
    EXPECT_FLOAT_EQ(root->getGlobalZOrder(), 5);
    Lib::setGlobalZOrderRecursive(nullptr, 1);  // ignored
}

TEST_F(LibNodeTest, WholePicturesBecomeSpriteFramesNamedByTheirPaths) {
    // The names below are relative to this folder, and the same relative path is the key under
    // which each frame is cached.
    engine::FileUtils::getInstance()->setSearchPaths({"res/iphone6plus/"});
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    Lib::loadIntoSpriteFrameCache(std::string("common-images/fb-logo.png"));
    engine::SpriteFrame* logo = cache->getSpriteFrameByName("common-images/fb-logo.png");
    // Stops the test on a missing frame, since the checks below dereference the pointer.
    ASSERT_NE(logo, nullptr);
    // The frame covers the whole picture from its origin, so its size equals the pixel size of the
    // texture.
    EXPECT_EQ(logo->getRect(), engine::Rect(0, 0, 90, 90));
    EXPECT_EQ(logo->getTexture()->getPixelsWide(), 90);

    Lib::loadIntoSpriteFrameCache(std::vector<std::string>{"question-screen/ans-button.png",
                                                           "common-images/hs-button.png"});
    ASSERT_NE(cache->getSpriteFrameByName("question-screen/ans-button.png"), nullptr);
    EXPECT_EQ(cache->getSpriteFrameByName("question-screen/ans-button.png")->getRect(), engine::Rect(0, 0, 500, 170));
    ASSERT_NE(cache->getSpriteFrameByName("common-images/hs-button.png"), nullptr);
    EXPECT_EQ(cache->getSpriteFrameByName("common-images/hs-button.png")->getOriginalSize(), engine::Size(620, 150));

    // Empties the log so that the message found below must come from the failed load. A missing
    // picture adds no frame and is reported by name.
    log().clear();
    const size_t before = cache->getSpriteFrameCount();
    Lib::loadIntoSpriteFrameCache(std::string("common-images/no-such-picture.png"));
    EXPECT_EQ(cache->getSpriteFrameCount(), before);
    EXPECT_TRUE(log().contains("no-such-picture.png"));
}

}  // namespace
