/*
 * Runs jobs on worker pools of several sizes and checks the guarantees callers build on: each
 * index runs once, no two jobs share a slot at the same time, and run() returns after the last
 * job. The jobs write to per-index, per-slot and locked state, which the test reads back once
 * run() has returned.
 */
#include "engine/renderer/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

using engine::WorkerPool;

// Each job runs once per run, on a slot of its own at a time, and the run
// returns only when all are done: over many runs of every size.
TEST(WorkerPoolTest, EveryJobRunsOnceBeforeTheRunReturns) {
    struct Case {
        int threads;
        int jobs;
    };
    // Covers fewer jobs than threads, more jobs than threads, and no jobs at all.
    for (const Case& c : std::vector<Case>{{1, 5}, {2, 1}, {3, 7}, {4, 64}, {8, 3}, {5, 0}}) {
        WorkerPool pool(c.threads);
        EXPECT_EQ(pool.threads(), c.threads);
        for (int round = 0; round < 50; ++round) {
            std::vector<int> runs(static_cast<size_t>(c.jobs), 0);
            std::vector<std::atomic<int>> busy(static_cast<size_t>(c.threads));
            std::atomic<bool> sharedSlot{false};
            std::mutex seenMutex;
            std::set<std::thread::id> seen;
            pool.run(c.jobs, [&](int index, int slot) {
                ASSERT_GE(slot, 0);
                ASSERT_LT(slot, c.threads);
                // The old count is 0 unless another job is still inside the same slot.
                if (busy[static_cast<size_t>(slot)]++ != 0) sharedSlot = true;
                ++runs[static_cast<size_t>(index)];  // each index has one writer
                {
                    std::lock_guard<std::mutex> lock(seenMutex);
                    seen.insert(std::this_thread::get_id());
                }
                --busy[static_cast<size_t>(slot)];
            });
            EXPECT_FALSE(sharedSlot) << c.threads << " threads";
            for (int i = 0; i < c.jobs; ++i) EXPECT_EQ(runs[static_cast<size_t>(i)], 1) << "job " << i;
            EXPECT_LE(static_cast<int>(seen.size()), c.threads);
        }
    }
}

TEST(WorkerPoolTest, OneThreadRunsEverythingOnTheCaller) {
    WorkerPool pool(1);
    std::vector<std::thread::id> ids;
    pool.run(4, [&](int, int slot) {
        EXPECT_EQ(slot, 0);
        // The push needs no lock because a pool of one runs its jobs in turn on the calling
        // thread.
        ids.push_back(std::this_thread::get_id());
    });
    ASSERT_EQ(ids.size(), 4u);
    for (const std::thread::id& id : ids) EXPECT_EQ(id, std::this_thread::get_id());
}

}  // namespace
