#pragma once

#include "api/ApiObject.h"

#include <string>

namespace zv {

// A player's profile as the game server sends it: one JSON object, replaced
// wholesale by every set.
class Profile {
public:
    // An empty object.
    Profile() = default;

    // Text that does not parse, or that is not an object, leaves an empty
    // object, so every getter reads as for an unknown player.
    void set(const std::string& json);
    // A deep copy of `json`.
    void set(const ApiObject& json);

    // The text of "id"; empty when there is none.
    std::string getId() const;
    // The profile's JSON, sharing its document.
    ApiObject getJSON() const { return json_; }

private:
    ApiObject json_;
};

}  // namespace zv
