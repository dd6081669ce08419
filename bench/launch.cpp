// The desktop host's launch of a returning player (60 frames a second,
// headless) against the local fake game server, from its start to the begin
// of its first screen's transition, measured by the host itself; against a
// plain libcurl client replaying the server's record of that launch in the
// chain's stages: the service descriptions in parallel, the session check,
// the quiz logs with the push token, then the seven loads with their
// pictures and the category log in parallel; one TLS-verified connection
// per request, as the game's client opens them. Alternating rounds; prints
// both medians, their ratio and the host's resident memory at home.

#include "support/FakeGameServer.h"
#include "support/TempDir.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <strings.h>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Request = testing_support::FakeGameServer::Request;

// Enough rounds for a steady median on a machine doing other work too.
constexpr int kRounds = 15;

struct HostRun {
    bool ok = false;
    double begunMs = 0;
    long residentKb = 0;
    std::string output;
};

HostRun runHost(const testing_support::FakeGameServer& server, const std::string& folder) {
    const std::string command = "timeout 90 " + std::string(ZV_BUILD_DIR) + "/desktop/zevolant --headless --writable " +
                                folder + " --server " + server.address() + " --ca-file " + server.caFile() +
                                " 2>/dev/null";
    HostRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) run.output += buffer.data();
    const int status = pclose(pipe);
    std::smatch match;
    static const std::regex report(
        R"(first screen (\w+) after \d+ ms \(its transition began after (\d+) ms\), resident memory (\d+) kB)");
    if (status == 0 && std::regex_search(run.output, match, report) && match[1] == "HomeScreenState") {
        run.ok = true;
        run.begunMs = std::stod(match[2]);
        run.residentKb = std::stol(match[3]);
    }
    return run;
}

bool isLoad(const Request& request) {
    static const std::vector<std::string> loads = {
        "Auth.getMyProfile",      "Friends.getFriendList",         "Tips.getTips",
        "GameWithFriend.getCurrentGames", "GameWithFriend.getTopicPictures", "Auth.getDefaultAvatars",
        "Purchases.getProductList", "Game.setCategoriesPreferences",
    };
    return std::find(loads.begin(), loads.end(), request.target) != loads.end() ||
           request.path.rfind("/pictures/", 0) == 0;
}

// The launch's requests in the chain's four stages, up to the first request
// the game makes once start-up has ended.
std::vector<std::vector<Request>> stages(const std::vector<Request>& record) {
    std::vector<std::vector<Request>> split(4);
    for (const Request& request : record) {
        const std::string& target = request.target;
        if (target == "Logging.saveMixedTiming" || target == "Game.getMatchedOpponents" ||
            target == "Game.getWinLoseImages")
            break;
        if (request.path.rfind("/spec/", 0) == 0) {
            split[0].push_back(request);
        } else if (target == "Auth.checkSession" || target == "Auth.createSession") {
            split[1].push_back(request);
        } else if (target == "Game.sendQuizLogs" || target == "Auth.saveDeviceToken") {
            split[2].push_back(request);
        } else if (isLoad(request)) {
            split[3].push_back(request);
        }
    }
    return split;
}

size_t discard(char*, size_t size, size_t count, void*) { return size * count; }

// One stage: every request at once, each on a connection of its own.
bool replayStage(const std::vector<Request>& stage, const testing_support::FakeGameServer& server) {
    CURLM* multi = curl_multi_init();
    std::vector<CURL*> handles;
    std::vector<curl_slist*> headerLists;
    for (const Request& request : stage) {
        CURL* easy = curl_easy_init();
        curl_easy_setopt(easy, CURLOPT_URL, server.url(request.path).c_str());
        curl_easy_setopt(easy, CURLOPT_CAINFO, server.caFile().c_str());
        curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
        curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(easy, CURLOPT_NOPROXY, "*");
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, discard);
        curl_slist* headers = nullptr;
        for (const auto& [name, value] : request.headers)
            if (strcasecmp(name.c_str(), "Content-Type") == 0) headers = curl_slist_append(headers, (name + ": " + value).c_str());
        if (request.method == "POST") {
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
            curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
        }
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        headerLists.push_back(headers);
        curl_multi_add_handle(multi, easy);
        handles.push_back(easy);
    }
    int running = 0;
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    do {
        curl_multi_perform(multi, &running);
        if (running) curl_multi_poll(multi, nullptr, 0, 100, nullptr);
    } while (running && Clock::now() < deadline);
    bool ok = running == 0;
    for (CURL* easy : handles) {
        long code = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
        ok = ok && code >= 200 && code < 300;
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
    }
    for (curl_slist* headers : headerLists) curl_slist_free_all(headers);
    curl_multi_cleanup(multi);
    return ok;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    testing_support::FakeGameServer server({"--profile-kind", "authorised"});
    if (!server.isRunning()) {
        std::fprintf(stderr, "bench_launch: the fake game server did not start: %s\n", server.startError().c_str());
        return 1;
    }
    testing_support::TempDir folder;
    // The first run makes the session; every later one is a returning player.
    if (!runHost(server, folder.path()).ok && server.count("Auth.createSession") == 0) {
        std::fprintf(stderr, "bench_launch: the host did not launch\n");
        return 1;
    }
    server.reset();
    const HostRun recorded = runHost(server, folder.path());
    if (!recorded.ok) {
        std::fprintf(stderr, "bench_launch: the returning launch did not reach home:\n%s", recorded.output.c_str());
        return 1;
    }
    const std::vector<std::vector<Request>> plan = stages(server.requests());
    size_t requests = 0;
    for (const auto& stage : plan) requests += stage.size();

    std::vector<double> host;
    std::vector<double> peer;
    long residentKb = recorded.residentKb;
    for (int round = 0; round < kRounds; ++round) {
        const HostRun run = runHost(server, folder.path());
        if (!run.ok) {
            std::fprintf(stderr, "bench_launch: round %d: the host did not reach home\n", round + 1);
            return 1;
        }
        host.push_back(run.begunMs);
        residentKb = run.residentKb;

        const auto start = Clock::now();
        for (const auto& stage : plan) {
            if (!replayStage(stage, server)) {
                std::fprintf(stderr, "bench_launch: round %d: the replay failed\n", round + 1);
                return 1;
            }
        }
        peer.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    const double hostMedian = median(host);
    const double peerMedian = median(peer);
    std::printf("bench_launch: %zu requests (%zu descriptions, %zu session, %zu logs, %zu loads and pictures), %d "
                "alternating rounds\n",
                requests, plan[0].size(), plan[1].size(), plan[2].size(), plan[3].size(), kRounds);
    std::printf("bench_launch: host to its first screen's transition: median %.0f ms\n", hostMedian);
    std::printf("bench_launch: libcurl replay of the launch's requests: median %.0f ms\n", peerMedian);
    std::printf("bench_launch: ratio host / replay: %.2fx (target <= 1.15x)\n", hostMedian / peerMedian);
    std::printf("bench_launch: host resident memory at home: %ld kB\n", residentKb);
    curl_global_cleanup();
    return 0;
}
