// The fake game server's single games and question bank, checked with plain
// libcurl: the quizzes every single-game suite plays.
#include "support/FakeGameServer.h"

#include <curl/curl.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <set>
#include <string>
#include <vector>

using testing_support::FakeGameServer;

namespace {

const char* kAuth = "/api/v.3/auth/jsonwsp";
const char* kGame = "/api/v.3/game/jsonwsp";

// libcurl may hand over a reply in several chunks, so each is appended to the string behind
// target. Returning anything but size * count makes libcurl abort the transfer with a write error.
size_t appendBody(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

// One call of a method; the parsed reply (null when nothing came back).
rapidjson::Document call(const FakeGameServer& server, const char* endpoint, const std::string& service,
                         const std::string& method, const std::string& argsJson) {
    // The request is joined as plain text with no escaping, so argsJson must already be a valid
    // JSON value, and service and method must hold no quotes or backslashes.
    const std::string body = R"({"type":"jsonwsp/request","version":"1.0","servicename":")" + service +
                             R"(","methodname":")" + method + R"(","args":)" + argsJson + "}";
    const std::string url = server.url(endpoint);
    std::string reply;
    CURL* curl = curl_easy_init();
    // A fresh Document is a JSON null. It is returned unchanged when there is no handle or the
    // transfer fails, which is why callers test IsObject() before they look for a member.
    rapidjson::Document document;
    if (!curl) return document;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // "*" switches proxies off for all hosts, so proxy settings in the environment cannot divert
    // the call.
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 15L);
    // The server's own CA file takes the place of the default one. Certificate checks stay on, so
    // the transfer fails if the certificate does not match this file.
    curl_easy_setopt(curl, CURLOPT_CAINFO, server.caFile().c_str());
    // libcurl keeps this pointer and does not copy the text, so body has to live until
    // curl_easy_perform returns. Setting it also turns the request into a POST.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
    // An HTTP error status still counts as CURLE_OK here, so the body of a fault is parsed like
    // any other. Parse copies the strings it keeps, so the document outlives reply.
    if (curl_easy_perform(curl) == CURLE_OK) document.Parse(reply.c_str());
    curl_easy_cleanup(curl);
    return document;
}

// Writes the value compactly with members in their stored order. Comparing two such texts is
// therefore strict: {"a":1,"b":2} and {"b":2,"a":1} differ.
std::string json(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return buffer.GetString();
}

// The reply text with the server's own address taken out.
std::string withoutHost(const FakeGameServer& server, std::string text) {
    // The address without a path, which has to be non-empty or the loop below would never end.
    // After each erase the rest of the text moves up to the same position, so the search goes on
    // from there and not past it.
    const std::string host = server.url("");
    for (size_t at = text.find(host); at != std::string::npos; at = text.find(host, at)) text.erase(at, host.size());
    return text;
}

// Opens a session and returns its sid, or an empty string when the reply has no result. Each test
// starts here, because the Game calls name their session by this sid.
std::string newSession(const FakeGameServer& server) {
    rapidjson::Document created = call(server, kAuth, "Auth", "createSession", R"({"deviceType":"iphone5"})");
    return created.IsObject() && created.HasMember("result") ? created["result"].GetString() : "";
}

std::string sidArgs(const std::string& sid) { return R"({"sid":")" + sid + R"("})"; }

// Brings integer and text ids to one form, so that 5 and "5" count as the same id when put in a
// set. Any other type becomes the empty string.
std::string idText(const rapidjson::Value& id) {
    if (id.IsString()) return id.GetString();
    if (id.IsInt64()) return std::to_string(id.GetInt64());
    return "";
}

// Two servers with seed 7 and one with seed 8 each hand out their first game. The addresses are
// cut out before comparing, since picture URLs carry the address of the server that sent them.
TEST(QuestionBankTest, TheSameSeedHandsOutTheSameQuizzes) {
    FakeGameServer first({"--seed", "7"});
    FakeGameServer second({"--seed", "7"});
    FakeGameServer other({"--seed", "8"});
    std::vector<std::string> games;
    for (FakeGameServer* server : {&first, &second, &other}) {
        // A failed ASSERT leaves the test at once, so the comparisons after the loop can rely on
        // three entries in games, in the order first, second, other.
        ASSERT_TRUE(server->isRunning()) << server->startError();
        const std::string sid = newSession(*server);
        ASSERT_FALSE(sid.empty());
        rapidjson::Document game = call(*server, kGame, "Game", "getGame", sidArgs(sid));
        ASSERT_TRUE(game.IsObject() && game.HasMember("result"));
        games.push_back(withoutHost(*server, json(game["result"])));
    }
    EXPECT_EQ(games[0], games[1]);
    EXPECT_NE(games[0], games[2]);
}

