#pragma once

namespace zv {

class Event;

// Something that hands an event to the handlers of its name.
class DispatchInterface {
public:
    virtual ~DispatchInterface() = default;
    virtual void dispatch(const Event& event) = 0;
};

}  // namespace zv
