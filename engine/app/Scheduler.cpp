/*
 * Keeps keyed timers and per-frame updates for each target and runs them frame by frame. targets_
 * owns the timers, while due_ holds raw pointers to the waiting ones in due order; updates live in
 * a list sorted by priority, and a target entry points at its own. beginFrame must come before
 * runFrame, which runs updates, then timers, then finishFrame. While running_ is set, removed
 * entries are marked or set aside instead of destroyed and new updates wait in a side list, so
 * callbacks may change the schedule they run from. finishFrame merges and destroys what was left
 * over.
 */
#include "engine/app/Scheduler.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

// A waiting timer is measured by deadline when active and by remaining when paused; pauseEntry and
// resumeEntry convert between the two.
struct Scheduler::Timer {
    void* target = nullptr;
    std::string key;
    Callback callback;
    double interval = 0;
    unsigned repeat = 0;
    unsigned fired = 0;
    double deadline = 0;   // frame time of the next firing, while not paused
    double remaining = 0;  // time left until the next firing, while paused
    // Rounded deadline that due_ sorts by. It must not change while the timer is in the set, or
    // the set could no longer find it.
    int64_t deadlineKey = 0;
    uint64_t seq = 0;
    uint64_t frameStamp = 0;  // frame made in, or last fired in for per-frame timers
    bool paused = false;
    bool queued = false;
    bool firing = false;
    bool removed = false;

    bool perFrame() const { return interval <= kTimeTolerance; }
};

struct Scheduler::UpdateEntry {
    void* target = nullptr;
    int priority = 0;
    Callback callback;
    uint64_t seq = 0;
    uint64_t frameStamp = 0;
    bool paused = false;
    bool removed = false;
};

struct Scheduler::TargetEntry {
    bool paused = false;
    std::vector<std::unique_ptr<Timer>> timers;
    UpdateEntry* update = nullptr;
};

bool Scheduler::DueOrder::operator()(const Timer* a, const Timer* b) const {
    if (a->deadlineKey != b->deadlineKey) return a->deadlineKey < b->deadlineKey;
    // seq differs for every timer, so two timers never compare equal and the set cannot drop one
    // as a duplicate.
    return a->seq < b->seq;
}

namespace {
// Due times are ordered on a microsecond grid, so that times equal up to
// rounding count as equal and fall back to scheduling order.
int64_t gridKey(double seconds) { return static_cast<int64_t>(std::llround(seconds * 1e6)); }
}  // namespace

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
    // Move everything out first: callbacks destroyed here may reach back
    // into this scheduler (a node's destructor unschedules its timers).
    auto targets = std::move(targets_);
    // A moved-from container has unspecified content, so it is cleared to make lookups from those
    // callbacks find nothing.
    targets_.clear();
    due_.clear();
    auto updates = std::move(updates_);
    auto added = std::move(addedUpdates_);
    auto retiredTimers = std::move(retiredTimers_);
    auto retiredUpdates = std::move(retiredUpdates_);
    updates_.clear();
    addedUpdates_.clear();
    retiredTimers_.clear();
    retiredUpdates_.clear();
}

std::string Scheduler::keyFromBytes(const unsigned char* bytes, size_t size) {
    static const char digits[] = "0123456789abcdef";
    // Two hex digits follow per byte, so 0x4f becomes "4f"; the leading control character keeps
    // these keys apart from ordinary text keys.
    std::string key = "\x01member:";
    for (size_t i = 0; i < size; ++i) {
        key.push_back(digits[bytes[i] >> 4]);
        key.push_back(digits[bytes[i] & 0x0f]);
    }
    return key;
}

Scheduler::TargetEntry* Scheduler::findTarget(const void* target) {
    auto it = targets_.find(target);
    return it == targets_.end() ? nullptr : it->second.get();
}

const Scheduler::TargetEntry* Scheduler::findTarget(const void* target) const {
    auto it = targets_.find(target);
    return it == targets_.end() ? nullptr : it->second.get();
}

Scheduler::TargetEntry& Scheduler::targetFor(void* target, bool paused) {
    auto& slot = targets_[target];
    if (!slot) {
        slot = std::make_unique<TargetEntry>();
        slot->paused = paused;
    }
    return *slot;
}

// Erasing the entry also forgets its paused state and leaves pointers to it dangling, so callers
// look the target up again before using it further.
void Scheduler::dropTargetIfEmpty(const void* target) {
    auto it = targets_.find(target);
    if (it != targets_.end() && it->second->timers.empty() && !it->second->update) targets_.erase(it);
}

void Scheduler::queue(Timer* timer) {
    timer->deadlineKey = gridKey(timer->deadline);
    due_.insert(timer);
    timer->queued = true;
}

