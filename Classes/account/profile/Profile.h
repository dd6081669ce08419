#pragma once

#include "api/ApiObject.h"
#include "core/flow/Callback.h"

#include <memory>
#include <string>

namespace zv {

class Api;

// A player's profile as the game server sends it: one JSON object, replaced
// wholesale by every set.
class Profile {
public:
    // An empty object; `load` calls through `api` (the process-wide facade
    // when none is given), which must outlive the profile.
    explicit Profile(Api& api);
    Profile();
    Profile(const Profile&) = delete;
    Profile& operator=(const Profile&) = delete;

    // Text that does not parse, or that is not an object, leaves an empty
    // object, so every getter reads as for an unknown player.
    void set(const std::string& json);
    // A deep copy of `json`.
    void set(const ApiObject& json);

    // Reloads the profile from the server ("getMyProfile"); `ok` with null
    // once it is replaced. A failed call calls `fail` (may be empty) and the
    // network-failure handling, as does a reply that is not an object; the
    // profile then stays as it was.
    void load(const Callback& ok, const Callback& fail);

    // The text of "id"; empty when there is none.
    std::string getId() const;
    // The profile's JSON, sharing its document.
    ApiObject getJSON() const { return json_; }

private:
    Api& api_;
    ApiObject json_;
    // Replies that arrive after this profile is gone find it expired.
    std::shared_ptr<Profile*> self_;
};

}  // namespace zv
