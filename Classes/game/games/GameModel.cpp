/*
 * Runs a friend game's server calls and feeds each reply back into the model that sent it, even if
 * that model has been moved meanwhile. The record set by setGameData supplies the game id sent by
 * most calls. Replies to startNew and loadNextQuiz both go through processGameRoundData, which
 * stores the round, sets process-wide question timing and starts the picture load. The getters and
 * sendQuizResult then read that stored round until clear drops it. Replies that touch the model go
 * through a shared cell holding its current address, while the others capture only values and so
 * still report after the model is gone.
 */
#include "game/games/GameModel.h"

#include "account/feed/FeedLoggerCtrl.h"
#include "account/session/Session.h"
#include "api/Api.h"
#include "api/HttpClient.h"
#include "core/Lib.h"
#include "core/config/Config.h"
#include "core/events/EventBus.h"
#include "core/log/CrashlyticsManager.h"
#include "core/log/ZVLog.h"
#include "core/native/FirebaseManager.h"
#include "game/logs/QuizLogCtrl.h"
#include "game/logs/QuizLogSender.h"

#include <utility>
#include <vector>

namespace zv {

namespace {

struct StageName {
    const char* stage;
    GameModel::State state;
};

// Creating and Unknown have no row, so no server text leads to them. A stage without a row, even
// one differing only in case such as "Wait", ends as Unknown, so a new state needs its row here.
const StageName kStages[] = {
    {"challenged", GameModel::Challenged},
    {"results", GameModel::Results},
    {"wait", GameModel::Wait},
    {"wait_a_while", GameModel::WaitAWhile},
    {"nudged", GameModel::Nudged},
    {"waittimeout", GameModel::WaitTimeout},
    {"playtimeout", GameModel::PlayTimeout},
    {"friendAwaitingResponse", GameModel::FriendAwaitingResponse},
    {"friendAccept", GameModel::FriendAccept},
    {"friendDidNoAcceptInvitation", GameModel::FriendDidNoAcceptInvitation},
    {"friendAcceptedInvitation", GameModel::FriendAcceptedInvitation},
};

// The member's text, "" when absent or not text or a number; reading adds
// nothing to the shared document.
std::string textOf(const ApiObject& object, const char* key) {
    // The key is tested before operator[] is used, so a missing member is never created by reading
    // it.
    if (!object.isObject() || !object.isKeySet(key)) return std::string();
    const rapidjson::Value& value = object[key].getData();
    // An integer id such as 42 passes and is read as text, while 4.5, true, null and nested values
    // give "".
    return value.IsString() || value.IsInt64() ? object[key].getString() : std::string();
}

// The member's URL when it is a picture worth fetching: text, not empty and
// not a GIF, which no round shows.
void addPicture(std::vector<std::string>& urls, const ApiObject& object, const char* key) {
    if (!object.isObject() || !object.isKeySet(key) || !object[key].getData().IsString()) return;
    const std::string url = object[key].getString();
    if (url.empty() || getFileTypeFromUrl(url) == "gif") return;
    urls.push_back(url);
}

// Each cache a model owns is made here, so the failure listener is always attached. The round load
// passes no failure callback of its own and relies on this listener, which captures nothing and
// therefore does not depend on where the model lives.
std::unique_ptr<newclass::ImagesCache> newPictures() {
    auto pictures = std::make_unique<newclass::ImagesCache>();
    pictures->setCacheImagesFailedListener(
        [](void*) { network::newclass::HttpClient::getInstance()->reportFailure(-1); });
    return pictures;
}

}  // namespace

GameModel::State GameModel::stageToState(const std::string& stage) {
    for (const StageName& known : kStages)
        if (stage == known.stage) return known.state;
    return Unknown;
}

std::vector<std::string> GameModel::roundPictures(const ApiObject& roundData) {
    std::vector<std::string> urls;
    if (!roundData.isObject()) return urls;
    if (roundData.isKeySet("quiz")) {
        const ApiObject quiz(roundData["quiz"]);
        if (quiz.isObject() && quiz.isKeySet("questions")) {
            const ApiObject questions(quiz["questions"]);
            // The array test is part of the loop condition, so a "questions" member of another
            // type gives no passes. For two questions, the first with both pictures and the second
            // with only an "answerImage", plus a "winImage", the list has four URLs in that order.
            // Repeated URLs are kept.
            for (int i = 0; questions.isArray() && i < questions.size(); ++i) {
                const ApiObject question(questions[i]);
                addPicture(urls, question, "questionImage");
                addPicture(urls, question, "answerImage");
            }
        }
    }
    addPicture(urls, roundData, "winImage");
    addPicture(urls, roundData, "loseImage");
    return urls;
}

GameModel::GameModel() : pictures_(newPictures()) {}

// Only the address is kept, and copies and moves pass it on, so `api` must outlive this model and
// every model made from it.
GameModel::GameModel(Api& api) : pictures_(newPictures()), api_(&api) {}

// anchor_ is left out on purpose: sharing the cell would let a reply meant for the source reach
// the copy, or the destructor of one cut off the other.
GameModel::GameModel(const GameModel& other)
    : GameModelIFace(other),
      state_(other.state_),
      opponent_(other.opponent_),
      record_(other.record_),
      roundData_(other.roundData_),
      result_(other.result_),
      pictures_(newPictures()),
      api_(other.api_) {
    pictures_->copyCachedFrom(other.pictures());
}

GameModel::GameModel(GameModel&& other) noexcept
    : GameModelIFace(std::move(other)),
      state_(other.state_),
      opponent_(other.opponent_),
      record_(other.record_),
      roundData_(other.roundData_),
      result_(std::move(other.result_)),
      pictures_(std::move(other.pictures_)),
      anchor_(std::move(other.anchor_)),
      api_(other.api_) {
    // Pending replies hold the cell, not the model, so rewriting the address is enough to redirect
    // them here. The source's anchor_ is now null, so its destructor cannot clear the cell.
    if (anchor_) *anchor_ = this;
}

// The target keeps its own anchor_, so replies it is still waiting for arrive after the assignment
// and write over the copied data.
GameModel& GameModel::operator=(const GameModel& other) {
    if (this == &other) return *this;
    state_ = other.state_;
    opponent_ = other.opponent_;
    record_ = other.record_;
    roundData_ = other.roundData_;
    result_ = other.result_;
    pictures().copyCachedFrom(other.pictures());
    api_ = other.api_;
    return *this;
}

GameModel& GameModel::operator=(GameModel&& other) noexcept {
    // Without this test a self-move would clear the model's own cell and cut off its pending
    // replies.
    if (this == &other) return *this;
    state_ = other.state_;
    opponent_ = other.opponent_;
    record_ = other.record_;
    roundData_ = other.roundData_;
    result_ = std::move(other.result_);
    // This model's own load and pending replies end here.
    if (anchor_) *anchor_ = nullptr;
    // The old cache is destroyed here. The cell is cleared before this and the new one repointed
    // after it, so a reply can find either the right model or none.
    pictures_ = std::move(other.pictures_);
    anchor_ = std::move(other.anchor_);
    if (anchor_) *anchor_ = this;
    api_ = other.api_;
    return *this;
}

GameModel::~GameModel() {
    // Usually the cell dies with the model, but a reply being handled holds it locked. If a
    // callback destroys the model at that moment, the cell outlives it and must read null rather
    // than a dead address.
    if (anchor_) *anchor_ = nullptr;
}

Api& GameModel::api() const { return api_ ? *api_ : *Api::getInstance(); }

newclass::ImagesCache& GameModel::pictures() const {
    // A moved-from model starts a cache of its own when used again.
    if (!pictures_) pictures_ = newPictures();
    return *pictures_;
}

std::weak_ptr<GameModel*> GameModel::anchor() {
    // Made on first use, one cell per model, shared by all its calls. Callers get a weak pointer
    // so that a pending reply does not keep the cell alive.
    if (!anchor_) anchor_ = std::make_shared<GameModel*>(this);
    return anchor_;
}

GameModel::State GameModel::setGameData(const ApiObject& record) {
    record_ = record;
    if (record_.isObject() && record_.isKeySet("friend")) {
        opponent_.set(ApiObject(record_["friend"]));
    } else {
        // Clears the previous friend, so a record without one does not show the opponent of the
        // record before it.
        opponent_.set(ApiObject());
    }
    // A record without a usable "stage" gives Unknown, and a Creating state set by startNew is
    // overwritten too. The round data and results are left as they were.
    state_ = stageToState(textOf(record_, "stage"));
    return state_;
}

ApiObject GameModel::getFriendData() const {
    if (!record_.isObject() || !record_.isKeySet("friend")) return ApiObject();
    return ApiObject(record_["friend"]);
}

std::string GameModel::recordText(const char* key) const { return textOf(record_, key); }

std::string GameModel::getId() const { return recordText("id"); }

std::string GameModel::getText() const { return recordText("text"); }

int GameModel::getRoundNum() const {
    if (!record_.isObject() || !record_.isKeySet("roundNum")) return 0;
    // A number or numeric text is accepted, so 3 and "3" both give 3; null, a boolean or a nested
    // value gives 0.
    return record_["roundNum"].getData().IsNumber() || record_["roundNum"].getData().IsString()
               ? record_["roundNum"].getInt()
               : 0;
}

bool GameModel::isDeclined() const {
    return record_.isObject() && record_.isKeySet("declined") && record_["declined"].getBool();
}

void GameModel::startNew(const std::string& friendId, const Callback& onLoaded, const Callback& onProgress) {
    state_ = Creating;
    ApiObject args;
    args["sid"] = Session::getSid();
    args["idOpponent"] = friendId;
    api().call(
        "GameWithFriend", "startNewGame", args,
        [alive = anchor(), onLoaded, onProgress](const ApiObject& reply) {
            // The lock keeps the cell alive for the whole reply, and the address is read only now,
            // so a move since the call was sent is followed. If the model is gone, neither
            // onLoaded nor the event below happens.
            auto owner = alive.lock();
            if (!owner || !*owner) return;
            (*owner)->processGameRoundData(reply, onLoaded, onProgress);
            FirebaseManager::logEvent("zv_friend_invited", {});
        },
        Callback());
}

void GameModel::loadNextQuiz(const Callback& onLoaded, const Callback& onProgress) {
    ApiObject args;
    args["sid"] = Session::getSid();
    args["idGame"] = getId();
    api().call(
        "GameWithFriend", "getGameQuiz", args,
        [alive = anchor(), onLoaded, onProgress](const ApiObject& reply) {
            auto owner = alive.lock();
            if (!owner || !*owner) return;
            (*owner)->processGameRoundData(reply, onLoaded, onProgress);
            FirebaseManager::logEvent("zv_friend_accepted", {});
        },
        Callback());
}

void GameModel::processGameRoundData(const ApiObject& reply, const Callback& onLoaded, const Callback& onProgress) {
    // Must come first, since getQuizData and the checks below read the stored round and not
    // `reply`.
    roundData_ = reply;
    CrashlyticsManager::log("quiz data: %s", roundData_.getJSONString().c_str());
    const ApiObject quiz = getQuizData();
    ApiObject quizId;
    // Subscribers are told 0 when the round carries no quiz id, so the event goes out for every
    // reply.
    quizId["quizId"] = quiz.isObject() && quiz.isKeySet("id") ? quiz["id"].getInt() : 0;
    EventBus::instance()->publish("set.quiz.id", quizId);
    if (roundData_.isObject() && roundData_.isKeySet("timeout") && roundData_["timeout"].getData().IsNumber()) {
        // The server's milliseconds become seconds: 15000 gives 15. The value lives in the shared
        // Config, so it stays in force after this model is gone, and a later round without a
        // time-out inherits it.
        Config::getInstance()->questionTime = static_cast<float>(roundData_["timeout"].getDouble() / 1000.0);
    } else {
        ZV_LOG("--- friend round without a time-out; the question time stays");
    }
    const std::vector<std::string> urls = roundPictures(roundData_);
    if (urls.empty()) {
        if (onLoaded) onLoaded(nullptr);
        return;
    }
    // The empty third argument means a failed picture never reaches the caller here; the cache's
    // own listener reports it.
    pictures().cacheImagesAsync(urls, onLoaded, Callback(), onProgress);
}

ApiObject GameModel::getQuizData() const {
    if (!roundData_.isObject() || !roundData_.isKeySet("quiz")) return ApiObject();
    return ApiObject(roundData_["quiz"]);
}

ApiObject GameModel::getOpponentAnswersData() const {
    if (!roundData_.isObject() || !roundData_.isKeySet("opponentAnswers")) return ApiObject();
    return ApiObject(roundData_["opponentAnswers"]);
}

float GameModel::getTimeout() const {
    if (!roundData_.isObject() || !roundData_.isKeySet("timeout")) return 0.0f;
    // Not converted, unlike the question time in Config: a "timeout" of 15000 is returned as
    // 15000. Missing or non-numeric gives 0.
    return roundData_["timeout"].getData().IsNumber() ? static_cast<float>(roundData_["timeout"].getDouble()) : 0.0f;
}

bool GameModel::isWithoutPowerUps() const {
    return roundData_.isObject() && roundData_.isKeySet("withoutPowerUps") && roundData_["withoutPowerUps"].getBool();
}

// Afterwards the quiz and answers getters return empty objects, getTimeout gives 0 and
// sendQuizResult fails for want of a quiz id. The record, results and pictures stay.
void GameModel::clear() { roundData_ = ApiObject(); }

void GameModel::loadGameResults(const Callback& onLoaded, const Callback& onFailed) {
    ApiObject args;
    args["sid"] = Session::getSid();
    args["idGame"] = getId();
    // onFailed is handed over without the anchor check that guards the reply, so it must not rely
    // on this model still existing.
    api().call(
        "GameWithFriend", "getGameResults", args,
        [alive = anchor(), onLoaded](const ApiObject& reply) {
            auto owner = alive.lock();
            if (!owner || !*owner) return;
            CrashlyticsManager::log("--- loadGameResults: %s", reply.getJSONString().c_str());
            (*owner)->result_.set(reply);
            if (onLoaded) onLoaded(nullptr);
        },
        onFailed);
}

void GameModel::sendQuizResult(const Callback& onSent, const Callback& onFailed) {
    newclass::QuizLogCtrl* logs = newclass::QuizLogCtrl::getInstance();
    ApiObject data;
    logs->getStoredUnsentQuizLogs(data);
    const ApiObject quiz = getQuizData();
    // A null id counts as missing, so it is not sent as a number.
    const bool hasQuizId = quiz.isObject() && quiz.isKeySet("id") && !quiz["id"].isNull();
    if (data.size() == 0 || !hasQuizId) {
        ZV_LOG("--- game with a friend: no quiz log of this round to send, the result send fails");
        logs->clearQuizInPlay();
        if (onFailed) onFailed(nullptr);
        return;
    }
    ApiObject args;
    args["sid"] = Session::getSid();
    args["data"] = data;
    args["idQuiz"] = quiz["id"].getInt();
    // The callbacks capture no model, so the outcome is reported even if this one has been
    // destroyed. In each, the quiz in play is cleared before the caller is told, so a quiz the
    // caller starts from the callback is not wiped.
    newclass::QuizLogSender::send(
        api(), args,
        [onSent](const ApiObject&) {
            newclass::QuizLogCtrl::getInstance()->clearQuizInPlay();
            if (onSent) onSent(nullptr);
        },
        [onFailed](void*) {
            newclass::QuizLogCtrl::getInstance()->clearQuizInPlay();
            if (onFailed) onFailed(nullptr);
        });
}

void GameModel::removeFromFeed(const char* method, const char* event, const Callback& onDone) {
    const std::string id = getId();
    // Recorded before the call and erased only in its reply, so a removal whose call fails stays
    // in the log. `method` serves both as the logged action and as the server method name.
    FeedLoggerCtrl::getInstance()->addGameModel(id, method);
    ApiObject args;
    args["sid"] = Session::getSid();
    args["idGame"] = id;
    // The id and event text are captured as copies, so the entry erased is the one added even if
    // the record changes before the reply.
    api().call(
        "GameWithFriend", method, args,
        [id, onDone, event = std::string(event)](const ApiObject&) {
            FeedLoggerCtrl::getInstance()->removeGameModel(id);
            if (onDone) onDone(nullptr);
            FirebaseManager::logEvent(event, {});
        },
        Callback());
}

void GameModel::decline(const Callback& onDone) {
    removeFromFeed(FeedLoggerCtrl::kDeclineGame, "zv_friend_rejected", onDone);
}

void GameModel::dismiss(const Callback& onDone) {
    removeFromFeed(FeedLoggerCtrl::kDismissGame, "zv_friend_timedout", onDone);
}

void GameModel::nudge(const Callback& onDone) {
    ApiObject args;
    args["sid"] = Session::getSid();
    args["idGame"] = getId();
    api().call(
        "GameWithFriend", "nudge", args,
        [onDone](const ApiObject&) {
            if (onDone) onDone(nullptr);
        },
        Callback());
}

void GameModel::clearCache() { pictures().clearCachedAll(); }

void GameModel::cancelLoading() {
    // Cancelling comes first so that the running load cannot refill the cache after it is emptied.
    // A server call still pending is not withdrawn, and its reply can start a new load.
    pictures().cancelCaching();
    pictures().clearCachedAll();
}

}  // namespace zv