void Scheduler::unqueue(Timer* timer) {
    if (!timer->queued) return;
    due_.erase(timer);
    timer->queued = false;
}

void Scheduler::retire(std::unique_ptr<Timer> timer) {
    timer->removed = true;
    // During a frame the timer may be the one whose callback is on the stack, or sit in deferred_,
    // so it stays alive until finishFrame.
    if (running_) {
        retiredTimers_.push_back(std::move(timer));
    } else {
        timer.reset();
    }
}

void Scheduler::removeTimer(Timer* timer) {
    unqueue(timer);
    TargetEntry* entry = findTarget(timer->target);
    if (!entry) return;
    auto& timers = entry->timers;
    auto it = std::find_if(timers.begin(), timers.end(), [timer](const auto& t) { return t.get() == timer; });
    if (it == timers.end()) return;
    // Ownership is taken out and the tables are put in order before the callback is destroyed,
    // since its captures may call back into the scheduler.
    std::unique_ptr<Timer> owned = std::move(*it);
    timers.erase(it);
    const void* target = owned->target;
    dropTargetIfEmpty(target);
    retire(std::move(owned));
}

void Scheduler::schedule(Callback callback, void* target, float interval, unsigned repeat, float delay, bool paused,
                         const std::string& key) {
    if (!callback) {
        log("Scheduler: empty callback for key '%s' ignored", key.c_str());
        return;
    }
    if (TargetEntry* existing = findTarget(target)) {
        // Read before the removal below: taking away the target's last timer drops its entry, and
        // targetFor then recreates it with this same state.
        paused = existing->paused;
        for (auto& t : existing->timers) {
            if (t->key == key) {
                removeTimer(t.get());
                break;
            }
        }
    }
    TargetEntry& entry = targetFor(target, paused);
    auto timer = std::make_unique<Timer>();
    timer->target = target;
    timer->key = key;
    timer->callback = std::move(callback);
    timer->interval = interval > 0 ? interval : 0.0;
    timer->repeat = repeat;
    timer->seq = nextSeq_++;
    timer->frameStamp = frame_;
    // At time 2.0 an interval of 0.5 without delay gives firings at 2.5 and 3.0; a delay of 0.2
    // gives 2.2 and 2.7.
    const double first = delay > 0 ? static_cast<double>(delay) : timer->interval;
    timer->paused = entry.paused;
    Timer* raw = timer.get();
    entry.timers.push_back(std::move(timer));
    if (raw->paused) {
        raw->remaining = first;
    } else {
        raw->deadline = time_ + first;
        queue(raw);
    }
}

void Scheduler::schedule(Callback callback, void* target, float interval, bool paused, const std::string& key) {
    schedule(std::move(callback), target, interval, kRepeatForever, 0.0f, paused, key);
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    TargetEntry* entry = findTarget(target);
    if (!entry) return;
    for (auto& t : entry->timers) {
        if (t->key == key) {
            removeTimer(t.get());
            return;
        }
    }
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    const TargetEntry* entry = findTarget(target);
    if (!entry) return false;
    for (const auto& t : entry->timers)
        if (t->key == key) return true;
    return false;
}

bool Scheduler::updateOrder(const std::unique_ptr<UpdateEntry>& a, const std::unique_ptr<UpdateEntry>& b) {
    if (a->priority != b->priority) return a->priority < b->priority;
    return a->seq < b->seq;
}

void Scheduler::scheduleUpdate(Callback callback, void* target, int priority, bool paused) {
    if (!callback) return;
    if (TargetEntry* existing = findTarget(target)) {
        paused = existing->paused;
        if (existing->update) removeUpdate(existing->update);
    }
    TargetEntry& entry = targetFor(target, paused);
    auto update = std::make_unique<UpdateEntry>();
    update->target = target;
    update->priority = priority;
    update->callback = std::move(callback);
    update->seq = nextSeq_++;
    // An update added between beginFrame and runFrame carries the current frame number, so
    // runUpdates passes over it until the next frame.
    update->frameStamp = frame_;
    update->paused = entry.paused;
    entry.update = update.get();
    if (running_) {
        addedUpdates_.push_back(std::move(update));
    } else {
        auto pos = std::upper_bound(updates_.begin(), updates_.end(), update, updateOrder);
        updates_.insert(pos, std::move(update));
    }
}

