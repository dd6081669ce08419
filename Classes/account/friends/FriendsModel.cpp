/*
 * Keeps the friends as an ordered vector of JSON records, edits it locally by id, and sends friend
 * and invitation commands to the server. A reply handler holds a weak pointer to `self_` and goes
 * through it before touching the model. A fetched list replaces the vector first and then has its
 * pictures downloaded, and the caller's callback runs after that. Adding a friend ends in such a
 * reload, joined with one of the games list, while answering an invitation edits the vector
 * directly.
 */
#include "account/friends/FriendsModel.h"

#include "account/avatars/AvatarModel.h"
#include "account/facebook/Facebook.h"
#include "account/session/Session.h"
#include "api/Api.h"
#include "api/HttpClient.h"
#include "core/Lib.h"
#include "core/flow/AsyncTools.h"
#include "core/log/LogScrubber.h"
#include "core/log/ZVLog.h"

#include "engine/base/Log.h"

#include <algorithm>

namespace zv {

namespace {

// Skips an empty callback, so callers may leave out the ones they do not need. The argument
// usually points to a local variable of the reply handler, so a callback must read it at once and
// not keep the pointer.
void call(const Callback& cb, void* argument = nullptr) {
    if (cb) cb(argument);
}

// Copying a FriendModel directly would give a second handle on the same JSON. Going through `set`
// gives the copy a record of its own.
FriendModel copyOf(const FriendModel& record) {
    FriendModel copy;
    copy.set(record.getData());
    return copy;
}

// A reply that is not an object counts as code 0. For `refresh` that means `third`, and for
// `addFriendBy` it means `fail`.
int codeOf(const ApiObject& reply) { return reply.isObject() ? ApiObject(reply)["code"].getInt() : 0; }

}  // namespace

// `self_` is the sole lasting owner of the pointer to this model, so the weak pointers held by
// pending replies expire when the model is destroyed. Handlers keep weak pointers for that reason;
// a stored shared one would hide the destruction.
FriendsModel::FriendsModel(Api& api, GamesReload* games)
    : api_(api), games_(games), avatars_(AvatarModel::create()), self_(std::make_shared<FriendsModel*>(this)) {}

FriendsModel::FriendsModel() : FriendsModel(*Api::getInstance(), nullptr) {}

FriendsModel::~FriendsModel() = default;

// Parses into a local object first, so text that is not a list leaves the friends untouched.
// Unlike `onFriendList`, this neither downloads pictures nor cuts their URLs down to file names.
void FriendsModel::set(const std::string& json) {
    ApiObject list;
    list.parseJSON(json);
    if (!list.isArray()) {
        ZV_LOG("FriendsModel::set: the text is no list of friends; the list is kept");
        return;
    }
    friends_.clear();
    for (int i = 0; i < list.size(); ++i) friends_.push_back(FriendModel(ApiObject(list[i])));
}

// The iterator is valid only until the next insertion into or removal from `friends_`, so use it
// at once.
std::vector<FriendModel>::iterator FriendsModel::findFirst(const std::string& id) {
    return std::find_if(friends_.begin(), friends_.end(), [&](const FriendModel& f) { return f.getId() == id; });
}

// The copy keeps the caller's changes out of the list; `addFriend` is the way to bring them back
// in.
FriendModel FriendsModel::getFriendById(const std::string& id) const {
    for (const FriendModel& record : friends_)
        if (record.getId() == id) return copyOf(record);
    return FriendModel();
}

bool FriendsModel::hasFriend(const std::string& id) const {
    return std::any_of(friends_.begin(), friends_.end(), [&](const FriendModel& f) { return f.getId() == id; });
}

// The copy must come first: `record` may be an element of `friends_` itself, handed out by
// `getFriends`, and the removal would shift or destroy it. With ids 5, 8, 5 in the list, adding 8
// gives 8, 5, 5.
void FriendsModel::addFriendFront(const FriendModel& record) {
    FriendModel copy = copyOf(record);
    removeFriendId(copy.getId());
    friends_.insert(friends_.begin(), copy);
}

void FriendsModel::removeFriendId(const std::string& id) {
    friends_.erase(std::remove_if(friends_.begin(), friends_.end(), [&](const FriendModel& f) { return f.getId() == id; }),
                   friends_.end());
}

// An update keeps the record's position: with ids 5, 8 in the list, adding a new 8 replaces the
// data in second place, while adding 9 gives 5, 8, 9.
void FriendsModel::addFriend(const FriendModel& record) {
    FriendModel copy = copyOf(record);
    auto found = findFirst(copy.getId());
    if (found != friends_.end()) {
        found->set(copy.getData());
    } else {
        friends_.push_back(copy);
    }
}

// With ids 5, 8, 9 in the list, putting 9 to the front gives 9, 5, 8. The front gets the data of
// `record`, not that of the record it replaces, and the copy is taken first because `record` may
// be the very element erased here.
void FriendsModel::putFriendToFront(const FriendModel& record) {
    FriendModel copy = copyOf(record);
    auto found = findFirst(copy.getId());
    if (found == friends_.end()) {
        engine::log("Assertion failed: FriendsModel::putFriendToFront: no friend with that id");
        return;
    }
    friends_.erase(found);
    friends_.insert(friends_.begin(), copy);
}

// `done` is handed on to the picture download alone, so a failed call or a reply that is not a
// list leaves it uncalled.
void FriendsModel::loadFriends(const Callback& done) {
    ApiObject args;
    args["sid"] = Session::getSid();
    api_.call(
        "Friends", "getFriendList", args,
        [alive = std::weak_ptr<FriendsModel*>(self_), done](const ApiObject& result) {
            if (auto owner = alive.lock()) (*owner)->onFriendList(result, done);
        },
        Callback());
}

void FriendsModel::onFriendList(const ApiObject& result, const Callback& done) {
    if (!result.isArray()) {
        // Not a list: counted as a failed call, the friends stay.
        ZV_LOG("FriendsModel::loadFriends: getFriendList gave no list; the list is kept");
        network::newclass::HttpClient::getInstance()->reportFailure(-1);
        return;
    }
    friends_.clear();
    std::vector<std::string> urls;
    for (int i = 0; i < result.size(); ++i) {
        FriendModel record{ApiObject(result[i])};
        if (!record.getData().isObject()) {
            ZV_LOG("FriendsModel::loadFriends: element %d is no record, skipped", i);
            continue;
        }
        // The full URL has to be read before `setAvatar` overwrites it, because the download needs
        // it. For "pics/7.png" the download list gets the whole text and the record keeps "7.png".
        const std::string url = record.getAvatar();
        urls.push_back(url);
        record.setAvatar(getFileNameFromUrl(url));
        friends_.push_back(record);
    }
    // The new list is already in place here, so `done` sees the new friends even if it runs
    // straight away.
    avatars_->updateCustomImagesAsync(urls, done, Callback());
}

void FriendsModel::addFriendWithEmail(const std::string& email, const Callback& ok, const Callback& fail) {
    addFriendBy("email", email, ok, fail);
}

void FriendsModel::addFriendWithNickname(const std::string& userName, const Callback& ok, const Callback& fail) {
    addFriendBy("userName", userName, ok, fail);
}

// `key` names the argument sent to the server and also selects the log texts. Code 1 is the one
// success; any other code goes to `fail`.
void FriendsModel::addFriendBy(const char* key, const std::string& value, const Callback& ok, const Callback& fail) {
    ApiObject args;
    args["sid"] = Session::getSid();
    args[key] = value;
    const bool byEmail = std::string(key) == "email";
    api_.call(
        "Friends", "addFriend", args,
        [alive = std::weak_ptr<FriendsModel*>(self_), byEmail, ok, fail](const ApiObject& reply) {
            auto owner = alive.lock();
            if (!owner) return;
            FriendsModel* self = *owner;
            if (byEmail)
                ZV_LOG("--- addFriend with email: %s", LogScrubber::scrub(reply.getJSONString()).c_str());
            int code = codeOf(reply);
            if (code != 1) {
                if (byEmail) {
                    ZV_LOG("FriendsModel: addFriendWithEmail: fail code = %d", code);
                } else {
                    ZV_LOG("FriendsModel: addFriendWithNickname: fail code = %d", code);
                }
                call(fail, &code);
                return;
            }
            // Drops whatever argument the loads pass on, so `ok` gets null as promised.
            const Callback ready = [ok](void*) { call(ok); };
            // `games_` is read when the reply arrives, so a list installed with `setGamesModel`
            // after the request was sent is the one reloaded.
            if (!self->games_) {
                ZV_LOG("FriendsModel: no games list to reload; waiting for the friends alone");
                self->loadFriends(ready);
                return;
            }
            // The count must equal the number of loads that share `join`. `ok` waits for both, and
            // a load that does not finish holds it back.
            const Callback join = AsyncTools::createWaitCallback(ready, 2);
            self->loadFriends(join);
            self->games_->load(join, Callback());
        },
        Callback());
}

void FriendsModel::refereshFbFriends(const std::string& accessToken, const Callback& first, const Callback& second,
                                     const Callback& third) {
    refresh(accessToken, first, second, third, false);
}

// Codes 0, 1 and 2 end the refresh with one callback, and 3 leads to a log-in and a second pass
// with `relogged` set. The final callbacks run without checking that the model still exists, so
// they must not rely on it.
void FriendsModel::refresh(const std::string& accessToken, const Callback& first, const Callback& second,
                           const Callback& third, bool relogged) {
    ZV_LOG("--- FriendsModel::refereshFbFriends 1");
    ApiObject args;
    args["sid"] = Session::getSid();
    args["accessToken"] = accessToken;
    api_.call(
        "Friends", "refreshFbFriends", args,
        [alive = std::weak_ptr<FriendsModel*>(self_), first, second, third, relogged](const ApiObject& reply) {
            int code = codeOf(reply);
            switch (code) {
                case 0:
                    call(third, &code);
                    return;
                case 1:
                    call(first, &code);
                    return;
                case 2:
                    call(second, &code);
                    return;
                case 3:
                    break;
                default:
                    engine::log("Assertion failed: FriendsModel::refereshFbFriends: unknown code %d", code);
                    call(third, &code);
                    return;
            }
            if (relogged) {
                // One new log-in per refresh: a token refused again will not be mended by more.
                ZV_LOG("FriendsModel::refereshFbFriends: the token is still expired after a new log-in");
                call(third);
                return;
            }
            // The log-in may outlast the model, so its handler carries the weak pointer and looks
            // it up again. If the model is gone by then, a successful log-in calls none of the
            // three callbacks.
            Facebook::getInstance()->login(
                [alive, first, second, third](void*) {
                    if (auto owner = alive.lock())
                        (*owner)->refresh(Facebook::getInstance()->getAccessToken(), first, second, third, true);
                },
                [third](void*) { call(third); });
        },
        Callback());
    ZV_LOG("--- FriendsModel::refereshFbFriends 2");
}

void FriendsModel::withdrawInvitation(const FriendModel& record, const Callback& done) {
    ZV_LOG("--- FriendsModel::withdrawInvitation");
    answerInvitation("withdrawInvitation", record, true, done);
}

void FriendsModel::acceptInvitation(const FriendModel& record, const Callback& done) {
    ZV_LOG("--- FriendsModel::acceptInvitation");
    answerInvitation("acceptInvitation", record, true, done);
}

void FriendsModel::declineInvitation(const FriendModel& record, const Callback& done) {
    ZV_LOG("--- FriendsModel::declineInvitation");
    answerInvitation("declineInvitation", record, true, done);
}

void FriendsModel::dismissInvitation(const FriendModel& record, const Callback& done) {
    ZV_LOG("--- FriendsModel::dismissInvitation");
    answerInvitation("dismissInvitation", record, false, done);
}

void FriendsModel::removeInvitation(const FriendModel& record, const Callback& done) {
    ZV_LOG("--- FriendsModel::removeInvitation");
    answerInvitation("removeInvitation", record, false, done);
}

// The id is copied out because `record` may be gone when the reply comes. The record is searched
// for again at that time, since the list may have been reloaded or reordered meanwhile.
void FriendsModel::answerInvitation(const char* method, const FriendModel& record, bool removes,
                                    const Callback& done) {
    const std::string id = record.getId();
    ApiObject args;
    args["sid"] = Session::getSid();
    args["id"] = id;
    api_.call(
        "Friends", method, args,
        [alive = std::weak_ptr<FriendsModel*>(self_), id, removes, done](const ApiObject& reply) {
            auto owner = alive.lock();
            if (!owner) return;
            // Removal comes before `done`, so the callback sees the list without the invitation.
            // It happens on a reply with any code, and takes out just the first record with that
            // id.
            if (removes) {
                auto found = (*owner)->findFirst(id);
                if (found != (*owner)->friends_.end()) (*owner)->friends_.erase(found);
            }
            int code = codeOf(reply);
            call(done, &code);
        },
        Callback());
}

}  // namespace zv
