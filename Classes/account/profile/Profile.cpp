#include "account/profile/Profile.h"

#include "account/session/Session.h"
#include "api/Api.h"
#include "api/HttpClient.h"
#include "core/log/ZVLog.h"

namespace zv {

Profile::Profile(Api& api) : api_(api), self_(std::make_shared<Profile*>(this)) {}

Profile::Profile() : Profile(*Api::getInstance()) {}

void Profile::load(const Callback& ok, const Callback& fail) {
    ApiObject args;
    args["sid"] = Session::getSid();
    api_.call(
        "Auth", "getMyProfile", args,
        [alive = std::weak_ptr<Profile*>(self_), ok](const ApiObject& result) {
            auto owner = alive.lock();
            if (!owner) return;
            if (!result.isObject()) {
                // Not a profile: counted as a failed call, the profile stays.
                ZV_LOG("Profile::load: getMyProfile gave no profile; the profile is kept");
                network::newclass::HttpClient::getInstance()->reportFailure(-1);
                return;
            }
            (*owner)->set(result);
            if (ok) ok(nullptr);
        },
        fail);
}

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
