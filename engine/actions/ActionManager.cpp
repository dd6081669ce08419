/*
 * Keeps one live element per node, holding that node's actions in the order they were added, and
 * steps them from update(). A vector gives the order of the walk, and a map finds the live element
 * of a node. While updating_ is set, removals only blank slots and mark elements, so the indices
 * and pointers of the running loop stay valid, and compact() sweeps up afterwards. Outside an
 * update the same removals take effect at once. An element holds one reference on its node and one
 * on each action in it.
 */
#include "engine/actions/ActionManager.h"

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"
#include "engine/app/Scheduler.h"

#include <algorithm>

namespace engine {

ActionManager::ActionManager(const Scheduler* frameSource) : frameSource_(frameSource) {}

ActionManager::~ActionManager() {
    removeAllActions();
    compact();
}

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : it->second;
}

// `paused` counts only when the node gets a new element; otherwise the action joins the state the
// node already has.
void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    action->retain();  // kept across a removal from a previous target
    if (action->managedTarget_) removeAction(action);
    // Looked up after the removal above, which may have dropped this very node's element.
    Element* element = find(target);
    if (!element) {
        element = new Element();
        element->target = target;
        element->paused = paused;
        target->retain();
        elements_.push_back(element);
        index_[target] = element;
    }
    element->actions.push_back(action);  // the retain above is the manager's
    action->managedTarget_ = target;
    // An action added while the frame index is 7 stores 7, so update() passes over it in frame 7
    // and first steps it in frame 8.
    action->startFrame_ = frameSource_ ? frameSource_->getFrameIndex() : 0;
    action->startWithTarget(target);
}

void ActionManager::removeAt(Element* element, size_t index) {
    Action* action = element->actions[index];
    if (!action) return;
    // update() may be walking this vector. Erasing would shift the next action into an index
    // already visited, and it would miss its step.
    if (updating_) {
        element->actions[index] = nullptr;
    } else {
        element->actions.erase(element->actions.begin() + static_cast<long>(index));
    }
    action->managedTarget_ = nullptr;
    action->stop();
    // Blanked slots do not count, so an element is dropped with its last real action even in the
    // middle of an update.
    if (std::none_of(element->actions.begin(), element->actions.end(), [](Action* a) { return a != nullptr; }))
        dropElement(element);
    action->release();
}

void ActionManager::dropElement(Element* element) {
    if (element->removed) return;
    element->removed = true;
    // Unmapped at once, so an addAction() later in the same update builds a fresh element for the
    // node while the old one waits in elements_.
    index_.erase(element->target);
    if (updating_) return;  // freed by compact()
    elements_.erase(std::find(elements_.begin(), elements_.end(), element));
    // Read before the delete, because the node is released only once its element is gone.
    Node* target = element->target;
    delete element;
    target->release();
}

void ActionManager::removeAction(Action* action) {
    if (!action || !action->managedTarget_) return;
    Element* element = find(action->managedTarget_);
    if (!element) return;
    auto it = std::find(element->actions.begin(), element->actions.end(), action);
    if (it != element->actions.end()) removeAt(element, static_cast<size_t>(it - element->actions.begin()));
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* element = find(target);
    if (!element || tag == Action::kInvalidTag) return;
    for (size_t i = 0; i < element->actions.size(); ++i) {
        Action* action = element->actions[i];
        if (action && action->getTag() == tag) {
            removeAt(element, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    if (tag == Action::kInvalidTag) return;
    // removeAt() may drop or free the element, so the element and the position are both looked up
    // afresh on each pass.
    for (Element* element = find(target); element && !element->removed; element = find(target)) {
        auto it = std::find_if(element->actions.begin(), element->actions.end(),
                               [tag](Action* a) { return a && a->getTag() == tag; });
        if (it == element->actions.end()) return;
        removeAt(element, static_cast<size_t>(it - element->actions.begin()));
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    for (Element* element = find(target); element && !element->removed; element = find(target)) {
        auto it = std::find_if(element->actions.begin(), element->actions.end(), [](Action* a) { return a; });
        if (it == element->actions.end()) {
            dropElement(element);
            return;
        }
        removeAt(element, static_cast<size_t>(it - element->actions.begin()));
    }
}

void ActionManager::removeAllActions() {
    // Removals erase from elements_, so a separate list is walked; its handles keep the nodes
    // alive meanwhile.
    std::vector<RefPtr<Node>> targets;
    for (Element* element : elements_)
        if (!element->removed) targets.emplace_back(element->target);
    for (auto& target : targets) removeAllActionsFromTarget(target.get());
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Element* element = find(target);
    if (!element || tag == Action::kInvalidTag) return nullptr;
    for (Action* action : element->actions)
        if (action && action->getTag() == tag) return action;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Element* element = find(target);
    if (!element) return 0;
    return static_cast<size_t>(std::count_if(element->actions.begin(), element->actions.end(), [](Action* a) { return a; }));
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t count = 0;
    // A node emptied and refilled within one update has two elements. Without this test the lookup
    // by node would count the new one twice.
    for (Element* element : elements_)
        if (!element->removed) count += getNumberOfRunningActionsInTarget(element->target);
    return count;
}

void ActionManager::pauseTarget(Node* target) {
    if (Element* element = find(target)) element->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* element = find(target)) element->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    Element* element = find(target);
    return element && element->paused;
}

std::vector<RefPtr<Node>> ActionManager::pauseAllRunningActions() {
    std::vector<RefPtr<Node>> paused;
    for (Element* element : elements_) {
        // Nodes that were already paused stay off the list, so handing it to resumeTargets() does
        // not wake them.
        if (element->removed || element->paused) continue;
        element->paused = true;
        paused.emplace_back(element->target);
    }
    return paused;
}

void ActionManager::resumeTargets(const std::vector<RefPtr<Node>>& targets) {
    for (const auto& target : targets) resumeTarget(target.get());
}

void ActionManager::update(double dt) {
    // A nested call from an action's step does nothing; otherwise its compact() could free
    // elements the outer loop still uses.
    if (updating_) return;
    updating_ = true;
    const uint64_t frame = frameSource_ ? frameSource_->getFrameIndex() : 0;
    // Elements and actions added during the loop are appended; indices hold.
    for (size_t e = 0; e < elements_.size(); ++e) {
        Element* element = elements_[e];
        for (size_t i = 0; i < element->actions.size(); ++i) {
            // Tested before each action, since the previous step may have paused the node or
            // dropped its element.
            if (element->removed || element->paused) break;
            Action* action = element->actions[i];
            if (!action || action->startFrame_ == frame) continue;
            // The step may remove this action. The extra reference keeps it valid for the check
            // that follows, where a blanked slot shows that it has already been removed.
            action->retain();
            action->step(dt);
            if (element->actions[i] == action && action->isDone()) removeAt(element, i);
            action->release();
        }
    }
    // Cleared before compact(), so removals set off by the nodes released there take effect at
    // once.
    updating_ = false;
    compact();
}

void ActionManager::compact() {
    std::vector<Element*> dropped;
    for (Element* element : elements_) {
        element->actions.erase(std::remove(element->actions.begin(), element->actions.end(), nullptr),
                               element->actions.end());
        if (element->removed) dropped.push_back(element);
    }
    if (dropped.empty()) return;
    elements_.erase(std::remove_if(elements_.begin(), elements_.end(), [](Element* e) { return e->removed; }),
                    elements_.end());
    // Released last: a node going away reaches back into this manager.
    for (Element* element : dropped) {
        Node* target = element->target;
        delete element;
        target->release();
    }
}

}  // namespace engine
