/*
 * Drives several child actions from one clock. init() retains each child and takes the longest
 * duration as the spawn's own; startWithTarget() then turns each child's current duration into a
 * share of that time, and update() stretches the spawn's time by the share. A child with a share
 * below 1 is brought to its end once, and its finished flag keeps later updates away from it until
 * the next start.
 */
#include "engine/actions/Spawn.h"

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/app/Scheduler.h"

#include <algorithm>

namespace engine {

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> present;
    for (FiniteTimeAction* action : actions) {
        if (action) {
            present.push_back(action);
        } else {
            log("Spawn::create: a null action was skipped");
        }
    }
    if (present.empty()) return nullptr;
    auto* spawn = new (std::nothrow) Spawn();
    return finishCreate(spawn, spawn && spawn->init(present));
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    float longest = 0;
    for (FiniteTimeAction* action : actions) {
        action->retain();
        parts_.push_back(Part{action, 0, false});
        longest = std::max(longest, action->getDuration());
    }
    IntervalAction::initWithDuration(longest);
    return true;
}

Spawn::~Spawn() {
    for (Part& part : parts_) part.action->release();
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const Part& part : parts_) copies.push_back(part.action->clone());
    Spawn* copy = create(copies);
    // create() has just taken the longest duration of the copies, which differs from duration_ if
    // either was changed after building.
    if (copy) copy->setDuration(duration_);
    return copy;
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (const Part& part : parts_) {
        FiniteTimeAction* r = part.action->reverse();
        // One child without a reverse makes the whole spawn irreversible.
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    Spawn* copy = create(reversed);
    if (copy) copy->setDuration(duration_);
    return copy;
}

void Spawn::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    for (Part& part : parts_) {
        // A 1 second child in a 4 second spawn gets 0.25. A child that has grown longer than the
        // spawn is clamped to 1 and runs compressed into the spawn's duration.
        part.share = duration_ > 0 ? std::clamp(part.action->getDuration() / duration_, 0.0f, 1.0f) : 0.0f;
        part.finished = false;
        part.action->startWithTarget(target);
    }
    started_ = true;
}

void Spawn::stop() {
    // The flag limits the children to one stop() for each start.
    if (started_) {
        for (Part& part : parts_) part.action->stop();
        started_ = false;
    }
    IntervalAction::stop();
}

void Spawn::update(float t) {
    if (!target_) return;
    const double tolerance = duration_ > 0 ? Scheduler::kTimeTolerance / duration_ : 0;
    for (Part& part : parts_) {
        if (part.finished) continue;
        if (part.share >= 1) {
            part.action->update(t);  // the longest follows the spawn's own time, overshoot included
            continue;
        }
        // A child without a share ends at the first update. With a share of 0.25, a spawn time of
        // 0.1 becomes 0.4 for the child.
        if (part.share <= 0 || t + tolerance >= part.share) {
            part.action->update(1);
            part.finished = true;
            continue;
        }
        part.action->update(t / part.share);
    }
}

}  // namespace engine