// Plays eight games in one session. Rules that hold for each question are checked on the spot,
// while variants that need to turn up just somewhere are collected in seen and checked after the
// loop.
TEST(QuestionBankTest, EveryGameCarriesTheQuestionFormatWithTypedAnswers) {
    FakeGameServer server;
    ASSERT_TRUE(server.isRunning()) << server.startError();
    const std::string sid = newSession(server);
    std::vector<long long> ids;
    std::set<std::string> seen;  // facts met over all questions
    // The three ways to get a single game are mixed and repeated, so the ids have to stay unique
    // both within one method and across them.
    const std::vector<std::string> methods = {"getGame", "getGame", "getGame", "getGameLevelUp", "getGameLevelUp",
                                              "getGameOnBackground", "getGame", "getGame"};
    for (const std::string& method : methods) {
        SCOPED_TRACE(method);
        rapidjson::Document reply = call(server, kGame, "Game", method, sidArgs(sid));
        ASSERT_TRUE(reply.IsObject() && reply.HasMember("result"));
        const rapidjson::Value& game = reply["result"];
        ASSERT_TRUE(game["quiz"]["id"].IsInt64());
        ids.push_back(game["quiz"]["id"].GetInt64());
        EXPECT_EQ(game["timeout"].GetInt(), 15000);
        EXPECT_TRUE(game["opponentBehaviour"]["rightPercent"].IsInt());
        // rfind with position 0 can match only at the very start, so this is a "starts with" test:
        // it gives 0 for a match and npos otherwise.
        for (const char* key : {"winImage", "loseImage"})
            EXPECT_EQ(std::string(game[key].GetString()).rfind(server.url("/pictures/"), 0), 0u) << key;
        // Checked in both directions: the counter is above 0 for getGameLevelUp and must not be
        // for the other methods.
        EXPECT_EQ(game["levelUpCounter"].GetInt() > 0, method == "getGameLevelUp");
        const rapidjson::Value& questions = game["quiz"]["questions"];
        ASSERT_EQ(questions.Size(), 10u);
        for (const auto& question : questions.GetArray()) {
            SCOPED_TRACE(json(question));
            seen.insert(question["id"].IsInt() ? "integer question id" : "text question id");
            EXPECT_FALSE(std::string(question["questionText"].GetString()).empty());
            // A picture may be missing, which is sent as an empty string. One that is present has
            // to be a full URL under the server's /pictures/ path.
            for (const char* key : {"questionImage", "answerImage"}) {
                const std::string url = question[key].GetString();
                if (url.empty()) {
                    seen.insert("no picture");
                    continue;
                }
                EXPECT_EQ(url.rfind(server.url("/pictures/"), 0), 0u);
                if (url.substr(url.size() - 4) == ".gif") seen.insert("gif");
            }
            EXPECT_TRUE(question["questionTextOnImage"].IsString());
            EXPECT_TRUE(question["answerTextOnImage"].IsString());
            const double difficulty = question["difficulty"].GetDouble();
            // A negative difficulty stands for an unknown one, so no lower bound is checked here.
            seen.insert(difficulty < 0 ? "unknown difficulty" : "known difficulty");
            std::set<std::string> answerIds;
            std::set<std::string> captions;
            // The seven answer types have to be there under these keys. With the member count of 7
            // below, no other key can be present.
            for (const char* type : {"R", "C1", "C2", "P1", "P2", "B1", "B2"}) {
                const rapidjson::Value& answer = question["answers"][type];
                seen.insert(answer["id"].IsInt() ? "integer answer id" : "text answer id");
                answerIds.insert(idText(answer["id"]));
                captions.insert(answer["caption"].GetString());
            }
            EXPECT_EQ(question["answers"].MemberCount(), 7u);
            // A set drops duplicates, so 7 entries mean that no two answers of the question share
            // an id. The captions are held to the same rule.
            EXPECT_EQ(answerIds.size(), 7u);
            EXPECT_EQ(captions.size(), 7u);
        }
    }
    // The eight ids go through a set: one repeated id would leave 7 entries against 8.
    EXPECT_EQ(std::set<long long>(ids.begin(), ids.end()).size(), ids.size()) << "a new quiz id each time";
    // Each variant must be met at least once over 8 games of 10 questions, that is 80 questions,
    // 160 picture fields and 560 answers. A set holds a fact once, so the count is 1 however often
    // it was met.
    for (const char* fact : {"integer question id", "text question id", "no picture", "gif", "unknown difficulty",
                             "known difficulty", "integer answer id", "text answer id"})
        EXPECT_EQ(seen.count(fact), 1u) << fact;

    rapidjson::Document held;
    // The session's own state must list the same ids in the order they were handed out, whichever
    // method was used.
    held.Parse(server.sessionState(sid).c_str());
    ASSERT_TRUE(held["singleGames"].IsArray());
    std::vector<long long> remembered;
    for (const auto& id : held["singleGames"].GetArray()) remembered.push_back(id.GetInt64());
    EXPECT_EQ(remembered, ids);
}

