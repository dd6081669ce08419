// The desktop window on home while the machine is busy: the built host,
// with a window (under `xvfb-run -a` when no display is set), launches a
// returning player against the local fake game server and reports its
// frame rate over 10 s of home (--frame-report), while one busy-spinning
// thread per core keeps every core loaded. Alternating rounds of the host
// as it is (its drawing threads, partial redraw) and the peer: the same
// host drawing on one thread (--render-threads 1). Prints each run's frames
// a second and late frames, and the share of frames due that were shown on
// time for both; target at least 0.98 for ours (about 60 a second).

#include "support/FakeGameServer.h"
#include "support/TempDir.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRounds = 3;
constexpr double kReportSeconds = 10;
// A spinner stops by itself after this long, whatever happens to the bench.
constexpr auto kLongestSpin = std::chrono::seconds(120);

// One thread per core spinning at normal priority until stopped.
class BusyMachine {
public:
    BusyMachine() {
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        const auto deadline = Clock::now() + kLongestSpin;
        for (unsigned i = 0; i < cores; ++i)
            spinners_.emplace_back([this, deadline] {
                volatile uint64_t sink = 0;
                while (!stop_.load(std::memory_order_relaxed) && Clock::now() < deadline)
                    for (int k = 0; k < 100000; ++k) sink = sink + static_cast<uint64_t>(k);
            });
    }
    ~BusyMachine() {
        stop_ = true;
        for (std::thread& spinner : spinners_) spinner.join();
    }
    BusyMachine(const BusyMachine&) = delete;
    BusyMachine& operator=(const BusyMachine&) = delete;
    size_t size() const { return spinners_.size(); }

private:
    std::atomic<bool> stop_{false};
    std::vector<std::thread> spinners_;
};

struct Run {
    bool ok = false;
    double seconds = 0;
    long due = 0, shown = 0, late = 0, frames = 0;
    double medianMs = 0, p95Ms = 0, mostMs = 0;
    std::string windowLine;  // what the window did, as the host says
    std::string output;
};

std::string host() { return std::string(ZV_BUILD_DIR) + "/desktop/zevolant"; }

std::string capture(const std::string& command, int& status) {
    std::string output;
    status = -1;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return output;
    std::array<char, 4096> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
    status = pclose(pipe);
    return output;
}

std::string launchArguments(const testing_support::FakeGameServer& server, const std::string& folder) {
    return " --writable " + folder + " --server " + server.address() + " --ca-file " + server.caFile();
}

Run runWindow(const std::string& display, const testing_support::FakeGameServer& server, const std::string& folder,
              const std::string& extra) {
    const std::string command = "timeout 120 " + display + host() + launchArguments(server, folder) +
                                " --frame-report " + std::to_string(kReportSeconds) + extra + " 2>/dev/null";
    Run run;
    int status = 0;
    run.output = capture(command, status);
    std::smatch match;
    static const std::regex report(
        R"(frame report over ([\d.]+) s: (\d+) frames due, (\d+) shown on time, (\d+) late, (\d+) frames\s+)"
        R"(zevolant: frame work: median ([\d.]+) ms, 95th percentile ([\d.]+) ms, most ([\d.]+) ms)");
    if (status == 0 && run.output.find("first screen HomeScreenState") != std::string::npos &&
        std::regex_search(run.output, match, report)) {
        run.ok = true;
        run.seconds = std::stod(match[1]);
        run.due = std::stol(match[2]);
        run.shown = std::stol(match[3]);
        run.late = std::stol(match[4]);
        run.frames = std::stol(match[5]);
        run.medianMs = std::stod(match[6]);
        run.p95Ms = std::stod(match[7]);
        run.mostMs = std::stod(match[8]);
        static const std::regex window(R"(zevolant: window: ([^\n]*))");
        if (std::regex_search(run.output, match, window)) run.windowLine = match[1];
    }
    return run;
}

bool onPath(const char* program) {
    const char* path = std::getenv("PATH");
    std::string paths = path ? path : "/usr/bin:/bin";
    size_t begin = 0;
    while (begin <= paths.size()) {
        const size_t end = std::min(paths.find(':', begin), paths.size());
        const std::string file = paths.substr(begin, end - begin) + "/" + program;
        if (access(file.c_str(), X_OK) == 0) return true;
        begin = end + 1;
    }
    return false;
}

struct Totals {
    long due = 0, shown = 0;
    double ratio() const { return due > 0 ? static_cast<double>(shown) / static_cast<double>(due) : 0; }
};

}  // namespace

int main() {
    const char* display = std::getenv("DISPLAY");
    std::string prefix;
    if (!display || !*display) {
        if (!onPath("xvfb-run")) {
            std::printf("bench_window: no DISPLAY and no xvfb-run: cannot measure the window\n");
            return 0;
        }
        prefix = "xvfb-run -a ";
    }
    testing_support::FakeGameServer server({"--profile-kind", "authorised"});
    if (!server.isRunning()) {
        std::fprintf(stderr, "bench_window: the fake game server did not start: %s\n", server.startError().c_str());
        return 1;
    }
    testing_support::TempDir folder;
    // The first launch makes the session; every later one is a returning player.
    int status = 0;
    capture("timeout 90 " + host() + " --headless" + launchArguments(server, folder.path()) + " 2>&1", status);
    if (server.count("Auth.createSession") == 0) {
        std::fprintf(stderr, "bench_window: the host did not launch\n");
        return 1;
    }

    struct Side {
        const char* name;
        std::string extra;
        Totals totals;
    };
    std::array<Side, 2> sides = {Side{"ours", "", {}}, Side{"peer, one thread", " --render-threads 1", {}}};
    unsigned cores = 0;
    for (int round = 0; round < kRounds; ++round) {
        for (Side& side : sides) {
            Run run;
            {
                BusyMachine busy;
                cores = static_cast<unsigned>(busy.size());
                run = runWindow(prefix, server, folder.path(), side.extra);
            }
            if (!run.ok) {
                std::fprintf(stderr, "bench_window: round %d (%s): no frame report on home:\n%s", round + 1, side.name,
                             run.output.c_str());
                return 1;
            }
            if (run.windowLine.empty()) {
                std::printf("bench_window: the host opened no window on the display: cannot measure the window\n");
                return 0;
            }
            side.totals.due += run.due;
            side.totals.shown += run.shown;
            std::printf("bench_window: round %d %-16s %5.1f frames a second shown on time, %ld late of %ld due "
                        "(%ld frames in %.1f s), work median %.2f ms, 95th percentile %.2f ms, most %.1f ms\n",
                        round + 1, side.name, static_cast<double>(run.shown) / run.seconds, run.late, run.due,
                        run.frames, run.seconds, run.medianMs, run.p95Ms, run.mostMs);
            if (!run.windowLine.empty()) std::printf("bench_window:         window: %s\n", run.windowLine.c_str());
            std::fflush(stdout);
        }
    }
    const Totals& ours = sides[0].totals;
    const Totals& peer = sides[1].totals;
    std::printf("bench_window: %d alternating rounds of %.0f s on home, %u busy threads, window %s\n", kRounds,
                kReportSeconds, cores, prefix.empty() ? "on $DISPLAY" : "under xvfb-run");
    std::printf("bench_window: ratio frames shown / frames due: %.3f (target >= 0.98) %s\n", ours.ratio(),
                ours.ratio() >= 0.98 ? "met" : "MISSED");
    std::printf("bench_window: ratio frames shown / frames due, one thread: %.3f\n", peer.ratio());
    return 0;
}
