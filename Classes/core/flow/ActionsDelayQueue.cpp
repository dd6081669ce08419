/*
 * Spreads actions or callbacks over the ticks of a repeating timer whose key is the queue number.
 * The node-and-action form keeps an entry in `queues` and a scheduler timer targeted at this
 * object; a tick passes one pair to `tick`. The entry ends through `finish` or `removeQueue`, and
 * both take it out of the map before calling `done`, so one queue cannot report twice. The
 * callback form lives wholly in a timer of its node and makes no entry.
 */
#include "core/flow/ActionsDelayQueue.h"

#include "core/Lib.h"
#include "core/log/ZVLog.h"
#include "engine/actions/instant/Call.h"
#include "engine/app/Director.h"
#include "engine/actions/FiniteTimeAction.h"
#include "engine/scene/Node.h"
#include "engine/app/Scheduler.h"
#include "engine/actions/Sequence.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace zv {
namespace {

// Taken out of the scene for good: no parent and not running.
bool isRemoved(const engine::Node* node) { return node->getParent() == nullptr && !node->isRunning(); }

}  // namespace

ActionsDelayQueue& ActionsDelayQueue::getInstance() {
    static ActionsDelayQueue instance;
    return instance;
}

int32_t ActionsDelayQueue::genNewQueueId() { return ++lastId; }

void ActionsDelayQueue::resetForTests() { queues.clear(); }

int32_t ActionsDelayQueue::delay(const std::vector<engine::Node*>& nodes,
                                 const std::vector<engine::FiniteTimeAction*>& actions, float interval) {
    return delay(nodes, actions, interval, Callback());
}

int32_t ActionsDelayQueue::delay(const std::vector<engine::Node*>& nodes,
                                 const std::vector<engine::FiniteTimeAction*>& actions, float interval,
                                 const Callback& done) {
    const int32_t id = genNewQueueId();
    const size_t count = std::min(nodes.size(), actions.size());
    if (nodes.size() != actions.size()) {
        ZV_LOG("--- delay queue %d: %zu nodes, %zu actions; using %zu", id, nodes.size(), actions.size(), count);
    }
    // Leaves before `count - 1` is formed, which would wrap to a huge unsigned repeat; no entry is
    // made and `done` is not called.
    if (count == 0) return id;

    // The timer holds each node and action until its tick; the entry holds
    // the nodes for removeQueue until the queue ends.
    auto heldNodes = std::make_shared<NodeRefs>(nodes.begin(), nodes.begin() + static_cast<std::ptrdiff_t>(count));
    auto heldActions =
        std::make_shared<ActionRefs>(actions.begin(), actions.begin() + static_cast<std::ptrdiff_t>(count));
    queues[id] = Entry{*heldNodes, done};

    // Shared, so that copies of the lambda go on from one count and its const call operator can
    // advance it.
    auto index = std::make_shared<size_t>(0);
    // The repeat argument counts the ticks after the first: three pairs give 2, so ticks come with
    // i = 0, 1 and 2, and i + 1 == 3 marks the last.
    engine::Director::getInstance()->getScheduler()->schedule(
        [this, id, heldNodes, heldActions, index, done](float) {
            const size_t i = (*index)++;
            if (i >= heldActions->size()) return;
            engine::RefPtr<engine::Node> node = std::move((*heldNodes)[i]);
            engine::RefPtr<engine::FiniteTimeAction> action = std::move((*heldActions)[i]);
            tick(id, i, node.get(), action.get(), i + 1 == heldActions->size(), done);
        },
        this, interval, static_cast<unsigned>(count - 1), 0.0f, false, to_string(id));
    return id;
}

void ActionsDelayQueue::tick(int32_t id, size_t index, engine::Node* node, engine::FiniteTimeAction* action,
                             bool last, const Callback& done) {
    if (!node || !action) return;
    const bool removed = isRemoved(node);
    if (removed) {
        ZV_LOG("--- delay queue %d: node %zu left the scene, its action is dropped", id, index);
    } else if (last && done) {
        node->runAction(engine::Sequence::create(action, engine::Call::create([this, id] { finish(id); })));
    } else {
        node->runAction(action);
    }
    // An action that never runs would never end the queue. Without `done`
    // the entry stays, nodes held, so that removeQueue still stops them.
    if (last && done && removed) finish(id);
}

void ActionsDelayQueue::finish(int32_t id) {
    auto entry = queues.find(id);
    // The entry may be gone already if `removeQueue` ran while the last action was playing.
    if (entry == queues.end()) return;
    Callback done = std::move(entry->second.done);
    queues.erase(entry);
    if (done) done(nullptr);
}

int32_t ActionsDelayQueue::delay(engine::Node* node, const std::vector<Callback>& steps, float interval) {
    const int32_t id = genNewQueueId();
    if (!node || steps.empty()) return id;
    auto index = std::make_shared<size_t>(0);
    // Four steps give a repeat of 3; an empty step still uses up its tick.
    node->schedule(
        [steps, index](float) {
            const size_t i = (*index)++;
            if (i < steps.size() && steps[i]) steps[i](nullptr);
        },
        interval, static_cast<unsigned>(steps.size() - 1), 0.0f, to_string(id));
    return id;
}

void ActionsDelayQueue::removeQueue(int32_t id) {
    auto found = queues.find(id);
    if (found == queues.end()) return;
    // The timer goes first so that no tick starts an action after the stop below. The entry is
    // moved to a local, which keeps the nodes alive through the loop and lets `done` start or
    // remove queues.
    engine::Director::getInstance()->getScheduler()->unschedule(to_string(id), this);
    Entry entry = std::move(found->second);
    queues.erase(found);
    for (const auto& node : entry.nodes) {
        if (node) node->stopAllActions();
    }
    if (entry.done) entry.done(nullptr);
}

}  // namespace zv
