#pragma once

#include "core/json/ApiObject.h"
#include "core/flow/Callback.h"

#include <string>

namespace zv {

class Api;

// One tip of the home feed as the server sent it. Copies share its record.
class Tip {
public:
    // Type codes; the home feed shows a row for 1 to 4 only.
    enum Type : int { Unknown = 0, Info = 1, UpdateApp = 2, CategoryUnlocked = 3, CategoryCater = 4 };

    Tip() = default;
    // The server calls go through `api` instead of the process-wide facade.
    explicit Tip(Api& api) : api_(&api) {}

    // Keeps a deep copy of `data`; a known "type" sets the code, any other
    // leaves it as it was.
    void setData(const ApiObject& data);
    const ApiObject& getData() const { return data_; }

    std::string getId() const;
    std::string getText() const;
    std::string getTypeString() const;
    int getType() const { return type_; }

    // Records the dismissal in the feed removal log, then asks the server;
    // on its answer erases the record and calls `cb` (may be empty). A failed
    // call leaves the record for the feed log's next send.
    void dismiss(const Callback& cb);

private:
    // A member's text; "" when absent, without adding it.
    std::string text(const char* key) const;

    ApiObject data_;
    int type_ = Unknown;
    Api* api_ = nullptr;
};

}  // namespace zv
