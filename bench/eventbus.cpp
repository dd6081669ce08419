// Synchronous publish on the event bus to 1, 10 and 100 handlers, against a
// plain loop calling the same std::function objects with one prebuilt event,
// in one run. The log line of each publish goes to a null sink and the crash
// report half is not initialised, as before start-up. Ends with the cost per
// handler call of both and their ratio, the same for the dispatch alone
// (publish less its log line), and for the handlers subscribed through a
// scenario, which checks that it is alive before each call.

#include "core/events/EventBus.h"
#include "core/flow/Scenario.h"
#include "engine/base/Log.h"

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

// The bus with `count` handlers of kName and, as in the game, other names.
zv::EventBus& busWith(Handlers& handlers) {
    zv::EventBus::resetForTesting();
    zv::EventBus& bus = *zv::EventBus::instance();
    for (const auto& handler : handlers.functions) bus.subscribe(kName, handler);
    for (int i = 0; i < 60; ++i) bus.subscribe("other.event." + std::to_string(i), [](const zv::Event&) {});
    return bus;
}

void BM_Publish(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Handlers handlers(count);
    zv::EventBus& bus = busWith(handlers);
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

// What publish does after its log line: the event and the dispatch.
void BM_DispatchOnly(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Handlers handlers(count);
    zv::EventBus& bus = busWith(handlers);
    for (auto _ : state) {
        const zv::SyncEvent event(zv::Event::BorrowedName{kName});
        bus.dispatch(event);
        benchmark::DoNotOptimize(handlers.sum);
    }
    state.counters["ns_per_handler"] = benchmark::Counter(
        static_cast<double>(state.iterations() * count), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The same handlers subscribed through a scenario.
void BM_ScenarioPublish(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Handlers handlers(0);
    zv::EventBus& bus = busWith(handlers);
    size_t sum = 0;
    {
        zv::Scenario scenario;
        for (int i = 0; i < count; ++i) scenario.on(kName, [&sum](const zv::Event& e) { sum += e.getName().size(); });
        for (auto _ : state) {
            bus.publish(kName);
            benchmark::DoNotOptimize(sum);
        }
    }
    if (sum != static_cast<size_t>(state.iterations()) * count * kName.size()) {
        state.SkipWithError("handlers were not all called");
    }
    state.counters["ns_per_handler"] = benchmark::Counter(
        static_cast<double>(state.iterations() * count), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_PlainLoop)->Arg(1)->Arg(10)->Arg(100)->Repetitions(5)->MinTime(0.2);
BENCHMARK(BM_Publish)->Arg(1)->Arg(10)->Arg(100)->Repetitions(5)->MinTime(0.2);
BENCHMARK(BM_DispatchOnly)->Arg(1)->Arg(10)->Arg(100)->Repetitions(5)->MinTime(0.2);
BENCHMARK(BM_ScenarioPublish)->Arg(1)->Arg(10)->Arg(100)->Repetitions(5)->MinTime(0.2);

// Console output as usual, keeping the median cost per handler call.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median") continue;
            const auto perHandler = run.counters.find("ns_per_handler");
            if (perHandler == run.counters.end()) continue;
            // function_name/arg -> seconds per handler call
            medians[run.run_name.function_name][run.run_name.args] = perHandler->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, std::map<std::string, double>> medians;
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
    const auto& dispatch = reporter.medians["BM_DispatchOnly"];
    const auto& scenario = reporter.medians["BM_ScenarioPublish"];
    std::printf("\nns per handler call (median)\n");
    std::printf("handlers     plain   publish  ratio   dispatch without the log line  ratio   through a scenario  ratio\n");
    for (const char* args : {"1", "10", "100"}) {
        const auto p = plain.find(args);
        const auto b = bus.find(args);
        const auto d = dispatch.find(args);
        const auto s = scenario.find(args);
        if (p == plain.end() || b == bus.end() || d == dispatch.end() || s == scenario.end() || p->second <= 0) {
            continue;
        }
        std::printf("%8s  %8.2f  %8.2f  %5.2fx  %29.2f  %5.2fx  %18.2f  %5.2fx%s\n", args, p->second * 1e9,
                    b->second * 1e9, b->second / p->second, d->second * 1e9, d->second / p->second, s->second * 1e9,
                    s->second / p->second, std::string(args) == "10" ? "  (target 2x for publish)" : "");
    }
    zv::EventBus::destroyInstance();
    return 0;
}