void Scheduler::removeUpdate(UpdateEntry* update) {
    if (update->removed) return;
    update->removed = true;
    const void* target = update->target;
    // The target lets go at once even inside a frame, so a replacement can be scheduled while the
    // old entry waits, marked as removed.
    if (TargetEntry* entry = findTarget(target); entry && entry->update == update) {
        entry->update = nullptr;
        dropTargetIfEmpty(target);
    }
    if (running_) return;  // compacted at the end of the frame
    auto erase = [&](std::vector<std::unique_ptr<UpdateEntry>>& list) {
        auto it = std::find_if(list.begin(), list.end(), [update](const auto& u) { return u.get() == update; });
        if (it == list.end()) return false;
        std::unique_ptr<UpdateEntry> owned = std::move(*it);
        list.erase(it);
        return true;
    };
    if (!erase(updates_)) erase(addedUpdates_);
}

void Scheduler::unscheduleUpdate(const void* target) {
    TargetEntry* entry = findTarget(target);
    if (entry && entry->update) removeUpdate(entry->update);
}

bool Scheduler::isUpdateScheduled(const void* target) const {
    const TargetEntry* entry = findTarget(target);
    return entry && entry->update;
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    TargetEntry* entry = findTarget(target);
    if (!entry) return;
    if (entry->update) removeUpdate(entry->update);
    entry = findTarget(target);
    while (entry && !entry->timers.empty()) {
        removeTimer(entry->timers.back().get());
        entry = findTarget(target);
    }
}

void Scheduler::unscheduleAll() { unscheduleAllWithMinPriority(kPriorityNonSystemMin); }

void Scheduler::unscheduleAllWithMinPriority(int minPriority) {
    minPriority = std::max(minPriority, kPriorityNonSystemMin);
    // Removal erases from targets_, which would break a loop over it, so the keys are copied
    // first; a target gone by its turn is skipped.
    std::vector<const void*> targets;
    targets.reserve(targets_.size());
    for (const auto& [target, entry] : targets_) targets.push_back(target);
    for (const void* target : targets) {
        TargetEntry* entry = findTarget(target);
        if (!entry) continue;
        if (entry->update && entry->update->priority >= minPriority) removeUpdate(entry->update);
        // With a minimum of 1 the timers stay; with -5 they go, together with updates of priority
        // -5 and up.
        if (minPriority > 0) continue;
        entry = findTarget(target);
        while (entry && !entry->timers.empty()) {
            removeTimer(entry->timers.back().get());
            entry = findTarget(target);
        }
    }
}

void Scheduler::pauseEntry(TargetEntry& entry) {
    entry.paused = true;
    if (entry.update) entry.update->paused = true;
    for (auto& t : entry.timers) {
        if (t->paused) continue;
        t->paused = true;
        // A timer paused from inside its own callback gets its remaining
        // time when the firing completes.
        if (t->firing) continue;
        unqueue(t.get());
        // A timer due at 5.0 and paused at 4.2 keeps 0.8; resumed at 10.0 it is due at 10.8. An
        // overdue one keeps 0 and is due on resuming.
        t->remaining = std::max(0.0, t->deadline - time_);
    }
}

void Scheduler::resumeEntry(TargetEntry& entry) {
    entry.paused = false;
    if (entry.update) entry.update->paused = false;
    for (auto& t : entry.timers) {
        if (!t->paused) continue;
        t->paused = false;
        // fire queues the timer itself once the callback returns; queueing it here would put it in
        // due_ under an outdated deadline.
        if (t->firing) continue;
        t->deadline = time_ + t->remaining;
        queue(t.get());
    }
}

void Scheduler::pauseTarget(const void* target) {
    if (TargetEntry* entry = findTarget(target)) pauseEntry(*entry);
}

void Scheduler::resumeTarget(const void* target) {
    if (TargetEntry* entry = findTarget(target)) resumeEntry(*entry);
}

bool Scheduler::isTargetPaused(const void* target) const {
    const TargetEntry* entry = findTarget(target);
    return entry && entry->paused;
}

std::vector<void*> Scheduler::pauseAllTargets() { return pauseAllTargetsWithMinPriority(kPriorityNonSystemMin); }

std::vector<void*> Scheduler::pauseAllTargetsWithMinPriority(int minPriority) {
    minPriority = std::max(minPriority, kPriorityNonSystemMin);
    std::vector<void*> paused;
    for (auto& [target, entry] : targets_) {
        // Targets paused earlier are left out of the result, so handing it to resumeTargets does
        // not wake what someone else paused.
        if (entry->paused) continue;
        const bool byUpdate = entry->update && entry->update->priority >= minPriority;
        const bool byTimers = minPriority <= 0 && !entry->timers.empty();
        if (!byUpdate && !byTimers) continue;
        pauseEntry(*entry);
        paused.push_back(const_cast<void*>(target));
    }
    return paused;
}

void Scheduler::resumeTargets(const std::vector<void*>& targets) {
    for (void* target : targets) resumeTarget(target);
}

