#pragma once

#include "engine/base/Ref.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;
class Scheduler;

// Runs the actions of all nodes, once a frame at the scheduler's system
// priority (before any other update or timer). It retains each running
// action and its node. An action is first stepped in the frame after the
// one in which it was added. Actions of a paused node do not advance; a
// node that is not running has its actions added paused. The paused state
// belongs to the node's current set of actions: once every action of a node
// has been removed, the next one starts afresh (running if the node runs).
// Adding, removing and pausing are safe from inside any action.
class ActionManager : public Ref {
public:
    // `frameSource` gives the frame index used to hold back actions added
    // during a frame.
    explicit ActionManager(const Scheduler* frameSource);

    // Adding an action that already runs restarts it on the new target.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    // Every action of every node.
    void removeAllActions();

    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;
    // Pauses every node with running actions; returns the nodes paused by
    // this call, retained by the returned list's handles.
    std::vector<RefPtr<Node>> pauseAllRunningActions();
    void resumeTargets(const std::vector<RefPtr<Node>>& targets);

    void update(double dt);

protected:
    ~ActionManager() override;

private:
    struct Element {
        Node* target = nullptr;
        std::vector<Action*> actions;  // null slots while updating
        bool paused = false;
        bool removed = false;
    };

    Element* find(const Node* target) const;
    void removeAt(Element* element, size_t index);
    void dropElement(Element* element);
    void compact();

    const Scheduler* frameSource_;
    std::vector<Element*> elements_;
    std::unordered_map<const Node*, Element*> index_;
    bool updating_ = false;
};

}  // namespace engine