TEST(QuestionBankTest, MatchedOpponentsAreRosterPlayersInGroups) {
    FakeGameServer server;
    ASSERT_TRUE(server.isRunning()) << server.startError();
    rapidjson::Document reply = call(server, kGame, "Game", "getMatchedOpponents", sidArgs(newSession(server)));
    ASSERT_TRUE(reply.IsObject() && reply.HasMember("result"));
    const rapidjson::Value& matches = reply["result"];
    // These pointers lead into reply, so it must stay alive and unchanged while records is in use.
    // The real match and the members of all groups go into one list to be checked alike.
    std::vector<const rapidjson::Value*> records{&matches["realMatch"]};
    ASSERT_TRUE(matches["possibleMatches"].IsArray());
    EXPECT_GE(matches["possibleMatches"].Size(), 2u);
    for (const auto& group : matches["possibleMatches"].GetArray()) {
        ASSERT_TRUE(group.IsArray());
        for (const auto& record : group.GetArray()) records.push_back(&record);
    }
    std::set<std::string> players;
    for (const rapidjson::Value* record : records) {
        for (const char* key : {"id", "nickname", "level", "compatibility", "image"})
            EXPECT_TRUE(record->HasMember(key)) << key;
        players.insert((*record)["id"].GetString());
        // The folder name is the device type that newSession sent when it opened the session.
        EXPECT_EQ(std::string((*record)["image"].GetString()).rfind(server.url("/pictures/iphone5/"), 0), 0u);
    }
    // As many different ids as records means that no player appears twice: not in a group, not in
    // two groups, and not as both real and possible match.
    EXPECT_EQ(players.size(), records.size());
}

TEST(QuestionBankTest, AHandedOutQuizIsServedInItsCurrentVersionAndCanBeRevised) {
    FakeGameServer server;
    ASSERT_TRUE(server.isRunning()) << server.startError();
    const std::string sid = newSession(server);
    rapidjson::Document handed = call(server, kGame, "Game", "getGameOnBackground", sidArgs(sid));
    const long long id = handed["result"]["quiz"]["id"].GetInt64();
    // The quiz id arrives as an integer in the game but is sent back as text, as in "idQuiz":"12".
    const std::string metadataArgs =
        R"({"sid":")" + sid + R"(","idQuiz":")" + std::to_string(id) + R"(","isLevelUp":false})";
    rapidjson::Document current = call(server, kGame, "Game", "getGameMetadataById", metadataArgs);
    // Before any revision the quiz read by id must equal the one handed out, down to the member
    // order.
    EXPECT_EQ(json(current["result"]), json(handed["result"]));

    // reviseQuiz takes the question's index from 0 and answers with an empty text when it refuses.
    // With ten questions the last index is 9, so the call with 10 below is the first one out of
    // range.
    EXPECT_FALSE(server.reviseQuiz(id, 2, "answerImage", "").empty());
    // Just the file name is given. The server adds its address and the device folder, as the check
    // of question 3 below shows.
    EXPECT_FALSE(server.reviseQuiz(id, 3, "questionImage", "new-3.jpg").empty());
    EXPECT_TRUE(server.reviseQuiz(id, 10, "questionImage", "").empty()) << "no such question";
    EXPECT_TRUE(server.reviseQuiz(id, 0, "questionText", "").empty()) << "only pictures are revised";
    EXPECT_TRUE(server.reviseQuiz(id, 0, "questionImage", "../x.jpg").empty()) << "a file name only";
    EXPECT_TRUE(server.reviseQuiz(id + 100, 0, "questionImage", "").empty()) << "no such quiz";
    current = call(server, kGame, "Game", "getGameMetadataById", metadataArgs);
    const rapidjson::Value& questions = current["result"]["quiz"]["questions"];
    EXPECT_EQ(std::string(questions[2]["answerImage"].GetString()), "");
    EXPECT_EQ(std::string(questions[3]["questionImage"].GetString()), server.url("/pictures/iphone5/new-3.jpg"));
    // The quiz is also read through the helper server.game, which must show the same revised
    // version as the game method does.
    rapidjson::Document read;
    read.Parse(server.game(id).c_str());
    EXPECT_EQ(json(read), json(current["result"]));

    rapidjson::Document unknown = call(server, kGame, "Game", "getGameMetadataById",
                                       R"({"sid":")" + sid + R"(","idQuiz":"1","isLevelUp":false})");
    EXPECT_TRUE(unknown.IsObject() && unknown.HasMember("fault") && !unknown.HasMember("result"));

    // The reply is not looked at. What counts is that the session state then holds this one id,
    // kept as text.
    call(server, kGame, "Game", "setGameOnBackgroundReceived",
         R"({"sid":")" + sid + R"(","idQuiz":")" + std::to_string(id) + R"("})");
    rapidjson::Document held;
    held.Parse(server.sessionState(sid).c_str());
    ASSERT_EQ(held["backgroundReceived"].Size(), 1u);
    EXPECT_EQ(std::string(held["backgroundReceived"][0].GetString()), std::to_string(id));
}

