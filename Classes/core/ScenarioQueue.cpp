/*
 * Queues functions pushed from any thread and runs them in push order on the main thread. A push
 * hands one run to the Director unless one is already pending; run takes the whole waiting list
 * and executes it with the mutex released. The first run also registers onFrame, which picks up
 * entries whose run did not arrive. clear drops the waiting entries and raises the generation,
 * which stops a batch already under way before its next entry.
 */
#include "core/ScenarioQueue.h"

#include "engine/Director.h"
#include "engine/Scheduler.h"

#include <iterator>
#include <utility>

namespace zv {

ScenarioQueue& ScenarioQueue::getInstance() {
    static ScenarioQueue instance;
    return instance;
}

void ScenarioQueue::push(std::function<void()> function) {
    bool handOver = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        waiting_.push_back({nextSeq_++, std::move(function)});
        handOver = !std::exchange(runPending_, true);
    }
    if (handOver) engine::Director::getInstance()->runOnMainThread([] { getInstance().run(); });
}

void ScenarioQueue::clear() {
    // A captured object's destructor may call push or clear, which would deadlock on the held
    // mutex.
    std::vector<Entry> dropped;  // destroyed after the lock
    std::lock_guard<std::mutex> lock(mutex_);
    dropped.swap(waiting_);
    ++generation_;
}

size_t ScenarioQueue::size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return waiting_.size();
}

size_t ScenarioQueue::run() {
    attach();
    std::vector<Entry> batch;
    uint64_t generation = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        runPending_ = false;
        batch.swap(waiting_);
        generation = generation_;
    }
    return runBatch(batch, generation);
}

size_t ScenarioQueue::runBatch(std::vector<Entry>& batch, uint64_t generation) {
    size_t ran = 0;
    for (Entry& entry : batch) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Checked before each entry, since an entry may itself call clear.
            if (generation_ != generation) break;
        }
        std::function<void()> function = std::move(entry.function);
        if (function) function();
        ++ran;
    }
    return ran;
}

void ScenarioQueue::onFrame() {
    std::vector<Entry> batch;
    uint64_t generation = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // With nextSeq_ at 5 last frame, entries numbered 0 to 4 still waiting are stale; 5 and
        // later get another frame.
        const uint64_t limit = std::exchange(seenAtLastFrame_, nextSeq_);
        size_t stale = 0;
        while (stale < waiting_.size() && waiting_[stale].seq < limit) ++stale;
        if (stale == 0) return;
        // Waiting for a whole frame: their run was dropped with the engine's
        // queue. Run them now, and hand over again on the next push.
        batch.assign(std::make_move_iterator(waiting_.begin()), std::make_move_iterator(waiting_.begin() + stale));
        waiting_.erase(waiting_.begin(), waiting_.begin() + stale);
        runPending_ = false;
        generation = generation_;
    }
    runBatch(batch, generation);
}

void ScenarioQueue::attach() {
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    if (!scheduler || scheduler->isUpdateScheduled(this)) return;
    scheduler->scheduleUpdate([this](float) { onFrame(); }, this, engine::Scheduler::kPrioritySystem, false);
}

}  // namespace zv
