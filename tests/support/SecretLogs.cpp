#include "support/SecretLogs.h"

#include <rapidjson/document.h>

#include <sstream>

namespace testing_support {

NamedLog logOf(const std::string& name, const LogCapture& capture) { return {name, capture.lines()}; }

NamedLog logOf(const std::string& name, const std::string& text) {
    NamedLog log{name, {}};
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) log.lines.push_back(line);
    return log;
}

NamedLog logOf(const std::string& name, const FakeJava& java) {
    NamedLog log{name, {}};
    for (const FakeJava::Call& call : java.calls()) {
        std::string line = call.method + "(";
        // Arguments are joined with commas, so a call with two reads "method(a, b)" and one with
        // none "method()".
        for (size_t i = 0; i < call.args.size(); ++i) line += (i ? ", " : "") + call.args[i].describe();
        log.lines.push_back(line + ")");
    }
    return log;
}

std::vector<NamedLog> logsOf(const LogCapture& capture, const FakeJava& java, const FakeGameServer& server) {
    return {logOf("engine log", capture), logOf("Java part", java), logOf("fake server's log", server.log())};
}

std::vector<Secret> rosterTokens(const FakeGameServer& server) {
    std::vector<Secret> tokens;
    rapidjson::Document world;
    world.Parse(server.world().c_str());
    // Text that does not parse leaves a null document, so it ends here with an empty list, as does
    // a world without a roster array.
    if (!world.IsObject() || !world.HasMember("roster") || !world["roster"].IsArray()) return tokens;
    for (const auto& player : world["roster"].GetArray()) {
        if (!player.IsObject() || !player.HasMember("token") || !player["token"].IsString()) continue;
        // A missing id still lets the token be searched for; it affects the wording alone.
        const std::string id = player.HasMember("id") && player["id"].IsString() ? player["id"].GetString() : "?";
        tokens.push_back({"the access token of " + id, player["token"].GetString()});
    }
    return tokens;
}

std::vector<Secret> sessionSecrets(const std::string& sid, const FakeFacebook& facebook,
                                   const FakeGameServer& server) {
    std::vector<Secret> secrets = rosterTokens(server);
    secrets.push_back({"session id", sid});
    const std::string token = facebook.getAccessToken();
    if (!token.empty()) secrets.push_back({"access token", token});
    return secrets;
}

testing::AssertionResult noSecretsIn(const std::vector<Secret>& secrets, const std::vector<NamedLog>& logs) {
    std::string found;
    for (const Secret& secret : secrets) {
        if (secret.value.empty()) {
            found += "\n  " + secret.what + " is empty: nothing to look for";
            continue;
        }
        for (const NamedLog& log : logs) {
            // Taken by value: the masking below changes this copy, and the next secret is searched
            // for in the original text.
            for (std::string line : log.lines) {
                if (line.find(secret.value) == std::string::npos) continue;
                // The search resumes behind the mask, whose length is that of `what` plus two
                // brackets. "<access token>" has 12 + 2 = 14 characters, so a hit at 5 continues
                // at 19. Starting at the same place again would never end if `what` itself
                // contained the value.
                for (size_t at = line.find(secret.value); at != std::string::npos;
                     at = line.find(secret.value, at + secret.what.size() + 2))
                    line.replace(at, secret.value.size(), "<" + secret.what + ">");
                found += "\n  " + log.name + ": " + secret.what + " in: " + line;
            }
        }
    }
    if (found.empty()) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "secrets logged:" << found;
}

}  // namespace testing_support
