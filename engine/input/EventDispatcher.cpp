#include "engine/input/EventDispatcher.h"

#include "engine/app/Director.h"
#include "engine/input/EventCustom.h"
#include "engine/input/EventKeyboard.h"
#include "engine/input/EventListenerCustom.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/EventTouch.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/input/Touch.h"

#include <algorithm>

namespace engine {
namespace {

struct DrawRank {
    float globalZ = 0;
    size_t index = 0;
};

// Walks the tree in drawing order (invisible nodes included: they still
// take touches) and ranks the nodes that carry listeners, each at its own
// global Z: a parent's global Z does not carry over to its children.
void rankNodes(Node* node, const std::unordered_map<const Node*, std::vector<EventListener*>>& wanted,
               std::unordered_map<const Node*, DrawRank>& ranks, size_t& counter) {
    const float z = node->getGlobalZOrder();
    node->sortAllChildren();
    node->sortAllProtectedChildren();
    const auto& protectedChildren = node->getProtectedChildren();
    const auto& children = node->getChildren();
    size_t p = 0;
    size_t c = 0;
    for (; p < protectedChildren.size() && protectedChildren[p]->getLocalZOrder() < 0; ++p)
        rankNodes(protectedChildren[p], wanted, ranks, counter);
    for (; c < children.size() && children[c]->getLocalZOrder() < 0; ++c)
        rankNodes(children[c], wanted, ranks, counter);
    if (wanted.count(node)) ranks[node] = DrawRank{z, counter};
    ++counter;
    for (; p < protectedChildren.size(); ++p) rankNodes(protectedChildren[p], wanted, ranks, counter);
    for (; c < children.size(); ++c) rankNodes(children[c], wanted, ranks, counter);
}

}  // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() { removeAllEventListeners(); }

std::string EventDispatcher::listenerIdFor(const Event* event) {
    switch (event->getType()) {
        case Event::Type::Touch:
            return EventListenerTouchOneByOne::kListenerId;
        case Event::Type::Keyboard:
            return EventListenerKeyboard::kListenerId;
        case Event::Type::Custom:
            return static_cast<const EventCustom*>(event)->getEventName();
    }
    return std::string();
}

void EventDispatcher::registerListener(EventListener* listener) {
    listener->retain();
    listener->registered_ = true;
    listener->order_ = nextOrder_++;
    listeners_[listener->listenerId_].push_back(listener);
    if (listener->node_) nodeListeners_[listener->node_].push_back(listener);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) {
        log("EventDispatcher: a listener needs a node");
        return;
    }
    if (listener->registered_) {
        log("EventDispatcher: the listener is already registered");
        return;
    }
    if (!listener->checkAvailable()) {
        log("EventDispatcher: the listener has no callback; refused");
        return;
    }
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    listener->paused_ = false;
    registerListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    if (!listener) return;
    if (fixedPriority == 0) {
        log("EventDispatcher: fixed priority 0 is reserved for node listeners; refused");
        return;
    }
    if (listener->registered_) {
        log("EventDispatcher: the listener is already registered");
        return;
    }
    if (!listener->checkAvailable()) {
        log("EventDispatcher: the listener has no callback; refused");
        return;
    }
    listener->node_ = nullptr;
    listener->fixedPriority_ = fixedPriority;
    listener->paused_ = false;
    registerListener(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             std::function<void(EventCustom*)> callback) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, std::move(callback));
    if (listener) addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->registered_) return;
    listener->registered_ = false;
    auto& list = listeners_[listener->listenerId_];
    list.erase(std::remove(list.begin(), list.end(), listener), list.end());
    if (list.empty()) listeners_.erase(listener->listenerId_);
    if (listener->node_) {
        auto it = nodeListeners_.find(listener->node_);
        if (it != nodeListeners_.end()) {
            auto& own = it->second;
            own.erase(std::remove(own.begin(), own.end(), listener), own.end());
            if (own.empty()) nodeListeners_.erase(it);
        }
    }
    listener->node_ = nullptr;
    if (listener->type_ == EventListener::Type::TouchOneByOne)
        static_cast<EventListenerTouchOneByOne*>(listener)->claimed_.clear();
    listener->release();
}

