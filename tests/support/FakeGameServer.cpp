/*
 * Runs the fake game server script as a process of its own and steers it over a local HTTP control
 * port, so that a test can script answers and read back what the server saw. start() launches it
 * and learns the address, certificate file and ports from one line of JSON; control() then carries
 * each later exchange. The methods around it build a JSON body or a query and turn a failed
 * exchange into false, -1 or an empty result. An empty list or text can therefore mean a failure
 * as well as nothing to report.
 */
#include "support/FakeGameServer.h"

#include <curl/curl.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <strings.h>

namespace testing_support {

namespace {

// Bounds a whole control request, so a server that hangs fails the call instead of blocking the
// test for good.
constexpr long kControlTimeoutSeconds = 15;

// The environment variable wins whenever it is set, even to an empty text; otherwise the script
// comes from the source tree.
std::string serverScript() {
    if (const char* path = std::getenv("ZV_FAKE_SERVER")) return path;
    return std::string(ZV_SOURCE_DIR) + "/tools/fake-server/server.py";
}

// Returns the text as a JSON string with its surrounding quotes, so callers paste it in as a value
// without adding their own. Passing the length keeps an embedded NUL, which is written as an
// escape instead of ending the text.
std::string quote(const std::string& text) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.String(text.c_str(), static_cast<rapidjson::SizeType>(text.size()));
    return buffer.GetString();
}

// libcurl calls this once per chunk, so the body grows by appending. Returning any other number
// than the bytes received would make libcurl abort the transfer.
size_t appendBody(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

// Reads a member as text and accepts whole numbers too, so a status sent as 200 or as "200" gives
// "200" either way. A missing member or one of another type gives an empty text. The value must be
// an object, since FindMember requires one.
std::string stringMember(const rapidjson::Value& object, const char* name) {
    auto found = object.FindMember(name);
    if (found == object.MemberEnd()) return {};
    if (found->value.IsString()) return found->value.GetString();
    if (found->value.IsInt()) return std::to_string(found->value.GetInt());
    return {};
}

// Gives 0 for a missing member or one that is not an int, so callers cannot tell these from a real
// 0. start() relies on this when it rejects ports that are not positive.
int intMember(const rapidjson::Value& object, const char* name) {
    auto found = object.FindMember(name);
    return found != object.MemberEnd() && found->value.IsInt() ? found->value.GetInt() : 0;
}

}  // namespace

// Compares names without regard to case, as HTTP header names require. With repeated headers the
// first one wins, and an absent header gives an empty text.
std::string FakeGameServer::Request::header(const std::string& name) const {
    for (const auto& [key, value] : headers)
        if (strcasecmp(key.c_str(), name.c_str()) == 0) return value;
    return {};
}

// Does not throw when the server fails to start: the reason stays in startError_, with the
// server's own log added to it. stop() then ends a process that may have come up but reported an
// unusable ready line.
FakeGameServer::FakeGameServer(std::vector<std::string> extraArgs) {
    if (!start(extraArgs)) {
        startError_ += "\n--- server log:\n" + log();
        stop();
    }
}

FakeGameServer::~FakeGameServer() { stop(); }

// Builds the command line, launches the process and reads its ready line. A default is added only
// if the caller has not passed the same flag as an element of its own, so extraArgs can override
// the socket port and the assets folder. False leaves the reason in startError_.
bool FakeGameServer::start(const std::vector<std::string>& extraArgs) {
    std::vector<std::string> args = {serverScript(), "--cert-dir", dir_.path() + "certs"};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    // Tests run side by side: the socket channel takes a free port.
    if (std::find(extraArgs.begin(), extraArgs.end(), "--socket-port") == extraArgs.end())
        args.insert(args.end(), {"--socket-port", "0"});
    // The asset quizzes count as handed to every session: the server reads
    // them where the build's assets tool wrote them.
    if (std::find(extraArgs.begin(), extraArgs.end(), "--assets-dir") == extraArgs.end()) {
        args.push_back("--assets-dir");
        args.push_back(std::string(ZV_BUILD_DIR) + "/res");
    }
    std::string line;
    if (!process_.start("the fake server", args, dir_.file("server.log"), line, startError_)) return false;

    // The ready line must be a JSON object; the check comes first because the member lookups below
    // may only be made on an object.
    rapidjson::Document ready;
    ready.Parse(line.c_str());
    if (ready.HasParseError() || !ready.IsObject()) {
        startError_ = "the ready line is not JSON: " + line;
        return false;
    }
    address_ = stringMember(ready, "address");
    caFile_ = stringMember(ready, "caFile");
    controlPort_ = intMember(ready, "controlPort");
    // Kept in a local until the line has passed the checks, so port_ is not set by a start that
    // fails here.
    const int port = intMember(ready, "port");
    if (port <= 0 || controlPort_ <= 0 || address_.empty() || caFile_.empty()) {
        startError_ = "the ready line lacks ports or files: " + line;
        return false;
    }
    // The socket channel is not required: a ready line without these members still counts as a
    // good start and leaves the port at 0 and the key empty.
    socketPort_ = intMember(ready, "socketPort");
    socketKey_ = stringMember(ready, "socketKey");
    port_ = port;
    return true;
}

// Zeroes port_ before ending the process, so the port is already gone while the server shuts down.
// The result is that of the process's own stop.
bool FakeGameServer::stop() {
    port_ = 0;
    return process_.stop();
}

// Adds nothing between address and path, so the path has to bring its leading slash.
std::string FakeGameServer::url(const std::string& path) const { return "https://" + address_ + path; }

// Reads the file anew on each call, so it shows what has been written up to now; a file that
// cannot be opened gives an empty text.
std::string FakeGameServer::log() const {
    std::ifstream in(dir_.file("server.log"));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One blocking exchange with the control port. "POST" sends the body as JSON; any other method
// goes out as a plain GET and ignores the body. True needs both a completed transfer and status
// 200. The reply is appended to, not replaced, and is also filled by an error answer, so callers
// should pass an empty string and use it only on true.
bool FakeGameServer::control(const std::string& method, const std::string& path, const std::string& body,
                             std::string& reply) const {
    // Without a ready line there is no control port to talk to, so the call fails at once instead
    // of trying port 0.
    if (controlPort_ <= 0) return false;
    CURL* curl = curl_easy_init();
    if (!curl) return false;
    const std::string target = "http://127.0.0.1:" + std::to_string(controlPort_) + path;
    curl_easy_setopt(curl, CURLOPT_URL, target.c_str());
    // The star turns off any proxy set in the environment, which could not reach this machine's
    // loopback address.
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    // Keeps libcurl from using signals for timeouts, which is needed in a process with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, kControlTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
    curl_slist* headers = nullptr;
    if (method == "POST") {
        headers = curl_slist_append(headers, "Content-Type: application/json");
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        // libcurl keeps only the pointer here, so the body must live until the transfer is done;
        // as the caller's argument it does. The explicit size below spares libcurl from measuring
        // it up to the first NUL.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    }
    long status = 0;
    const bool performed = curl_easy_perform(curl) == CURLE_OK;
    if (performed) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    // The header list is still in use during the transfer, so it is freed only now. For a GET it
    // is null, which the function accepts.
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return performed && status == 200;
}

// Joins the parts of a script order. The members are ready-made JSON without braces, pasted in as
// they are, and a count of 0 or less leaves "times" out. For example, target "a", members
// "status":500 and times 2 give {"target":"a","status":500,"times":2}.
std::string FakeGameServer::scriptJson(const std::string& target, const std::string& members, int times) {
    std::string json = "{\"target\":" + quote(target);
    if (!members.empty()) json += "," + members;
    if (times > 0) json += ",\"times\":" + std::to_string(times);
    return json + "}";
}

bool FakeGameServer::script(const std::string& json) {
    std::string reply;
    return control("POST", "/control/script", json, reply);
}

// The result is inserted unquoted, so it must itself be valid JSON: a plain text needs its own
// quotes.
bool FakeGameServer::replyResult(const std::string& target, const std::string& resultJson, int times) {
    return script(scriptJson(target, "\"result\":" + resultJson, times));
}

// Here the body is pasted in as JSON, whereas replyRaw() quotes its text and so can send an answer
// that is not JSON at all.
bool FakeGameServer::replyBody(const std::string& target, const std::string& bodyJson, int status, int times) {
    return script(scriptJson(target, "\"status\":" + std::to_string(status) + ",\"body\":" + bodyJson, times));
}

bool FakeGameServer::replyRaw(const std::string& target, const std::string& text, int status, int times) {
    return script(scriptJson(target, "\"status\":" + std::to_string(status) + ",\"raw\":" + quote(text), times));
}

bool FakeGameServer::replyStatus(const std::string& target, int status, int times) {
    return script(scriptJson(target, "\"status\":" + std::to_string(status), times));
}

// The stream writes a short number, 0.5 for half a second, where std::to_string would write
// 0.500000.
bool FakeGameServer::delay(const std::string& target, double seconds, int times) {
    std::ostringstream members;
    members << "\"delay\":" << seconds;
    return script(scriptJson(target, members.str(), times));
}

bool FakeGameServer::drop(const std::string& target, int times) {
    return script(scriptJson(target, "\"drop\":true", times));
}

bool FakeGameServer::hold(const std::string& target, double boundSeconds, int times) {
    std::ostringstream members;
    members << "\"hold\":" << boundSeconds;
    return script(scriptJson(target, members.str(), times));
}

// Returns the server's "released" number, or -1 if the exchange failed or the answer is not an
// object. An object without that number counts as 0.
int FakeGameServer::release(const std::string& target) {
    std::string reply;
    if (!control("POST", "/control/release", "{\"target\":" + quote(target) + "}", reply)) return -1;
    rapidjson::Document document;
    document.Parse(reply.c_str());
    return !document.HasParseError() && document.IsObject() ? intMember(document, "released") : -1;
}

bool FakeGameServer::reset(bool sessions) {
    std::string reply;
    return control("POST", "/control/reset", sessions ? "{\"sessions\":true}" : "{}", reply);
}

// The id goes into the query without escaping, which the hex check makes possible; an id that
// fails it gives an empty text without any request.
std::string FakeGameServer::reports(const std::string& sid) const {
    // Session ids are hex; anything else names no session.
    if (sid.empty() || sid.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return {};
    std::string reply;
    return control("GET", "/control/reports?sid=" + sid, "", reply) ? reply : std::string();
}

// Turns the server's request list into Request values in the order of the reply. Entries that are
// not objects are skipped, and missing fields stay empty instead of dropping the entry. The status
// is kept as text, even if it was sent as a number.
std::vector<FakeGameServer::Request> FakeGameServer::requests() const {
    std::vector<Request> found;
    std::string reply;
    if (!control("GET", "/control/requests", "", reply)) return found;
    rapidjson::Document document;
    document.Parse(reply.c_str());
    if (document.HasParseError() || !document.IsObject()) return found;
    auto list = document.FindMember("requests");
    if (list == document.MemberEnd() || !list->value.IsArray()) return found;
    for (const auto& item : list->value.GetArray()) {
        if (!item.IsObject()) continue;
        Request request;
        request.method = stringMember(item, "method");
        request.path = stringMember(item, "path");
        request.target = stringMember(item, "target");
        request.body = stringMember(item, "body");
        request.status = stringMember(item, "status");
        auto headers = item.FindMember("headers");
        if (headers != item.MemberEnd() && headers->value.IsArray()) {
            for (const auto& pair : headers->value.GetArray()) {
                // A header comes as an array of two strings, name then value; any other shape is
                // passed over, so the reads by index stay in range.
                if (pair.IsArray() && pair.Size() == 2 && pair[0].IsString() && pair[1].IsString())
                    request.headers.emplace_back(pair[0].GetString(), pair[1].GetString());
            }
        }
        found.push_back(std::move(request));
    }
    return found;
}

// Fetches the whole list on each call and filters it here by exact target. The entries can be
// moved out because the list is a temporary of this call.
std::vector<FakeGameServer::Request> FakeGameServer::requests(const std::string& target) const {
    std::vector<Request> found;
    for (auto& request : requests())
        if (request.target == target) found.push_back(std::move(request));
    return found;
}

// -1 marks a failed exchange, so a test can tell it from a server with 0 sessions.
int FakeGameServer::sessionCount() const {
    std::string reply;
    if (!control("GET", "/control/sessions", "", reply)) return -1;
    rapidjson::Document document;
    document.Parse(reply.c_str());
    return !document.HasParseError() && document.IsObject() ? intMember(document, "count") : -1;
}

// The loop lets an empty id through, as it has no characters to reject; the separate check below
// stops it before a request is made.
std::string FakeGameServer::sessionState(const std::string& sid) const {
    std::string reply;
    // Session ids are hex; anything else cannot name a session.
    for (char c : sid)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return {};
    if (sid.empty() || !control("GET", "/control/session?sid=" + sid, "", reply)) return {};
    return reply;
}

// A negative id gives an empty text without a request; otherwise the server's answer is returned
// unparsed.
std::string FakeGameServer::game(long long quizId) const {
    std::string reply;
    if (quizId < 0 || !control("GET", "/control/quiz?id=" + std::to_string(quizId), "", reply)) return {};
    return reply;
}

std::string FakeGameServer::reviseQuiz(long long quizId, int question, const std::string& key,
                                       const std::string& picture) {
    rapidjson::Document request(rapidjson::kObjectType);
    auto& allocator = request.GetAllocator();
    // The cast picks an exact RapidJSON constructor: where int64_t is long, a long long would
    // match several of them equally well and not compile.
    request.AddMember("idQuiz", rapidjson::Value(static_cast<int64_t>(quizId)), allocator);
    request.AddMember("question", question, allocator);
    // The allocator makes the document copy the characters. Both texts are read as C strings, so
    // they end at the first NUL.
    request.AddMember("key", rapidjson::Value(key.c_str(), allocator), allocator);
    request.AddMember("picture", rapidjson::Value(picture.c_str(), allocator), allocator);
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    request.Accept(writer);
    std::string reply;
    if (!control("POST", "/control/quiz", buffer.GetString(), reply)) return {};
    return reply;
}

std::string FakeGameServer::quizLogs(const std::string& sid) const {
    std::string reply;
    for (char c : sid)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return {};
    if (sid.empty() || !control("GET", "/control/quizlogs?sid=" + sid, "", reply)) return {};
    return reply;
}

// Checks that the settings are a JSON object, puts the session id in and sends the result. With
// sid "ab", {"a":1,"sid":"x"} goes out as {"a":1,"sid":"ab"}. Text that is not an object returns
// false without a request.
bool FakeGameServer::quizSettings(const std::string& sid, const std::string& settingsJson) {
    rapidjson::Document settings;
    settings.Parse(settingsJson.c_str());
    if (settings.HasParseError() || !settings.IsObject()) return false;
    // AddMember does not look for an existing name, so an id already in the settings is removed
    // first; otherwise the object would carry "sid" twice. Removing an absent member does nothing.
    settings.RemoveMember("sid");
    settings.AddMember("sid", rapidjson::Value(sid.c_str(), settings.GetAllocator()), settings.GetAllocator());
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    settings.Accept(writer);
    std::string reply;
    return control("POST", "/control/quizlogs/settings", buffer.GetString(), reply);
}

// Works as quizSettings() does: the sid argument takes the place of one inside the patch, and a
// patch that is not an object is refused before anything is sent.
bool FakeGameServer::patchSession(const std::string& sid, const std::string& patchJson) {
    rapidjson::Document patch;
    patch.Parse(patchJson.c_str());
    if (patch.HasParseError() || !patch.IsObject()) return false;
    patch.RemoveMember("sid");
    patch.AddMember("sid", rapidjson::Value(sid.c_str(), patch.GetAllocator()), patch.GetAllocator());
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    patch.Accept(writer);
    std::string reply;
    return control("POST", "/control/session", buffer.GetString(), reply);
}

// Tests the result before using the reply, because an error answer may have put its own text
// there.
std::string FakeGameServer::world() const {
    std::string reply;
    return control("GET", "/control/world", "", reply) ? reply : std::string();
}

bool FakeGameServer::verifyAccount(const std::string& email) {
    std::string reply;
    return control("POST", "/control/accounts/verify", "{\"email\":" + quote(email) + "}", reply);
}

bool FakeGameServer::setProfileKind(const std::string& kind) {
    std::string reply;
    return control("POST", "/control/profile-kind", "{\"kind\":" + quote(kind) + "}", reply);
}

// Sent as given, without the parse that quizSettings() makes, so malformed JSON is noticed only if
// the server refuses it.
bool FakeGameServer::matchingSettings(const std::string& settingsJson) {
    std::string reply;
    return control("POST", "/control/matching", settingsJson, reply);
}

bool FakeGameServer::homeFeed(const std::string& sid) {
    std::string reply;
    return control("POST", "/control/home-feed", "{\"sid\":" + quote(sid) + "}", reply);
}

// A count of 3 with odd set sends {"count":3,"odd":true}; the flag is spelled out because JSON
// needs the bare words true and false.
bool FakeGameServer::setDefaultAvatars(int count, bool odd) {
    std::string reply;
    return control("POST", "/control/default-avatars",
                   "{\"count\":" + std::to_string(count) + ",\"odd\":" + (odd ? "true" : "false") + "}", reply);
}

std::string FakeGameServer::socketUrl() const { return "wss://127.0.0.1:" + std::to_string(socketPort_); }

namespace {

bool parseObject(const std::string& text, rapidjson::Document& document) {
    document.Parse(text.c_str());
    return !document.HasParseError() && document.IsObject();
}

// The pointer refers into the caller's document and is valid only while that document lives
// unchanged. Null stands for a missing member as well as for one that is not an array.
const rapidjson::Value* arrayMember(const rapidjson::Value& object, const char* name) {
    auto found = object.FindMember(name);
    return found != object.MemberEnd() && found->value.IsArray() ? &found->value : nullptr;
}

}  // namespace

// Joins two answers by session id: the client list gives the id and the connected flag, the
// subscription list gives the user. Both exchanges must succeed or the result is empty. They are
// made one after the other, so a client that subscribes in between can appear in the second only.
std::vector<FakeGameServer::SocketClient> FakeGameServer::socketClients() const {
    std::vector<SocketClient> found;
    std::string clientsReply;
    std::string subscriptionsReply;
    rapidjson::Document clients;
    rapidjson::Document subscriptions;
    if (!control("GET", "/control/socket/clients", "", clientsReply) ||
        !control("GET", "/control/socket/subscriptions", "", subscriptionsReply) ||
        !parseObject(clientsReply, clients) || !parseObject(subscriptionsReply, subscriptions))
        return found;
    const rapidjson::Value* list = arrayMember(clients, "clients");
    const rapidjson::Value* subscribed = arrayMember(subscriptions, "subscriptions");
    if (!list) return found;
    for (const auto& item : list->GetArray()) {
        if (!item.IsObject()) continue;
        SocketClient client;
        client.sid = stringMember(item, "sid");
        auto connected = item.FindMember("connected");
        // Only a JSON true counts; a missing flag or a value such as 1 reads as not connected.
        client.connected = connected != item.MemberEnd() && connected->value.IsBool() && connected->value.GetBool();
        if (subscribed) {
            // The loop does not stop at a match, so with several subscriptions for one id the last
            // one names the user. A client without any keeps the default user.
            for (const auto& entry : subscribed->GetArray())
                if (entry.IsObject() && stringMember(entry, "sid") == client.sid) client.user = stringMember(entry, "user");
        }
        found.push_back(std::move(client));
    }
    return found;
}

// A failed exchange yields an empty client list and so counts as 0, the same as no connection.
size_t FakeGameServer::socketConnectedCount() const {
    size_t count = 0;
    for (const auto& client : socketClients()) count += client.connected ? 1 : 0;
    return count;
}

// Keeps the first argument of each "message" event, in the order of the reply. Other events, and
// messages whose first argument is missing or not a string, are left out.
std::vector<std::string> FakeGameServer::socketMessages() const {
    std::vector<std::string> texts;
    std::string reply;
    rapidjson::Document document;
    if (!control("GET", "/control/socket/received", "", reply) || !parseObject(reply, document)) return texts;
    const rapidjson::Value* list = arrayMember(document, "received");
    if (!list) return texts;
    for (const auto& item : list->GetArray()) {
        if (!item.IsObject() || stringMember(item, "event") != "message") continue;
        const rapidjson::Value* args = arrayMember(item, "args");
        if (args && !args->Empty() && (*args)[0].IsString()) texts.emplace_back((*args)[0].GetString());
    }
    return texts;
}

// Refused attempts are listed too, as the user paired with false. An attempt without a boolean
// "accepted" also counts as refused.
std::vector<std::pair<std::string, bool>> FakeGameServer::socketSubscriptionAttempts() const {
    std::vector<std::pair<std::string, bool>> attempts;
    std::string reply;
    rapidjson::Document document;
    if (!control("GET", "/control/socket/subscriptions", "", reply) || !parseObject(reply, document)) return attempts;
    const rapidjson::Value* list = arrayMember(document, "attempts");
    if (!list) return attempts;
    for (const auto& item : list->GetArray()) {
        if (!item.IsObject()) continue;
        auto accepted = item.FindMember("accepted");
        attempts.emplace_back(stringMember(item, "user"), accepted != item.MemberEnd() && accepted->value.IsBool() &&
                                                              accepted->value.GetBool());
    }
    return attempts;
}

// User and data are pasted in as JSON while the type is quoted here: user 7, type "x" and data {}
// send {"user":7,"type":"x","data":{}}. Returns the server's "sent" number, or -1 on failure, so 0
// means the exchange worked but nothing was reported as sent.
int FakeGameServer::feed(const std::string& userJson, const std::string& type, const std::string& dataJson) {
    std::string reply;
    rapidjson::Document document;
    const std::string body = "{\"user\":" + userJson + ",\"type\":" + quote(type) + ",\"data\":" + dataJson + "}";
    if (!control("POST", "/control/socket/feed", body, reply) || !parseObject(reply, document)) return -1;
    return intMember(document, "sent");
}

// The text travels as one quoted string, so it may hold quotes or JSON of its own without breaking
// the body.
int FakeGameServer::socketPush(const std::string& text) {
    std::string reply;
    rapidjson::Document document;
    if (!control("POST", "/control/socket/push", "{\"text\":" + quote(text) + "}", reply) ||
        !parseObject(reply, document))
        return -1;
    return intMember(document, "sent");
}

int FakeGameServer::socketClose() {
    std::string reply;
    rapidjson::Document document;
    if (!control("POST", "/control/socket/close", "{}", reply) || !parseObject(reply, document)) return -1;
    return intMember(document, "closed");
}

// Two resets in a row, the socket's and then its feed's. If the first fails the second is not
// tried, so after false the feed may still hold its old state.
bool FakeGameServer::socketReset() {
    std::string reply;
    return control("POST", "/control/socket/reset", "{}", reply) &&
           control("POST", "/control/socket/feed/reset", "{}", reply);
}

std::string FakeGameServer::categories(const std::string& sid) const {
    if (sid.empty() || sid.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return {};
    std::string reply;
    return control("GET", "/control/categories?sid=" + sid, "", reply) ? reply : std::string();
}

// Accepts a JSON array only and wraps it with the session id into one object. Anything else
// returns false before a request is made.
bool FakeGameServer::seedCategories(const std::string& sid, const std::string& categoriesJson) {
    rapidjson::Document seed;
    seed.SetObject();
    rapidjson::Document list;
    list.Parse(categoriesJson.c_str());
    if (list.HasParseError() || !list.IsArray()) return false;
    seed.AddMember("sid", rapidjson::Value(sid.c_str(), seed.GetAllocator()), seed.GetAllocator());
    // A deep copy into the seed's allocator, because the parsed list belongs to a different
    // document with its own memory.
    seed.AddMember("categories", rapidjson::Value(list, seed.GetAllocator()), seed.GetAllocator());
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    seed.Accept(writer);
    std::string reply;
    return control("POST", "/control/categories", buffer.GetString(), reply);
}

// The id is quoted as free text, while the answer is one of two fixed words that need no escaping;
// rosterAnswer() does the same.
bool FakeGameServer::rosterAcceptsAtOnce(const std::string& playerId, bool atOnce) {
    std::string reply;
    return control("POST", "/control/roster",
                   "{\"player\":" + quote(playerId) + ",\"accepts\":\"" + (atOnce ? "at-once" : "wait") + "\"}",
                   reply);
}

bool FakeGameServer::rosterAnswer(const std::string& playerId, bool accept) {
    std::string reply;
    return control("POST", "/control/roster/answer",
                   "{\"player\":" + quote(playerId) + ",\"answer\":\"" + (accept ? "accept" : "decline") + "\"}",
                   reply);
}

bool FakeGameServer::scriptRefreshFbCode(int code) {
    std::string reply;
    return control("POST", "/control/roster/refresh-code", "{\"code\":" + std::to_string(code) + "}", reply);
}

std::string FakeGameServer::roster() const {
    std::string reply;
    return control("GET", "/control/roster", "", reply) ? reply : std::string();
}

// An address with any other character, such as a plus sign, which a query may read as a space,
// gives an empty text without a request. So does an empty address.
std::string FakeGameServer::account(const std::string& email) const {
    // Plain addresses only: nothing that would need escaping in the query.
    for (char c : email)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '@' && c != '.' && c != '_' && c != '-') return {};
    std::string reply;
    if (email.empty() || !control("GET", "/control/accounts?email=" + email, "", reply)) return {};
    return reply;
}

}  // namespace testing_support
