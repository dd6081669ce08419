/*
 * Runs a quiz game against a matched opponent, from the matching to the sent result. A game from
 * the server, from a stored quiz or from an asset file ends in process(), which fills gameData_
 * and quiz_, publishes the quiz id, sets the question time and then starts the pictures. The
 * opponents take a separate path, through the preload tool into takeMatchedOpponents().
 * sendQuizResult() needs the id that process() left in quiz_, so a game has to be loaded first.
 * Successful server replies reach the model through a weak pointer to self_, which expires with
 * the model.
 */
#include "game/games/GameSingleModel.h"

#include "account/avatars/AvatarModel.h"
#include "account/session/Session.h"
#include "api/Api.h"
#include "api/HttpClient.h"
#include "core/Lib.h"
#include "core/config/Config.h"
#include "core/events/EventBus.h"
#include "core/log/ZVLog.h"
#include "game/cache/CachedQuizzesCtrl.h"
#include "game/logs/QuizLogCtrl.h"
#include "game/logs/QuizLogSender.h"

#include "engine/storage/FileUtils.h"

#include <rapidjson/document.h>

#include <vector>

namespace zv {

namespace {

void reportNetworkFailure(void*) { network::newclass::HttpClient::getInstance()->reportFailure(-1); }

// The loader hands progress over as a pointer to an int, which is read at once and not kept; a
// null pointer publishes nothing.
void publishProgress(void* percentage) {
    if (!percentage) return;
    ApiObject data;
    data["percentage"] = *static_cast<int*>(percentage);
    EventBus::instance()->publish(GameSingleModel::kProgressEvent, data);
}

// Finds a field without changing the object. FindMember may only be called on a JSON object, hence
// the type check first. The pointer returned leads into the caller's document and is valid only
// while that document is alive and unchanged.
const rapidjson::Value* member(const rapidjson::Value& object, const char* name) {
    if (!object.IsObject()) return nullptr;
    auto found = object.FindMember(name);
    return found == object.MemberEnd() ? nullptr : &found->value;
}

std::string text(const rapidjson::Value* value) {
    return value && value->IsString() ? std::string(value->GetString(), value->GetStringLength()) : std::string();
}

// A player record's picture: the URL to fetch, and the record keeps only
// the file name it is saved under.
std::string takePicture(ApiObject& record) {
    // The URL has to be read before the next line overwrites the same field. A record without a
    // text image gives an empty URL.
    const std::string url = text(member(record.getData(), "image"));
    record["image"] = getFileNameFromUrl(url);
    return url;
}

}  // namespace

GameSingleModel::GameSingleModel(Api& api)
    : api_(api), avatars_(AvatarModel::create()), self_(std::make_shared<GameSingleModel*>(this)) {
    avatars_->setBackgroundLoad(true);
    // The load function only starts the request; the tool learns the outcome through the two
    // callbacks, which travel on to the picture load.
    opponentsPreload_.setLoadFunction(
        [this](const Callback& onOk, const Callback& onFail) { doLoadMatchedOpponents(onOk, onFail); });
    opponentsPreload_.setLoadFailedListener(reportNetworkFailure);
    pictures_.setCacheImagesFailedListener(reportNetworkFailure);
}

GameSingleModel::GameSingleModel() : GameSingleModel(*Api::getInstance()) {}

GameSingleModel::~GameSingleModel() = default;

void GameSingleModel::preloadMatchedOpponents() { opponentsPreload_.preload(); }

void GameSingleModel::loadMatchedOpponents(const Callback& onReady) { opponentsPreload_.load(onReady); }

void GameSingleModel::doLoadMatchedOpponents(const Callback& onOk, const Callback& onFail) {
    ApiObject args;
    args["sid"] = Session::getSid();
    api_.call(
        "Game", "getMatchedOpponents", args,
        [alive = std::weak_ptr<GameSingleModel*>(self_), onOk, onFail](const ApiObject& reply) {
            // If the model is gone, neither callback runs. The failure callback below is passed on
            // directly and has no such check.
            if (auto owner = alive.lock()) (*owner)->takeMatchedOpponents(reply, onOk, onFail);
        },
        onFail);
}

// Checks the reply before it touches any member, so a reply without a usable realMatch leaves the
// earlier opponents in place. A missing possibleMatches is no failure and gives an empty list.
void GameSingleModel::takeMatchedOpponents(const ApiObject& reply, const Callback& onOk, const Callback& onFail) {
    const rapidjson::Value* realMatch = member(reply.getData(), "realMatch");
    if (!realMatch || !realMatch->IsObject()) {
        ZV_LOG("GameSingleModel: getMatchedOpponents gave no realMatch; the opponents are kept");
        if (onFail) onFail(nullptr);
        return;
    }
    ApiObject opponent;
    opponent = *realMatch;
    std::vector<std::string> urls{takePicture(opponent)};
    ApiObject flat;
    flat.setArray();
    if (const rapidjson::Value* groups = member(reply.getData(), "possibleMatches"); groups && groups->IsArray()) {
        // Flattens the groups in order: [[a, b], [c]] becomes [a, b, c]. A group that is not an
        // array is skipped, and so is a single entry that is not an object.
        for (rapidjson::SizeType g = 0; g < groups->Size(); ++g) {
            const rapidjson::Value& group = (*groups)[g];
            if (!group.IsArray()) continue;
            for (rapidjson::SizeType r = 0; r < group.Size(); ++r) {
                if (!group[r].IsObject()) {
                    ZV_LOG("GameSingleModel: a possible match is not a player record; it is left out");
                    continue;
                }
                // The reply is read-only and takePicture() rewrites the image field, so the record
                // is copied first.
                ApiObject copy;
                copy = group[r];
                urls.push_back(takePicture(copy));
                flat.pushBack(copy);
            }
        }
    }
    // The records are stored before their pictures arrive, so a failed picture load calls onFail
    // with the new opponents already in place.
    opponent_ = opponent;
    matchedOpponents_ = ApiObject();
    matchedOpponents_["realMatch"] = opponent_;
    matchedOpponents_["possibleMatches"] = flat;
    avatars_->updateCustomImagesAsync(urls, onOk, onFail);
}

// Read from the game data, not from the matched opponent, so it has a meaning only once a game has
// been loaded.
int GameSingleModel::getOpponentRightPercent() const { return gameData_["opponentBehaviour"]["rightPercent"].getInt(); }

// Both server games differ only in the API method and the progress callback. No failure callback
// is given to the call, so onLoaded is reached only by way of processGame().
void GameSingleModel::loadGame(const char* method, const Callback& onLoaded, const Callback& onProgress) {
    ApiObject args;
    args["sid"] = Session::getSid();
    api_.call(
        "Game", method, args,
        [alive = std::weak_ptr<GameSingleModel*>(self_), onLoaded, onProgress](const ApiObject& reply) {
            if (auto owner = alive.lock()) (*owner)->processGame(reply, onLoaded, onProgress);
        },
        {});
}

void GameSingleModel::load(const Callback& onLoaded) { loadGame("getGame", onLoaded, publishProgress); }

void GameSingleModel::loadLevelUp(const Callback& onLoaded, const Callback& onProgress) {
    loadGame("getGameLevelUp", onLoaded, onProgress);
}

void GameSingleModel::loadQuizFromCache(const ApiObject& game, const Callback& onLoaded) {
    processCachedGame(game, onLoaded, publishProgress);
}

void GameSingleModel::loadHardcodedQuiz(const std::string& fileName, const Callback& onLoaded,
                                        const Callback& onFailed) {
    std::string contents;
    ApiObject file;
    // An empty file counts as unreadable, and parsing is skipped in both cases. The game members
    // are first touched in processHardcodedGame(), after the result object has been found.
    const bool read = engine::FileUtils::getInstance()->readFile(fileName, contents) && !contents.empty();
    if (read) file.parseJSON(contents);
    const rapidjson::Value* result = read ? member(file.getData(), "result") : nullptr;
    if (!result || !result->IsObject()) {
        ZV_LOG("GameSingleModel: the asset quiz %s is missing or holds no game", fileName.c_str());
        if (onFailed) onFailed(nullptr);
        return;
    }
    processHardcodedGame(ApiObject(file["result"]), onLoaded, publishProgress);
}

void GameSingleModel::processGame(const ApiObject& game, const Callback& onLoaded, const Callback& onProgress) {
    process(game, "quizData: %s", Pictures::Download, onLoaded, onProgress);
}

void GameSingleModel::processCachedGame(const ApiObject& game, const Callback& onLoaded,
                                        const Callback& onProgress) {
    process(game, "processCachedGame quizData: %s", Pictures::StockFiles, onLoaded, onProgress);
}

void GameSingleModel::processHardcodedGame(const ApiObject& game, const Callback& onLoaded,
                                           const Callback& onProgress) {
    process(game, "processHardcodedGame quizData: %s", Pictures::AssetFiles, onLoaded, onProgress);
}

// The common end of all game sources. logFormat must contain exactly one %s, which receives the
// quiz as JSON text.
void GameSingleModel::process(const ApiObject& game, const char* logFormat, Pictures source,
                              const Callback& onLoaded, const Callback& onProgress) {
    gameData_ = game;
    // Emptied first, so that a game without a quiz cannot keep the previous game's quiz and send
    // results under its id.
    quiz_ = ApiObject();
    if (const rapidjson::Value* quiz = member(gameData_.getData(), "quiz"); quiz && quiz->IsObject()) {
        quiz_ = ApiObject(gameData_["quiz"]);
    } else {
        ZV_LOG("GameSingleModel: the game holds no quiz");
    }
    ZV_LOG(logFormat, quiz_.getJSONString().c_str());

    ApiObject event;
    // Listeners get an event for every game; an id of 0 means that the quiz carries none.
    event["quizId"] = quiz_.isKeySet("id") ? quiz_["id"].getInt() : 0;
    EventBus::instance()->publish(kQuizIdEvent, event);

    const rapidjson::Value* timeout = member(gameData_.getData(), "timeout");
    // The server gives milliseconds and the configuration holds seconds, so 15000 becomes 15. A
    // missing, non-numeric, zero or negative timeout leaves the value of the earlier game or the
    // configuration in force.
    if (timeout && timeout->IsNumber() && timeout->GetDouble() > 0) {
        Config::getInstance()->questionTime = static_cast<float>(timeout->GetDouble() / 1000);
    } else {
        ZV_LOG("GameSingleModel: the game has no timeout; the question time stays %g",
               static_cast<double>(Config::getInstance()->questionTime));
    }

    const std::vector<std::string> pictures = CachedQuizzesCtrl::pictureUrls(gameData_.getData());
    switch (source) {
        // The failure callback is left empty for all three sources; the listener installed in the
        // constructor is the one that reports.
        case Pictures::Download: pictures_.cacheImagesAsync(pictures, onLoaded, {}, onProgress); break;
        case Pictures::StockFiles:
            pictures_.cacheImagesFromFiles(pictures, CachedQuizzesCtrl::kFolder, onLoaded, {}, onProgress);
            break;
        case Pictures::AssetFiles: pictures_.cacheImagesFromFiles(pictures, "", onLoaded, {}, onProgress); break;
    }
}

std::string GameSingleModel::getWinImage() const { return text(member(gameData_.getData(), "winImage")); }

std::string GameSingleModel::getLoseImage() const { return text(member(gameData_.getData(), "loseImage")); }

int GameSingleModel::getLevelUpTryCount() const { return gameData_["levelUpCounter"].getInt(); }

// The raw value in milliseconds, unlike questionTime: a timeout of 15000 is returned as 15000, not
// 15.
float GameSingleModel::getTimeout() const { return static_cast<float>(gameData_["timeout"].getDouble()); }

// Every way out clears the quiz-in-play mark. While it stands, GamesModel::sendQuizLogs() leaves
// this quiz's logs out of its own sending.
void GameSingleModel::sendQuizResult(const Callback& onSent, const Callback& onFailed) {
    newclass::QuizLogCtrl* logs = newclass::QuizLogCtrl::getInstance();
    ApiObject data;
    logs->getStoredUnsentQuizLogs(data);
    // No earlier game's result may pass for this one's.
    result_ = GameSingleResultModel();
    updatedProfile_ = ApiObject();
    // Both conditions are needed: the logs are the content to send, and the id tells the server
    // which quiz they finish.
    if (data.size() == 0 || !quiz_.isKeySet("id")) {
        ZV_LOG("GameSingleModel: no quiz log of this game to send, the result send fails");
        logs->clearQuizInPlay();
        if (onFailed) onFailed(nullptr);
        return;
    }
    ApiObject args;
    args["sid"] = Session::getSid();
    args["data"] = data;
    args["idQuiz"] = quiz_["id"].getInt();
    newclass::QuizLogSender::send(
        api_, args,
        [alive = std::weak_ptr<GameSingleModel*>(self_), onSent](const ApiObject& result) {
            // Done before the model is looked up, because the log controller is shared and its
            // mark must go even when this model no longer exists.
            newclass::QuizLogCtrl::getInstance()->clearQuizInPlay();
            auto owner = alive.lock();
            if (!owner) return;
            (*owner)->takeQuizResult(result);
            // Called after the reply is taken, so the caller can read the result and the profile
            // inside onSent.
            if (onSent) onSent(nullptr);
        },
        [onFailed](void*) {
            // Captures no model, so the mark is cleared and the caller told even after the model
            // is gone.
            newclass::QuizLogCtrl::getInstance()->clearQuizInPlay();
            if (onFailed) onFailed(nullptr);
        });
}

// A reply without a profile still counts as a sent result: the profile stays empty and onSent
// follows.
void GameSingleModel::takeQuizResult(const ApiObject& reply) {
    result_.set(reply);
    const rapidjson::Value* profile = member(reply.getData(), "updatedProfile");
    if (profile && profile->IsObject()) {
        updatedProfile_ = ApiObject(reply["updatedProfile"]);
    } else {
        ZV_LOG("GameSingleModel: sendQuizLogs gave no updatedProfile");
        updatedProfile_ = ApiObject();
    }
}

// Replaces the game data alone. quiz_, the question time and the pictures stay those of the last
// processed game.
void GameSingleModel::set(const std::string& json) { gameData_.parseJSON(json); }

void GameSingleModel::clearCache() { pictures_.clearCachedAll(); }

void GameSingleModel::cancelLoading() {
    // Cancelling comes first, so that a running load does not add pictures after the cache has
    // been emptied.
    pictures_.cancelCaching();
    pictures_.clearCachedAll();
}

}  // namespace zv