void EventDispatcher::forNodeListeners(Node* node, bool recursive, const std::function<void(EventListener*)>& action) {
    if (!node) return;
    auto it = nodeListeners_.find(node);
    if (it != nodeListeners_.end()) {
        const std::vector<EventListener*> snapshot = it->second;
        for (EventListener* listener : snapshot) action(listener);
    }
    if (!recursive) return;
    const std::vector<Node*> children = node->getChildren();
    for (Node* child : children) forNodeListeners(child, true, action);
    const std::vector<Node*> protectedChildren = node->getProtectedChildren();
    for (Node* child : protectedChildren) forNodeListeners(child, true, action);
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    forNodeListeners(node, recursive, [this](EventListener* listener) { removeEventListener(listener); });
}

void EventDispatcher::removeEventListenersForType(EventListener::Type type) {
    std::vector<EventListener*> doomed;
    for (const auto& [id, list] : listeners_)
        for (EventListener* listener : list)
            if (listener->type_ == type) doomed.push_back(listener);
    for (EventListener* listener : doomed) removeEventListener(listener);
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    auto it = listeners_.find(eventName);
    if (it == listeners_.end()) return;
    const std::vector<EventListener*> doomed = it->second;
    for (EventListener* listener : doomed)
        if (listener->type_ == EventListener::Type::Custom) removeEventListener(listener);
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<EventListener*> doomed;
    for (const auto& [id, list] : listeners_) doomed.insert(doomed.end(), list.begin(), list.end());
    for (EventListener* listener : doomed) removeEventListener(listener);
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    forNodeListeners(node, recursive, [](EventListener* listener) { listener->paused_ = true; });
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    forNodeListeners(node, recursive, [](EventListener* listener) { listener->paused_ = false; });
}

void EventDispatcher::setPriority(EventListener* listener, int fixedPriority) {
    if (!listener || !listener->registered_ || listener->node_ || fixedPriority == 0) return;
    listener->fixedPriority_ = fixedPriority;
}

bool EventDispatcher::hasEventListener(const std::string& listenerId) const {
    auto it = listeners_.find(listenerId);
    return it != listeners_.end() && !it->second.empty();
}

size_t EventDispatcher::listenerCount() const {
    size_t count = 0;
    for (const auto& [id, list] : listeners_) count += list.size();
    return count;
}

std::vector<EventListener*> EventDispatcher::orderedListeners(const std::string& listenerId) const {
    auto it = listeners_.find(listenerId);
    if (it == listeners_.end()) return {};
    std::vector<EventListener*> before, graph, after;
    for (EventListener* listener : it->second) {
        if (listener->node_) {
            graph.push_back(listener);
        } else if (listener->fixedPriority_ < 0) {
            before.push_back(listener);
        } else {
            after.push_back(listener);
        }
    }
    auto byPriority = [](const EventListener* a, const EventListener* b) {
        if (a->fixedPriority_ != b->fixedPriority_) return a->fixedPriority_ < b->fixedPriority_;
        return a->order_ < b->order_;
    };
    std::sort(before.begin(), before.end(), byPriority);
    std::sort(after.begin(), after.end(), byPriority);
    if (!graph.empty()) {
        std::unordered_map<const Node*, DrawRank> ranks;
        size_t counter = 0;
        if (Scene* scene = Director::getInstance()->getRunningScene())
            rankNodes(scene, nodeListeners_, ranks, counter);
        auto rankOf = [&ranks](const EventListener* listener, DrawRank& rank) {
            auto found = ranks.find(listener->node_);
            if (found == ranks.end()) return false;
            rank = found->second;
            return true;
        };
        std::sort(graph.begin(), graph.end(), [&](const EventListener* a, const EventListener* b) {
            DrawRank ra, rb;
            const bool hasA = rankOf(a, ra);
            const bool hasB = rankOf(b, rb);
            if (hasA != hasB) return hasA;  // nodes outside the running scene last
            if (hasA) {
                if (ra.globalZ != rb.globalZ) return ra.globalZ > rb.globalZ;
                if (ra.index != rb.index) return ra.index > rb.index;
            }
            return a->order_ < b->order_;
        });
    }
    std::vector<EventListener*> ordered;
    ordered.reserve(before.size() + graph.size() + after.size());
    ordered.insert(ordered.end(), before.begin(), before.end());
    ordered.insert(ordered.end(), graph.begin(), graph.end());
    ordered.insert(ordered.end(), after.begin(), after.end());
    return ordered;
}

