#pragma once

#include "api/ApiObject.h"
#include "core/flow/Callback.h"

#include <memory>

namespace zv {

class Api;

// The player's current games with friends, as "getCurrentGames" lists them.
// Main thread only.
class GamesModel {
public:
    explicit GamesModel(Api& api);
    GamesModel();

    // Reloads the list; `ok` with null once it is in. A failed call calls
    // `fail` (may be empty) and the network-failure handling.
    void load(const Callback& ok, const Callback& fail);
    // The records of the last reply; an empty array before the first.
    const ApiObject& getGames() const { return games_; }

private:
    Api& api_;
    ApiObject games_;
    // Replies that arrive after this model is gone find it expired.
    std::shared_ptr<GamesModel*> self_;
};

}  // namespace zv