// No quiz has been handed out in this session, yet a send with an empty data list is accepted even
// though it names quiz 5. The next test sends a log entry for quiz 5, and that is a fault.
TEST(QuestionBankTest, ASendWithoutLogsEarnsNothingAndAnswersTheProfile) {
    FakeGameServer server;
    ASSERT_TRUE(server.isRunning()) << server.startError();
    const std::string sid = newSession(server);
    // The total is set to a known 9990, so an unchanged total can be told from a fresh one: 9990
    // plus 0 points must come back as 9990.
    ASSERT_TRUE(server.patchSession(sid, R"({"profile":{"totalPoints":9990,"level":1}})"));
    rapidjson::Document sent =
        call(server, kGame, "Game", "sendQuizLogs", R"({"sid":")" + sid + R"(","data":[],"idQuiz":5})");
    ASSERT_TRUE(sent.IsObject() && sent.HasMember("result"));
    const rapidjson::Value& result = sent["result"];
    EXPECT_EQ(result["code"].GetInt(), 1);
    EXPECT_EQ(result["questionsPoints"].GetInt(), 0);
    EXPECT_EQ(result["bonuses"].Size(), 0u);
    EXPECT_EQ(result["totalPoints"].GetInt(), 9990);
    EXPECT_FALSE(result["isLevelUpAchieved"].GetBool());
    // The profile is read again through the Auth service, so updatedProfile is compared with what
    // the session really holds.
    rapidjson::Document profile = call(server, kAuth, "Auth", "getMyProfile", sidArgs(sid));
    EXPECT_EQ(json(profile["result"]), json(result["updatedProfile"]));
}

TEST(QuestionBankTest, ALogOfAQuizNeverHandedOutIsAFaultNamingIt) {
    FakeGameServer server;
    ASSERT_TRUE(server.isRunning()) << server.startError();
    const std::string sid = newSession(server);
    rapidjson::Document sent = call(server, kGame, "Game", "sendQuizLogs",
                                    R"({"sid":")" + sid + R"(","data":[{"idQuiz":"5","timeout":"15000",)"
                                    R"("myLog":{},"opponentsLog":{}}],"idQuiz":5})");
    ASSERT_TRUE(sent.IsObject() && sent.HasMember("fault") && !sent.HasMember("result")) << json(sent);
    EXPECT_EQ(std::string(sent["fault"]["string"].GetString()), "quiz 5 was not handed to this session");
    rapidjson::Document logs;
    // The refused send must also be on record: one entry among the refusals and none among the
    // accepted logs.
    logs.Parse(server.quizLogs(sid).c_str());
    ASSERT_EQ(logs["refusals"].Size(), 1u);
    EXPECT_EQ(logs["accepted"].Size(), 0u);
}

// The constructor returns even when the server does not start. The failure shows in isRunning()
// and the reason in startError(), of which just a fragment is compared.
TEST(QuestionBankTest, AnIsoCodesFolderThatCannotBeReadStopsTheStart) {
    FakeGameServer server({"--iso-codes-dir", "/nonexistent/iso-codes"});
    EXPECT_FALSE(server.isRunning());
    EXPECT_NE(server.startError().find("cannot read"), std::string::npos) << server.startError();
}

}  // namespace
