/*
 * Fetches the tips and keeps those that the feed removal log does not name. load() replaces the
 * list in one go when the answer comes, and removeTip() takes a tip out in between without asking
 * the server.
 */
#include "account/tips/TipsModel.h"

#include "account/feed/FeedLoggerCtrl.h"
#include "account/session/Session.h"
#include "api/Api.h"
#include "core/log/ZVLog.h"

#include <algorithm>

namespace zv {

TipsModel::TipsModel(Api& api) : api_(&api), self_(std::make_shared<TipsModel*>(this)) {}

// A null api_ means that the process-wide facade is looked up at each load.
TipsModel::TipsModel() : api_(nullptr), self_(std::make_shared<TipsModel*>(this)) {}

void TipsModel::load(const Callback& ok, const Callback& fail) {
    ApiObject args;
    args["sid"] = Session::getSid();
    Api& api = api_ ? *api_ : *Api::getInstance();
    api.call(
        "Tips", "getTips", args,
        [alive = std::weak_ptr<TipsModel*>(self_), ok, fail](const ApiObject& result) {
            auto owner = alive.lock();
            if (!owner) return;
            TipsModel* model = *owner;
            if (!result.isArray()) {
                ZV_LOG("TipsModel::load: getTips gave no list; the tips are kept");
                if (fail) fail(nullptr);
                return;
            }
            model->tips_.clear();
            FeedLoggerCtrl* removals = FeedLoggerCtrl::getInstance();
            for (int i = 0; i < result.size(); ++i) {
                Tip tip = model->api_ ? Tip(*model->api_) : Tip();
                tip.setData(ApiObject(result[i]));
                // The server may still list a tip whose dismissal it has not confirmed: of ids 5,
                // 6 and 7 with 6 in the removal log, 5 and 7 stay.
                if (!removals->isTipRemoved(tip)) model->tips_.push_back(tip);
            }
            if (ok) ok(nullptr);
        },
        fail);
}

void TipsModel::removeTip(const Tip& tip) {
    // A copy, because `tip` may be an element of tips_ itself, which remove_if overwrites while it
    // still compares ids.
    const std::string id = tip.getId();
    tips_.erase(std::remove_if(tips_.begin(), tips_.end(), [&id](const Tip& held) { return held.getId() == id; }),
                tips_.end());
}

}  // namespace zv
