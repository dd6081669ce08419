// Synchronous publish on the event bus to 1, 10 and 100 handlers, against a
// plain loop calling the same std::function objects with one prebuilt event,
// in one run. The log line of each publish goes to a null sink and the crash
// report half is not initialised, as before start-up. Ends with the cost per
// handler call of both and their ratio.

#include "core/EventBus.h"
#include "core/ZVLog.h"
#include "engine/Log.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

const std::string kName = "question.player_answered";

struct Handlers {
    explicit Handlers(int count) {
        for (int i = 0; i < count; ++i) {
            functions.push_back([this](const zv::Event& e) { sum += e.getName().size(); });
        }
    }
    std::vector<zv::Observer::Handler> functions;
    size_t sum = 0;
};

void BM_PlainLoop(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Handlers handlers(count);
    const zv::Event event(kName);
    for (auto _ : state) {
        for (const auto& handler : handlers.functions) handler(event);
        benchmark::DoNotOptimize(handlers.sum);
    }
    state.counters["ns_per_handler"] = benchmark::Counter(
        static_cast<double>(state.iterations() * count), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Publish(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    zv::EventBus::resetForTesting();
    zv::EventBus& bus = *zv::EventBus::instance();
    Handlers handlers(count);
    for (const auto& handler : handlers.functions) bus.subscribe(kName, handler);
    // Other names on the bus, as in the game.
    for (int i = 0; i < 60; ++i) bus.subscribe("other.event." + std::to_string(i), [](const zv::Event&) {});
    for (auto _ : state) {
        bus.publish(kName);
        benchmark::DoNotOptimize(handlers.sum);
    }
    if (handlers.sum != static_cast<size_t>(state.iterations()) * count * kName.size()) {
        state.SkipWithError("handlers were not all called");
    }
    state.counters["ns_per_handler"] = benchmark::Counter(
        static_cast<double>(state.iterations() * count), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The publish's own log line alone, to tell the bus's cost from the log's.
void BM_LogLine(benchmark::State& state) {
    for (auto _ : state) ZV_LOG("--- publishing sync event '%s'", kName.c_str());
}

BENCHMARK(BM_LogLine)->Repetitions(5)->MinTime(0.2);
BENCHMARK(BM_PlainLoop)->Arg(1)->Arg(10)->Arg(100)->Repetitions(5)->MinTime(0.2);
BENCHMARK(BM_Publish)->Arg(1)->Arg(10)->Arg(100)->Repetitions(5)->MinTime(0.2);

// Console output as usual, keeping the median cost per handler call.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median") continue;
            const auto perHandler = run.counters.find("ns_per_handler");
            if (perHandler == run.counters.end()) {
                logLine = run.GetAdjustedCPUTime() * 1e-9;
                continue;
            }
            // function_name/arg -> seconds per handler call
            medians[run.run_name.function_name][run.run_name.args] = perHandler->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, std::map<std::string, double>> medians;
    double logLine = 0;  // seconds
};

}  // namespace

int main(int argc, char** argv) {
    engine::setLogSink(nullptr);

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto& plain = reporter.medians["BM_PlainLoop"];
    const auto& bus = reporter.medians["BM_Publish"];
    std::printf("\nlog line alone: %.1f ns\n", reporter.logLine * 1e9);
    std::printf("handlers  plain ns/call  publish ns/call  ratio   without the log line\n");
    for (const char* args : {"1", "10", "100"}) {
        const auto p = plain.find(args);
        const auto b = bus.find(args);
        if (p == plain.end() || b == bus.end() || p->second <= 0) continue;
        const double handlers = std::stod(args);
        const double withoutLog = b->second - reporter.logLine / handlers;
        std::printf("%8s  %13.2f  %15.2f  %5.2fx  %5.2fx%s\n", args, p->second * 1e9, b->second * 1e9,
                    b->second / p->second, withoutLog / p->second, handlers == 10 ? "  (target 3x)" : "");
    }
    zv::EventBus::destroyInstance();
    return 0;
}
