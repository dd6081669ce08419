#pragma once

#include "api/ApiObject.h"

#include <cstdint>
#include <string>

namespace zv {

// A named event with its payload. Built from a name it draws the next number
// of the id counter; a copy keeps the number of the event it copies. A
// payload given at construction is shared with the caller (the same JSON
// document), so the publisher and every handler see one document.
class Event {
public:
    explicit Event(const std::string& name);
    Event(const std::string& name, const ApiObject& data);
    Event(const Event& other) = default;
    Event& operator=(const Event& other) = default;
    virtual ~Event();

    // What the bus does with the event after dispatching it; nothing here.
    virtual void process();

    const std::string& getName() const { return name; }
    const ApiObject& getData() const { return data; }
    // Copies the payload into a document of the event's own.
    void setData(const ApiObject& value) { data = value; }
    int64_t getId() const { return id; }

protected:
    std::string name;
    int64_t id;
    ApiObject data;
};

}  // namespace zv
