#include "account/profile/Profile.h"

#include "core/log/ZVLog.h"

namespace zv {

void Profile::set(const std::string& json) {
    ApiObject parsed;
    parsed.parseJSON(json);
    set(parsed);
}

void Profile::set(const ApiObject& json) {
    if (!json.isObject()) {
        ZV_LOG("Profile::set: not a profile object, the profile is emptied");
        json_ = ApiObject();
        return;
    }
    json_ = json;
}

std::string Profile::getId() const { return json_.isKeySet("id") ? json_["id"].getString() : std::string(); }

}  // namespace zv
