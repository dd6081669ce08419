#pragma once

#include "account/friends/GamesReload.h"
#include "core/json/ApiObject.h"
#include "api/ImagesCache.h"
#include "core/flow/Callback.h"
#include "core/flow/PreloadTool.h"
#include "game/games/GameModel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zv {

class Api;
class AvatarModel;

// The player's current games with friends as the home screen shows them,
// with two services several flows share: the flush of every stored quiz log
// not sent yet, and the pictures shown after a quiz for a win, a loss and a
// tie. One lives in the models for the whole run. Main thread only.
class GamesModel : public GamesReload {
public:
    explicit GamesModel(Api& api);
    GamesModel();
    GamesModel(const GamesModel&) = delete;
    GamesModel& operator=(const GamesModel&) = delete;

    // Reloads the list from "getCurrentGames": one game per record, in the
    // server's order, without the games the player removed and the server
    // has not confirmed; the friends' pictures are fetched for every record
    // and stored under their file names. `ok` with null once they are in,
    // also when a picture failed (logged). A failed call, or a reply that is
    // no list, calls `fail` (may be empty) and keeps the list.
    void load(const Callback& ok, const Callback& fail) override;
    std::vector<GameModel>& getGames() { return games_; }
    const std::vector<GameModel>& getGames() const { return games_; }
    // The first game of that id, or null; valid until the list changes.
    GameModel* getGameById(const std::string& id);
    // Every game of that id.
    void removeGame(const GameModel& game);
    // Every game in that state against that friend.
    void removeGameWithFriendId(GameModel::State state, const std::string& friendId);
    // Overwrites the first game of that id with `game`, or appends it.
    void refreshGame(const GameModel& game);

    // Sends every stored quiz log but the one of the quiz in play; `ok` at
    // once when there is none. See newclass::QuizLogSender for what a reply
    // removes, what a refusal keeps and what `fail` is given.
    void sendQuizLogs(const Callback& ok, const Callback& fail);
    void sendQuizLogs(const std::string& sid, const Callback& ok, const Callback& fail);

    // The win, lose and tie pictures: loadNewWinLoseImages starts a load
    // ahead of need; getLoadedWinLoseImages calls `cb` once pictures are in
    // (one finished load serves one call). A failed load while a caller
    // waits reports a network failure (-1).
    void loadNewWinLoseImages();
    void getLoadedWinLoseImages(const Callback& cb);
    // The same; a failed load also calls `onFailed` (after the report), so
    // the caller can go on without the pictures.
    void getLoadedWinLoseImages(const Callback& cb, const Callback& onFailed);
    // "getWinLoseImages", then the three pictures into the cache.
    void doLoadWinLoseImages(const Callback& ok, const Callback& fail);
    std::string getWinImagePath() const { return winImage_; }
    std::string getLoseImagePath() const { return loseImage_; }
    std::string getTiedImagePath() const { return tiedImage_; }
    const newclass::ImagesCache& getPicturesCache() const { return pictures_; }

private:
    Api& api_;
    std::vector<GameModel> games_;
    // The friends' pictures of each load under way: overlapping loads (a
    // reconnection while the socket's reload runs) each get their own, so
    // every load completes. Finished ones go at the next load.
    struct PictureLoad {
        std::shared_ptr<AvatarModel> avatars;
        bool done = false;
    };
    std::vector<std::shared_ptr<PictureLoad>> pictureLoads_;
    // Loads in the order they were started, and the newest whose list is
    // in: a list older than that one is not taken (a reload started before
    // a newer one must not undo it, nor the pushes applied since).
    uint64_t loadsStarted_ = 0;
    uint64_t newestLoadTaken_ = 0;
    PreloadTool picturesLoader_;
    // The waiting caller's failure callback, cleared once either answer came.
    Callback winLoseFailed_;
    std::string winImage_;
    std::string loseImage_;
    std::string tiedImage_;
    newclass::ImagesCache pictures_;
    // Replies that arrive after this model is gone find it expired.
    std::shared_ptr<GamesModel*> self_;
};

}  // namespace zv
