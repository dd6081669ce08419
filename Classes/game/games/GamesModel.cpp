/*
 * Keeps the list of current friend games in step with the server, sends stored quiz logs and holds
 * the pictures for the end of a quiz. load() rebuilds games_ from a reply and then fetches the
 * friends' pictures, while the remove and refresh methods edit the same list between reloads.
 * Start numbers keep an older reply from replacing a newer list. The win, lose and tie pictures
 * run through picturesLoader_, whose failure listener shares winLoseFailed_ with the waiting
 * caller. Replies that change the model first check that it still exists.
 */
#include "game/games/GamesModel.h"

#include "account/avatars/AvatarModel.h"
#include "account/feed/FeedLoggerCtrl.h"
#include "account/session/Session.h"
#include "api/Api.h"
#include "api/HttpClient.h"
#include "core/Lib.h"
#include "core/log/CrashlyticsManager.h"
#include "core/log/LogScrubber.h"
#include "core/log/ZVLog.h"
#include "game/logs/QuizLogCtrl.h"
#include "game/logs/QuizLogSender.h"

#include <algorithm>
#include <utility>

namespace zv {

namespace {

// Gives an empty string for a missing key, a value that is not text or an object that is none, so
// callers need only one test.
std::string textOf(const ApiObject& object, const char* key) {
    if (!object.isObject() || !object.isKeySet(key)) return std::string();
    const rapidjson::Value& value = object[key].getData();
    return value.IsString() ? value.GetString() : std::string();
}

}  // namespace

GamesModel::GamesModel(Api& api)
    : api_(api), self_(std::make_shared<GamesModel*>(this)) {
    picturesLoader_.setLoadFunction([this](const Callback& ok, const Callback& fail) { doLoadWinLoseImages(ok, fail); });
    picturesLoader_.setLoadFailedListener([this](void*) {
        network::newclass::HttpClient::getInstance()->reportFailure(-1);
        // The callback is moved out before it is called. It therefore runs once, and it may itself
        // start another wait without having its new callback wiped.
        if (Callback failed = std::exchange(winLoseFailed_, Callback())) failed(nullptr);
    });
    pictures_.setBackgroundLoad(true);
}

GamesModel::GamesModel() : GamesModel(*Api::getInstance()) {}

void GamesModel::load(const Callback& ok, const Callback& fail) {
    ApiObject args;
    args["sid"] = Session::getSid();
    // Taken when the request starts, not when the reply comes, so that replies can be put in the
    // order of their requests.
    const uint64_t number = ++loadsStarted_;
    api_.call(
        "GameWithFriend", "getCurrentGames", args,
        [alive = std::weak_ptr<GamesModel*>(self_), ok, fail, number](const ApiObject& result) {
            auto owner = alive.lock();
            if (!owner) return;
            GamesModel* model = *owner;
            if (!result.isArray()) {
                ZV_LOG("GamesModel::load: getCurrentGames gave no list; the games are kept");
                if (fail) fail(nullptr);
                return;
            }
            // If loads 1 and 2 overlap and 2 answers first, newestLoadTaken_ is 2 and the reply to
            // 1 is dropped. It still calls ok, because a newer list is already in. A reply that is
            // no list returns earlier and does not advance the number.
            if (number < model->newestLoadTaken_) {
                ZV_LOG("GamesModel::load: a list older than the one in; the games are kept");
                if (ok) ok(nullptr);
                return;
            }
            model->newestLoadTaken_ = number;
            model->games_.clear();
            std::vector<std::string> urls;
            FeedLoggerCtrl* removals = FeedLoggerCtrl::getInstance();
            for (int i = 0; i < result.size(); ++i) {
                ApiObject record(result[i]);
                if (!record.isObject()) {
                    ZV_LOG("GamesModel::load: record %d is no game, skipped", i);
                    continue;
                }
                if (record.isKeySet("friend") && ApiObject(record["friend"]).isObject()) {
                    // The full URL is saved for the download before the record's field is cut down
                    // to the file name. This happens ahead of the removal check, so games left out
                    // below have their pictures fetched too.
                    const std::string url = textOf(ApiObject(record["friend"]), "image");
                    urls.push_back(url);
                    // The pictures are stored under their file names.
                    record["friend"]["image"] = getFileNameFromUrl(url);
                }
                GameModel game(model->api_);
                game.setGameData(record);
                // The check takes a filled game, so it has to follow setGameData().
                if (removals->isGameRemoved(game)) {
                    ZV_LOG("GamesModel::load: game %s waits for its removal, left out", game.getId().c_str());
                    continue;
                }
                model->games_.push_back(std::move(game));
            }
            auto& loads = model->pictureLoads_;
            // Finished loads are dropped here and not in their own callbacks, where erasing one
            // would destroy the loader that is making the call.
            loads.erase(std::remove_if(loads.begin(), loads.end(),
                                       [](const std::shared_ptr<PictureLoad>& load) { return load->done; }),
                        loads.end());
            auto load = std::make_shared<PictureLoad>();
            load->avatars = AvatarModel::create();
            loads.push_back(load);
            // The callbacks hold the load weakly. A strong pointer would close a circle from the
            // load to its loader, to the callback and back, which could keep them all alive.
            std::weak_ptr<PictureLoad> running(load);
            load->avatars->updateCustomImagesAsync(
                urls,
                [ok, running](void*) {
                    if (auto finished = running.lock()) finished->done = true;
                    if (ok) ok(nullptr);
                },
                [ok, running](void*) {
                    if (auto finished = running.lock()) finished->done = true;
                    ZV_LOG("GamesModel::load: a friend's picture did not load; the games are in");
                    if (ok) ok(nullptr);
                });
        },
        fail);
}

GameModel* GamesModel::getGameById(const std::string& id) {
    // The pointer leads into the vector's storage, so an append or removal can leave it dangling.
    for (GameModel& game : games_)
        if (game.getId() == id) return &game;
    return nullptr;
}

void GamesModel::removeGame(const GameModel& game) {
    // The id is copied because the game passed in may be an element of games_, which the removal
    // moves or destroys while it is still comparing.
    const std::string id = game.getId();
    games_.erase(std::remove_if(games_.begin(), games_.end(), [&id](const GameModel& g) { return g.getId() == id; }),
                 games_.end());
}

void GamesModel::removeGameWithFriendId(GameModel::State state, const std::string& friendId) {
    // Both conditions must hold, so games against the same friend in another state stay. friendId
    // is read throughout the removal and must not refer to text inside a game of this list.
    games_.erase(std::remove_if(games_.begin(), games_.end(),
                                [&](const GameModel& g) {
                                    return g.getState() == state && g.getOpponent().getId() == friendId;
                                }),
                 games_.end());
}

void GamesModel::refreshGame(const GameModel& game) {
    // A known game keeps its place in the list; a new one goes to the end. Further games with the
    // same id are left unchanged.
    if (GameModel* found = getGameById(game.getId())) {
        *found = game;
        return;
    }
    games_.push_back(game);
}

void GamesModel::sendQuizLogs(const Callback& ok, const Callback& fail) { sendQuizLogs(Session::getSid(), ok, fail); }

// Takes the session id as an argument, so the logs can be sent under another id than the current
// session's. The reply callback uses no member of the model and works after the model is gone.
void GamesModel::sendQuizLogs(const std::string& sid, const Callback& ok, const Callback& fail) {
    ApiObject data;
    // The quiz in play goes out with its game's own result.
    newclass::QuizLogCtrl::getInstance()->getStoredUnsentQuizLogsExceptInPlay(data);
    // Having nothing to send counts as success, unlike in GameSingleModel::sendQuizResult(), where
    // it is a failure.
    if (data.size() == 0) {
        if (ok) ok(nullptr);
        return;
    }
    ApiObject args;
    args["sid"] = sid;
    args["data"] = data;
    // The session id is masked, as in every logged call.
    CrashlyticsManager::log("sendQuizLogs: %s", LogScrubber::scrub(args.getJSONString()).c_str());
    newclass::QuizLogSender::send(
        api_, args,
        [ok](const ApiObject&) {
            if (ok) ok(nullptr);
        },
        fail);
}

void GamesModel::loadNewWinLoseImages() { picturesLoader_.preload(); }

void GamesModel::getLoadedWinLoseImages(const Callback& cb) { picturesLoader_.load(cb); }

void GamesModel::getLoadedWinLoseImages(const Callback& cb, const Callback& onFailed) {
    // Set before load(), because a finished preload may answer at once. There is one slot, so a
    // later call replaces the callback of an earlier one.
    winLoseFailed_ = onFailed;
    picturesLoader_.load([this, cb](void*) {
        // Cleared before cb runs, so that cb can start a new wait and a later failure does not
        // reach this caller.
        winLoseFailed_ = Callback();
        if (cb) cb(nullptr);
    });
}

void GamesModel::doLoadWinLoseImages(const Callback& ok, const Callback& fail) {
    ApiObject args;
    args["sid"] = Session::getSid();
    api_.call(
        "Game", "getWinLoseImages", args,
        [alive = std::weak_ptr<GamesModel*>(self_), ok, fail](const ApiObject& reply) {
            auto owner = alive.lock();
            if (!owner) return;
            GamesModel* model = *owner;
            CrashlyticsManager::log("--- getWinLoseImages: %s", reply.getJSONString().c_str());
            // The paths change as soon as the reply is in, before the pictures are loaded; callers
            // should read them once their callback has run.
            model->winImage_ = textOf(reply, "winImage");
            model->loseImage_ = textOf(reply, "loseImage");
            model->tiedImage_ = textOf(reply, "tiedImage");
            std::vector<std::string> urls;
            // A missing picture is skipped and does not fail the load: a reply without tiedImage
            // still loads the other two and leaves the tie path empty.
            for (const std::string* url : {&model->winImage_, &model->loseImage_, &model->tiedImage_}) {
                if (url->empty()) {
                    ZV_LOG("--- getWinLoseImages: a picture is missing");
                    continue;
                }
                urls.push_back(*url);
            }
            // Releases the previous set first, so the cache holds only pictures of the latest
            // reply.
            model->pictures_.clearCachedAll();
            model->pictures_.cacheImagesAsync(
                urls,
                [ok](void*) {
                    if (ok) ok(nullptr);
                },
                fail, Callback());
        },
        fail);
}

}  // namespace zv
