#include "game/games/GamesModel.h"

#include "account/session/Session.h"
#include "api/Api.h"
#include "core/log/ZVLog.h"

namespace zv {

GamesModel::GamesModel(Api& api) : api_(api), self_(std::make_shared<GamesModel*>(this)) { games_.setArray(); }

GamesModel::GamesModel() : GamesModel(*Api::getInstance()) {}

void GamesModel::load(const Callback& ok, const Callback& fail) {
    ApiObject args;
    args["sid"] = Session::getSid();
    api_.call(
        "GameWithFriend", "getCurrentGames", args,
        [alive = std::weak_ptr<GamesModel*>(self_), ok](const ApiObject& result) {
            auto owner = alive.lock();
            if (!owner) return;
            if (result.isArray()) {
                (*owner)->games_ = result;
            } else {
                ZV_LOG("GamesModel::load: getCurrentGames gave no list; the games are kept");
            }
            if (ok) ok(nullptr);
        },
        fail);
}

}  // namespace zv