size_t Scheduler::timerCount() const {
    size_t count = 0;
    for (const auto& [target, entry] : targets_) count += entry->timers.size();
    return count;
}

size_t Scheduler::updateCount() const {
    size_t count = 0;
    for (const auto* list : {&updates_, &addedUpdates_})
        for (const auto& entry : *list)
            if (!entry->removed && entry->priority != kPrioritySystem) ++count;
    return count;
}

void Scheduler::beginFrame(double dt) {
    ++frame_;
    // A zero, negative or NaN dt still begins a frame, but time stands still and callbacks receive
    // 0.
    if (dt > 0) time_ += dt;
    frameDelta_ = dt > 0 ? dt : 0;
    dt_ = static_cast<float>(frameDelta_);
}

void Scheduler::runFrame() {
    if (running_) {
        log("Scheduler: a frame was run from inside a frame; ignored");
        return;
    }
    running_ = true;
    runUpdates();
    runTimers();
    // Cleared before finishFrame, so that whatever a destroyed capture unschedules is removed at
    // once instead of waiting for another frame's end.
    running_ = false;
    finishFrame();
}

void Scheduler::runUpdates() {
    // Entries added during the loop wait in addedUpdates_, so indices hold.
    for (size_t i = 0; i < updates_.size(); ++i) {
        UpdateEntry* update = updates_[i].get();
        if (update->removed || update->paused || update->frameStamp == frame_) continue;
        update->callback(dt_);
    }
}

void Scheduler::runTimers() {
    deferred_.clear();
    while (!due_.empty()) {
        // Fetched afresh each round, because the last callback may have added, removed or paused
        // timers. The set is in due order, so the first one not yet due ends the loop.
        Timer* timer = *due_.begin();
        if (timer->deadline > time_ + kTimeTolerance) break;
        due_.erase(due_.begin());
        timer->queued = false;
        // Sets aside timers made in this frame and per-frame ones that have fired; firing a
        // per-frame timer again here would keep this loop from ending.
        if (timer->frameStamp == frame_) {
            deferred_.push_back(timer);
            continue;
        }
        fire(timer);
    }
    // A timer paused and resumed meanwhile is already back in due_; a removed one is still
    // readable because retire kept it.
    for (Timer* timer : deferred_)
        if (!timer->removed && !timer->paused && !timer->queued) queue(timer);
    deferred_.clear();
}

void Scheduler::fire(Timer* timer) {
    ++timer->fired;
    // With repeat 2, fired reaches 1, 2 and 3, and the third firing is the last.
    const bool last = timer->repeat != kRepeatForever && timer->fired > timer->repeat;
    timer->firing = true;
    // Each firing gets the whole frame's dt, even when several fall in one frame.
    timer->callback(dt_);
    timer->firing = false;
    if (timer->removed) return;  // unscheduled or replaced by its own callback
    if (last) {
        removeTimer(timer);
        return;
    }
    if (timer->perFrame()) {
        // Due at the current time, so the next frame fires it whatever its dt; the stamp holds it
        // back for the rest of this one.
        timer->deadline = time_;
        timer->frameStamp = frame_;
    } else {
        // Counts from the due time, not from time_, so lateness does not add up. Made at 0 with
        // interval 0.1, a timer meeting a frame of 0.25 fires for 0.1 and 0.2 and is next due at
        // 0.3.
        timer->deadline += timer->interval;
    }
    if (timer->paused) {
        timer->remaining = std::max(0.0, timer->deadline - time_);
        return;
    }
    queue(timer);
}

void Scheduler::finishFrame() {
    if (std::any_of(updates_.begin(), updates_.end(), [](const auto& u) { return u->removed; })) {
        for (auto& u : updates_)
            if (u->removed) retiredUpdates_.push_back(std::move(u));
        updates_.erase(std::remove(updates_.begin(), updates_.end(), nullptr), updates_.end());
    }
    if (!addedUpdates_.empty()) {
        auto added = std::move(addedUpdates_);
        addedUpdates_.clear();
        for (auto& u : added) {
            if (u->removed) {
                retiredUpdates_.push_back(std::move(u));
                continue;
            }
            // Each insertion keeps the list sorted, so an update of priority -1 added in this
            // frame runs before those of priority 0 from the next frame on.
            auto pos = std::upper_bound(updates_.begin(), updates_.end(), u, updateOrder);
            updates_.insert(pos, std::move(u));
        }
    }
    // Destroyed last and outside the frame: their captures may unschedule.
    auto timers = std::move(retiredTimers_);
    auto updates = std::move(retiredUpdates_);
    retiredTimers_.clear();
    retiredUpdates_.clear();
}

}  // namespace engine
