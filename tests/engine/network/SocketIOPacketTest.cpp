/*
 * Checks how text frames are split and built at two layers, where the payload of an Engine.IO
 * message frame is itself a Socket.IO packet. The parsing calls return a bool and fill output
 * parameters, and most inputs sit in tables, so a new case is often one more row. JSON arguments
 * are compared as text and not as values, because spaces have to go while a number's digits have
 * to stay. The later tests cover input that is hard on a parser: numbers a double can't hold, very
 * deep nesting and UTF-8 cut short.
 */
#include "engine/network/EngineIOPacket.h"
#include "engine/network/SocketIOPacket.h"

#include <gtest/gtest.h>

using engine::network::EngineIOPacket;
using engine::network::SocketIOPacket;

TEST(SocketIOPacketTest, EngineIOFramesSplitIntoTypeAndPayload) {
    EngineIOPacket::Type type;
    std::string payload;
    // The first character is the Engine.IO type and the rest is handed on unread: in "42[...]" the
    // 4 gives Message, and the payload keeps its own leading 2, which the Socket.IO layer reads as
    // an event.
    ASSERT_TRUE(EngineIOPacket::parse("42[\"message\",\"x\"]", type, payload));
    EXPECT_EQ(type, EngineIOPacket::Type::Message);
    EXPECT_EQ(payload, "2[\"message\",\"x\"]");
    ASSERT_TRUE(EngineIOPacket::parse("2probe", type, payload));
    EXPECT_EQ(type, EngineIOPacket::Type::Ping);
    EXPECT_EQ(payload, "probe");
    // The payload still holds "probe" from the parse above, so this completes the exchange:
    // "2probe" comes in and "3probe" goes out.
    EXPECT_EQ(EngineIOPacket::encode(EngineIOPacket::Type::Pong, payload), "3probe");
    // Refused are an empty frame, a digit past the known types and text that doesn't start with a
    // digit.
    for (const char* frame : {"", "7", "x", "{}"}) EXPECT_FALSE(EngineIOPacket::parse(frame, type, payload)) << frame;
}

