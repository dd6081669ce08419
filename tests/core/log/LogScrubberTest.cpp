/*
 * Checks a scrubber that replaces the values of secret-named JSON members with "***" and leaves
 * the rest of the text as it was. Tables of input and expected output go through one helper that
 * compares whole strings, so layout, escapes and broken endings count as much as the masking. The
 * cases go from valid JSON to JSON held in strings, then to cut or mixed text, and end with
 * extreme depth and the name check on its own.
 */
#include "core/log/LogScrubber.h"

#include <gtest/gtest.h>

namespace {

using zv::LogScrubber;

struct Case {
    const char* name;
    std::string input;
    std::string expected;
};

void expectAll(const std::vector<Case>& cases) {
    // One loop serves many rows, so the row's name is added to the failure text to tell which one
    // broke; the remaining rows still run.
    for (const Case& c : cases) EXPECT_EQ(LogScrubber::scrub(c.input), c.expected) << c.name;
}

TEST(LogScrubberTest, MasksSecretMembersOfValidJson) {
    expectAll({
        {"string values", R"({"sid":"abc","name":"Bob"})", R"({"sid":"***","name":"Bob"})"},
        {"any depth, any case", R"({"result":{"user":{"SessionToken":"x1","id":5}}})",
         R"({"result":{"user":{"SessionToken":"***","id":5}}})"},
        {"values of every type", R"({"authKey":{"a":[1,2]},"password":123,"token":null,"n":1})",
         R"({"authKey":"***","password":"***","token":"***","n":1})"},
        {"layout kept", "{ \"password\" : \"p w\" ,\n  \"x\" : [ \"sid\" ] }",
         "{ \"password\" : \"***\" ,\n  \"x\" : [ \"sid\" ] }"},
        {"objects in arrays", R"([{"access_token":"a"},{"fb_token":"b","ok":true}])",
         R"([{"access_token":"***"},{"fb_token":"***","ok":true}])"},
        {"escaped name", R"({"pass\u0077ord":"x"})", R"({"pass\u0077ord":"***"})"},
        {"separators in names", R"({"auth_key":"k","Auth-Key":"k2","sessionId":"s","userSid":"u"})",
         R"({"auth_key":"***","Auth-Key":"***","sessionId":"***","userSid":"***"})"},
        {"escaped quotes before a secret", R"({"q":"say \"hi\"","sid":"s"})", R"({"q":"say \"hi\"","sid":"***"})"},
        {"scalar secret last", R"({"a":1,"token":-12.5e3})", R"({"a":1,"token":"***"})"},
    });
}

// A secret word counts only as a member name, not as a value or an array element. The second row
// does hold one real secret and shows that the line break between the colon and the value survives
// the masking.
TEST(LogScrubberTest, LeavesTextWithoutSecretsByteForByte) {
    expectAll({
        {"escapes and unicode", R"({"name":"Caf\u00e9 \"x\"","list":[1,2.5e3,true,null],"u":"é"})",
         R"({"name":"Caf\u00e9 \"x\"","list":[1,2.5e3,true,null],"u":"é"})"},
        {"secret words in values", R"({"msg":"token: abc","sid":)" "\n" R"( "x"})",
         R"({"msg":"token: abc","sid":)" "\n" R"( "***"})"},
        {"secret word as an array element", R"(["password","sid"])", R"(["password","sid"])"},
        {"plain text", "--- api call: getGame", "--- api call: getGame"},
        {"empty", "", ""},
    });
}

// The inner quotes keep their backslashes around the mask, so the outer string still parses after
// the inner JSON has changed.
TEST(LogScrubberTest, ScrubsJsonHeldInStrings) {
    expectAll({
        {"payload as text", R"({"payload":"{\"token\":\"abc\",\"msgType\":\"results\"}"})",
         R"({"payload":"{\"token\":\"***\",\"msgType\":\"results\"}"})"},
        {"string in an array", R"(["{\"sid\":\"s\"}"])", R"(["{\"sid\":\"***\"}"])"},
        {"whole text is a string", R"("{\"password\":\"p\"}")", R"("{\"password\":\"***\"}")"},
        {"quoted text, no secrets", R"({"q":"{\"a\":\"b\"}"})", R"({"q":"{\"a\":\"b\"}"})"},
    });
}

