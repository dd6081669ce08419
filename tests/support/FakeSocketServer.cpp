/*
 * Runs a Python socket server as a child process and drives it from a test. Starting passes the
 * options on the command line and reads one JSON ready line, which supplies the address, ports and
 * certificate file. After that, each query or command is a short HTTP exchange through control(),
 * with JSON bodies built and parsed by the small helpers at the top. Queries turn a failed
 * exchange into an empty list, and commands into -1 or false.
 */
#include "support/FakeSocketServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace testing_support {

namespace {

// One budget for a whole control exchange: connecting, sending and receiving share the same
// deadline.
constexpr auto kControlWait = std::chrono::seconds(15);

// The environment variable, when set, takes precedence over the script in the source tree.
std::string serverScript() {
    if (const char* path = std::getenv("ZV_FAKE_SOCKET_SERVER")) return path;
    return std::string(ZV_SOURCE_DIR) + "/tools/fake-server/socket_server.py";
}

// Gives a JSON string literal with its quotes and escapes, ready to be pasted into a body. Passing
// the size keeps embedded null characters.
std::string quote(const std::string& text) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.String(text.c_str(), static_cast<rapidjson::SizeType>(text.size()));
    return std::string(buffer.GetString(), buffer.GetSize());
}

std::string write(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

// A missing member, one of another type, or a value that is no object all give an empty string, so
// callers can read server JSON without checking it first.
std::string stringMember(const rapidjson::Value& object, const char* name) {
    if (!object.IsObject()) return {};
    auto found = object.FindMember(name);
    if (found == object.MemberEnd() || !found->value.IsString()) return {};
    return std::string(found->value.GetString(), found->value.GetStringLength());
}

// IsInt also rejects fractions and numbers beyond 32 bits, which then give `otherwise`.
int intMember(const rapidjson::Value& object, const char* name, int otherwise = 0) {
    if (!object.IsObject()) return otherwise;
    auto found = object.FindMember(name);
    return found != object.MemberEnd() && found->value.IsInt() ? found->value.GetInt() : otherwise;
}

bool boolMember(const rapidjson::Value& object, const char* name) {
    if (!object.IsObject()) return false;
    auto found = object.FindMember(name);
    return found != object.MemberEnd() && found->value.IsBool() && found->value.GetBool();
}

// Default stream formatting drops trailing zeros: 25.0 becomes "25" and 0.5 stays "0.5".
std::string number(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// Waits for `events` on `fd` until `deadline`; false on time-out or error.
bool waitFd(int fd, short events, std::chrono::steady_clock::time_point deadline) {
    while (true) {
        // Worked out again on each round, so a wait interrupted by a signal goes on with the time
        // left instead of starting over. Less than a millisecond rounds down to 0 and counts as
        // timed out.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd waiting{fd, events, 0};
        const int polled = poll(&waiting, 1, static_cast<int>(left.count()));
        if (polled < 0 && errno == EINTR) continue;
        // A positive count also covers POLLERR and POLLHUP; the caller's next socket call brings
        // out the actual error.
        return polled > 0;
    }
}

}  // namespace

FakeSocketServer::FakeSocketServer() : FakeSocketServer(Options()) {}

FakeSocketServer::FakeSocketServer(const Options& options) {
    if (!start(options)) {
        // The log is added before stopping, so the message carries what the server wrote up to the
        // failure. Stopping also ends a child that did start but sent an unusable ready line.
        startError_ += "\n--- server log:\n" + log();
        stop();
    }
}

FakeSocketServer::~FakeSocketServer() { stop(); }

bool FakeSocketServer::start(const Options& options) {
    // Port 0 leaves the choice of both ports to the server side; the real numbers come back in the
    // ready line.
    std::vector<std::string> args = {serverScript(),
                                     "--port",
                                     "0",
                                     "--control-port",
                                     "0",
                                     "--ping-interval",
                                     number(options.pingInterval),
                                     "--ping-timeout",
                                     number(options.pingTimeout)};
    if (options.tls) {
        args.push_back("--tls-dir");
        args.push_back(dir_.path() + "tls");
    }
    std::string line;
    if (!process_.start("the fake socket server", args, dir_.file("server.log"), line, startError_)) return false;

    rapidjson::Document ready;
    // The ready line is the only source of the address and ports, so anything but a JSON object
    // counts as a failed start.
    ready.Parse(line.c_str());
    if (ready.HasParseError() || !ready.IsObject()) {
        startError_ = "the ready line is not JSON: " + line;
        return false;
    }
    address_ = stringMember(ready, "address");
    certFile_ = stringMember(ready, "certFile");
    controlPort_ = intMember(ready, "controlPort");
    secure_ = boolMember(ready, "secure");
    const int port = intMember(ready, "port");
    // A missing or mistyped member was read as 0 or empty above, so this one test catches both.
    // The certificate file is required only when TLS was asked for.
    if (port <= 0 || controlPort_ <= 0 || address_.empty() || (options.tls && certFile_.empty())) {
        startError_ = "the ready line lacks ports or files: " + line;
        return false;
    }
    // Set last, so a start that fails one of these checks does not publish a port.
    port_ = port;
    return true;
}

bool FakeSocketServer::stop() {
    port_ = 0;
    return process_.stop();
}

std::string FakeSocketServer::url(const std::string& path) const {
    // The scheme follows what the server reported in its ready line, not the option that was
    // passed.
    return (secure_ ? "wss://" : "ws://") + address_ + path;
}

std::string FakeSocketServer::v3Url(const std::string& faults) const {
    // With no faults the query is left out altogether; otherwise the text is appended as it is,
    // without URL escaping.
    return url("/v3") + (faults.empty() ? std::string() : "?fault=" + faults);
}

std::string FakeSocketServer::log() const {
    std::ifstream in(dir_.file("server.log"));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One HTTP/1.1 exchange with the control port ("Connection: close"), over a
// plain socket so that the harness needs no HTTP library.
bool FakeSocketServer::control(const std::string& method, const std::string& path, const std::string& body,
                               std::string& reply) const {
    if (controlPort_ <= 0) return false;
    const auto deadline = std::chrono::steady_clock::now() + kControlWait;
    // Non-blocking, so that no single call can outlast the deadline; each wait goes through waitFd
    // instead.
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(static_cast<uint16_t>(controlPort_));
    target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = true;
    if (connect(fd, reinterpret_cast<sockaddr*>(&target), sizeof target) != 0) {
        // A non-blocking connect normally reports EINPROGRESS. Becoming writable only means that
        // the attempt has ended, so SO_ERROR must be read to learn whether it succeeded.
        ok = errno == EINPROGRESS && waitFd(fd, POLLOUT, deadline);
        int error = 0;
        socklen_t length = sizeof error;
        if (ok) ok = getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
    }
    std::string request = method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
    if (!body.empty()) request += "Content-Type: application/json\r\n";
    // The length is sent even when it is 0, so the server knows where the request ends.
    request += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    size_t sent = 0;
    while (ok && sent < request.size()) {
        // A send may take only part of the request, hence the running offset. MSG_NOSIGNAL turns a
        // connection closed by the server into an error instead of a SIGPIPE that would kill the
        // test process.
        const ssize_t wrote = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (wrote > 0) {
            sent += static_cast<size_t>(wrote);
        } else if (wrote < 0 && (errno == EAGAIN || errno == EINTR)) {
            ok = waitFd(fd, POLLOUT, deadline);
        } else {
            ok = false;
        }
    }
    std::string response;
    while (ok) {
        char buffer[4096];
        const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
        if (got > 0) {
            response.append(buffer, static_cast<size_t>(got));
        } else if (got == 0) {
            // The request asked for "Connection: close", so the end of the stream marks the end of
            // the response and Content-Length need not be parsed.
            break;
        } else if (errno == EAGAIN || errno == EINTR) {
            ok = waitFd(fd, POLLIN, deadline);
        } else {
            ok = false;
        }
    }
    // Every path after the socket was created comes through here, so the descriptor is closed on
    // failure too.
    close(fd);
    if (!ok) return false;
    const size_t headerEnd = response.find("\r\n\r\n");
    // "HTTP/1.1 " fills positions 0 to 8, so the status code is at 9 to 11. A response without the
    // blank line was cut off within its headers.
    if (response.compare(0, 9, "HTTP/1.1 ") != 0 || headerEnd == std::string::npos) return false;
    if (response.compare(9, 3, "200") != 0) return false;
    // Skips the four characters of the blank line. `reply` is written only on success; any status
    // but 200 leaves it untouched.
    reply = response.substr(headerEnd + 4);
    return true;
}

std::vector<FakeSocketServer::Client> FakeSocketServer::clients() const {
    std::vector<Client> result;
    std::string reply;
    // An exchange that fails gives the same empty list as a server without clients.
    if (!control("GET", "/control/socket/clients", std::string(), reply)) return result;
    rapidjson::Document document;
    document.Parse(reply.c_str(), reply.size());
    if (document.HasParseError() || !document.IsObject() || !document.HasMember("clients") ||
        !document["clients"].IsArray())
        return result;
    for (const auto& entry : document["clients"].GetArray()) {
        Client client;
        client.sid = stringMember(entry, "sid");
        client.variant = stringMember(entry, "variant");
        client.connected = boolMember(entry, "connected");
        client.pings = intMember(entry, "pings");
        client.pongs = intMember(entry, "pongs");
        client.silenced = boolMember(entry, "silenced");
        result.push_back(client);
    }
    return result;
}

size_t FakeSocketServer::connectedCount() const {
    size_t count = 0;
    for (const auto& client : clients())
        if (client.connected) ++count;
    return count;
}

std::vector<FakeSocketServer::Received> FakeSocketServer::received() const {
    std::vector<Received> result;
    std::string reply;
    if (!control("GET", "/control/socket/received", std::string(), reply)) return result;
    rapidjson::Document document;
    document.Parse(reply.c_str(), reply.size());
    if (document.HasParseError() || !document.IsObject() || !document.HasMember("received") ||
        !document["received"].IsArray())
        return result;
    for (const auto& entry : document["received"].GetArray()) {
        Received item;
        item.sid = stringMember(entry, "sid");
        item.variant = stringMember(entry, "variant");
        item.event = stringMember(entry, "event");
        if (entry.IsObject() && entry.HasMember("args") && entry["args"].IsArray()) {
            // Each argument is kept as JSON text, while `text` holds the first one decoded if it
            // is a string. For ["hi", 7], args is "\"hi\"" and "7", text is hi and textIsString is
            // true.
            for (const auto& argument : entry["args"].GetArray()) item.args.push_back(write(argument));
            const auto& args = entry["args"];
            if (!args.Empty() && args[0].IsString()) {
                item.text.assign(args[0].GetString(), args[0].GetStringLength());
                item.textIsString = true;
            }
        }
        result.push_back(item);
    }
    return result;
}

std::vector<std::string> FakeSocketServer::messages() const {
    std::vector<std::string> texts;
    // Messages whose first argument is not a string are left out here, though received() still
    // lists them.
    for (const auto& item : received())
        if (item.event == "message" && item.textIsString) texts.push_back(item.text);
    return texts;
}

int FakeSocketServer::countReply(const std::string& path, const std::string& body, const char* member) {
    std::string reply;
    // A failed exchange, invalid JSON and a missing or non-integer member all give -1, so 0
    // remains a real count from the server.
    if (!control("POST", path, body, reply)) return -1;
    rapidjson::Document document;
    document.Parse(reply.c_str(), reply.size());
    if (document.HasParseError()) return -1;
    return intMember(document, member, -1);
}

int FakeSocketServer::push(const std::string& text, const std::string& sid, const std::string& event) {
    // For the text hi and the event message this builds {"text": "hi", "event": "message"}. The
    // "sid" member is added only when a client is named.
    std::string body = "{\"text\": " + quote(text) + ", \"event\": " + quote(event);
    if (!sid.empty()) body += ", \"sid\": " + quote(sid);
    body += "}";
    return countReply("/control/socket/push", body, "sent");
}

int FakeSocketServer::closeClients(const std::string& sid) {
    // With no sid the body is an empty object, which names no client.
    return countReply("/control/socket/close", sid.empty() ? "{}" : "{\"sid\": " + quote(sid) + "}", "closed");
}

int FakeSocketServer::silence(const std::string& sid) {
    return countReply("/control/socket/silence", sid.empty() ? "{}" : "{\"sid\": " + quote(sid) + "}", "silenced");
}

bool FakeSocketServer::greet(const std::string& text) {
    // Both -1 for a failed exchange and a count of 0 become false.
    return countReply("/control/socket/greet", "{\"text\": " + quote(text) + "}", "greetings") > 0;
}

bool FakeSocketServer::reset() {
    std::string reply;
    // Success is judged by the 200 status alone; the reply's content is ignored.
    return control("POST", "/control/socket/reset", "{}", reply);
}

}  // namespace testing_support