TEST(SocketIOPacketTest, TheOpenPacketNeedsItsPingPeriods) {
    EngineIOPacket::Handshake handshake;
    std::string error;
    ASSERT_TRUE(EngineIOPacket::parseOpen(
        R"({"sid":"abc","upgrades":[],"pingInterval":25000,"pingTimeout":20000,"maxPayload":1000000})", handshake,
        error));
    EXPECT_EQ(handshake.pingIntervalMs, 25000);
    EXPECT_EQ(handshake.pingTimeoutMs, 20000);
    // A missing period, zero, a negative number, a number in quotes and a fraction are refused,
    // and so is 99999999999, which is more than 32 bits can hold.
    const char* bad[] = {
        "", "[]", "{", R"({"pingInterval":25000})", R"({"pingInterval":0,"pingTimeout":1})",
        R"({"pingInterval":-5,"pingTimeout":1})", R"({"pingInterval":"25000","pingTimeout":1})",
        R"({"pingInterval":1.5,"pingTimeout":1})", R"({"pingInterval":99999999999,"pingTimeout":1})",
    };
    for (const char* payload : bad) {
        SCOPED_TRACE(payload);
        EXPECT_FALSE(EngineIOPacket::parseOpen(payload, handshake, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(SocketIOPacketTest, PacketsSplitIntoTypeNamespaceIdAndData) {
    struct Case {
        const char* text;
        SocketIOPacket::Type type;
        const char* nsp;
        long long ackId;
        const char* data;
    };
    // The text is read from left to right: "2/chat,7[\"a\"]" gives Event, the namespace "/chat" up
    // to the comma, the id 7 and the array as data. Without a namespace it is "/", and without an
    // id ackId is -1. "0/chat" shows that the comma may be missing when nothing follows. In
    // "51-[...]" the 1 before the dash counts attachments and is no id, so ackId stays -1.
    const Case cases[] = {
        {"0", SocketIOPacket::Type::Connect, "/", -1, ""},
        {"0{\"sid\":\"x\"}", SocketIOPacket::Type::Connect, "/", -1, "{\"sid\":\"x\"}"},
        {"1", SocketIOPacket::Type::Disconnect, "/", -1, ""},
        {"2[\"message\",\"hi\"]", SocketIOPacket::Type::Event, "/", -1, "[\"message\",\"hi\"]"},
        {"212[\"ask\"]", SocketIOPacket::Type::Event, "/", 12, "[\"ask\"]"},
        {"2/chat,7[\"a\"]", SocketIOPacket::Type::Event, "/chat", 7, "[\"a\"]"},
        {"0/chat", SocketIOPacket::Type::Connect, "/chat", -1, ""},
        {"3/chat,1[]", SocketIOPacket::Type::Ack, "/chat", 1, "[]"},
        {"4{\"message\":\"no\"}", SocketIOPacket::Type::ConnectError, "/", -1, "{\"message\":\"no\"}"},
        {"51-[\"up\",{\"_placeholder\":true,\"num\":0}]", SocketIOPacket::Type::BinaryEvent, "/", -1,
         "[\"up\",{\"_placeholder\":true,\"num\":0}]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        SocketIOPacket packet;
        std::string error;
        ASSERT_TRUE(SocketIOPacket::parse(c.text, packet, error)) << error;
        EXPECT_EQ(packet.type, c.type);
        EXPECT_EQ(packet.nsp, c.nsp);
        EXPECT_EQ(packet.ackId, c.ackId);
        EXPECT_EQ(packet.data, c.data);
    }
    // "5[\"a\"]" lacks the count and dash of a binary event, and "5x-[]" has a count that is no
    // number. The last text carries a 16-digit id, which is refused although a long long could
    // hold it.
    for (const char* text : {"", "9", "x[]", "5[\"a\"]", "5x-[]", "21234567890123456[]"}) {
        SocketIOPacket packet;
        std::string error;
        EXPECT_FALSE(SocketIOPacket::parse(text, packet, error)) << text;
    }
}

TEST(SocketIOPacketTest, AnEventGivesItsNameAndTheJsonTextOfItsFirstArgument) {
    struct Case {
        const char* data;
        const char* name;
        const char* argument;
    };
    const Case cases[] = {
        {R"(["message","{\"result\":{\"user\":\"7\"}}"])", "message", R"("{\"result\":{\"user\":\"7\"}}")"},
        {R"([ "update" , { "a" : [1, 2.5, true, null] } , "ignored" ])", "update", R"({"a":[1,2.5,true,null]})"},
        {R"(["ping"])", "ping", ""},
        {R"(["n",12345678901234])", "n", "12345678901234"},
        {R"(["u","\u00e9\ud83d\ude00"])", "u", "\"\xc3\xa9\xf0\x9f\x98\x80\""},
        {R"(["c","a\nb\u0001\\"])", "c", R"("a\nb\u0001\\")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        std::string name;
        std::string argument;
        std::string error;
        ASSERT_TRUE(SocketIOPacket::readEvent(c.data, name, argument, error)) << error;
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(argument, c.argument);
    }
    // The data must be an array that starts with a string and has nothing after its closing
    // bracket. The last two inputs hold text with no valid UTF-8 form: a high surrogate without
    // its partner and a raw ff byte.
    for (const char* data : {"", "[", "{}", "[]", "[1]", "[null,1]", "[\"a\"] x", "[\"a\",\"\\ud800\"]",
                             "[\"a\",\"\xff\"]"}) {
        std::string name;
        std::string argument;
        std::string error;
        EXPECT_FALSE(SocketIOPacket::readEvent(data, name, argument, error)) << data;
        EXPECT_FALSE(error.empty());
    }
}

TEST(SocketIOPacketTest, OutgoingEventsAreCompactJsonAndRefuseBadText) {
    std::string packet;
    ASSERT_TRUE(SocketIOPacket::encodeMessage("say \"hi\"\\\n\xc3\xa9", packet));
    EXPECT_EQ(packet, "2[\"message\",\"say \\\"hi\\\"\\\\\\n\xc3\xa9\"]");
    ASSERT_TRUE(SocketIOPacket::encodeMessage(std::string("a\0b", 3), packet));
    EXPECT_EQ(packet, "2[\"message\",\"a\\u0000b\"]");
    EXPECT_FALSE(SocketIOPacket::encodeMessage("bad \xff byte", packet));
    EXPECT_FALSE(SocketIOPacket::encodeMessage("cut \xc3", packet));

    // The argument is read as JSON and not pasted in as it is: its spaces go, and {a:1} with its
    // unquoted key is refused. A null pointer means no argument and leaves an array with the name
    // alone.
    const std::string argument = R"( { "a" : [1, "x"] } )";
    ASSERT_TRUE(SocketIOPacket::encodeEvent("feed", &argument, packet));
    EXPECT_EQ(packet, R"(2["feed",{"a":[1,"x"]}])");
    ASSERT_TRUE(SocketIOPacket::encodeEvent("feed", nullptr, packet));
    EXPECT_EQ(packet, R"(2["feed"])");
    const std::string notJson = "{a:1}";
    EXPECT_FALSE(SocketIOPacket::encodeEvent("feed", &notJson, packet));
    const std::string badUtf8 = "\"\xff\"";
    EXPECT_FALSE(SocketIOPacket::encodeEvent("feed", &badUtf8, packet));
    EXPECT_FALSE(SocketIOPacket::encodeEvent("bad\xff", nullptr, packet));

    EXPECT_EQ(SocketIOPacket::encodeConnect(), "0");
    EXPECT_EQ(SocketIOPacket::encodeDisconnect(), "1");
    // The text comes from the "message" member or from a bare JSON string. What is neither comes
    // back unchanged, so the caller still gets a text.
    EXPECT_EQ(SocketIOPacket::connectErrorText(R"({"message":"Not authorized"})"), "Not authorized");
    EXPECT_EQ(SocketIOPacket::connectErrorText(R"("Invalid namespace")"), "Invalid namespace");
    EXPECT_EQ(SocketIOPacket::connectErrorText("odd"), "odd");
    for (const char* name : {"connect", "connect_error", "disconnect", "disconnecting"})
        EXPECT_TRUE(SocketIOPacket::isReservedEventName(name)) << name;
    EXPECT_FALSE(SocketIOPacket::isReservedEventName("message"));
}

// Numbers RapidJSON's full-precision reader mis-reads, and a user id beyond a
// double's precision: the argument keeps each as written.
const std::string kCraftedNumbers[] = {
    "0e52",
    "0." + std::string(23, '0'),
    std::string(67, '9') + "e300",
    "12345678901234567890123",
    "-0.10000000000000000000000000001",
};

TEST(SocketIOPacketTest, NumbersPassThroughWithTheDigitsTheyWereWrittenWith) {
    // A trip through a double would lose digits here: 67 nines with e300 is near 1e367, past the
    // largest double of about 1.8e308, and the id has 23 digits where a double keeps about 17.
    for (const std::string& number : kCraftedNumbers) {
        SCOPED_TRACE(number);
        std::string name;
        std::string argument;
        std::string error;
        ASSERT_TRUE(SocketIOPacket::readEvent("[\"n\",{\"user\": " + number + "}, " + number + "]", name, argument,
                                              error))
            << error;
        EXPECT_EQ(argument, "{\"user\":" + number + "}");
        ASSERT_TRUE(SocketIOPacket::readEvent("[\"n\"," + number + "]", name, argument, error)) << error;
        EXPECT_EQ(argument, number);

        std::string packet;
        const std::string json = "[" + number + "]";
        ASSERT_TRUE(SocketIOPacket::encodeEvent("feed", &json, packet));
        EXPECT_EQ(packet, "2[\"feed\",[" + number + "]]");

        EngineIOPacket::Handshake handshake;
        // None of these numbers is usable as a period, so the handshake is refused. Likewise a
        // "message" that is a number is not taken as the error text, and the whole payload comes
        // back.
        EXPECT_FALSE(EngineIOPacket::parseOpen("{\"pingInterval\":" + number + ",\"pingTimeout\":" + number + "}",
                                               handshake, error));
        EXPECT_EQ(SocketIOPacket::connectErrorText("{\"message\":" + number + "}"), "{\"message\":" + number + "}");
    }
}

TEST(SocketIOPacketTest, DeepNestingIsRefusedWithoutRecursingIntoIt) {
    // A parser that calls itself for each bracket could run out of stack at this depth, so the
    // limit has to stop it on the way down.
    const std::string deep(180000, '[');
    std::string name;
    std::string argument;
    std::string error;
    EXPECT_FALSE(SocketIOPacket::readEvent(deep, name, argument, error));
    EXPECT_NE(error.find("nested deeper than 512"), std::string::npos) << error;
    EXPECT_FALSE(SocketIOPacket::readEvent("[\"e\"," + deep, name, argument, error));
    // With its closing brackets this is well-formed JSON, so the depth alone is the reason to
    // refuse it.
    EXPECT_FALSE(SocketIOPacket::readEvent("[\"e\"," + deep + std::string(180000, ']') + "]", name, argument, error));
    EXPECT_NE(error.find("nested deeper than 512"), std::string::npos) << error;

    // 500 arrays inside the event's own array make 501 levels, which is under the limit of 512.
    const std::string allowed = "[\"e\"," + std::string(500, '[') + std::string(500, ']') + "]";
    ASSERT_TRUE(SocketIOPacket::readEvent(allowed, name, argument, error)) << error;
    EXPECT_EQ(argument, std::string(500, '[') + std::string(500, ']'));

    EngineIOPacket::Handshake handshake;
    EXPECT_FALSE(EngineIOPacket::parseOpen("{\"a\":" + deep, handshake, error));
    EXPECT_NE(error.find("nested deeper than 512"), std::string::npos) << error;
    EXPECT_EQ(SocketIOPacket::connectErrorText(deep), deep);
    std::string packet;
    EXPECT_FALSE(SocketIOPacket::encodeEvent("feed", &deep, packet));
}

TEST(SocketIOPacketTest, TextEndingInACutSequenceIsRefusedBeforeWriting) {
    // Long enough to live on the heap, where a read past its end is seen.
    const std::string lead(40, 'a');
    // Each ending lacks bytes that its lead byte promises: c3 needs one more, e2 needs two and f0
    // needs three.
    for (const char* cut : {"\xc3", "\xe2\x82", "\xf0", "\xf0\x9f", "\xf0\x9f\x98"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(cut)));
        const std::string text = lead + cut;
        // The starting value shows that a refused call leaves the output alone, with no
        // half-written packet in it.
        std::string packet = "untouched";
        EXPECT_FALSE(SocketIOPacket::encodeMessage(text, packet));
        EXPECT_FALSE(SocketIOPacket::encodeEvent(text, nullptr, packet));
        EXPECT_EQ(packet, "untouched");
    }
}
