/*
 * Plays two actions one after the other on a single clock; longer lists become nested pairs.
 * split_ is the first action's share of the time, and last_ is the index of the child now started,
 * or -1 for none. update() picks the child for t, closes the other one if needed, and passes on a
 * local fraction.
 */
#include "engine/actions/Sequence.h"

#include "engine/base/Create.h"
#include "engine/actions/interval/Delay.h"
#include "engine/base/Log.h"
#include "engine/app/Scheduler.h"

#include <algorithm>

namespace engine {

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> present;
    for (FiniteTimeAction* action : actions) {
        if (action) {
            present.push_back(action);
        } else {
            log("Sequence::create: a null action was skipped");
        }
    }
    if (present.empty()) return nullptr;
    // A pair needs two members, so a lone action is joined with a delay of no length.
    if (present.size() == 1) return createWithTwoActions(present[0], Delay::create(0));
    Sequence* sequence = createWithTwoActions(present[0], present[1]);
    // Three actions A, B, C become ((A, B), C).
    for (size_t i = 2; i < present.size() && sequence; ++i) sequence = createWithTwoActions(sequence, present[i]);
    return sequence;
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    if (!first || !second) return nullptr;
    auto* sequence = new (std::nothrow) Sequence();
    return finishCreate(sequence, sequence && sequence->initWithTwoActions(first, second));
}

bool Sequence::initWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    IntervalAction::initWithDuration(first->getDuration() + second->getDuration());
    first->retain();
    second->retain();
    actions_[0] = first;
    actions_[1] = second;
    return true;
}

Sequence::~Sequence() {
    if (actions_[0]) actions_[0]->release();
    if (actions_[1]) actions_[1]->release();
}

Sequence* Sequence::clone() const {
    FiniteTimeAction* first = actions_[0]->clone();
    FiniteTimeAction* second = actions_[1]->clone();
    Sequence* copy = createWithTwoActions(first, second);
    // The duration may have been set apart from the sum of the two children, so it is carried
    // over.
    if (copy) copy->setDuration(duration_);
    return copy;
}

Sequence* Sequence::reverse() const {
    FiniteTimeAction* second = actions_[1]->reverse();
    FiniteTimeAction* first = actions_[0]->reverse();
    if (!first || !second) return nullptr;
    // The children swap places as well as being reversed themselves.
    Sequence* copy = createWithTwoActions(second, first);
    if (copy) copy->setDuration(duration_);
    return copy;
}

void Sequence::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    // Children of 1 and 3 seconds give 0.25. With no duration the split is 0, so the first update
    // goes straight to the second child and runs the first one whole on the way. Neither child is
    // started here.
    split_ = duration_ > 0 ? std::clamp(actions_[0]->getDuration() / duration_, 0.0f, 1.0f) : 0.0f;
    last_ = -1;
}

void Sequence::stop() {
    if (last_ != -1) actions_[last_]->stop();
    IntervalAction::stop();
}

void Sequence::update(float t) {
    if (!target_) return;
    // The first step ends in the frame that reaches its share of the time.
    const double tolerance = duration_ > 0 ? Scheduler::kTimeTolerance / duration_ : 0;
    int found;
    float local;
    if (t + tolerance < split_) {
        found = 0;
        local = split_ > 0 ? t / split_ : 1;
    } else {
        found = 1;
        // With a split of 0.25, t = 0.5 gives 0.25 / 0.75, about 0.33. If the first child fills
        // all the time the divisor would be 0, so the second gets 1 directly. The tolerance may
        // choose the second child just before the split, hence the floor of 0.
        local = split_ >= 1 ? 1 : std::max(0.0f, (t - split_) / (1 - split_));
        // Rounding in the division must not keep the last update from being exactly 1.
        if (t == 1) local = 1;
    }

    if (found == 1) {
        if (last_ == -1) {
            // The first step was passed over within one update: run it whole.
            actions_[0]->startWithTarget(target_);
            actions_[0]->update(1);
            actions_[0]->stop();
        } else if (last_ == 0) {
            actions_[0]->update(1);
            actions_[0]->stop();
        }
    } else if (last_ == 1) {
        // Eased time went back across the split.
        actions_[1]->update(0);
        actions_[1]->stop();
    }

    // A child without duration that is already done has nothing more to do while it stays the
    // current one.
    if (found == last_ && actions_[found]->isDone() && actions_[found]->getDuration() <= 0) return;
    if (found != last_) actions_[found]->startWithTarget(target_);
    actions_[found]->update(local);
    last_ = found;
}

}  // namespace engine