// A cut value gets its closing quote back but open containers stay open. An unquoted value is
// masked up to the next comma, so "hunter2 and more" goes as a whole, and a name with nothing
// after its colon still gets a mask.
TEST(LogScrubberTest, InvalidJsonKeepsItsTextButLosesItsSecrets) {
    expectAll({
        {"cut off in a secret", R"({"result":{"sid":"abc)", R"({"result":{"sid":"***")"},
        {"cut off after a secret", R"({"token":"abc","list":[1,2)", R"({"token":"***","list":[1,2)"},
        {"json inside a log line", R"(reply: {"token":"abc"} done)", R"(reply: {"token":"***"} done)"},
        {"unpaired quote before", R"(he said "hi {"password":"p"})", R"(he said "hi {"password":"***"})"},
        {"bare value", "{\"password\": hunter2 and more, \"x\":1\nnext", "{\"password\": \"***\", \"x\":1\nnext"},
        {"container never closed", R"({"authKey":{"a":1)", R"({"authKey":"***")"},
        {"trailing garbage", R"({"sid":"s"} {"a":"b")", R"({"sid":"***"} {"a":"b")"},
        {"payload in a cut reply", R"({"payload":"{\"token\":\"t\"}","x":)", R"({"payload":"{\"token\":\"***\"}","x":)"},
        {"name at the very end", R"({"token":)", R"({"token":"***")"},
    });
}

TEST(LogScrubberTest, DeepInputStaysSafe) {
    // Nesting far beyond any recursion the scan could afford.
    const size_t depth = 100000;
    // The secret sits at the innermost level, so the scan has to get through all 100000 brackets
    // and still know a member name from an array element.
    const std::string deep = std::string(depth, '[') + R"({"sid":"x"})" + std::string(depth, ']');
    const std::string deepExpected = std::string(depth, '[') + R"({"sid":"***"})" + std::string(depth, ']');
    EXPECT_EQ(LogScrubber::scrub(deep), deepExpected);
    EXPECT_EQ(LogScrubber::scrub(std::string(depth, '[')), std::string(depth, '['));

    // JSON in a string in a string ...: past the followed levels a string that
    // mentions a secret name is masked whole.
    std::string nested = R"({"token":"t"})";
    // Each pass escapes the text so far and wraps it as a string value. The backslashes before an
    // inner quote go from n to 2n + 1, that is 0, 1, 3, 7 and so on, up to 255 after eight passes.
    for (int level = 0; level < 8; ++level) {
        std::string quoted = "\"";
        for (char c : nested) {
            if (c == '"' || c == '\\') quoted += '\\';
            quoted += c;
        }
        nested = R"({"p":)" + quoted + "\"}";
    }
    const std::string scrubbed = LogScrubber::scrub(nested);
    // An unmasked innermost value would read as a quote, t and then the backslashes that escape
    // its closing quote. The name token cannot match, because its t is followed by an o.
    EXPECT_EQ(scrubbed.find("\"t\\"), std::string::npos) << scrubbed;
    EXPECT_NE(scrubbed.find("***"), std::string::npos);
}

TEST(LogScrubberTest, SecretNames) {
    for (const char* name : {"sid", "token", "password", "authkey", "AUTH_KEY", "fbAccessToken", "sessionId",
                             "passwd", "clientSecret"})
        EXPECT_TRUE(LogScrubber::isSecretName(name)) << name;
    // The bare id must not match although userSid and sessionId do, or ordinary identifiers would
    // vanish from the log.
    for (const char* name : {"id", "name", "msgType", "deviceId", "result", "avatar"})
        EXPECT_FALSE(LogScrubber::isSecretName(name)) << name;
}

}  // namespace
