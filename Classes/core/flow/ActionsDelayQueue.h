#pragma once

#include "core/flow/Callback.h"
#include "engine/base/Ref.h"

#include <cstdint>
#include <map>
#include <vector>

namespace engine {
class FiniteTimeAction;
class Node;
}  // namespace engine

namespace zv {

// Staggers animations: starts one action per tick of a repeating engine
// timer, so that a row of widgets animates in a ripple. Main thread only.
//
// The queue retains the actions until they start, and the nodes until the
// queue's entry ends: at `done`, at removeQueue, or, without `done`, never
// before removeQueue (which stops the running actions of every node, also
// after the last one has started). Widgets rebuilt meanwhile stay valid
// until then. A node that has been taken out of the scene when its tick
// comes gets no action (it would never run); when it was the last one, the
// queue ends there and `done` is called.
class ActionsDelayQueue {
public:
    static ActionsDelayQueue& getInstance();

    // The same as the next form with an empty `done`.
    int32_t delay(const std::vector<engine::Node*>& nodes, const std::vector<engine::FiniteTimeAction*>& actions,
                  float interval);
    // Starts action i on node i at tick i (the first one interval after the
    // call); calls `done` with null once the last action has finished. One
    // action per node, in the nodes' order. Returns the queue number.
    int32_t delay(const std::vector<engine::Node*>& nodes, const std::vector<engine::FiniteTimeAction*>& actions,
                  float interval, const Callback& done);
    // Calls step i with null at tick i, on a timer of `node` that ends with
    // the node. Returns the queue number; removeQueue does not reach it.
    int32_t delay(engine::Node* node, const std::vector<Callback>& steps, float interval);
    // Stops a queue of the first form before its end: no further action
    // starts, every action of its nodes stops, `done` is called.
    void removeQueue(int32_t id);
    int32_t genNewQueueId();

    // Whether a queue of the first form still has its entry.
    bool hasQueue(int32_t id) const { return queues.count(id) != 0; }
    // Entries whose nodes the queue still holds.
    size_t size() const { return queues.size(); }
    // Drops every entry without calling `done`: after the engine's reset
    // their timers are gone and they would hold their nodes for good (tests).
    void resetForTests();

private:
    using NodeRefs = std::vector<engine::RefPtr<engine::Node>>;
    using ActionRefs = std::vector<engine::RefPtr<engine::FiniteTimeAction>>;

    struct Entry {
        NodeRefs nodes;
        Callback done;
    };

    ActionsDelayQueue() = default;
    void tick(int32_t id, size_t index, engine::Node* node, engine::FiniteTimeAction* action, bool last,
              const Callback& done);
    void finish(int32_t id);

    std::map<int32_t, Entry> queues;
    int32_t lastId = 0;
};

}  // namespace zv
