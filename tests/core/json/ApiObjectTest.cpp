/*
 * Checks the JSON wrapper ApiObject and its item handle ApiObjectItem: which copies share a
 * document, what edits do to values of another kind, how typed readers convert, and what parsing
 * accepts. Most tests are tables whose cases run through one loop, with a trace that names the
 * failing case. A case usually parses a text, edits or reads it, and compares the compact JSON
 * afterwards, which also exposes side effects such as added members. Log lines gather in the
 * fixture while a table runs and are checked after the loop.
 */
#include "core/json/ApiObject.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

using zv::ApiObject;
using zv::ApiObjectItem;

// A failed parse is not reported to the caller: the object then holds null, so a mistyped input
// appears as "null" in the comparison.
ApiObject parsed(const std::string& json) {
    ApiObject o;
    o.parseJSON(json);
    return o;
}

class ApiObjectTest : public ::testing::Test {
protected:
    // Out-of-range access and failed parses log; keep them out of the output.
    testing_support::LogCapture log;
};

// ---- sharing and copying ---------------------------------------------------------

TEST_F(ApiObjectTest, SharingAndDeepCopies) {
    struct Case {
        const char* name;
        // Returns the JSON text of the two handles involved.
        std::function<std::pair<std::string, std::string>()> run;
        // Expected for the two texts that run returns. The second is not always JSON of a second
        // handle: it can be a number read back, a size, or empty where one text is enough.
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        {"a copy shares the document",
         [] {
             ApiObject a;
             // Copy construction gives a second handle on the same document, so x written through
             // b is found through a.
             ApiObject b(a);
             b["x"] = 1;
             return std::make_pair(a.getJSONString(), std::to_string(a["x"].getInt()));
         },
         "{\"x\":1}", "1"},
        {"assignment copies deeply",
         [] {
             ApiObject a = parsed("{\"k\":1}");
             ApiObject c;
             // Has to stay apart from the declaration: "ApiObject c = a;" would be copy
             // construction, which shares, and y would then appear in a too.
             c = a;
             c["y"] = 2;
             return std::make_pair(a.getJSONString(), c.getJSONString());
         },
         "{\"k\":1}", "{\"k\":1,\"y\":2}"},
        {"an object built from an item is independent both ways",
         [] {
             ApiObject a = parsed("{\"in\":{\"v\":1}}");
             // Looks like the sharing copy of the first case, but the source is an item, and
             // building an object from an item copies the value. Neither w in d nor the 5 in a
             // reaches the other side.
             ApiObject d = a["in"];
             d["w"] = 2;
             a["in"]["v"] = 5;
             return std::make_pair(a.getJSONString(), d.getJSONString());
         },
         "{\"in\":{\"v\":5}}", "{\"v\":1,\"w\":2}"},
        {"assignment from an item copies deeply",
         [] {
             ApiObject a = parsed("{\"in\":[1]}");
             ApiObject d;
             d = a["in"];
             d.pushBack(std::string("x"));
             return std::make_pair(a.getJSONString(), d.getJSONString());
         },
         "{\"in\":[1]}", "[1,\"x\"]"},
        {"handles that shared the old document keep it",
         [] {
             ApiObject a = parsed("{\"k\":1}");
             ApiObject b(a);
             // Assignment gives b a document of its own and does not write into the one it shared,
             // so a still prints {"k":1} even after the push.
             b = parsed("[2]");
             b.pushBack(std::string("z"));
             return std::make_pair(a.getJSONString(), b.getJSONString());
         },
         "{\"k\":1}", "[2,\"z\"]"},
        {"self-assignment keeps the value",
         [] {
             ApiObject a = parsed("[1,{\"b\":\"c\"}]");
             const ApiObject& same = a;
             // The reference leads back to the same object. An assignment that emptied its target
             // before copying would lose the array here.
             a = same;
             return std::make_pair(a.getJSONString(), std::to_string(a.size()));
         },
         "[1,{\"b\":\"c\"}]", "2"},
        {"assignment from a value inside the own document",
         [] {
             ApiObject a = parsed("{\"in\":{\"v\":1},\"other\":2}");
             ApiObject keep(a);
             // The inner value is copied out before a lets go of its document. The handle keep
             // still holds that document and prints it whole.
             a = ApiObject(a["in"]);
             return std::make_pair(a.getJSONString(), keep.getJSONString());
         },
         "{\"v\":1}", "{\"in\":{\"v\":1},\"other\":2}"},
        {"item from item copies inside the shared document",
         [] {
             ApiObject a = parsed("{\"src\":{\"v\":1}}");
             // The member dst does not exist yet, so this statement also grows the object that
             // holds the source. RapidJSON may move members when an object grows, so a plain
             // reference to src could dangle. Changing src to 2 afterwards leaves 1 in dst, which
             // shows a deep copy.
             a["dst"] = a["src"];
             a["src"]["v"] = 2;
             return std::make_pair(a.getJSONString(), a["dst"].getJSONString());
         },
         "{\"src\":{\"v\":2},\"dst\":{\"v\":1}}", "{\"v\":1}"},
        {"a parent copied into its own child",
         [] {
             ApiObject a = parsed("{\"c\":{\"v\":1}}");
             // ApiObject(a) shares the document, so the source contains the place it is written
             // to. The source has to be copied in full before v is overwritten; the result is then
             // nested once more and does not run on without end.
             a["c"]["v"] = ApiObject(a);
             return std::make_pair(a.getJSONString(), std::string());
         },
         "{\"c\":{\"v\":{\"c\":{\"v\":1}}}}", ""},
        {"item from an object copies; later changes stay apart",
         [] {
             ApiObject a;
             ApiObject o = parsed("{\"q\":1}");
             a["x"] = o;
             o["q"] = 9;
             return std::make_pair(a.getJSONString(), o.getJSONString());
         },
         "{\"x\":{\"q\":1}}", "{\"q\":9}"},
        {"pushBack copies",
         [] {
             ApiObject list;
             ApiObject o = parsed("{\"q\":1}");
             list.pushBack(o);
             // The copy is taken from the list as it was, with one element. The new entry is
             // therefore [{"q":1}] and does not contain itself.
             list.pushBack(list);
             o["q"] = 9;
             return std::make_pair(list.getJSONString(), o.getJSONString());
         },
         "[{\"q\":1},[{\"q\":1}]]", "{\"q\":9}"},
        {"clear leaves sharers on the old document",
         [] {
             ApiObject a = parsed("{\"k\":1}");
             ApiObject b(a);
             // A cleared object writes as null, whereas a default-constructed one writes as {}.
             b.clear();
             return std::make_pair(a.getJSONString(), b.getJSONString());
         },
         "{\"k\":1}", "null"},
        {"a view on a value of a reply shares the reply",
         [] {
             zv::ApiDocumentPtr reply = zv::makeApiDocument(rapidjson::kNullType, "test");
             reply->Parse("{\"type\":\"jsonwsp/response\",\"result\":[1]}");
             // A view takes a value and something that holds its document, either the document
             // pointer or, as in the next line, another ApiObject on it. The push through result
             // changes the reply itself, so whole prints "two" and a new view counts 2 elements.
             ApiObject whole(*reply, reply);
             ApiObject result((*reply)["result"], whole);
             result.pushBack(std::string("two"));
             ApiObject alsoResult((*reply)["result"], reply);
             return std::make_pair(whole.getJSONString(), std::to_string(alsoResult.size()));
         },
         "{\"type\":\"jsonwsp/response\",\"result\":[1,\"two\"]}", "2"},
        {"parseJSON replaces the value in the shared document",
         [] {
             ApiObject a = parsed("{\"k\":1}");
             ApiObject b(a);
             // The opposite of assignment: parsing writes into the shared document, so a prints
             // [true] as well.
             b.parseJSON("[true]");
             return std::make_pair(a.getJSONString(), b.getJSONString());
         },
         "[true]", "[true]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto texts = c.run();
        EXPECT_EQ(texts.first, c.first);
        EXPECT_EQ(texts.second, c.second);
    }
}

// ---- edits: member access, arrays, kinds -------------------------------------------

TEST_F(ApiObjectTest, Edits) {
    struct Case {
        const char* name;
        const char* input;
        std::function<void(ApiObject&)> edit;
        const char* expected;
        // Counts the members or elements of the root after the edit, and is 0 for numbers, strings
        // and null. An edit inside a member does not change it: {"l":[3]} has size 1.
        int size;
    };
    // The pushBack lambdas capture this by reference, so it must outlive the table.
    const ApiObject x = parsed("{\"q\":1}");
    // Key access in these cases succeeds by changing the value. A missing member is added as null,
    // and a value that is not an object is replaced by one, so [1,2] read with "k" becomes
    // {"k":null} and loses its elements. Index access does not add anything. The key with a NUL is
    // built with an explicit length of 3, since a plain literal would end at the NUL and the case
    // would test nothing.
    const Case cases[] = {
        // member access by key
        {"reading a missing member adds null", "{}", [](ApiObject& o) { EXPECT_TRUE(o["x"].isNull()); },
         "{\"x\":null}", 1},
        {"reading an existing member adds nothing", "{\"a\":1}", [](ApiObject& o) { (void)o["a"]; (void)o["a"]; },
         "{\"a\":1}", 1},
        {"key access turns an array into an object", "[1,2]", [](ApiObject& o) { (void)o["k"]; }, "{\"k\":null}", 1},
        {"key access turns a string into an object", "\"s\"", [](ApiObject& o) { (void)o["k"]; }, "{\"k\":null}", 1},
        {"key access turns null into an object", "null", [](ApiObject& o) { o["k"] = "v"; }, "{\"k\":\"v\"}", 1},
        {"nested key access on a number member", "{\"a\":5}", [](ApiObject& o) { o["a"]["b"] = 1; },
         "{\"a\":{\"b\":1}}", 1},
        {"the first of repeated names wins", "{\"a\":1,\"a\":2}", [](ApiObject& o) { o["a"] = 3; },
         "{\"a\":3,\"a\":2}", 2},
        {"a key counts up to its first NUL", "{\"a\":1}", [](ApiObject& o) { o[std::string("a\0b", 3)] = 7; },
         "{\"a\":7}", 1},
        {"names are case-sensitive", "{\"a\":1}", [](ApiObject& o) { (void)o["A"]; }, "{\"a\":1,\"A\":null}", 2},
        // element access by index
        {"element write in range", "[10,20,30]", [](ApiObject& o) { o[1] = 21; }, "[10,21,30]", 3},
        {"element past the end reads null and writes nowhere", "[1,2]",
         [](ApiObject& o) {
             // The item stands for no element, so it reads as null and the 9 written to it is
             // dropped.
             ApiObjectItem item = o[5];
             EXPECT_TRUE(item.isNull());
             item = 9;
         },
         "[1,2]", 2},
        {"negative element reads null", "[1,2]", [](ApiObject& o) { EXPECT_TRUE(o[-1].isNull()); }, "[1,2]", 2},
        {"element of an object reads null", "{\"a\":1}",
         [](ApiObject& o) {
             // A number is not taken as a key, and a key access chained onto the missing element
             // is dropped in the same way.
             EXPECT_TRUE(o[0].isNull());
             o[0]["deep"] = 1;
         },
         "{\"a\":1}", 1},
        {"element of an item past the end", "{\"l\":[1]}",
         [](ApiObject& o) {
             // Indexing through an item follows the same rules, and the failed access leaves
             // element 0 readable.
             EXPECT_TRUE(o["l"][3].isNull());
             EXPECT_EQ(o["l"][0].getInt(), 1);
         },
         "{\"l\":[1]}", 1},
        // erase
        {"erase past the end", "[1,2,3]", [](ApiObject& o) { o.erase(5); }, "[1,2,3]", 3},
        {"erase before the start", "[1,2,3]", [](ApiObject& o) { o.erase(-1); }, "[1,2,3]", 3},
        {"erase the first", "[1,2,3]", [](ApiObject& o) { o.erase(0); }, "[2,3]", 2},
        {"erase on an object leaves an empty array", "{\"a\":1}", [](ApiObject& o) { o.erase(0); }, "[]", 0},
        {"erase a range", "[1,2,3,4]", [](ApiObject& o) { o.erase(1, 3); }, "[1,4]", 2},
        {"erase a range starting before the start", "[1,2,3]", [](ApiObject& o) { o.erase(-2, 1); }, "[2,3]", 2},
        {"erase a range past the end", "[1,2,3]", [](ApiObject& o) { o.erase(2, 10); }, "[1,2]", 2},
        {"erase a reversed range", "[1,2,3]", [](ApiObject& o) { o.erase(2, 1); }, "[1,2,3]", 3},
        {"erase a range on a string", "\"s\"", [](ApiObject& o) { o.erase(0, 1); }, "[]", 0},
        {"item erase on a number", "{\"l\":5}", [](ApiObject& o) { o["l"].erase(0); }, "{\"l\":[]}", 1},
        {"item erase of a range", "{\"l\":[1,2,3]}", [](ApiObject& o) { o["l"].erase(0, 2); }, "{\"l\":[3]}", 1},
        // push, resize, kinds
        {"pushBack on an object", "{\"a\":1}", [&x](ApiObject& o) { o.pushBack(x); }, "[{\"q\":1}]", 1},
        {"pushBack text on null", "null", [](ApiObject& o) { o.pushBack(std::string("t")); }, "[\"t\"]", 1},
        {"pushBack onto an array", "[1]", [&x](ApiObject& o) { o.pushBack(x); }, "[1,{\"q\":1}]", 2},
        {"item pushBack on null", "{\"l\":null}", [&x](ApiObject& o) { o["l"].pushBack(x); },
         "{\"l\":[{\"q\":1}]}", 1},
        {"item pushBack on a missing member", "{}", [&x](ApiObject& o) { o["l"].pushBack(x); },
         "{\"l\":[{\"q\":1}]}", 1},
        {"resize gives empty objects", "{\"a\":1}", [](ApiObject& o) { o.resize(3); }, "[{},{},{}]", 3},
        {"resize drops what was there", "[1,2,3,4]", [](ApiObject& o) { o.resize(2); }, "[{},{}]", 2},
        {"resize to nothing", "[1]", [](ApiObject& o) { o.resize(-1); }, "[]", 0},
        {"setArray drops an object", "{\"a\":1}", [](ApiObject& o) { o.setArray(); }, "[]", 0},
        {"item setArray and setBool", "{\"a\":1,\"b\":2}",
         [](ApiObject& o) {
             o["a"].setArray();
             o["b"].setBool(true);
             // The member c is missing, so the key access adds it as null and setBool then fills
             // it. That is why it comes last in the text.
             o["c"].setBool(false);
         },
         "{\"a\":[],\"b\":true,\"c\":false}", 3},
        {"whole value writes", "{}", [](ApiObject& o) { o = "text"; }, "\"text\"", 0},
        {"a null text writes null", "{\"a\":1}", [](ApiObject& o) { o["a"] = static_cast<const char*>(nullptr); },
         "{\"a\":null}", 1},
        {"numbers of every width", "{}",
         [](ApiObject& o) {
             // The values are chosen for the width of their types. 4000000000 does not fit a
             // signed 32-bit int and 18446744073709551615 is the largest 64-bit value, so a detour
             // through a narrower or signed type would change the digits.
             o["i"] = -1;
             o["u"] = 4000000000u;
             o["l"] = -5000000000L;
             o["ul"] = 18446744073709551615UL;
             o["ll"] = 5000000000LL;
             o["ull"] = 5ULL;
             o["d"] = 0.5;
             o["s"] = std::string("a\"b");
         },
         "{\"i\":-1,\"u\":4000000000,\"l\":-5000000000,\"ul\":18446744073709551615,\"ll\":5000000000,"
         "\"ull\":5,\"d\":0.5,\"s\":\"a\\\"b\"}",
         8},
        {"a RapidJSON value is copied in", "{}",
         [](ApiObject& o) {
             rapidjson::Document source;
             source.Parse("{\"r\":[1,\"s\"]}");
             o = static_cast<const rapidjson::Value&>(source);
             // Changes the source after the copy, and the source is destroyed when the lambda
             // ends. The expected "s" therefore needs a copy that owns its data.
             source["r"][1].SetString("changed", source.GetAllocator());
         },
         "{\"r\":[1,\"s\"]}", 1},
        {"a number has no size", "5", [](ApiObject&) {}, "5", 0},
        {"a string has no size", "\"abc\"", [](ApiObject&) {}, "\"abc\"", 0},
        {"null has no size", "null", [](ApiObject&) {}, "null", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ApiObject o = parsed(c.input);
        // Erase ranges are half open and clipped to the array: on [1,2,3], erase(-2, 1) removes
        // only index 0 and erase(2, 10) only index 2, while the reversed erase(2, 1) removes
        // nothing. Erasing in a value that is not an array leaves an empty array, so {"a":1}
        // becomes [].
        c.edit(o);
        EXPECT_EQ(o.getJSONString(), c.expected);
        EXPECT_EQ(o.size(), c.size);
    }
    EXPECT_TRUE(log.contains("no element 5"));
    // The range is logged in half-open form, as erase(0, 1) on the string "s" gives it.
    EXPECT_TRUE(log.contains("erasing [0, 1)"));
}

TEST_F(ApiObjectTest, KeyTestsAddNothing) {
    struct Case {
        const char* input;
        const char* key;
        // A member that holds null counts as set. An array element or a string that equals the key
        // does not.
        bool set;
    };
    const Case cases[] = {
        {"{\"a\":null}", "a", true}, {"{\"a\":1}", "b", false}, {"{\"a\":1}", "A", false},
        {"[\"a\"]", "a", false},     {"null", "a", false},      {"\"a\"", "a", false},
        {"{\"\":1}", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.input) + " " + c.key);
        ApiObject o = parsed(c.input);
        // Reading with operator[] would add the missing key, so the text is kept to show at the
        // end that these tests did not.
        const std::string before = o.getJSONString();
        EXPECT_EQ(o.isKeySet(c.key), c.set);
        EXPECT_EQ(o.hasMemeber(c.key), c.set);
        ApiObject holder;
        // Stores a copy under v, so that the same questions can be put to an item as well as to an
        // object.
        holder["v"] = o;
        EXPECT_EQ(holder["v"].isKeySet(c.key), c.set);
        EXPECT_EQ(holder["v"].hasMemeber(c.key), c.set);
        EXPECT_EQ(o.getJSONString(), before);
    }
}

// ---- typed readers ------------------------------------------------------------------

TEST_F(ApiObjectTest, TypedReaders) {
    struct Case {
        const char* value;  // JSON text of the value read
        // Scalars read as their JSON text without quotes, null as an empty string, and objects and
        // arrays as compact JSON. A string ends at its first NUL.
        const char* asString;
        // Out-of-range values are clamped and do not wrap: 3000000000 gives INT_MAX. Fractions are
        // cut towards zero, so -2.75 gives -2. A string yields its leading number, 42 for "42abc",
        // or 0 if it has none.
        int asInt;
        // Negative values wrap modulo 2^64, so -7 becomes 0xFFFFFFFFFFFFFFF9, and -2.75 is first
        // cut to -2 and then wrapped. Values that are too large are clamped: 1e300 gives 2^64 - 1.
        unsigned long long asULL;
        double asDouble;
        // Set for the JSON value true alone. Both the number 1 and the string "true" read as
        // false.
        bool asBool;
    };
    const Case cases[] = {
        {"42", "42", 42, 42, 42.0, false},
        {"-7", "-7", -7, 0xFFFFFFFFFFFFFFF9ULL, -7.0, false},
        {"1", "1", 1, 1, 1.0, false},
        {"\"42abc\"", "42abc", 42, 42, 42.0, false},
        {"\"abc\"", "abc", 0, 0, 0.0, false},
        {"\" -7\"", " -7", -7, 0xFFFFFFFFFFFFFFF9ULL, -7.0, false},
        {"\"3.5\"", "3.5", 3, 3, 3.5, false},
        {"\"true\"", "true", 0, 0, 0.0, false},
        {"\"a\\u0000b\"", "a", 0, 0, 0.0, false},
        {"true", "true", 0, 0, 0.0, true},
        {"false", "false", 0, 0, 0.0, false},
        {"null", "", 0, 0, 0.0, false},
        {"3000000000", "3000000000", INT_MAX, 3000000000ULL, 3e9, false},
        {"12345678901234", "12345678901234", INT_MAX, 12345678901234ULL, 12345678901234.0, false},
        {"\"12345678901234\"", "12345678901234", INT_MAX, 12345678901234ULL, 12345678901234.0, false},
        {"-12345678901234", "-12345678901234", INT_MIN, static_cast<unsigned long long>(-12345678901234LL),
         -12345678901234.0, false},
        {"18446744073709551615", "18446744073709551615", INT_MAX, 18446744073709551615ULL, 18446744073709551615.0,
         false},
        {"-9223372036854775808", "-9223372036854775808", INT_MIN, 0x8000000000000000ULL, -9223372036854775808.0,
         false},
        {"3.0", "3.0", 3, 3, 3.0, false},
        {"2.75", "2.75", 2, 2, 2.75, false},
        {"-2.75", "-2.75", -2, 0xFFFFFFFFFFFFFFFEULL, -2.75, false},
        {"1e300", "1e300", INT_MAX, 18446744073709551615ULL, 1e300, false},
        {"{\"a\":1}", "{\"a\":1}", 0, 0, 0.0, false},
        {"[1]", "[1]", 0, 0, 0.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Wraps the value as a member to read it through an item. The second half parses it as a
        // root, and both ways must give the same results.
        const ApiObject o = parsed(std::string("{\"v\":") + c.value + "}");
        const ApiObjectItem item = o["v"];
        EXPECT_EQ(item.getString(), c.asString);
        EXPECT_EQ(item.getInt(), c.asInt);
        EXPECT_EQ(item.getULLInt(), c.asULL);
        EXPECT_DOUBLE_EQ(item.getDouble(), c.asDouble);
        EXPECT_EQ(item.getBool(), c.asBool);

        const ApiObject whole = parsed(c.value);
        EXPECT_EQ(whole.getString(), c.asString);
        EXPECT_EQ(whole.getInt(), c.asInt);
        EXPECT_EQ(whole.getULLInt(), c.asULL);
        EXPECT_DOUBLE_EQ(whole.getDouble(), c.asDouble);
        EXPECT_EQ(whole.getBool(), c.asBool);
    }
}

TEST_F(ApiObjectTest, WrittenNumbersReadBackThroughTheirFlags) {
    struct Case {
        const char* name;
        // The item comes by value, but its copy still points into the document, so an assignment
        // to it is seen by the caller's object.
        std::function<void(ApiObjectItem)> write;
        int asInt;
        unsigned long long asULL;
        double asDouble;
        const char* json;
    };
    // These numbers are set from C++ types and not parsed, so the kind stored depends on the
    // overload chosen. 9300000000000000000 lies above 2^63, about 9.22e18, and must survive as
    // unsigned while getInt clamps it.
    const Case cases[] = {
        {"unsigned 64-bit small", [](ApiObjectItem i) { i = 5ULL; }, 5, 5, 5.0, "5"},
        {"unsigned 64-bit above 2^63", [](ApiObjectItem i) { i = 9300000000000000000ULL; }, INT_MAX,
         9300000000000000000ULL, 9.3e18, "9300000000000000000"},
        {"time stamp", [](ApiObjectItem i) { i = static_cast<uint64_t>(1577836800123ULL); }, INT_MAX,
         1577836800123ULL, 1577836800123.0, "1577836800123"},
        {"negative int", [](ApiObjectItem i) { i = -3; }, -3, 0xFFFFFFFFFFFFFFFDULL, -3.0, "-3"},
        {"double", [](ApiObjectItem i) { i = 3.0; }, 3, 3, 3.0, "3.0"},
        {"text", [](ApiObjectItem i) { i = "12345678901234"; }, INT_MAX, 12345678901234ULL, 12345678901234.0,
         "\"12345678901234\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ApiObject o;
        c.write(o["n"]);
        EXPECT_EQ(o["n"].getInt(), c.asInt);
        EXPECT_EQ(o["n"].getULLInt(), c.asULL);
        EXPECT_DOUBLE_EQ(o["n"].getDouble(), c.asDouble);
        // The text shows the stored kind: the double 3.0 keeps its point and the string keeps its
        // quotes.
        EXPECT_EQ(o["n"].getJSONString(), c.json);
    }
}

TEST_F(ApiObjectTest, FillAndObjectsMap) {
    struct FillCase {
        const char* value;
        // Where "kept" is expected, the value was not an array and fill left the vector alone. An
        // array replaces the old contents, even an empty one, and its elements are converted to
        // text, null to "".
        std::vector<std::string> expected;
    };
    const FillCase fills[] = {
        {"{\"a\":\"x\"}", {"kept"}},
        {"\"x\"", {"kept"}},
        {"[\"x\",\"y\"]", {"x", "y"}},
        {"[]", {}},
        {"[1,\"a\",null]", {"1", "a", ""}},
    };
    for (const FillCase& c : fills) {
        SCOPED_TRACE(c.value);
        std::vector<std::string> out = {"kept"};
        parsed(c.value).fill(out);
        EXPECT_EQ(out, c.expected);
    }

    using Map = std::unordered_map<std::string, std::string>;
    struct MapCase {
        const char* value;
        // The first of repeated names wins, as in key access, so "a" maps to "1" and not "2".
        // Values that are not objects give an empty map.
        Map expected;
    };
    const MapCase maps[] = {
        {"{\"a\":\"1\",\"a\":\"2\",\"b\":\"3\"}", {{"a", "1"}, {"b", "3"}}},
        {"null", {}},
        {"7", {}},
        {"[\"a\"]", {}},
        {"{\"n\":5,\"z\":null}", {{"n", "5"}, {"z", ""}}},
    };
    for (const MapCase& c : maps) {
        SCOPED_TRACE(c.value);
        const ApiObject o = parsed(std::string("{\"v\":") + c.value + "}");
        EXPECT_EQ(o["v"].getObjectsMap(), c.expected);
    }
}

// ---- parsing and writing --------------------------------------------------------------

TEST_F(ApiObjectTest, Parsing) {
    struct Case {
        const char* name;
        // A std::string, because one text contains a NUL and others are built by repetition.
        std::string text;
        // A null pointer means that the output must equal the input.
        const char* expected;
    };
    // A syntax error anywhere turns the whole result into null: of "[1,2] word" not even the array
    // remains. A number beyond the range of a double is different, since only that element becomes
    // null. The bracket texts lie on both sides of the depth limit; with 180,000 levels, a
    // recursive parser without a limit could run out of stack.
    const Case cases[] = {
        {"an opening brace and a word", "{word", "null"},
        {"an array followed by a word", "[1,2] word", "null"},
        {"a two-element array", "[1,2]", "[1,2]"},
        {"empty text", "", "null"},
        {"white space around", "  { \"a\" : 1 }\n", "{\"a\":1}"},
        {"a string root", "\"str\"", "\"str\""},
        {"a number root", "42", "42"},
        {"NaN is not JSON", "NaN", "null"},
        {"trailing comma", "[1,]", "null"},
        {"single quotes", "{'a':1}", "null"},
        {"up to the first NUL", std::string("[1]\0 garbage", 12), "[1]"},
        {"escapes and unicode", "[\"a\\nb\",\"\\u00e9\"]", "[\"a\\nb\",\"\xC3\xA9\"]"},
        {"deep but allowed", std::string(500, '[') + std::string(500, ']'),
         nullptr},  // checked below
        {"deeper than allowed", std::string(600, '[') + std::string(600, ']'), "null"},
        {"180,000 levels deep", std::string(180000, '['), "null"},
        {"a zero with a large exponent", "[0e52]", "[0.0]"},
        {"a zero with 23 zeros after the point", "[0." + std::string(23, '0') + "]", "[0.0]"},
        {"67 nines times 1e300, beyond a double", "[" + std::string(67, '9') + "e300]", "[null]"},
        {"deeper than allowed, objects", [] {
             // Builds 600 nested objects that are all closed again. The text is valid apart from
             // its depth, so the null shows that objects count towards the limit just as arrays
             // do.
             std::string t;
             for (int i = 0; i < 600; ++i) t += "{\"a\":";
             t += "1";
             t += std::string(600, '}');
             return t;
         }(),
         "null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ApiObject o = parsed(c.text);
        // Comparing with the input works for the 500 brackets because they contain no white space
        // that the compact output would drop.
        const std::string expected = c.expected ? c.expected : c.text;
        EXPECT_EQ(o.getJSONString(), expected);
    }
    EXPECT_TRUE(log.contains("does not parse"));
    // The limit of 512 lies between the 500 levels that pass and the 600 that fail.
    EXPECT_TRUE(log.contains("deeper than 512"));
    EXPECT_FALSE(log.contains("word"));  // the text itself is never logged
}

TEST_F(ApiObjectTest, OutputIsCompactInInsertionOrder) {
    ApiObject o;
    EXPECT_EQ(o.getJSONString(), "{}");
    // The keys are added in an order that is not alphabetical, so sorted output would fail the
    // comparison.
    o["z"] = 1;
    o["a"] = "x y";
    // The member m is first added as null and then turned into an object by the second key.
    o["m"]["n"] = 2.5;
    // The list starts as a missing member and becomes an array by the push. The spaces in the
    // parsed text must not reach the output.
    o["list"].pushBack(parsed("{ \"k\" : [ 1 , 2 ] }"));
    o["b"].setBool(true);
    EXPECT_EQ(o.getJSONString(), "{\"z\":1,\"a\":\"x y\",\"m\":{\"n\":2.5},\"list\":[{\"k\":[1,2]}],\"b\":true}");
    EXPECT_EQ(o["m"].getJSONString(), "{\"n\":2.5}");

    const ApiObject reply = parsed("{\n  \"b\": 1,\n  \"a\": [ {\"y\": 2, \"x\": 3} ]\n}");
    EXPECT_EQ(reply.getJSONString(), "{\"b\":1,\"a\":[{\"y\":2,\"x\":3}]}");
    // getData exposes the RapidJSON value, whose own accessors assert on a wrong kind where getInt
    // would convert.
    EXPECT_EQ(reply.getData()["a"][0]["x"].GetInt(), 3);
}

}  // namespace
