/*
 * Collects functions under mutex_ and takes them out in batches that run with the mutex released,
 * so a function may itself push or clear. Batches leave by two routes, run() from the engine's
 * main-thread queue and onFrame() from its scheduler, and both go through runBatch(). The
 * destructors of Handover and Attachment report when the engine lets go of a callable. generation_
 * cuts a batch short once the queue has been emptied by clear() or a reset.
 */
#include "core/flow/ScenarioQueue.h"

#include "engine/app/Director.h"
#include "engine/app/Scheduler.h"

#include <iterator>
#include <memory>
#include <utility>

namespace zv {

// Rides in the engine's main-thread queue; tells the scenario queue when the
// engine dropped it without running it.
class ScenarioQueue::Handover {
public:
    ~Handover() {
        if (!ran) getInstance().onHandoverDropped();
    }
    bool ran = false;
};

// Held by the per-frame update; goes when the engine's scheduler does.
class ScenarioQueue::Attachment {
public:
    ~Attachment() { getInstance().onDetached(); }
};

ScenarioQueue& ScenarioQueue::getInstance() {
    static ScenarioQueue instance;
    return instance;
}

void ScenarioQueue::push(std::function<void()> function) {
    bool handOverNow = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        waiting_.push_back({nextSeq_++, std::move(function)});
        // The first push sees false and hands over; later ones see true and only append until the
        // flag is reset.
        handOverNow = !std::exchange(runPending_, true);
    }
    // Called unlocked, since a callable dropped at once would lock mutex_ again in
    // onHandoverDropped().
    if (handOverNow) handOver();
}

void ScenarioQueue::handOver() {
    // Shared, so copies of the lambda report once, when the last one goes.
    auto handover = std::make_shared<Handover>();
    engine::Director::getInstance()->runOnMainThread([handover] {
        handover->ran = true;
        getInstance().run();
    });
}

void ScenarioQueue::onHandoverDropped() {
    std::vector<Entry> dropped;
    bool again = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        runPending_ = false;
        if (!attached_) {
            // Nothing of the engine runs this queue yet: the engine was reset
            // before it ever did, and the work goes with it.
            dropped.swap(waiting_);
            ++generation_;
        } else if (!waiting_.empty()) {
            runPending_ = again = true;
        }
    }
    if (again) handOver();
}

void ScenarioQueue::onDetached() {
    // Declared before the lock, so captured objects die after it is released and their destructors
    // may call push().
    std::vector<Entry> dropped;
    std::lock_guard<std::mutex> lock(mutex_);
    attached_ = false;
    runPending_ = false;
    dropped.swap(waiting_);
    ++generation_;
}

void ScenarioQueue::clear() {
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
        // Reset before the batch runs, so a push from inside it asks for a new run.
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
            // If the second of three functions calls clear(), the third is skipped and 2 is
            // returned.
            if (generation_ != generation) break;
        }
        std::function<void()> function = std::move(entry.function);
        // An empty function is skipped, as calling it would throw, yet it counts as run.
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
        // If entries 0 and 1 still wait at the first frame, limit is 0 and nothing runs; the next
        // frame has limit 2 and runs both, leaving a newer entry 2 waiting.
        const uint64_t limit = std::exchange(seenAtLastFrame_, nextSeq_);
        size_t stale = 0;
        while (stale < waiting_.size() && waiting_[stale].seq < limit) ++stale;
        if (stale == 0) return;
        batch.assign(std::make_move_iterator(waiting_.begin()),
                     std::make_move_iterator(waiting_.begin() + static_cast<std::ptrdiff_t>(stale)));
        waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(stale));
        generation = generation_;
    }
    runBatch(batch, generation);
}

void ScenarioQueue::attach() {
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Without a scheduler attached_ stays false, and the next run() tries again.
        if (attached_ || !scheduler) return;
        attached_ = true;
    }
    scheduler->scheduleUpdate([attachment = std::make_shared<Attachment>()](float) { getInstance().onFrame(); }, this,
                              engine::Scheduler::kPrioritySystem, false);
}

}  // namespace zv
