#pragma once

#include "engine/base/Ref.h"

#include <string>

namespace engine {

class Event;
class Node;

// Base of the listeners registered with the event dispatcher, either on a
// node (scene-graph priority) or with a fixed priority.
class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, Keyboard, Custom };

    Type getType() const { return type_; }
    // Listeners of one id receive the same events: one id per type, and
    // per event name for custom events.
    const std::string& getListenerId() const { return listenerId_; }

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    bool isRegistered() const { return registered_; }
    bool isPaused() const { return paused_; }
    Node* getSceneGraphNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }

    // Whether the callbacks needed to receive events are set.
    virtual bool checkAvailable() const = 0;

protected:
    EventListener(Type type, std::string listenerId) : type_(type), listenerId_(std::move(listenerId)) {}

private:
    friend class EventDispatcher;

    Type type_;
    std::string listenerId_;
    bool enabled_ = true;
    bool registered_ = false;
    bool paused_ = false;
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
    unsigned long long order_ = 0;  // registration order
};

}  // namespace engine
