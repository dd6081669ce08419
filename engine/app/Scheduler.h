#pragma once

#include <climits>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// Timers and per-frame updates of the frame loop.
//
// Keyed timers: a timer is addressed by (target, key); the target is any
// object pointer, a node or not, and is never dereferenced. A timer fires
// repeat + 1 times (kRepeatForever: until unscheduled). Its first firing
// comes `delay` seconds after scheduling, or one `interval` after
// scheduling when the delay is zero; later firings follow every `interval`.
// When one frame covers several due times the timer fires once for each.
// Within a frame, firings run in the order of their due times, and equal
// due times in scheduling order. An interval of zero means once per frame.
// Scheduling an existing (target, key) replaces that timer: new callback,
// new parameters, counted from now.
//
// Per-frame updates: at most one per target, with a priority; lower
// priorities run first, equal ones in scheduling order. All updates of a
// frame run before its timers. kPrioritySystem is reserved for the engine
// (the actions) and is spared by unscheduleAll and pauseAllTargets.
//
// Something scheduled during a frame is first considered in the next frame,
// so a timer never counts the frame in which it was made. Times within
// kTimeTolerance of a due time count as reached, so that float durations
// land on the frame their value names. Unscheduling, rescheduling and
// pausing are safe from inside any callback, including the callback itself.
//
// Paused state belongs to a target while it has something scheduled; a
// target whose last timer and update are gone starts afresh.
class Scheduler {
public:
    using Callback = std::function<void(float)>;

    static constexpr unsigned kRepeatForever = UINT_MAX;
    static constexpr int kPrioritySystem = INT_MIN;
    static constexpr int kPriorityNonSystemMin = INT_MIN + 1;
    static constexpr double kTimeTolerance = 1e-4;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Keyed timers. `paused` applies when the target has nothing scheduled
    // yet; otherwise the target's current paused state holds.
    void schedule(Callback callback, void* target, float interval, unsigned repeat, float delay, bool paused,
                  const std::string& key);
    void schedule(Callback callback, void* target, float interval, bool paused, const std::string& key);
    void unschedule(const std::string& key, const void* target);
    bool isScheduled(const std::string& key, const void* target) const;

    // Member-function timers; keyed by the member function.
    template <class T>
    void schedule(void (T::*method)(float), T* target, float interval, unsigned repeat, float delay, bool paused) {
        schedule([target, method](float dt) { (target->*method)(dt); }, target, interval, repeat, delay, paused,
                 methodKey(method));
    }
    template <class T>
    void schedule(void (T::*method)(float), T* target, float interval, bool paused) {
        schedule(method, target, interval, kRepeatForever, 0.0f, paused);
    }
    template <class T>
    void unschedule(void (T::*method)(float), const T* target) {
        unschedule(methodKey(method), target);
    }
    template <class T>
    bool isScheduled(void (T::*method)(float), const T* target) const {
        return isScheduled(methodKey(method), target);
    }
    // The key under which a member function is scheduled.
    template <class T>
    static std::string methodKey(void (T::*method)(float)) {
        unsigned char bytes[sizeof(method)];
        std::memcpy(bytes, &method, sizeof(method));
        return keyFromBytes(bytes, sizeof(method));
    }

    // Per-frame updates. Scheduling again replaces the target's update.
    void scheduleUpdate(Callback callback, void* target, int priority, bool paused);
    template <class T>
    void scheduleUpdate(T* target, int priority, bool paused) {
        scheduleUpdate([target](float dt) { target->update(dt); }, target, priority, paused);
    }
    void unscheduleUpdate(const void* target);
    bool isUpdateScheduled(const void* target) const;

    void unscheduleAllForTarget(const void* target);
    // Every timer and every update but the system ones.
    void unscheduleAll();
    // Keyed timers count as priority 0. System updates are always spared.
    void unscheduleAllWithMinPriority(int minPriority);

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;
    // Pauses every target with something scheduled (system updates spared)
    // and returns the targets that were paused by this call.
    std::vector<void*> pauseAllTargets();
    std::vector<void*> pauseAllTargetsWithMinPriority(int minPriority);
    void resumeTargets(const std::vector<void*>& targets);

    // One frame: beginFrame advances time, runFrame runs the updates, then
    // the due timers. The frame loop calls the two apart so that work done
    // between them (the main-thread queue) belongs to the new frame.
    void beginFrame(double dt);
    void runFrame();
    void update(double dt) {
        beginFrame(dt);
        runFrame();
    }

    // Frames begun so far.
    uint64_t getFrameIndex() const { return frame_; }
    // Seconds of frame time so far.
    double getTime() const { return time_; }
    // The dt of the current (or last) frame, unrounded.
    double getFrameDelta() const { return frameDelta_; }
    size_t timerCount() const;
    // Per-frame updates scheduled now, the system ones left out.
    size_t updateCount() const;

private:
    struct Timer;
    struct UpdateEntry;
    struct TargetEntry;
    struct DueOrder {
        bool operator()(const Timer* a, const Timer* b) const;
    };

    static std::string keyFromBytes(const unsigned char* bytes, size_t size);
    static bool updateOrder(const std::unique_ptr<UpdateEntry>& a, const std::unique_ptr<UpdateEntry>& b);

    TargetEntry* findTarget(const void* target);
    const TargetEntry* findTarget(const void* target) const;
    TargetEntry& targetFor(void* target, bool paused);
    void dropTargetIfEmpty(const void* target);
    void removeTimer(Timer* timer);
    void removeUpdate(UpdateEntry* entry);
    void retire(std::unique_ptr<Timer> timer);
    void queue(Timer* timer);
    void unqueue(Timer* timer);
    void fire(Timer* timer);
    void runUpdates();
    void runTimers();
    void finishFrame();
    void pauseEntry(TargetEntry& entry);
    void resumeEntry(TargetEntry& entry);

    std::unordered_map<const void*, std::unique_ptr<TargetEntry>> targets_;
    std::set<Timer*, DueOrder> due_;
    std::vector<std::unique_ptr<UpdateEntry>> updates_;  // sorted by (priority, seq)
    std::vector<std::unique_ptr<UpdateEntry>> addedUpdates_;
    std::vector<std::unique_ptr<Timer>> retiredTimers_;
    std::vector<std::unique_ptr<UpdateEntry>> retiredUpdates_;
    std::vector<Timer*> deferred_;
    uint64_t frame_ = 0;
    uint64_t nextSeq_ = 0;
    double time_ = 0;
    float dt_ = 0;
    double frameDelta_ = 0;
    bool running_ = false;
};

}  // namespace engine
