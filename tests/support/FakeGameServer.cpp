#include "support/FakeGameServer.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <poll.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <strings.h>
#include <thread>

namespace testing_support {

namespace {

constexpr const char* kPython = "/usr/bin/python3";
// Python's start, the key generation and the bind take well under a second;
// a loaded machine running sanitizer builds in parallel gets ample room.
constexpr auto kReadyWait = std::chrono::seconds(30);
constexpr auto kStopWait = std::chrono::seconds(5);
constexpr long kControlTimeoutSeconds = 15;

std::string serverScript() {
    if (const char* path = std::getenv("ZV_FAKE_SERVER")) return path;
    return std::string(ZV_SOURCE_DIR) + "/tools/fake-server/server.py";
}

std::string quote(const std::string& text) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.String(text.c_str(), static_cast<rapidjson::SizeType>(text.size()));
    return buffer.GetString();
}

size_t appendBody(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

std::string stringMember(const rapidjson::Value& object, const char* name) {
    auto found = object.FindMember(name);
    if (found == object.MemberEnd()) return {};
    if (found->value.IsString()) return found->value.GetString();
    if (found->value.IsInt()) return std::to_string(found->value.GetInt());
    return {};
}

int intMember(const rapidjson::Value& object, const char* name) {
    auto found = object.FindMember(name);
    return found != object.MemberEnd() && found->value.IsInt() ? found->value.GetInt() : 0;
}

}  // namespace

std::string FakeGameServer::Request::header(const std::string& name) const {
    for (const auto& [key, value] : headers)
        if (strcasecmp(key.c_str(), name.c_str()) == 0) return value;
    return {};
}

FakeGameServer::FakeGameServer(std::vector<std::string> extraArgs) {
    if (!start(extraArgs)) {
        startError_ += "\n--- server log:\n" + log();
        stop();
    }
}

FakeGameServer::~FakeGameServer() { stop(); }

bool FakeGameServer::start(const std::vector<std::string>& extraArgs) {
    // Everything the child needs is built before fork: after it only
    // async-signal-safe calls are allowed.
    std::vector<std::string> args = {kPython, serverScript(), "--cert-dir", dir_.path() + "certs"};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const std::string logPath = dir_.file("server.log");

    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) {
        startError_ = "pipe failed";
        return false;
    }
    const int logFd = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int nullFd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    const pid_t parent = getpid();
    pid_ = logFd >= 0 && nullFd >= 0 ? fork() : -1;
    if (pid_ == 0) {
        dup2(nullFd, 0);
        dup2(out[1], 1);
        dup2(logFd, 2);
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) _exit(126);
        execv(kPython, argv.data());
        _exit(127);
    }
    close(out[1]);
    if (logFd >= 0) close(logFd);
    if (nullFd >= 0) close(nullFd);
    if (pid_ < 0) {
        close(out[0]);
        startError_ = "cannot start " + std::string(kPython);
        return false;
    }

    std::string line;
    const bool gotLine = readReadyLine(out[0], line);
    close(out[0]);
    if (!gotLine) return false;

    rapidjson::Document ready;
    ready.Parse(line.c_str());
    if (ready.HasParseError() || !ready.IsObject()) {
        startError_ = "the ready line is not JSON: " + line;
        return false;
    }
    address_ = stringMember(ready, "address");
    caFile_ = stringMember(ready, "caFile");
    controlPort_ = intMember(ready, "controlPort");
    const int port = intMember(ready, "port");
    if (port <= 0 || controlPort_ <= 0 || address_.empty() || caFile_.empty()) {
        startError_ = "the ready line lacks ports or files: " + line;
        return false;
    }
    port_ = port;
    return true;
}

bool FakeGameServer::readReadyLine(int fd, std::string& line) {
    const auto deadline = std::chrono::steady_clock::now() + kReadyWait;
    while (line.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            startError_ = "no ready line from the fake server in time";
            return false;
        }
        pollfd waiting{fd, POLLIN, 0};
        const int polled = poll(&waiting, 1, static_cast<int>(left.count()));
        if (polled < 0 && errno == EINTR) continue;
        if (polled <= 0) continue;
        char buffer[512];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            startError_ = "the fake server ended before it was ready";
            return false;
        }
        line.append(buffer, static_cast<size_t>(got));
    }
    line.resize(line.find('\n'));
    return true;
}

bool FakeGameServer::stop() {
    if (pid_ <= 0) return false;
    const pid_t pid = pid_;
    pid_ = -1;
    port_ = 0;
    kill(pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + kStopWait;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (done < 0 && errno != EINTR) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return false;
}

std::string FakeGameServer::url(const std::string& path) const { return "https://" + address_ + path; }

std::string FakeGameServer::log() const {
    std::ifstream in(dir_.file("server.log"));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool FakeGameServer::control(const std::string& method, const std::string& path, const std::string& body,
                             std::string& reply) const {
    if (controlPort_ <= 0) return false;
    CURL* curl = curl_easy_init();
    if (!curl) return false;
    const std::string target = "http://127.0.0.1:" + std::to_string(controlPort_) + path;
    curl_easy_setopt(curl, CURLOPT_URL, target.c_str());
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, kControlTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
    curl_slist* headers = nullptr;
    if (method == "POST") {
        headers = curl_slist_append(headers, "Content-Type: application/json");
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    }
    long status = 0;
    const bool performed = curl_easy_perform(curl) == CURLE_OK;
    if (performed) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return performed && status == 200;
}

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

bool FakeGameServer::replyResult(const std::string& target, const std::string& resultJson, int times) {
    return script(scriptJson(target, "\"result\":" + resultJson, times));
}

bool FakeGameServer::replyBody(const std::string& target, const std::string& bodyJson, int status, int times) {
    return script(scriptJson(target, "\"status\":" + std::to_string(status) + ",\"body\":" + bodyJson, times));
}

bool FakeGameServer::replyRaw(const std::string& target, const std::string& text, int status, int times) {
    return script(scriptJson(target, "\"status\":" + std::to_string(status) + ",\"raw\":" + quote(text), times));
}

bool FakeGameServer::replyStatus(const std::string& target, int status, int times) {
    return script(scriptJson(target, "\"status\":" + std::to_string(status), times));
}

bool FakeGameServer::delay(const std::string& target, double seconds, int times) {
    std::ostringstream members;
    members << "\"delay\":" << seconds;
    return script(scriptJson(target, members.str(), times));
}

bool FakeGameServer::drop(const std::string& target, int times) {
    return script(scriptJson(target, "\"drop\":true", times));
}

bool FakeGameServer::reset(bool sessions) {
    std::string reply;
    return control("POST", "/control/reset", sessions ? "{\"sessions\":true}" : "{}", reply);
}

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
                if (pair.IsArray() && pair.Size() == 2 && pair[0].IsString() && pair[1].IsString())
                    request.headers.emplace_back(pair[0].GetString(), pair[1].GetString());
            }
        }
        found.push_back(std::move(request));
    }
    return found;
}

std::vector<FakeGameServer::Request> FakeGameServer::requests(const std::string& target) const {
    std::vector<Request> found;
    for (auto& request : requests())
        if (request.target == target) found.push_back(std::move(request));
    return found;
}

int FakeGameServer::sessionCount() const {
    std::string reply;
    if (!control("GET", "/control/sessions", "", reply)) return -1;
    rapidjson::Document document;
    document.Parse(reply.c_str());
    return !document.HasParseError() && document.IsObject() ? intMember(document, "count") : -1;
}

}  // namespace testing_support
