/*
 * Reads a tip out of the server's record and dismisses it. The text getters look into the record
 * at each call, while the type code is worked out once, in setData(). A dismissal is noted in the
 * feed removal log before the server hears of it, and the note goes when the server answers.
 */
#include "account/tips/Tip.h"

#include "account/feed/FeedLoggerCtrl.h"
#include "account/session/Session.h"
#include "api/Api.h"
#include "core/log/ZVLog.h"

namespace zv {

namespace {

struct TypeName {
    const char* name;
    int code;
};

const TypeName kTypes[] = {{"info", Tip::Info},
                           {"update.app", Tip::UpdateApp},
                           {"category.unlocked", Tip::CategoryUnlocked},
                           {"category.cater", Tip::CategoryCater}};

}  // namespace

void Tip::setData(const ApiObject& data) {
    // Stored first, because getTypeString() below reads from data_.
    data_ = data;
    ZV_LOG("->%s<-", data_.getJSONString().c_str());
    const std::string type = getTypeString();
    // "update.app" sets code 2; a new tip with an unlisted type stays at 0, Unknown.
    for (const TypeName& known : kTypes) {
        if (type == known.name) {
            type_ = known.code;
            break;
        }
    }
}

std::string Tip::text(const char* key) const { return data_.isKeySet(key) ? data_[key].getString() : std::string(); }

std::string Tip::getId() const { return text("id"); }
std::string Tip::getText() const { return text("text"); }
std::string Tip::getTypeString() const { return text("type"); }

void Tip::dismiss(const Callback& cb) {
    const std::string id = getId();
    ApiObject args;
    args["sid"] = Session::getSid();
    args["id"] = id;
    FeedLoggerCtrl::getInstance()->addTip(id, FeedLoggerCtrl::kDismissTip);
    Api& api = api_ ? *api_ : *Api::getInstance();
    // The answer handler captures the id and `cb` by value and not the tip, so the tip may be gone
    // from its list by then.
    api.call(
        "Tips", FeedLoggerCtrl::kDismissTip, args,
        [id, cb](const ApiObject&) {
            FeedLoggerCtrl::getInstance()->removeTip(id);
            if (cb) cb(nullptr);
        },
        Callback());
}

}  // namespace zv