bool EventDispatcher::available(const EventListener* listener) const {
    if (!listener->registered_ || !listener->enabled_ || listener->paused_) return false;
    return !listener->node_ || listener->node_->isRunning();
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (!enabled_ || !event) return;
    const std::string id = listenerIdFor(event);
    // Listeners and their nodes stay alive until the dispatch is over, even
    // when a handler removes them or replaces the scene.
    std::vector<RefPtr<EventListener>> listeners;
    std::vector<RefPtr<Node>> nodes;
    for (EventListener* listener : orderedListeners(id)) {
        listeners.emplace_back(listener);
        if (listener->node_) nodes.emplace_back(listener->node_);
    }
    if (listeners.empty()) return;
    if (event->getType() == Event::Type::Touch) {
        dispatchTouch(static_cast<EventTouch*>(event), listeners);
        return;
    }
    for (const auto& handle : listeners) {
        EventListener* listener = handle.get();
        if (!available(listener)) continue;
        event->currentTarget_ = listener->node_;
        if (event->getType() == Event::Type::Keyboard) {
            auto* keyboard = static_cast<EventListenerKeyboard*>(listener);
            auto* keyEvent = static_cast<EventKeyboard*>(event);
            auto& callback = keyEvent->isPressed() ? keyboard->onKeyPressed : keyboard->onKeyReleased;
            if (callback) callback(keyEvent->getKeyCode(), event);
        } else {
            auto* custom = static_cast<EventListenerCustom*>(listener);
            if (custom->callback_) custom->callback_(static_cast<EventCustom*>(event));
        }
        if (event->isStopped()) break;
    }
    event->currentTarget_ = nullptr;
}

void EventDispatcher::dispatchTouch(EventTouch* event, const std::vector<RefPtr<EventListener>>& listeners) {
    for (Touch* touch : event->getTouches()) {
        if (!touch) continue;
        if (event->getPhase() == EventTouch::Phase::Began) {
            // A new touch of a finger supersedes any claim left from its last one.
            for (const auto& handle : listeners) {
                auto& claimed = static_cast<EventListenerTouchOneByOne*>(handle.get())->claimed_;
                claimed.erase(std::remove(claimed.begin(), claimed.end(), touch->getId()), claimed.end());
            }
        }
        for (const auto& handle : listeners) {
            auto* listener = static_cast<EventListenerTouchOneByOne*>(handle.get());
            if (!available(listener)) continue;
            event->currentTarget_ = listener->node_;
            bool claimedHere = false;
            if (event->getPhase() == EventTouch::Phase::Began) {
                if (listener->onTouchBegan && listener->onTouchBegan(touch, event)) {
                    if (listener->registered_ && !listener->hasClaimed(touch->getId()))
                        listener->claimed_.push_back(touch->getId());
                    claimedHere = true;
                }
            } else if (listener->hasClaimed(touch->getId())) {
                claimedHere = true;
                switch (event->getPhase()) {
                    case EventTouch::Phase::Moved:
                        if (listener->onTouchMoved) listener->onTouchMoved(touch, event);
                        break;
                    case EventTouch::Phase::Ended:
                    case EventTouch::Phase::Cancelled: {
                        auto& claimed = listener->claimed_;
                        claimed.erase(std::remove(claimed.begin(), claimed.end(), touch->getId()), claimed.end());
                        auto& callback = event->getPhase() == EventTouch::Phase::Ended ? listener->onTouchEnded
                                                                                        : listener->onTouchCancelled;
                        if (callback) callback(touch, event);
                        break;
                    }
                    case EventTouch::Phase::Began:
                        break;
                }
            }
            if (event->isStopped()) break;
            if (claimedHere && listener->swallow_) break;
        }
        event->currentTarget_ = nullptr;
        if (event->isStopped()) break;
    }
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    EventCustom event(eventName, userData);
    dispatchEvent(&event);
}

}  // namespace engine
