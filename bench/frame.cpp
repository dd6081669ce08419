// Frame cost of a busy scene: 2,000 nodes, 500 running actions and 200
// timers, against an empty frame measured in the same run. Prints the time
// per mainLoop in microseconds and as a share of a 60 Hz frame (16.7 ms).
// Target: the busy frame under 0.5 ms (3 %).

#include "engine/base/Clock.h"
#include "engine/app/Director.h"
#include "engine/actions/Ease.h"
#include "engine/scene/LayerColor.h"
#include "engine/base/Log.h"
#include "engine/actions/interval/MoveBy.h"
#include "engine/scene/Node.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/interval/RotateBy.h"
#include "engine/scene/Scene.h"
#include "engine/actions/Sequence.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// The step passed to every mainLoop call in both benchmarks, so a slow machine does not get longer
// steps and more timers due per frame.
constexpr double kFrame = 1.0 / 60;
constexpr int kNodes = 2000;
constexpr int kActions = 500;
constexpr int kTimers = 200;

// The director is one shared instance, and the benchmark library may call a benchmark function
// several times with growing iteration counts, so each call has to drop the scene of the one
// before.
engine::Director* freshEngine() {
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    engine::Clock::useVirtualClock();
    director->runWithScene(engine::Scene::create());
    return director;
}

// 40 groups of 49 children: a quarter of the nodes are coloured quads that
// emit draw commands, the rest plain nodes.
void buildBusyScene(engine::Director* director, long& timerFirings) {
    engine::Scene* scene = director->getRunningScene();
    int made = 0;
    int actions = 0;
    int timers = 0;
    std::vector<engine::Node*> all;
    // Each pass makes a group and up to 49 children, 50 nodes, so 2,000 takes 40 passes. The inner
    // check on kNodes cuts the last group short if the total is no multiple of 50.
    while (made < kNodes) {
        engine::Node* group = engine::Node::create();
        group->setPosition(static_cast<float>(made % 1000), static_cast<float>(made / 10));
        scene->addChild(group, made % 7);
        all.push_back(group);
        ++made;
        for (int i = 0; i < 49 && made < kNodes; ++i, ++made) {
            // 480 nodes become quads: of the 500 multiples of four below 2,000, the 20 that are
            // multiples of 100 are groups.
            engine::Node* node = (made % 4 == 0)
                                     ? static_cast<engine::Node*>(engine::LayerColor::create(engine::Color4B(200, 100, 50, 255), 20, 20))
                                     : engine::Node::create();
            node->setPosition(static_cast<float>(i * 3), static_cast<float>(i * 2));
            group->addChild(node, i % 5 - 2);
            all.push_back(node);
        }
    }
    // Nodes are taken in creation order. Groups never get an action, so the first 11 groups take
    // timers while 500 children take actions; the next 189 nodes get the remaining timers, and the
    // last 1,300 stay idle.
    for (engine::Node* node : all) {
        if (actions < kActions && node->getParent() != scene) {
            auto* there = engine::Ease::create(engine::Easing::QuadraticOut, engine::MoveBy::create(0.5f, engine::Vec2(40, 10)));
            auto* back = engine::MoveBy::create(0.5f, engine::Vec2(-40, -10));
            if (actions % 2) {
                node->runAction(engine::RepeatForever::create(engine::Sequence::create(there, back)));
            } else {
                node->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0f, 360.0f)));
            }
            ++actions;
        } else if (timers < kTimers) {
            // Forty intervals from 0.05 to 0.44 s, five timers on each, spread the firings over
            // many frames.
            const float interval = 0.05f + 0.01f * static_cast<float>(timers % 40);
            // The callback keeps a reference to the caller's counter, so the scene must go before
            // the counter does; BM_BusyFrame resets the director while its local is still alive.
            node->schedule([&timerFirings](float) { ++timerFirings; }, interval, "bench");
            ++timers;
        }
    }
}

void BM_EmptyFrame(benchmark::State& state) {
    engine::Director* director = freshEngine();
    for (auto _ : state) director->mainLoop(kFrame);
    director->reset();
}

void BM_BusyFrame(benchmark::State& state) {
    engine::Director* director = freshEngine();
    long timerFirings = 0;
    buildBusyScene(director, timerFirings);
    // One frame outside the timed loop takes the first-frame work of the new scene.
    director->mainLoop(kFrame);
    for (auto _ : state) director->mainLoop(kFrame);
    state.counters["timer_firings"] = static_cast<double>(timerFirings);
    director->reset();
}

// main compares the captured times with a budget in microseconds, so both benchmarks must keep
// this unit.
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMicrosecond);

class CapturingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Aggregates are skipped; with repetitions, the last run under a name replaces the
            // earlier ones.
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            microseconds[run.run_name.function_name] = run.GetAdjustedRealTime();  // unit: microseconds
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> microseconds;
};

}  // namespace

int main(int argc, char** argv) {
    engine::setLogSink(nullptr);
    benchmark::Initialize(&argc, argv);
    CapturingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto empty = reporter.microseconds.find("BM_EmptyFrame");
    const auto busy = reporter.microseconds.find("BM_BusyFrame");
    // A command-line filter can leave out either benchmark; there is then nothing to compare, and
    // the exit status is still 0.
    if (empty == reporter.microseconds.end() || busy == reporter.microseconds.end()) return 0;
    const double frameBudget = 1e6 / 60;
    std::printf("\nempty frame: %.2f us (%.3f %% of a 16.7 ms frame)\n", empty->second,
                100 * empty->second / frameBudget);
    std::printf("busy frame (%d nodes, %d actions, %d timers): %.2f us (%.2f %% of a 16.7 ms frame), "
                "%.1fx the empty frame; target under 500 us (3 %%): %s\n",
                kNodes, kActions, kTimers, busy->second, 100 * busy->second / frameBudget,
                empty->second > 0 ? busy->second / empty->second : 0.0, busy->second < 500 ? "met" : "MISSED");
    return 0;
}
