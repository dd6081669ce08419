/*
 * Checks how a Socket.IO address is parsed, refused and written to the log. An accepted address is
 * reduced to one normal form, the key, and also yields the handshake path and the Host header. A
 * refused one has to come with a reason. The log forms must leave out user information and
 * queries, even for text that does not parse.
 */
#include "engine/network/SocketIOAddress.h"

#include <gtest/gtest.h>

using engine::network::SocketIOAddress;

TEST(SocketIOAddressTest, AddressesTakeOneNormalFormAndGetTheHandshakePath) {
    // One spelling and what it must turn into. In the key, http and a missing scheme become ws,
    // https becomes wss, letters of scheme and host are lower case, the port is written out, the
    // path ends in a slash and the fragment is dropped.
    struct Case {
        const char* text;
        const char* key;
        const char* target;  // for Engine.IO v4
        const char* hostHeader;
        bool secure;
    };
    const Case cases[] = {
        {"ws://game.example.test:8081", "ws://game.example.test:8081/", "/socket.io/?EIO=4&transport=websocket",
         "game.example.test:8081", false},
        {"WS://Game.Example.Test:8081/", "ws://game.example.test:8081/", "/socket.io/?EIO=4&transport=websocket",
         "game.example.test:8081", false},
        {"127.0.0.1:8081", "ws://127.0.0.1:8081/", "/socket.io/?EIO=4&transport=websocket", "127.0.0.1:8081", false},
        {"ws://127.0.0.1", "ws://127.0.0.1:80/", "/socket.io/?EIO=4&transport=websocket", "127.0.0.1", false},
        {"wss://127.0.0.1", "wss://127.0.0.1:443/", "/socket.io/?EIO=4&transport=websocket", "127.0.0.1", true},
        {"https://127.0.0.1:9443/feed", "wss://127.0.0.1:9443/feed/", "/feed/socket.io/?EIO=4&transport=websocket",
         "127.0.0.1:9443", true},
        {"http://127.0.0.1:81/v3?fault=close#x", "ws://127.0.0.1:81/v3/?fault=close",
         "/v3/socket.io/?EIO=4&transport=websocket&fault=close", "127.0.0.1:81", false},
        {"ws://[::1]:8081", "ws://[::1]:8081/", "/socket.io/?EIO=4&transport=websocket", "[::1]:8081", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        SocketIOAddress address;
        std::string error;
        ASSERT_TRUE(SocketIOAddress::parse(c.text, address, error)) << error;
        EXPECT_EQ(address.key(), c.key);
        EXPECT_EQ(address.handshakeTarget(4), c.target);
        EXPECT_EQ(address.hostHeader(), c.hostHeader);
        EXPECT_EQ(address.isSecure(), c.secure);
    }

    SocketIOAddress address;
    std::string error;
    ASSERT_TRUE(SocketIOAddress::parse("ws://[::1]:8081", address, error));
    // The brackets belong to the address syntax and are not part of the host.
    EXPECT_EQ(address.host(), "::1");
    EXPECT_TRUE(address.isNumericHost());
    EXPECT_EQ(address.port(), 8081);
    // Parses into the object that is already filled; the new host must replace the old one.
    ASSERT_TRUE(SocketIOAddress::parse("ws://localhost:8081", address, error));
    EXPECT_FALSE(address.isNumericHost());
    EXPECT_EQ(address.handshakeTarget(3), "/socket.io/?EIO=3&transport=websocket");
}

TEST(SocketIOAddressTest, UnusableAddressesAreRefusedWithAReason) {
    // Port 0 and port 65536 lie just outside the accepted range. In the control character case the
    // \x01 escape ends before the h, which is not a hexadecimal digit.
    const char* cases[] = {
        "",
        "ftp://127.0.0.1:21",
        "ws://",
        "ws://:8081",
        "ws://127.0.0.1:",
        "ws://127.0.0.1:0",
        "ws://127.0.0.1:65536",
        "ws://127.0.0.1:80a",
        "ws://user:secret@127.0.0.1:8081",
        "ws://127.0.0.1 :8081",
        "ws://127.0.0.1:8081/a b",
        "ws://bad\x01host:8081",
        "ws://[::1",
        "ws://[not-v6]:8081",
        "ws://[::1]8081",
        "ws://ho$t:8081",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        SocketIOAddress address;
        std::string error;
        EXPECT_FALSE(SocketIOAddress::parse(text, address, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(SocketIOAddressTest, TheLogNeverShowsUserInformationOrQueries) {
    SocketIOAddress address;
    std::string error;
    ASSERT_TRUE(SocketIOAddress::parse("ws://127.0.0.1:8081/feed?token=abc", address, error));
    // A query leaves only the mark ?... behind, so a reader still sees that there was one.
    EXPECT_EQ(address.logName(), "ws://127.0.0.1:8081/feed/?...");
    ASSERT_TRUE(SocketIOAddress::parse("ws://127.0.0.1:8081", address, error));
    EXPECT_EQ(address.logName(), "ws://127.0.0.1:8081/");

    // redact works on raw text, so it also covers addresses that parse refuses, such as an ftp
    // scheme or a control byte.
    EXPECT_EQ(SocketIOAddress::redact("ws://user:secret@127.0.0.1:1/x"), "ws://...@127.0.0.1:1/x");
    EXPECT_EQ(SocketIOAddress::redact("user:secret@host"), "...@host");
    EXPECT_EQ(SocketIOAddress::redact("ftp://host/a?key=secret"), "ftp://host/a?...");
    EXPECT_EQ(SocketIOAddress::redact("ws://bad\x01host"), "ws://bad?host");
    // An @ after the first slash of the path does not mark user information, so this text stays
    // whole.
    EXPECT_EQ(SocketIOAddress::redact("ws://host/a@b"), "ws://host/a@b");
}
