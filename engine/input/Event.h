#pragma once

namespace engine {

class Node;

// Something dispatched to event listeners. A listener may stop it from
// reaching the listeners after it.
class Event {
public:
    enum class Type { Touch, Keyboard, Custom };

    virtual ~Event() = default;

    Type getType() const { return type_; }
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }
    // The node of the listener being called (null for fixed priorities).
    Node* getCurrentTarget() const { return currentTarget_; }

protected:
    explicit Event(Type type) : type_(type) {}

private:
    friend class EventDispatcher;

    Type type_;
    bool stopped_ = false;
    Node* currentTarget_ = nullptr;
};

}  // namespace engine
