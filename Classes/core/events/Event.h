#pragma once

#include "core/json/ApiObject.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zv {

// A named event with its payload. Built from a name it draws the next number
// of the id counter; a copy keeps the number of the event it copies. A
// payload given at construction is shared with the caller (the same JSON
// document), so the publisher and every handler see one document. An event
// is read on one thread at a time.
class Event {
public:
    // For events that live only inside the call that owns their name (the
    // bus's synchronous publish): the name is referred to, not copied.
    struct BorrowedName {
        const std::string& name;
    };

    explicit Event(const std::string& name);
    Event(const std::string& name, const ApiObject& data);
    explicit Event(BorrowedName name);
    Event(BorrowedName name, const ApiObject& data);
    Event(const Event& other);
    Event& operator=(const Event& other);
    virtual ~Event();

    // What the bus does with the event after dispatching it; nothing here.
    virtual void process();

    const std::string& getName() const { return *namePtr; }
    // An event built without a payload holds an empty object, made when it
    // is first read.
    const ApiObject& getData() const;
    // Copies the payload into a document of the event's own.
    void setData(const ApiObject& value);
    int64_t getId() const { return id; }

protected:
    std::string name;
    const std::string* namePtr;
    int64_t id;
    mutable std::optional<ApiObject> data;
};

}  // namespace zv
