#pragma once

#include "support/FakeFacebook.h"
#include "support/FakeGameServer.h"
#include "support/FakeJava.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testing_support {

// A secret a test knows and no log may hold: what it is, for the failure
// message, and its text.
struct Secret {
    std::string what;  // "password", "session id", "access token", ...
    std::string value;
};

// One log to search: its name, for the failure message, and its lines.
struct NamedLog {
    std::string name;
    std::vector<std::string> lines;
};

NamedLog logOf(const std::string& name, const LogCapture& capture);
// A log kept as one text, such as a server's log file.
NamedLog logOf(const std::string& name, const std::string& text);
// Every call the fake Java part received with its arguments, one a line:
// the crash-report log, analytics and native alerts all pass there.
NamedLog logOf(const std::string& name, const FakeJava& java);

// The logs of a test on the fake game server: the engine's, the Java
// part's and the server's own.
std::vector<NamedLog> logsOf(const LogCapture& capture, const FakeJava& java, const FakeGameServer& server);

// The Facebook access tokens the server handed out for its other players.
std::vector<Secret> rosterTokens(const FakeGameServer& server);
// A session's secrets: its id, the access token the Facebook plug-in
// holds (when it holds one) and the roster's tokens.
std::vector<Secret> sessionSecrets(const std::string& sid, const FakeFacebook& facebook,
                                   const FakeGameServer& server);

// Success when no line of any log holds any secret; else each hit as
// "<log>: <what> in: <line>", the secret itself masked. An empty secret
// fails, so that a check never passes for want of a value.
testing::AssertionResult noSecretsIn(const std::vector<Secret>& secrets, const std::vector<NamedLog>& logs);

}  // namespace testing_support
