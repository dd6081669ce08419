/*
 * Checks how BoundedJson::parse contains RapidJSON: nesting over a limit, numbers that cannot be
 * read at full precision, and library assertions. The first two tests fill a Document, the last
 * feeds a handler of its own. In each case a failure has to come back as false with an error text,
 * not as a crash.
 */
#include "engine/base/BoundedJson.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using engine::BoundedJson;

namespace {

// Forwards only the ends of arrays to a writer, which RapidJSON asserts on.
struct UnbalancedHandler : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, UnbalancedHandler> {
    bool EndArray(rapidjson::SizeType n) { return writer.EndArray(n); }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer{buffer};
};

}  // namespace

TEST(BoundedJsonTest, NestingUpToTheLimitParsesAndDeeperFailsWithTheDocumentNull) {
    struct Case {
        std::string text;
        bool parses;
        const char* error;
    };
    const Case cases[] = {
        {std::string(512, '[') + std::string(512, ']'), true, ""},
        {std::string(513, '[') + std::string(513, ']'), false, "nested deeper than 512 levels"},
        {std::string(180000, '['), false, "nested deeper than 512 levels"},
        {[] {
             std::string t;
             for (int i = 0; i < 180000; ++i) t += "{\"a\":";
             return t;
         }(),
         false, "nested deeper than 512 levels"},
        {"[1,]", false, "Invalid value. at offset 3"},
        {"", false, "The document is empty. at offset 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 20));
        rapidjson::Document document;
        // Starting as an object makes the null check below meaningful: the failed parse itself
        // must have reset the document.
        document.SetObject();
        std::string error;
        EXPECT_EQ(BoundedJson::parse(document, c.text, error), c.parses);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(document.IsArray(), c.parses);
        EXPECT_EQ(document.IsNull(), !c.parses);
    }
    rapidjson::Document shallow;
    std::string error;
    // The limit is lowered to 2 here, so the third bracket of this 7-character text is already too
    // deep.
    EXPECT_FALSE(BoundedJson::parse(shallow, "[[[1]]]", 7, error, 2));
    EXPECT_EQ(error, "nested deeper than 2 levels");
}

TEST(BoundedJsonTest, NumbersThatDefeatFullPrecisionReadAsPlainDoubles) {
    struct Case {
        std::string text;
        double value;
    };
    // Sixty-seven nines times 10^300 is about 10^367, far above the largest double of about 1.8 *
    // 10^308, so the value becomes infinity and the parse still succeeds.
    const Case cases[] = {
        {"0e52", 0.0},
        {"0." + std::string(23, '0'), 0.0},
        {std::string(67, '9') + "e300", HUGE_VAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        rapidjson::Document document;
        std::string error;
        ASSERT_TRUE(BoundedJson::parse(document, "[" + c.text + "]", error)) << error;
        EXPECT_EQ(document[0].GetDouble(), c.value);
    }
}

TEST(BoundedJsonTest, ARapidJsonAssertionFailsTheParseInsteadOfAborting) {
    UnbalancedHandler handler;
    std::string error;
    // The base handler accepts the start of the array without telling the writer. The end then
    // reaches a writer that has no open array, which trips its assertion in the middle of the
    // parse.
    EXPECT_FALSE(BoundedJson::parse("[]", 2, handler, error));
    EXPECT_NE(error.find("RapidJSON assertion failed"), std::string::npos) << error;
}
