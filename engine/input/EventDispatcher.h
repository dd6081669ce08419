#pragma once

#include "engine/input/EventListener.h"
#include "engine/base/Ref.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Event;
class EventCustom;
class EventListenerCustom;
class EventTouch;
class Node;

// Delivers events to listeners in priority order:
//   1. fixed priorities below 0, lowest first;
//   2. listeners on nodes (scene-graph priority), in drawing order topmost
//      first: higher global Z first (each node's own, 0 unless set; it does
//      not pass to children), then among equal global Z the node drawn
//      later first; listeners of one node in registration order;
//   3. fixed priorities above 0, lowest first.
// Equal fixed priorities keep registration order. Listeners that are
// disabled, paused, or whose node is not running are passed over.
// Registering or removing listeners during a dispatch is safe: the
// dispatch goes on over the listeners it started with, minus the removed.
class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // A fixed priority of 0 is reserved for node listeners; it is refused.
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    // A custom-event listener at fixed priority 1.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                std::function<void(EventCustom*)> callback);

    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeEventListenersForType(EventListener::Type type);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();

    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);
    void setPriority(EventListener* listener, int fixedPriority);

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    bool hasEventListener(const std::string& listenerId) const;
    size_t listenerCount() const;
    // The listeners of an id in the order a dispatch would call them now.
    std::vector<EventListener*> orderedListeners(const std::string& listenerId) const;

private:
    static std::string listenerIdFor(const Event* event);
    void registerListener(EventListener* listener);
    void dispatchTouch(EventTouch* event, const std::vector<RefPtr<EventListener>>& listeners);
    bool available(const EventListener* listener) const;
    void forNodeListeners(Node* node, bool recursive, const std::function<void(EventListener*)>& action);

    std::unordered_map<std::string, std::vector<EventListener*>> listeners_;  // retained, registration order
    std::unordered_map<const Node*, std::vector<EventListener*>> nodeListeners_;
    unsigned long long nextOrder_ = 0;
    bool enabled_ = true;
};

}  // namespace engine
