// The pull-to-refresh list with 100 and with 10,000 kept rows of three
// heights (about 8 in sight), scrolled back and forth several view heights a
// frame for 600 frames. Prints the mean time per frame (scroll notification
// and visit), the most cells alive (used + queued), the cells created and the
// reloadData time; the 100-row list is the peer. Target: the per-frame ratio
// 10,000 : 100 at most 1.3, and cells alive bounded by the rows in sight at
// both sizes.

#include "core/config/Config.h"
#include "ui/scroll/TableScrollView.h"
#include "ui/scroll/TableScrollViewEmptyItem.h"
#include "ui/scroll/TableView.h"

#include "engine/app/Director.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kFrames = 600;
const float kHeights[3] = {180, 240, 300};

struct Figures {
    size_t mostAlive = 0;
    size_t created = 0;
    double reloadMs = 0;
};
std::map<long, Figures> figures;

engine::Director* freshEngine() {
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    engine::Clock::useVirtualClock();
    const std::string d = std::string(ZV_BUILD_DIR) + "/res/iphone6plus";
    engine::FileUtils::getInstance()->setSearchPaths({d, d + "/common-images", std::string(ZV_BUILD_DIR) + "/res"});
    zv::Config::getInstance()->setDeviceType("iphone6plus");
    director->runWithScene(engine::Scene::create());
    return director;
}

void BM_ScrollFrame(benchmark::State& state) {
    const long count = state.range(0);
    engine::Director* director = freshEngine();
    std::vector<engine::RefPtr<zv::TableScrollViewEmptyItem>> rows;
    rows.reserve(static_cast<size_t>(count));
    for (long i = 0; i < count; ++i) rows.emplace_back(zv::TableScrollViewEmptyItem::create());
    size_t created = 0;

    zv::TableScrollView* list = zv::TableScrollView::create();
    list->setPosition(engine::Vec2(540, 960));
    director->getRunningScene()->addChild(list);
    // Rows are 1000 wide at scale 1; about 8 of 240 in a 1840 high view.
    list->setSize(engine::Size(1000 / 0.96f, 1920));
    list->setNumberOfCellsInTableViewListener([count] { return static_cast<int>(count) + 1; });
    list->setTableCellSizeForIndexListener([](long idx) { return engine::Size(1000, kHeights[idx % 3]); });
    list->setTableCellAtIndexListener([&rows, &created](zv::TableScrollViewItem*, long idx) {
        ++created;
        return rows[static_cast<size_t>(idx - 1)].get();
    });
    zv::TableView* table = list->getTableView();
    const auto start = std::chrono::steady_clock::now();
    list->updateItems();
    const double reloadMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

    const float min = table->minContainerOffset().y;
    const float max = table->maxContainerOffset().y;
    const float jump = 3.5f * table->getViewSize().height;
    size_t mostAlive = 0;
    for (auto _ : state) {
        float y = table->getContentOffset().y;
        float step = jump;
        for (int frame = 0; frame < kFrames; ++frame) {
            // Back and forth over the first 40 view heights of the list.
            const float far = std::min(max, min + 40 * table->getViewSize().height);
            if (y + step > far || y + step < min) step = -step;
            y += step;
            list->setItemsEnable(frame % 2 == 0);  // as at every drag start and end
            table->setContentOffset(engine::Vec2(0, y));
            director->mainLoop(kFrame);
            mostAlive = std::max(mostAlive, table->getUsedCellsCount() + table->getFreedCellsCount());
        }
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
    figures[count] = Figures{mostAlive, created, reloadMs};
    director->reset();
}

BENCHMARK(BM_ScrollFrame)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

class CapturingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            perFrameUs[run.run_name.args] = run.GetAdjustedRealTime() * 1000 / kFrames;  // ms per 600 frames
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> perFrameUs;
};

}  // namespace

int main(int argc, char** argv) {
    engine::setLogSink(nullptr);
    benchmark::Initialize(&argc, argv);
    CapturingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto small = reporter.perFrameUs.find("100");
    const auto large = reporter.perFrameUs.find("10000");
    if (small == reporter.perFrameUs.end() || large == reporter.perFrameUs.end()) return 0;
    for (long count : {100L, 10000L}) {
        const Figures& f = figures[count];
        const double us = count == 100 ? small->second : large->second;
        std::printf("\n%ld kept rows: %.2f us a frame, at most %zu cells alive (used + queued), %zu rows handed in by the owner, "
                    "reloadData %.3f ms",
                    count, us, f.mostAlive, f.created, f.reloadMs);
    }
    const double ratio = small->second > 0 ? large->second / small->second : 0.0;
    const bool bounded = figures[100].mostAlive <= 24 && figures[10000].mostAlive <= 24;
    std::printf("\nper-frame ratio 10,000 : 100 = %.2f; target at most 1.3: %s; cells alive bounded (<= 24): %s\n",
                ratio, ratio <= 1.3 ? "met" : "MISSED", bounded ? "met" : "MISSED");
    return 0;
}
